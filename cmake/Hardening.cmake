# SPDX-License-Identifier: BSD-3-Clause
# The hardening every Debian package is built with, applied to every target of an optimised
# Linux build (so the package, made from the normal build tree, carries it): fortified C
# library calls, the strong stack protector with stack-clash probes, control-flow
# protection, and relocations made read-only after immediate binding, in the
# position-independent executables GCC makes by default. The values are those of
# `dpkg-buildflags` with hardening=+all.
#
# Not in Debug builds (_FORTIFY_SOURCE needs the optimiser), and not with the sanitizers
# or libFuzzer, which bring their own checked versions of the same calls.
#
# On Windows mingw-w64's linker marks the programs for address-space randomisation with a
# 64-bit base (ASLR, high-entropy VA) and for a non-executable data area (DEP); binutils
# 2.40 does so by default, the flags keep it so whatever the linker's defaults.
if(NOT VISTREL_HARDEN OR VISTREL_SANITIZE OR VISTREL_FUZZ)
  return()
endif()

if(WIN32)
  add_link_options(LINKER:--dynamicbase,--nxcompat,--high-entropy-va)
  return()
endif()

# Position-independent executables are GCC's default on Debian (lintian would note
# hardening-no-pie otherwise). Asking CMake for them as well would compile the static core
# with -fPIC, whose table lookups through the global offset table made the table colour
# path twice as slow (bench/colour/run-colour.sh).

set(vistrel_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
add_compile_definitions($<${vistrel_optimised}:_FORTIFY_SOURCE=2>)
add_compile_options(
  $<${vistrel_optimised}:-fstack-protector-strong>
  $<${vistrel_optimised}:-fstack-clash-protection>
  -Wformat -Werror=format-security)
# Indirect-branch tracking and shadow-stack marks exist on x86 only.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  add_compile_options($<${vistrel_optimised}:-fcf-protection>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
