# SPDX-License-Identifier: BSD-3-Clause
# Sourced by ./run, ./test and the build and test scripts: installs the Debian packages Vistrel needs that are missing.
# Usage: vistrel_install_packages pkg...
# Every list below names real packages of the release it runs on (Debian 12, 13 or testing):
# dpkg never lists a virtual package as installed, so a virtual name would send every run
# to apt again.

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
  # One look at the mirror per run: a script installing in two steps reads the lists once.
  if [ -z "${vistrel_apt_lists_read:-}" ]; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -q
    vistrel_apt_lists_read=1
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -q --no-install-recommends "${missing[@]}" ||
    return 1
  # A font package's scripts may write into a font folder after fontconfig has cached it
  # (fonts.dir in X11/Type1 on Debian 13), leaving the system's cache stale: every program
  # run by a user who cannot write that cache then writes one of its own into the user's
  # cache folder.
  if command -v fc-cache >/dev/null 2>&1; then
    "${sudo[@]}" fc-cache --system-only
  fi
}

# The release this machine runs, by its code name (bookworm, trixie, forky, ...).
vistrel_debian_codename() {
  (. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
}

# Qt's OpenGL module: a development package of its own on Debian 12; from Debian 13 on
# qt6-base-dev holds it, and the old name is only a virtual package.
vistrel_qt_opengl_packages() {
  if [ "$(vistrel_debian_codename)" = bookworm ]; then
    echo libqt6opengl6-dev
  fi
}

# The sanitizer runtime of the installed clang (libclang-rt-N-dev for clang N: 14 on
# Debian 12, 19 on 13, newer on testing), which the fuzz targets link. It can only be
# named once clang is installed: install VISTREL_TEST_PACKAGES first.
vistrel_clang_runtime_package() {
  local version
  version=$(dpkg-query -W -f='${Version}' clang 2>/dev/null) || return 1
  version=${version#*:}
  echo "libclang-rt-${version%%[.~+-]*}-dev"
}

# What ./test installs: the lists below, then the runtime of the clang they installed.
vistrel_install_test_packages() {
  vistrel_install_packages "${VISTREL_BUILD_PACKAGES[@]}" "${VISTREL_CHECK_BUILD_PACKAGES[@]}" \
    "${VISTREL_TEST_PACKAGES[@]}" || return 1
  local runtime
  runtime=$(vistrel_clang_runtime_package) || { echo "clang is not installed" >&2; return 1; }
  vistrel_install_packages "$runtime"
}

# What building the player and its tools and starting the player take (./run); dpkg-dev
# unpacks the pinned libtheora where the system's is faulty (cmake/Theora.cmake).
VISTREL_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config dpkg-dev
  libogg-dev libtheora-dev zlib1g-dev
  qt6-base-dev $(vistrel_qt_opengl_packages) qt6-qpa-plugins
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri
  fonts-dejavu-core
)
# What the tests and the benchmarks are built with on top of that; without them the tree
# still configures and builds, leaving the tests or the colour benchmark out.
VISTREL_CHECK_BUILD_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
)
# What running every test takes on top of that (and clang's sanitizer runtime, named by
# vistrel_clang_runtime_package).
VISTREL_TEST_PACKAGES=(
  xvfb xauth openbox valgrind clang clang-format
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

# What making a minimal Debian root for the Debian 13 stage takes (tools/setup/debian-root.sh).
VISTREL_DEBIAN_ROOT_PACKAGES=(
  debootstrap debian-archive-keyring git
)

# The parallel jobs of builds and test runs: VISTREL_JOBS, or every processor.
vistrel_jobs() {
  if [ -n "${VISTREL_JOBS:-}" ]; then
    if ! [[ $VISTREL_JOBS =~ ^[1-9][0-9]*$ ]]; then
      echo "VISTREL_JOBS must be a positive number, not \"$VISTREL_JOBS\"" >&2
      return 1
    fi
    echo "$VISTREL_JOBS"
  else
    nproc 2>/dev/null || echo 2
  fi
}
