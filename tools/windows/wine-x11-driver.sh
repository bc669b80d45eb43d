#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A workaround for Debian 12's Wine 8.0, for the Windows GUI tests only: the installed Wine
# with its X11 driver mended.
#   tools/windows/wine-x11-driver.sh WINDOWS_BUILD
# builds WINDOWS_BUILD/wine-x11/wine/lib/wine/wine64, a loader to use instead of wine, and
# prints its path. It runs the installed Wine with one file changed: the X11 driver's Unix
# library (winex11.so), rebuilt from Debian's source package of the installed version.
#
# What Debian's Wine lost: upstream Wine's X11DRV_GetDC (dlls/winex11.drv/window.c) gives a
# child window's device context the X window of its first ancestor that has one and, when
# no window between the child and its top-level has one, falls back to the top-level's own
# X window. Debian's debian/patches/warnings/uninitialized-variables.patch, meant to silence
# a compiler warning, drops that fallback: the search then leaves the drawable 0. An OpenGL
# child window's device context has no X drawable, every swapped frame is copied onto
# nothing (the X errors this raises are ones the driver ignores), and a GL panel, the
# player's among them, stays black on the screen, as it does not on Windows. The rebuilt
# driver has the fallback back, as upstream wrote it; nothing else differs.
#
# When it can go: when the Wine the Windows stage runs on has the fallback again (Debian
# ships a Wine whose patch keeps it, or the project moves to a Wine not built with that
# patch). To check, remove DIR/wine-x11 and run this script: exit status 3 with
# "X11DRV_GetDC in wine <version> is not the code that loses a GL child window's drawable"
# on standard error means there is nothing left to mend. (Status 3 with "The machine's
# sources offer no wine source package" says nothing about the fix.) Then delete this
# script; its call and the VISTREL_WINE_X11_DRIVER branch in tools/windows/test.sh; the
# mended loader's choice and VISTREL_GL_CHILD_OFF_SCREEN in tools/windows/wine.sh, and the
# GUI tests' skip on that variable (tests/app/win32/ScreenPixels-win.cpp); the packages the
# comment over VISTREL_WINDOWS_PACKAGES in tools/setup/deps.sh names for the driver; its
# section in doc/windows.md; and DIR/wine-x11. The GUI tests then read the panel from the
# screen on the installed Wine, and their passing there confirms the fix.
#
# The tree is built once per Windows tree and stamped with the installed Wine's version: a
# second run does nothing, however many start together. Exit status 3, with the reason on
# standard error, when there is nothing to mend here: the machine's sources offer no source
# package of the installed version, or X11DRV_GetDC is not the faulty code this mends (a
# Wine fixed, or another version). Any other failure is a fault of this script or of the
# machine (no network for the source, a compiler error) and exits 1.
#
# Only the Unix side is rebuilt, by hand (the source package lacks Wine's configure
# script's output): the features whose development headers the Windows stage does not
# install (XRandR, Xinerama, XInput2, Xcursor, XF86VidMode, Vulkan) are left out of it.
# Nothing is installed: Wine's generated headers and the OpenGL registry come from their
# packages downloaded and unpacked here.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 WINDOWS_BUILD" >&2
  exit 2
fi
mkdir -p "$1/wine-x11"
dir=$(cd "$1/wine-x11" && pwd)
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/windows/third-party.sh"
source "$here/tools/setup/deps.sh"

sys=/usr/lib/x86_64-linux-gnu/wine
loader=$dir/wine/lib/wine/wine64
# The driver is in libwine; the loader and server in wine64: they must all be one version.
version=$(dpkg-query -W -f='${Version}' libwine)
loader_version=$(dpkg-query -W -f='${Version}' wine64)
if [ "$version" != "$loader_version" ]; then
  echo "libwine $version and wine64 $loader_version differ: no driver is rebuilt for them" >&2
  exit 3
fi

# Reports an outcome stamped for this version, if there is one.
stamped() {
  if [ -f "$dir/.built" ] && [ "$(cat "$dir/.built")" = "$version" ] && [ -x "$loader" ]; then
    echo "$loader"
    exit 0
  fi
  if [ -f "$dir/.unavailable" ] && [ "$(head -n 1 "$dir/.unavailable")" = "$version" ]; then
    tail -n +2 "$dir/.unavailable" >&2
    exit 3
  fi
}
# Stamps that there is nothing to mend in this version, and why.
unavailable() {
  printf '%s\n%s\n' "$version" "$1" >"$dir/.unavailable"
  echo "$1" >&2
  exit 3
}

