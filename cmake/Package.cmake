# SPDX-License-Identifier: BSD-3-Clause
# The Debian package: cmake --build <build> --target package makes
# <build>/vistrel_<version>_<arch>.deb from the install rules (cmake/Install.cmake) under /usr,
# with Debian's copyright and changelog files added here.
if(NOT TARGET vistrel)
  return()
endif()

set(VISTREL_MAINTAINER "Vistrel contributors <vistrel@example.org>"
  CACHE STRING "The package's maintainer, as Name <address>")

configure_file(${PROJECT_SOURCE_DIR}/doc/changelog.in ${vistrel_generated_folder}/changelog @ONLY)
set(vistrel_package_docs "")
vistrel_gzip(${vistrel_generated_folder}/changelog changelog vistrel_package_docs)
add_custom_target(vistrel_package_docs ALL DEPENDS ${vistrel_package_docs})
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright ${vistrel_package_docs} DESTINATION share/doc/vistrel)
# What lintian reports of the package that is not a fault, each with the reason; where the
# programs link the pinned libtheora (cmake/Theora.cmake), its copy in them too.
file(READ ${PROJECT_SOURCE_DIR}/tools/package/lintian-overrides vistrel_lintian_overrides)
if(vistrel_theora_pinned)
  string(APPEND vistrel_lintian_overrides [[
# The programs link the pinned libtheora 1.1.1 statically, as the system's 1.2.0
# pre-release frees a refused setup header's Huffman trees twice (cmake/Theora.cmake).
vistrel: embedded-library libtheora [usr/bin/vistrel-probe]
vistrel: embedded-library libtheora [usr/lib/vistrel/vistrel]
]])
endif()
file(GENERATE OUTPUT ${vistrel_generated_folder}/lintian-overrides CONTENT "${vistrel_lintian_overrides}")
install(FILES ${vistrel_generated_folder}/lintian-overrides DESTINATION share/lintian/overrides RENAME vistrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vistrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VISTREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small desktop player for Ogg Theora videos")
set(CPACK_PACKAGE_DESCRIPTION [[
Vistrel plays one Ogg Theora video (*.ogv) at a time, in a loop, at the
file's own frame rate. It decodes the first Theora stream with libtheora,
converts each shown frame to RGB and draws it with OpenGL. An info strip
shows the position, the duration, a progress bar and the frames per second;
a tooltip describes the open file. Audio streams are skipped.
.
The package holds the player with its sample video, and vistrel-probe,
which prints a video's facts, writes its frames as pictures and times the
decoding stages without a window.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install rules run with DESTDIR set and the real prefix, so the /usr/bin/vistrel link
# and the desktop entry name /usr rather than CPack's staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the binaries link come from dpkg-shlibdeps. What it cannot see is loaded at
# run time: Qt's xcb platform plugin, and Mesa's DRI drivers behind libGL's GLX.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, qt6-qpa-plugins")
# The About box's links open through xdg-open. A Wayland session without XWayland needs Qt's
# Wayland platform plugin; where X11 is there too, the player takes it (ChooseQtPlatform) and
# the xcb plugin above serves.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")

# The same commit gives the same package: every time stamp in it (the archive members and
# the files in them) is the time of the source tree's last commit, unless SOURCE_DATE_EPOCH
# is already set. CPack reads this file when it makes the package, so a commit made after
# configuring counts too.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceDate.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -C "@PROJECT_SOURCE_DIR@" log -1 --format=%ct
    OUTPUT_VARIABLE vistrel_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(vistrel_commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${vistrel_commit_time}")
  endif()
endif()
]])
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageRepack.cmake)

include(CPack)
