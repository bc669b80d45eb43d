# SPDX-License-Identifier: BSD-3-Clause
# libtheora for the Linux build: the system's, unless it is a release with a known fault,
# in which case the pinned source of tools/windows/third-party.sh (Debian 12's libtheora,
# the one the Windows tree is built from) is built static into the build tree and linked
# instead, decoder and encoder alike, so that every program of the tree runs one libtheora.
#
# The faulty releases are the 1.2.0 pre-releases (Debian 13 ships 1.2.0~alpha1): when
# th_decode_headerin refuses a setup header, its error path frees the Huffman trees it has
# unpacked and leaves their pointers set, and th_setup_free frees them again, so a crafted
# file makes any program that opens it abort on a double free. 1.1.1 and 1.2.0 have no
# such fault.
#
# VISTREL_THEORA chooses: "auto" (the default, as above), "system" or "pinned".
# Defines the targets vistrel_theoradec and vistrel_theoraenc.
set(VISTREL_THEORA "auto" CACHE STRING "libtheora: auto (pinned where the system's is faulty), system or pinned")
set_property(CACHE VISTREL_THEORA PROPERTY STRINGS auto system pinned)

pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(THEORAENC REQUIRED IMPORTED_TARGET theoraenc)

set(vistrel_theora_pinned OFF)
if(VISTREL_THEORA STREQUAL "pinned")
  set(vistrel_theora_pinned ON)
elseif(VISTREL_THEORA STREQUAL "auto")
  if(NOT WIN32 AND THEORADEC_VERSION MATCHES "^1\\.2\\.0(alpha|beta|rc)")
    set(vistrel_theora_pinned ON)
    message(STATUS "The system's libtheora ${THEORADEC_VERSION} frees a refused setup header's "
      "Huffman trees twice: the pinned libtheora is linked instead (VISTREL_THEORA=system keeps it)")
  endif()
elseif(NOT VISTREL_THEORA STREQUAL "system")
  message(FATAL_ERROR "VISTREL_THEORA is ${VISTREL_THEORA}: it must be auto, system or pinned")
endif()

if(vistrel_theora_pinned AND WIN32)
  message(FATAL_ERROR "The Windows tree takes its pinned libtheora from VISTREL_WINDOWS_PREFIX")
endif()

if(NOT vistrel_theora_pinned)
  add_library(vistrel_theoradec INTERFACE)
  target_link_libraries(vistrel_theoradec INTERFACE PkgConfig::THEORADEC)
  add_library(vistrel_theoraenc INTERFACE)
  target_link_libraries(vistrel_theoraenc INTERFACE PkgConfig::THEORAENC)
  return()
endif()

# Built at configure time, once per build tree: the script keeps a stamp of the version.
set(vistrel_theora_dir ${CMAKE_BINARY_DIR}/third-party/libtheora)
if(DEFINED ENV{VISTREL_JOBS})
  set(vistrel_theora_jobs $ENV{VISTREL_JOBS})
else()
  cmake_host_system_information(RESULT vistrel_theora_jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
execute_process(
  COMMAND bash -c "source \"$0\" && vistrel_native_theora \"$1\" \"$2\""
    ${PROJECT_SOURCE_DIR}/tools/windows/third-party.sh ${vistrel_theora_dir} ${vistrel_theora_jobs}
  RESULT_VARIABLE vistrel_theora_result)
if(NOT vistrel_theora_result EQUAL 0)
  message(FATAL_ERROR "The pinned libtheora could not be built into ${vistrel_theora_dir} (see above)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/windows/third-party.sh)

set(vistrel_theora_prefix ${vistrel_theora_dir}/prefix)
add_library(vistrel_theoradec INTERFACE)
target_include_directories(vistrel_theoradec SYSTEM INTERFACE ${vistrel_theora_prefix}/include)
target_link_libraries(vistrel_theoradec INTERFACE ${vistrel_theora_prefix}/lib/libtheoradec.a PkgConfig::OGG)
add_library(vistrel_theoraenc INTERFACE)
target_include_directories(vistrel_theoraenc SYSTEM INTERFACE ${vistrel_theora_prefix}/include)
# The encoder's archive takes the comment and info functions from the decoder's.
target_link_libraries(vistrel_theoraenc INTERFACE ${vistrel_theora_prefix}/lib/libtheoraenc.a vistrel_theoradec)
