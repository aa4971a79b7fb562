#!/usr/bin/env bash
# How far a held key walks White through the real window on a real X server: GAMES games, in
# each four holds of HOLD seconds (down, right, up, left from the top left corner), with the
# server repeating at DELAY ms and RATE a second. Prints the cells of each hold and the
# steps the desktop's repeat gives for the hold (a step at the press, one after the delay,
# then one each 1/RATE s). Run it under load (stress-ng --cpu) to see that the count holds.
# Usage: scripts/xvfb_session.sh bash bench/held_key_walk.sh EXECUTABLE GAMES HOLD DELAY RATE
set -euo pipefail
tests=$(dirname "$0")/../tests/e2e
source "$tests/lib.sh"
export LC_ALL=C.UTF-8

executable=$1 games=$2 hold=$3 delay=$4 rate=$5
begin_test held_key_walk "$executable"
source "$tests/x11.sh"
source "$tests/field.sh"
readonly key_f2=68 key_up=111 key_left=113 key_right=114 key_down=116
trap 'xdotool keyup $key_down keyup $key_up keyup $key_left keyup $key_right 2>/dev/null || true; end_test' EXIT

write_settings "$test_folder/Fosk.INI" 5 600 600 0 0 38 37 39 40 104 100 102 98
xset r rate "$delay" "$rate"
expected=$(awk -v h="$hold" -v d="$delay" -v r="$rate" \
  'BEGIN { n = 1; if (h * 1000 >= d) n += 1 + int((h * 1000 - d) * r / 1000); print n }')

# white_at AXIS FIXED: the cell along a row (AXIS x, row FIXED) or column (AXIS y) where White is.
white_at() {
  local i
  take_picture || return 1
  for ((i = 0; i < 13; ++i)); do
    if [[ $1 == x ]]; then
      [[ $(cell_content "$i" "$2") == White ]] && { echo "$i"; return 0; }
    else
      ((i < 9)) && [[ $(cell_content "$2" "$i") == White ]] && { echo "$i"; return 0; }
    fi
  done
  return 1
}

counts=()
for ((game = 1; game <= games; ++game)); do
  start_program
  window=$(main_window) || fail "no window"
  activate "$window"
  press "$key_f2"
  poll_until 5 counting_down || fail "no countdown"
  sleep 3.5 # the start message covers the middle rows for its first 3 s
  x=0 y=0
  for move in down right up left; do
    case $move in
      down) key=$key_down axis=y fixed=$x from=$y ;;
      right) key=$key_right axis=x fixed=$y from=$x ;;
      up) key=$key_up axis=y fixed=$x from=$y ;;
      left) key=$key_left axis=x fixed=$y from=$x ;;
    esac
    xdotool keydown "$key"
    sleep "$hold"
    xdotool keyup "$key"
    sleep 0.5
    to=$(white_at "$axis" "$fixed") || fail "White is not on the line"
    cells=$((to > from ? to - from : from - to))
    counts+=("$cells")
    [[ $axis == x ]] && x=$to || y=$to
  done
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
done
echo "held ${hold} s at ${delay} ms / ${rate} Hz: expected $expected cells; walked: ${counts[*]}"
