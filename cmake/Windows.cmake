# SPDX-License-Identifier: BSD-3-Clause
# The Windows build (cross-built with tools/windows/mingw-w64-x86_64.cmake). Every
# executable of the project gets the application manifest of tools/windows, which makes
# UTF-8 the active code page, and lands at the top of the build tree, so that the tree's
# programs sit side by side as they would in a folder copied to a Windows machine.
enable_language(RC)

# What the Win32 sibling of the class library links: windows, GDI, the common controls,
# the file dialog, the shell, and COM with the imaging component for the About picture.
# OpenGL and GLU are not linked: the loader loads them by name.
set(VISTREL_WINDOWS_GUI_LIBRARIES user32 gdi32 comctl32 comdlg32 shell32 ole32 windowscodecs uuid)

# Programs that CMake or CTest run in the build tree (test discovery, tests) go through
# Wine, in the tree's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/windows/wine.sh ${CMAKE_BINARY_DIR}/wine)

set(vistrel_manifest_rc ${CMAKE_BINARY_DIR}/VistrelManifest.rc)
# 1 is the manifest of the process, 24 the resource type RT_MANIFEST.
file(CONFIGURE OUTPUT ${vistrel_manifest_rc}
  CONTENT "1 24 \"${PROJECT_SOURCE_DIR}/tools/windows/Vistrel.manifest\"\n")
set_property(SOURCE ${vistrel_manifest_rc} APPEND PROPERTY OBJECT_DEPENDS
  ${PROJECT_SOURCE_DIR}/tools/windows/Vistrel.manifest)
add_library(vistrel_manifest OBJECT ${vistrel_manifest_rc})

function(vistrel_executables_below directory result)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    vistrel_executables_below(${child} below)
    list(APPEND found ${below})
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Runs once every folder has declared its targets.
function(vistrel_embed_manifest_in_executables)
  vistrel_executables_below(${PROJECT_SOURCE_DIR} executables)
  foreach(target IN LISTS executables)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:vistrel_manifest>)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vistrel_embed_manifest_in_executables)
