# SPDX-License-Identifier: BSD-3-Clause
# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX thread model).
#   cmake -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw-w64-x86_64.cmake
#         -DVISTREL_WINDOWS_PREFIX=<folder with the Windows builds of libogg, libtheora, GoogleTest>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(vistrel_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${vistrel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${vistrel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${vistrel_mingw}-windres)

# GCC for 64-bit Windows cannot align the stack to 32 bytes (GCC bug 54412), so an aligned
# AVX spill would fault: the assembler writes every aligned vector move as an unaligned one.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# Every program runs with nothing beside it: libgcc, libstdc++ and winpthread go in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and headers come from the mingw-w64 tree and our own Windows builds only.
set(VISTREL_WINDOWS_PREFIX "" CACHE PATH "Windows builds of libogg, libtheora and GoogleTest")
set(CMAKE_FIND_ROOT_PATH /usr/${vistrel_mingw} ${VISTREL_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not offer the build machine's own .pc files.
if(VISTREL_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${VISTREL_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# Static zlib for the picture tools (mingw-w64 also ships an import library for a DLL).
set(ZLIB_USE_STATIC_LIBS ON CACHE BOOL "")
