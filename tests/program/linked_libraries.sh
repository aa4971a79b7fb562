#!/usr/bin/env bash
# What loading the executable brings before main() runs: Qt and the X11 and keymap libraries
# the toolkit loads anyway; nothing of SDL, the sound libraries or Wayland, which the game's
# modules bring once the window has shown itself (Wayland's only on a Wayland display).
# Usage: linked_libraries.sh EXECUTABLE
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
echo "PASS: $(wc -l <<<"$libraries") libraries, none of SDL, sound or Wayland"
