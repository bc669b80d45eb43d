# SPDX-License-Identifier: BSD-3-Clause
# Where the player, the probe and what they need at run time go.
#
# Build tree: the sample video and the README are copied beside the executable
# (build/videos/Vistrel.ogv, build/README.md), where the player looks for them; the manual
# pages are compressed into build/generated.
#
# Install (cmake --install <build> --prefix <prefix>; every file, the link included, is
# listed in <build>/install_manifest.txt):
#   <prefix>/lib/vistrel/vistrel                    the program
#   <prefix>/lib/vistrel/videos/Vistrel.ogv         the sample it opens at start-up
#   <prefix>/lib/vistrel/README.md                  what the About box links to
#   <prefix>/bin/vistrel -> ../lib/vistrel/vistrel  the program finds its folder from its real path
#   <prefix>/bin/vistrel-probe                      the core without a window
#   <prefix>/share/man/man1/vistrel.1.gz, vistrel-probe.1.gz
#   <prefix>/share/applications/vistrel.desktop
#   <prefix>/share/metainfo/<AppStream id>.metainfo.xml
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/vistrel.png   N = 32, 48, 64, 128, 256
# cmake/Package.cmake adds Debian's copyright and changelog files.

# Directories as Debian and most systems want them, whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The AppStream id, reverse-DNS as software centres want it; the desktop entry keeps its name.
set(VISTREL_APPSTREAM_ID org.vistrel.Vistrel)

set(vistrel_generated_folder ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${vistrel_generated_folder}/gzip)
find_program(VISTREL_GZIP gzip REQUIRED)

# Compresses Source into <build>/generated/gzip/<Name>.gz, as Debian wants documentation: at
# the highest level and without the name and time stamp, so the same source gives the same bytes.
function(vistrel_gzip Source Name Outputs)
  set(copy ${vistrel_generated_folder}/gzip/${Name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${Source} ${copy}
    COMMAND ${VISTREL_GZIP} -9nf ${copy}
    DEPENDS ${Source}
    COMMENT "Compressing ${Name}"
    VERBATIM)
  set(${Outputs} ${${Outputs}} ${copy}.gz PARENT_SCOPE)
endfunction()

set(vistrel_manual_pages "")
vistrel_gzip(${PROJECT_SOURCE_DIR}/doc/vistrel-probe.1 vistrel-probe.1 vistrel_manual_pages)
if(TARGET vistrel)
  vistrel_gzip(${PROJECT_SOURCE_DIR}/doc/vistrel.1 vistrel.1 vistrel_manual_pages)
endif()
add_custom_target(vistrel_manual_pages ALL DEPENDS ${vistrel_manual_pages})
install(FILES ${vistrel_manual_pages} DESTINATION share/man/man1)

install(TARGETS vistrel-probe RUNTIME DESTINATION bin)

if(NOT TARGET vistrel)
  return()
endif()

set(vistrel_beside_program
  ${PROJECT_SOURCE_DIR}/videos/Vistrel.ogv videos/Vistrel.ogv
  ${PROJECT_SOURCE_DIR}/README.md README.md)
set(vistrel_copies "")
while(vistrel_beside_program)
  list(POP_FRONT vistrel_beside_program source target)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${target}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${CMAKE_BINARY_DIR}/${target}
    DEPENDS ${source}
    COMMENT "Copying ${target} beside the player"
    VERBATIM)
  list(APPEND vistrel_copies ${CMAKE_BINARY_DIR}/${target})
endwhile()
add_custom_target(vistrel_run_files ALL DEPENDS ${vistrel_copies})
add_dependencies(vistrel vistrel_run_files)

set(vistrel_folder lib/vistrel)
install(TARGETS vistrel RUNTIME DESTINATION ${vistrel_folder})
install(FILES ${PROJECT_SOURCE_DIR}/videos/Vistrel.ogv DESTINATION ${vistrel_folder}/videos)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${vistrel_folder})
install(FILES ${PROJECT_SOURCE_DIR}/resources/VistrelIcon.png
  DESTINATION share/icons/hicolor/32x32/apps RENAME vistrel.png)
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/VistrelIcon${size}.png
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vistrel.png)
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/resources/vistrel.metainfo.xml.in
  ${vistrel_generated_folder}/${VISTREL_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${vistrel_generated_folder}/${VISTREL_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

# The link and the desktop entry name the prefix chosen at install time, which
# `cmake --install --prefix` may change after configuring.
install(CODE [[
  set(vistrel_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(MAKE_DIRECTORY "${vistrel_root}/bin")
  file(REMOVE "${vistrel_root}/bin/vistrel")
  file(CREATE_LINK ../lib/vistrel/vistrel "${vistrel_root}/bin/vistrel" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${vistrel_root}/bin/vistrel")
  message(STATUS "Installing: ${vistrel_root}/bin/vistrel -> ../lib/vistrel/vistrel")
]])
install(CODE "set(vistrel_desktop_template \"${PROJECT_SOURCE_DIR}/resources/vistrel.desktop.in\")")
install(CODE [[
  file(READ "${vistrel_desktop_template}" vistrel_desktop)
  string(REPLACE "@VISTREL_EXEC@" "${CMAKE_INSTALL_PREFIX}/bin/vistrel" vistrel_desktop "${vistrel_desktop}")
  set(vistrel_entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/vistrel.desktop")
  # A folder made here gets the same permissions as those of the install rules, whatever the
  # umask, so that the package is the same on every machine.
  get_filename_component(vistrel_entry_folder "${vistrel_entry}" DIRECTORY)
  if(NOT IS_DIRECTORY "${vistrel_entry_folder}")
    file(MAKE_DIRECTORY "${vistrel_entry_folder}")
    file(CHMOD "${vistrel_entry_folder}" PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
  file(WRITE "${vistrel_entry}" "${vistrel_desktop}")
  file(CHMOD "${vistrel_entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${vistrel_entry}")
  message(STATUS "Installing: ${vistrel_entry}")
]])