stamped
exec 9>"$dir.lock"
flock 9
stamped  # built by another run while this one waited
rm -f "$dir/.built" "$dir/.unavailable"

# The source package of exactly the installed version.
if ! vistrel_fetch_source "$dir" wine "$version" >"$dir/fetch.log" 2>&1; then
  mapfile -t options < <(vistrel_apt_options "$dir/apt")
  offered=$(apt-cache "${options[@]}" showsrc wine 2>/dev/null | sed -n 's/^Version: //p' | sort -u | paste -sd ' ' -)
  if ! grep -qxF "$version" <<<"${offered// /$'\n'}"; then
    unavailable "The machine's sources offer no wine source package $version (the installed Wine's), but: ${offered:-none}"
  fi
  echo "The wine source package $version could not be fetched:" >&2
  cat "$dir/fetch.log" >&2
  exit 1
fi
src=$dir/src/wine-$version
source_version=$(cd "$src" && dpkg-parsechangelog -S Version)
if [ "$source_version" != "$version" ]; then
  unavailable "The wine source package fetched is $source_version, not the installed $version"
fi

# The one change, only where the function is the faulty code: the search for an ancestor
# with an X window leaves the drawable 0 when there is none, and nothing falls back.
build=$dir/build
rm -rf "$build"
mkdir -p "$build"
cp -r "$src/dlls/winex11.drv" "$build/drv"
if ! python3 - "$build/drv/window.c" <<'PYTHON'; then
import sys
path = sys.argv[1]
text = open(path).read()
faulty = """        Drawable top_window = X11DRV_get_whole_window( top );
        escape.drawable = top_window;

        /* find the first ancestor that has a drawable */
        for (parent = hwnd; parent && parent != top; parent = NtUserGetAncestor( parent, GA_PARENT ))
            if ((escape.drawable = X11DRV_get_whole_window( parent ))) break;

        if (escape.drawable != top_window)
        {
            POINT pt = { 0, 0 };
            NtUserMapWindowPoints( 0, parent, &pt, 1 );
            escape.dc_rect = *win_rect;
            OffsetRect( &escape.dc_rect, pt.x, pt.y );
            if (flags & DCX_CLIPCHILDREN) escape.mode = ClipByChildren;
        }
    }
"""
if text.count(faulty) != 1:
    sys.exit(1)
mended = faulty.replace("        if (escape.drawable != top_window)",
                        "        if (escape.drawable && escape.drawable != top_window)")
mended = mended[:-len("    }\n")] + "        else escape.drawable = top_window;\n    }\n"
open(path, "w").write(text.replace(faulty, mended))
PYTHON
  unavailable "X11DRV_GetDC in wine $version is not the code that loses a GL child window's drawable (a fixed Wine?): the installed Wine is used as it is"
fi

# Headers the source package does not carry: Wine's IDL-generated ones from its development
# package, the server's protocol, and the GL and Vulkan headers generated from their
# registries.
debs=$dir/debs
rm -rf "$debs"
mkdir -p "$debs"
(cd "$debs" && apt-get -q download "libwine-dev=$version" khronos-api) >"$dir/download.log" 2>&1 ||
  { echo "libwine-dev $version and khronos-api could not be downloaded:" >&2; cat "$dir/download.log" >&2; exit 1; }
dpkg -x "$debs"/libwine-dev_*.deb "$debs/libwine-dev"
dpkg -x "$debs"/khronos-api_*.deb "$debs/khronos-api"
# The protocol header is written first; the server's own generated files the script goes on
# to update are not in the source package, and its complaint about them does not matter.
(cd "$src" && perl tools/make_requests) >"$dir/generate.log" 2>&1 || true
(cd "$src/dlls/opengl32" &&
  sed "s#/usr/share/khronos-api#$debs/khronos-api/usr/share/khronos-api#" make_opengl >make_opengl.local &&
  perl make_opengl.local) >>"$dir/generate.log" 2>&1
