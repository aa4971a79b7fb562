#!/usr/bin/env bash
# How far held keys walk the players through the real window on a real X server: GAMES games,
# in each four holds of HOLD seconds, with the server repeating at DELAY ms and RATE a second.
# White holds down, right, up, left from the top left corner; with PLAYERS "both", Black holds
# up, left, down, right from the bottom right one at the same time, his key pressed last (the
# server repeats only that one). Prints the cells of each hold and the steps the desktop's
# repeat gives for the hold (a step at the press, one after the delay, then one each 1/RATE s).
# Run it under load (stress-ng --cpu) to see that the count holds.
# Usage: scripts/xvfb_session.sh bash bench/held_key_walk.sh EXECUTABLE GAMES HOLD DELAY RATE
#        [one|both]
set -euo pipefail
tests=$(dirname "$0")/../tests/e2e
source "$tests/lib.sh"
export LC_ALL=C.UTF-8

executable=$1 games=$2 hold=$3 delay=$4 rate=$5 players=${6:-one}
begin_test held_key_walk "$executable"
source "$tests/x11.sh"
source "$tests/field.sh"
readonly key_f2=68
# X keycodes: White's cursor keys, Black's keypad.
declare -A white_keys=([up]=111 [left]=113 [right]=114 [down]=116)
declare -A black_keys=([up]=80 [left]=83 [right]=85 [down]=88)
release_keys() {
  local key
  for key in "${white_keys[@]}" "${black_keys[@]}"; do
    xdotool keyup "$key" 2>/dev/null || true
  done
}
trap 'release_keys; end_test' EXIT

write_settings "$test_folder/Fosk.INI" 5 600 600 0 0 38 37 39 40 104 100 102 98
xset r rate "$delay" "$rate"
expected=$(awk -v h="$hold" -v d="$delay" -v r="$rate" \
  'BEGIN { n = 1; if (h * 1000 >= d) n += 1 + int((h * 1000 - d) * r / 1000); print n }')

# found_at WHO AXIS FIXED: the cell along a row (AXIS x, row FIXED) or a column (AXIS y)
# where the player is.
found_at() {
  local who=$1 axis=$2 fixed=$3 i
  for ((i = 0; i < 13; ++i)); do
    if [[ $axis == x ]]; then
      [[ $(cell_content "$i" "$fixed") == "$who" ]] && { echo "$i"; return 0; }
    else
      ((i < 9)) && [[ $(cell_content "$fixed" "$i") == "$who" ]] && { echo "$i"; return 0; }
    fi
  done
  return 1
}
axis_of() { [[ $1 == up || $1 == down ]] && echo y || echo x; }

walked=()
for ((game = 1; game <= games; ++game)); do
  start_program
  window=$(main_window) || fail "no window"
  activate "$window"
  press "$key_f2"
  poll_until 5 counting_down || fail "no countdown"
  sleep 3.5 # the start message covers the middle rows for its first 3 s
  declare -A x=([White]=0 [Black]=12) y=([White]=0 [Black]=8)
  white_moves=(down right up left) black_moves=(up left down right)
  for turn in 0 1 2 3; do
    movers=(White) downs=(keydown "${white_keys[${white_moves[turn]}]}")
    ups=(keyup "${white_keys[${white_moves[turn]}]}")
    if [[ $players == both ]]; then
      movers+=(Black)
      downs+=(keydown "${black_keys[${black_moves[turn]}]}")
      ups+=(keyup "${black_keys[${black_moves[turn]}]}")
    fi
    # One sender for the presses and one for the releases: each hold lasts the same.
    xdotool "${downs[@]}"
    sleep "$hold"
    xdotool "${ups[@]}"
    sleep 0.5
    take_picture || fail "no picture"
    for who in "${movers[@]}"; do
      [[ $who == White ]] && move=${white_moves[turn]} || move=${black_moves[turn]}
      axis=$(axis_of "$move")
      if [[ $axis == x ]]; then
        fixed=${y[$who]} from=${x[$who]}
      else
        fixed=${x[$who]} from=${y[$who]}
      fi
      to=$(found_at "$who" "$axis" "$fixed") || fail "$who is not on his line"
      walked+=("$who:$((to > from ? to - from : from - to))")
      if [[ $axis == x ]]; then x[$who]=$to; else y[$who]=$to; fi
    done
  done
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
done
echo "held ${hold} s at ${delay} ms / ${rate} Hz ($players): expected $expected cells;" \
  "walked: ${walked[*]}"
