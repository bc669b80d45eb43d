# Where the player and what it needs at run time go.
#
# Build tree: the sample video and the README are copied beside the executable
# (build/videos/Vistrel.ogv, build/README.md), where the player looks for them.
#
# Install (cmake --install <build> --prefix <prefix>; every file, the link included, is
# listed in <build>/install_manifest.txt):
#   <prefix>/lib/vistrel/vistrel                    the program
#   <prefix>/lib/vistrel/videos/Vistrel.ogv         the sample it opens at start-up
#   <prefix>/lib/vistrel/README.md                  what the About box links to
#   <prefix>/bin/vistrel -> ../lib/vistrel/vistrel  the program finds its folder from its real path
#   <prefix>/share/applications/vistrel.desktop
#   <prefix>/share/icons/hicolor/32x32/apps/vistrel.png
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
# The About tests run the main window as if it were this player, sample and README included.
if(TARGET about_tests)
  add_dependencies(about_tests vistrel_run_files)
endif()

set(vistrel_folder lib/vistrel)
install(TARGETS vistrel RUNTIME DESTINATION ${vistrel_folder})
install(FILES ${PROJECT_SOURCE_DIR}/videos/Vistrel.ogv DESTINATION ${vistrel_folder}/videos)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${vistrel_folder})
install(FILES ${PROJECT_SOURCE_DIR}/resources/VistrelIcon.png
  DESTINATION share/icons/hicolor/32x32/apps RENAME vistrel.png)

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
  file(WRITE "${vistrel_entry}" "${vistrel_desktop}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${vistrel_entry}")
  message(STATUS "Installing: ${vistrel_entry}")
]])