(cd "$src/dlls/winevulkan" && python3 make_vulkan -x /usr/share/vulkan/registry/vk.xml) >>"$dir/generate.log" 2>&1
for header in server_protocol.h wgl.h wgl_driver.h vulkan.h vulkan_driver.h; do
  [ -f "$src/include/wine/$header" ] ||
    { echo "Wine's $header was not generated:" >&2; cat "$dir/generate.log" >&2; exit 1; }
done

cat >"$build/config.h" <<'CONFIG'
#define __WINE_CONFIG_H
#define _GNU_SOURCE 1
#define PACKAGE_VERSION "8.0"
#define HAVE_FLOAT_H 1
#define HAVE_SYS_IPC_H 1
#define HAVE_SYS_SHM_H 1
#define HAVE_SYS_UN_H 1
#define HAVE_LIBXXSHM 1
#define HAVE_X11_EXTENSIONS_XSHM_H 1
#define HAVE_LIBXSHAPE 1
#define HAVE_X11_EXTENSIONS_SHAPE_H 1
#define HAVE_X11_EXTENSIONS_XFIXES_H 1
#define HAVE_X11_EXTENSIONS_XRENDER_H 1
#define HAVE_XRENDERCREATELINEARGRADIENT 1
#define HAVE_XRENDERSETPICTURETRANSFORM 1
#define HAVE_X11_XKBLIB_H 1
#define HAVE_XKB 1
#define HAVE_XEVENT_XCOOKIE 1
#define HAVE_XICCALLBACK_CALLBACK 1
#define SONAME_LIBX11 "libX11.so.6"
#define SONAME_LIBXEXT "libXext.so.6"
#define SONAME_LIBXCOMPOSITE "libXcomposite.so.1"
#define SONAME_LIBXFIXES "libXfixes.so.3"
#define SONAME_LIBXRENDER "libXrender.so.1"
#define SONAME_LIBGL "libGL.so.1"
CONFIG

jobs=$(vistrel_jobs)
((jobs <= 6)) || jobs=6
(
  cd "$build/drv"
  grep -l "#pragma makedep unix" ./*.c |
    xargs -P "$jobs" -I{} nice gcc -c -O2 -fPIC -fno-strict-aliasing -fasynchronous-unwind-tables \
      -D__WINESRC__ -DWINE_UNIX_LIB -D_REENTRANT -I"$build" -I. -I"$src/include" \
      -I"$debs/libwine-dev/usr/include/wine/wine/windows" -w -o {}.o {}
  nice gcc -shared -o "$build/winex11.so" ./*.c.o -Wl,--no-undefined -Wl,-soname,winex11.so -Wl,-Bsymbolic \
    -L"$sys/x86_64-unix" -l:ntdll.so -l:win32u.so -lXext -lX11 -lm -lpthread
) >"$dir/compile.log" 2>&1 || { echo "The X11 driver did not build:" >&2; cat "$dir/compile.log" >&2; exit 1; }

# The private tree: the installed Wine by links, with copies of the loader and of ntdll.so
# (Wine finds its folders from where these two really are) and the rebuilt driver. The
# server is the installed one, so that both Wines can share a prefix.
tree=$dir/wine
rm -rf "$tree"
unix=$tree/lib/x86_64-linux-gnu/wine/x86_64-unix
mkdir -p "$tree/lib/wine" "$unix" "$tree/share"
cp /usr/lib/wine/wine64 "$tree/lib/wine/"
ln -s /usr/lib/wine/wineserver64 "$tree/lib/wine/wineserver"
ln -s /usr/share/wine "$tree/share/wine"
for sub in x86_64-windows i386-windows; do
  if [ -d "$sys/$sub" ]; then
    ln -s "$sys/$sub" "$tree/lib/x86_64-linux-gnu/wine/$sub"
  fi
done
for file in "$sys"/x86_64-unix/*; do
  ln -s "$file" "$unix/"
done
rm "$unix/ntdll.so" "$unix/winex11.so"
cp "$sys/x86_64-unix/ntdll.so" "$build/winex11.so" "$unix/"

# Only the tree is kept: the sources and packages are not needed again for this version.
rm -rf "$dir/src" "$debs" "$build"
echo "$version" >"$dir/.built"
echo "$loader"
