#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Builds the Windows tree: the core, the player's class library, vistrel-probe.exe,
# vistrel-mkogv.exe and the test programs, cross-built for 64-bit Windows with mingw-w64.
#   tools/windows/build.sh [DIR]      (default build-windows)
# Installs the Debian packages it needs that are missing. libogg, libtheora and
# GoogleTest are built for Windows once into DIR/third-party and kept there. The
# programs land at the top of DIR. VISTREL_JOBS limits the parallel jobs. Then the player
# is packaged: DIR/vistrel-<version>-win64.zip and the installer DIR/vistrel-<version>-setup.exe.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
source tools/setup/deps.sh
source tools/windows/third-party.sh
vistrel_install_packages "${VISTREL_WINDOWS_PACKAGES[@]}"
jobs=${VISTREL_JOBS:-$(vistrel_jobs)}

dir=${1:-build-windows}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
toolchain=$root/tools/windows/mingw-w64-x86_64.cmake

vistrel_windows_third_party "$dir/third-party" "$toolchain" "$jobs"

cmake -S . -B "$dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DVISTREL_WINDOWS_PREFIX="$dir/third-party/prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVISTREL_BUILD_GUI=ON -DVISTREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs"

# What a Windows user is handed: a zip to unpack anywhere, and an installer.
#   DIR/vistrel-<version>-win64.zip    vistrel-<version>/ with vistrel.exe, videos/Vistrel.ogv,
#                                      README.md and LICENSE
#   DIR/vistrel-<version>-setup.exe    the same files, installed (tools/windows/installer)
# The zip holds one folder, so that unpacking it anywhere leaves one folder there rather
# than scattering its files.
player=$dir/vistrel.exe
if [ ! -f "$player" ]; then
  echo "build.sh: the build made no $player, so there is nothing to package" >&2
  exit 1
fi
version=$(sed -n 's/^#define VOK_VERSION "\(.*\)"$/\1/p' "$dir/generated/VOK_Version.h")
if [ -z "$version" ]; then
  echo "build.sh: no VOK_VERSION in $dir/generated/VOK_Version.h" >&2
  exit 1
fi
package=$dir/package
stage=$package/vistrel-$version
rm -rf "$package"
mkdir -p "$stage/videos"
cp "$player" "$stage/vistrel.exe"
cp videos/Vistrel.ogv "$stage/videos/"
cp README.md LICENSE "$stage/"
# The licence page shows the text as Windows edit controls want it, with CR LF line ends.
sed 's/$/\r/' LICENSE >"$package/licence-page.txt"
# NSIS's Modern UI takes the pictures in as files, which keep their times: staged here,
# they get the commit's time too.
cp "$dir/resources/InstallerSide.bmp" "$dir/resources/InstallerHeader.bmp" "$package/"

# The same commit gives the same zip and installer (tools/package/check-reproducible.sh):
# every file shipped carries the time of the last commit (the installer keeps the times of
# the files it installs) and the same permissions, whatever the builder's clock and umask.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || true)}
if [ -z "$epoch" ]; then
  echo "build.sh: neither SOURCE_DATE_EPOCH nor a git commit gives the packages' time" >&2
  exit 1
fi
chmod -R u=rwX,go=rX "$package"
chmod 755 "$stage/vistrel.exe"
find "$package" -exec touch -h -d "@$epoch" {} +

# The zip's entries in a fixed order, with their times in UTC and no extra fields (owner,
# Unix time stamps) that differ between machines.
zip=$dir/vistrel-$version-win64.zip
rm -f "$zip"
(cd "$package" && find "vistrel-$version" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")
echo "Packaged $zip"
setup=$dir/vistrel-$version-setup.exe
rm -f "$setup"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$dir/resources/Vistrel.ico" \
  -DSIDE_PICTURE="$package/InstallerSide.bmp" -DHEADER_PICTURE="$package/InstallerHeader.bmp" \
  -DLICENCE="$package/licence-page.txt" -DOUTFILE="$setup" tools/windows/installer/Vistrel.nsi
echo "Packaged $setup"
