#!/usr/bin/env bash
# What loading the executable brings before main() runs: Qt and the X11 and keymap libraries
# the toolkit loads anyway; nothing of SDL, the sound libraries or Wayland, which the game's
# modules bring once the window has shown itself (Wayland's only on a Wayland display).
# With TOOLKIT_FIRST (ON), the executable names Qt and the C and C++ runtimes before any library
# of its own, so that the loader's lookups of their symbols pass through none of those.
# Usage: linked_libraries.sh EXECUTABLE [TOOLKIT_FIRST]
set -euo pipefail

libraries=$(ldd "$1" | awk '{print $1}')
[[ -n $libraries ]] || { echo "FAIL: ldd lists nothing for $1" >&2; exit 1; }
found=()
for unwanted in libSDL2 libfluidsynth libpulse libasound libsndfile libwayland- libdecor libgbm \
  libdrm; do
  while read -r library; do found+=("$library"); done < <(grep "^$unwanted" <<<"$libraries" || true)
done
if ((${#found[@]})); then
  echo "FAIL: the executable loads before its first picture: ${found[*]}" >&2
  exit 1
fi
if [[ ${2:-} == ON ]]; then
  named=$(readelf -d "$1" | awk '/\(NEEDED\)/ { gsub(/[][]/, "", $5); print $5 }')
  before_runtime=$(sed '/^libc\.so\.6$/q' <<<"$named")
  grep -qx 'libc.so.6' <<<"$before_runtime" || { echo "FAIL: the executable names no libc.so.6" >&2; exit 1; }
  own=$(grep -vE '^lib(Qt6Widgets|Qt6Gui|Qt6Core|stdc\+\+|m|gcc_s|c)\.so\.' <<<"$before_runtime" || true)
  if [[ -n $own ]]; then
    echo "FAIL: named before Qt and the runtimes are done: $(tr '\n' ' ' <<<"$own")" >&2
    exit 1
  fi
fi
echo "PASS: $(wc -l <<<"$libraries") libraries, none of SDL, sound or Wayland"
