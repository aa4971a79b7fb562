#!/usr/bin/env bash
# The picture of the game for the README, taken from the real window in a game: White and
# Black a few steps out of their corners and the charge's first blast across the field. The
# picture is written to OUTPUT; the README's copy (COMMITTED) must have its size, so a window
# that changed its size shows here.
# Usage: screenshot.sh EXECUTABLE OUTPUT COMMITTED   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

executable=$1
output=$2
committed=$3
begin_test e2e_screenshot "$executable"
readonly key_f2=68 key_right=114 key_down=116 keypad_8=80 keypad_4=83
picture=$test_folder/window.ppm

press() {
  xdotool key --delay 40 "$@"
}
# A picture of the window that shows the orange of a blast.
blast_shows() {
  import -window "$window" -depth 8 "ppm:$picture" 2>/dev/null || return 1
  convert "$picture" -fill black +opaque 'rgb(255,128,0)' -format '%[fx:maxima.r]' info: |
    grep -qx 1
}

start_program
await_main_window
xdotool windowactivate --sync "$window"
press "$key_f2"
press "$key_right" "$key_right" "$key_down" "$key_down" "$keypad_8" "$keypad_8" "$keypad_4" "$keypad_4"
# The first blast comes 5 s into the game and shows for 1.2 s.
poll_until 15 blast_shows || fail "no blast in the window within 15 s of F2"

mkdir -p "$(dirname "$output")"
convert "$picture" "png:$output"
size=$(identify -format '%wx%h' "$output")
echo "screenshot: $output ($size)"
[[ -f $committed ]] || fail "no README copy at $committed: copy $output there"
committed_size=$(identify -format '%wx%h' "$committed")
[[ $size == "$committed_size" ]] ||
  fail "the window is $size, the README's picture $committed_size: copy $output to $committed"
echo "PASS: the window in a game, $size like the README's picture"
