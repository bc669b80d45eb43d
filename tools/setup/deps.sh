# SPDX-License-Identifier: BSD-3-Clause
# Sourced by ./run, ./test and the build and test scripts: installs the Debian packages Vistrel needs that are missing.
# Usage: vistrel_install_packages pkg...

vistrel_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
  fi
  # Another installer may hold dpkg's lock for a while: wait for it rather than fail.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# What building the player and its tools and starting the player take (./run); dpkg-dev
# unpacks the pinned libtheora where the system's is faulty (cmake/Theora.cmake).
VISTREL_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config dpkg-dev
  libogg-dev libtheora-dev zlib1g-dev
  qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  fonts-dejavu-core
)
# What the tests and the benchmarks are built with on top of that; without them the tree
# still configures and builds, leaving the tests or the colour benchmark out.
VISTREL_CHECK_BUILD_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
)
# What running every test takes on top of that.
VISTREL_TEST_PACKAGES=(
  xvfb xauth openbox valgrind clang libclang-rt-14-dev clang-format
  weston xwayland qt6-wayland x11-utils
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xserver-xephyr xdotool
)

# What building and checking the Debian package takes (tools/package/test-package.sh).
VISTREL_PACKAGE_PACKAGES=(
  dpkg-dev file lintian desktop-file-utils appstream xvfb xauth xdotool
)
# What building the Windows tree (tools/windows/build.sh), packaging it (package.sh) and
# running its tests under Wine take: the cross compiler, static zlib for it, the source
# packages of libogg and
# libtheora unpacked and configured, GoogleTest's sources, Wine for 64-bit programs (it also
# runs the picture tool that draws the icon file during the build), zip and NSIS for the
# packages;
# the GUI tests run Wine in Xvfb with openbox, on Mesa's software OpenGL through Wine's WGL,
# and the installer's test sees the installed player's window with xdotool. Wine's X11
# driver, rebuilt for the GUI tests from Wine's source package (tools/windows/wine-x11-driver.sh),
# takes the native C compiler, the X libraries' headers it is built with, Perl with
# XML::LibXML and Python for the headers Wine generates, and the Vulkan registry.
VISTREL_WINDOWS_PACKAGES=(
  cmake ninja-build pkg-config make
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  dpkg-dev libogg-dev libtheora-dev googletest
  wine wine64 nsis zip
  xvfb xauth xdotool openbox libgl1 libgl1-mesa-dri
  gcc libc6-dev libx11-dev libxext-dev libxfixes-dev libxrender-dev libxcomposite-dev
  perl libxml-libxml-perl python3 libvulkan-dev
)

vistrel_jobs() {
  nproc 2>/dev/null || echo 2
}
