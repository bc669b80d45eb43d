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

# A Wayland session without XWayland needs Qt's Wayland platform plugin; where X11 is there
# too, the player takes it (ChooseQtPlatform), and the xcb plugin above serves.
if(CPACK_DEBIAN_PACKAGE_RECOMMENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", ")
endif()
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
