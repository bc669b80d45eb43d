#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# A private Wine tree whose X11 driver gives an OpenGL child window's device context the
# X window of its top-level window, for telling apart what Debian 12's Wine 8.0 does with a
# child panel's GL frame from what the player does:
#   tools/windows/glprobe/corrected-x11-driver.sh DIR
# builds DIR/wine/lib/wine/wine64, a loader that runs the installed Wine with one file
# changed: the X11 driver's Unix library (winex11.so), rebuilt from Debian's own source
# package of the installed version with X11DRV_GetDC falling back to the top-level's X
# window again when no window between the child and its top-level has one. As installed,
# that function leaves such a child's device context without any X drawable (0): the GL
# frame, drawn off screen, is then copied onto nothing, and the X errors this raises are
# ones the driver ignores, so the panel stays black on the screen.
#
# Run a program with it as with wine:
#   WINEPREFIX=... DISPLAY=... DIR/wine/lib/wine/wine64 program.exe
# Only the Unix side is rebuilt (by hand, without Wine's configure, which the source
# package lacks); features whose development headers are missing here (XRandR, Xinerama,
# XInput2, Xcursor, XF86VidMode, Vulkan) are left out of it.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/tools/windows/third-party.sh"

version=$(dpkg-query -W -f='${source:Version}' wine)
sys=/usr/lib/x86_64-linux-gnu/wine
vistrel_fetch_source "$dir" wine "$version"
src=$dir/src/wine-$version

# Headers the source package does not carry: Wine's IDL-generated ones from its development
# package, and the OpenGL registry its GL headers are generated from.
debs=$dir/debs
mkdir -p "$debs"
(cd "$debs" && { ls libwine-dev_*.deb >/dev/null 2>&1 || apt-get download "libwine-dev=$version"; } &&
  { ls khronos-api_*.deb >/dev/null 2>&1 || apt-get download khronos-api; })
dpkg -x "$debs"/libwine-dev_*.deb "$debs/libwine-dev"
dpkg -x "$debs"/khronos-api_*.deb "$debs/khronos-api"
(cd "$src" && perl tools/make_requests >/dev/null 2>&1 || true)  # server_protocol.h
[ -f "$src/include/wine/server_protocol.h" ] || { echo "no server_protocol.h" >&2; exit 1; }
(cd "$src/dlls/opengl32" &&
  sed "s#/usr/share/khronos-api#$debs/khronos-api/usr/share/khronos-api#" make_opengl >make_opengl.local &&
  perl make_opengl.local)
(cd "$src/dlls/winevulkan" && python3 make_vulkan -x /usr/share/vulkan/registry/vk.xml)

build=$dir/x11build
rm -rf "$build"
mkdir -p "$build"
cp -r "$src/dlls/winex11.drv" "$build/drv"
cat >"$build/config.h" <<'EOF'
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
EOF

# The one change: a child's device context falls back to its top-level's X window.
python3 - "$build/drv/window.c" <<'EOF'
import sys
path = sys.argv[1]
text = open(path).read()
old = """        if (escape.drawable != top_window)
        {
            POINT pt = { 0, 0 };
            NtUserMapWindowPoints( 0, parent, &pt, 1 );
            escape.dc_rect = *win_rect;
            OffsetRect( &escape.dc_rect, pt.x, pt.y );
            if (flags & DCX_CLIPCHILDREN) escape.mode = ClipByChildren;
        }
"""
new = old.replace("if (escape.drawable != top_window)",
                  "if (escape.drawable && escape.drawable != top_window)") + \
      "        else escape.drawable = top_window;\n"
if old not in text:
    sys.exit("X11DRV_GetDC is not the expected code")
open(path, "w").write(text.replace(old, new))
EOF

cd "$build/drv"
for file in $(grep -l "#pragma makedep unix" ./*.c); do
  nice gcc -c -O2 -fPIC -fno-strict-aliasing -fasynchronous-unwind-tables -D__WINESRC__ -DWINE_UNIX_LIB \
    -D_REENTRANT -I"$build" -I. -I"$src/include" -I"$debs/libwine-dev/usr/include/wine/wine/windows" -w \
    -o "${file%.c}.o" "$file" &
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do sleep 0.2; done
done
wait
nice gcc -shared -o "$build/winex11.so" ./*.o -Wl,--no-undefined -Wl,-soname,winex11.so -Wl,-Bsymbolic \
  -L"$sys/x86_64-unix" -l:ntdll.so -l:win32u.so -lXext -lX11 -lm -lpthread

# The private tree: the installed Wine by links, with copies of the loader and of ntdll.so
# (Wine finds its folders from where these two really are) and the rebuilt driver.
tree=$dir/wine
rm -rf "$tree"
mkdir -p "$tree/lib/wine" "$tree/lib/x86_64-linux-gnu/wine/x86_64-unix" "$tree/share"
cp /usr/lib/wine/wine64 "$tree/lib/wine/"
ln -s /usr/lib/wine/wineserver64 "$tree/lib/wine/wineserver"
ln -s /usr/share/wine "$tree/share/wine"
for sub in x86_64-windows i386-windows; do
  [ -d "$sys/$sub" ] && ln -s "$sys/$sub" "$tree/lib/x86_64-linux-gnu/wine/$sub"
done
for file in "$sys"/x86_64-unix/*; do
  ln -s "$file" "$tree/lib/x86_64-linux-gnu/wine/x86_64-unix/"
done
unix=$tree/lib/x86_64-linux-gnu/wine/x86_64-unix
rm "$unix/ntdll.so" "$unix/winex11.so"
cp "$sys/x86_64-unix/ntdll.so" "$unix/"
cp "$build/winex11.so" "$unix/"
echo "$tree/lib/wine/wine64"
