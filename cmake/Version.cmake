# SPDX-License-Identifier: BSD-3-Clause
# The one version number is project(Vistrel VERSION ...). It reaches C++ and resource scripts
# (the probe's --version) through VOK_Version.h in the build tree (target vistrel_version),
# and the package, its changelog and the AppStream release entry through PROJECT_VERSION.
configure_file(${CMAKE_CURRENT_LIST_DIR}/VOK_Version.h.in ${PROJECT_BINARY_DIR}/generated/VOK_Version.h @ONLY)
add_library(vistrel_version INTERFACE)
target_include_directories(vistrel_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

# The day this version was released, as seconds since 1970 (UTC): the AppStream release
# entry gives it as a date, the package's changelog in the form Debian wants. CMake formats
# a given moment only through SOURCE_DATE_EPOCH, which is put back as it was: unset again
# when it was unset (or empty), since the compilers and tools that CMake runs next read it,
# and clang refuses an empty one.
set(VISTREL_RELEASE_TIME 1797897600)
set(vistrel_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${VISTREL_RELEASE_TIME})
string(TIMESTAMP VISTREL_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP VISTREL_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
if(vistrel_saved_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} "${vistrel_saved_epoch}")
endif()
unset(vistrel_saved_epoch)
