#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# What a Windows user is handed, made from a tree tools/windows/build.sh has built:
#   tools/windows/package.sh [DIR]     (default build-windows)
#   DIR/vistrel-<version>-win64.zip    vistrel-<version>/ with vistrel.exe, videos/Vistrel.ogv,
#                                      README.md and LICENSE
#   DIR/vistrel-<version>-setup.exe    the same files, installed (tools/windows/installer)
# The zip holds one folder, so that unpacking it anywhere leaves one folder there rather
# than scattering its files. Fails when the tree has no vistrel.exe or no version.
# Installs the Debian packages of the Windows stage that are missing (zip and NSIS among them).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup/deps.sh
vistrel_install_packages "${VISTREL_WINDOWS_PACKAGES[@]}"

dir=${1:-build-windows}
if [ ! -d "$dir" ]; then
  echo "package.sh: no tree $dir: build it with tools/windows/build.sh $dir first" >&2
  exit 1
fi
dir=$(cd "$dir" && pwd)
player=$dir/vistrel.exe
if [ ! -f "$player" ]; then
  echo "package.sh: the build made no $player, so there is nothing to package" >&2
  exit 1
fi
version=$(sed -n 's/^#define VOK_VERSION "\(.*\)"$/\1/p' "$dir/generated/VOK_Version.h")
if [ -z "$version" ]; then
  echo "package.sh: no VOK_VERSION in $dir/generated/VOK_Version.h" >&2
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
  echo "package.sh: neither SOURCE_DATE_EPOCH nor a git commit gives the packages' time" >&2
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
