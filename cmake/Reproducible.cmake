# SPDX-License-Identifier: BSD-3-Clause
# The same commit gives the same bytes, wherever it is built (tools/package/check-reproducible.sh):
# the source and build folders are mapped to fixed names in debug information and in
# __FILE__, and Windows programs get no link-time stamp in their headers. The packages take
# their time stamps from SOURCE_DATE_EPOCH, the time of the last commit (cmake/Package.cmake,
# tools/windows/package.sh).
#
# The build folder is mapped last: GCC takes the last matching map, and the build folder
# usually lies inside the source folder.
# (C and C++ only: the resource compiler takes no such option.)
add_compile_options(
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>
  $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>)
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
