#!/usr/bin/env bash
# Installs the Debian packages that building and playing Zelkomi need, and with "test" also
# what the test suite needs, with "package" what making a Debian package needs, with "bench"
# the test packages, a PulseAudio server for bench/side_by_side.sh and stress-ng for the load
# bench/held_key_walk.sh runs under. Quick and silent when everything is already there: apt
# is only asked about what is missing.
# Usage: install-deps.sh [play|test|package|bench]   (default: play)
set -euo pipefail

packages=(
  # toolchain
  g++ make cmake ninja-build pkg-config git ca-certificates
  # libraries, and what the game needs at run time
  qt6-base-dev qt6-translations-l10n libsdl2-mixer-dev libfluidsynth-dev libx11-dev
  timgm6mb-soundfont fonts-ipafont-gothic
  # keymaps of the X server and the Wayland compositor for the key codes (Qt's private API
  # for the Wayland connection), and Qt's Wayland plugin for a Wayland session
  libxkbcommon-dev libxkbcommon-x11-dev libwayland-dev qt6-base-private-dev qt6-wayland
  # the X connection beneath the toolkit's windows, to talk with the window manager
  libxcb1-dev
  # network play between two copies
  libenet-dev
)
# CPack's Debian packages find their library dependencies with dpkg-shlibdeps and file
package_tools=(dpkg-dev file)
test_packages=(
  # GoogleTest for the unit tests; a real X server, a window manager, a key sender, the X
  # tools the window tests use (setxkbmap among them) and ImageMagick's import for pictures
  # of the windows
  libgtest-dev libgmock-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils x11-xkb-utils openbox imagemagick
  # a headless Wayland compositor, its key sender, screenshots and the reader of its tree
  sway wtype grim jq
  # the desktop's validators, and the package test
  desktop-file-utils appstream "${package_tools[@]}"
  # clang and its runtime libraries for the fuzz targets
  clang libclang-rt-14-dev
  # the X damage and test extensions' headers for the benchmark's watcher, and PulseAudio's
  # for its blast timer, built with the tests
  libxdamage-dev libxtst-dev libpulse-dev
)
case ${1:-play} in
  play) ;;
  package) packages+=("${package_tools[@]}") ;;
  test) packages+=("${test_packages[@]}") ;;
  bench) packages+=("${test_packages[@]}" pulseaudio stress-ng) ;;
  *) echo "usage: install-deps.sh [play|test|package|bench]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo to add: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
