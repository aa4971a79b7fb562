#!/usr/bin/env bash
# A whole game against the computer through the real window: started with --computer black,
# the title says who plays whom, F2 starts, White never moves, and the computer takes White's
# one life well before the time is up; the game-set box says Black won, and the settings file
# written at exit holds the win counts it held before: a game against the computer counts for
# nobody.
# Usage: computer_game.sh EXECUTABLE   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

begin_test e2e_computer_game "$1"
source "$(dirname "$0")/x11.sh"

readonly matchup='　黒：コンピュータ（ふつう）'
readonly countdown_title="^Zelkomi　残り：([0-9]+)秒$matchup\$"
# The most a game may last: three minutes of the ten the title counts down.
readonly longest=180

title() {
  window_title "$window"
}
left_in_title() {
  [[ $(title) =~ $countdown_title ]] && echo "${BASH_REMATCH[1]}"
}
box=""
box_shown() {
  window_named 'ゲームセット' && box=$found_window
}
box_gone() {
  ! window_named 'ゲームセット'
}

# One life each, the usual blasts every 5 s in 600 s, and win counts of earlier games.
write_settings "$test_folder/Fosk.INI" 1 600 5 3 2 38 37 39 40 104 100 102 98
before=$(file_hex "$test_folder/Fosk.INI")

SDL_AUDIODRIVER=dummy "$test_folder/zelkomi" --computer black >"$test_folder/out.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --all --onlyvisible --name "^Zelkomi$matchup\$" | head -n 1) || true
[[ -n $window ]] || fail "no window titled Zelkomi$matchup"
activate "$window"

press F2
poll_until 5 eval '[[ -n $(left_in_title) ]]' || fail "title \"$(title)\" after F2, not the time left"
echo "after F2: $(title)"

poll_until $((longest + 10)) box_shown || fail "no game set within $longest s; title \"$(title)\""
left=$(left_in_title) || fail "title \"$(title)\" at the game set"
echo "game set with $left s left"
((left >= 600 - longest)) || fail "the game took $((600 - left)) s, more than $longest s"
xdotool search --all --onlyvisible --name '^ゲームセット$' >/dev/null || fail "no game-set box"
activate "$box"
press Return
poll_until 5 box_gone || fail "Enter did not close the box"

close_through_window_manager "$window"
await_program_end
((program_status == 0)) || fail "exit status $program_status"
after=$(file_hex "$test_folder/Fosk.INI")
[[ $after == "$before" ]] || fail "settings bytes $after, expected $before (the counts unchanged)"
[[ $(stat -c %s "$test_folder/Fosk.INI") -eq 26 ]] || fail "the settings file is not 26 bytes"
echo "PASS: the computer as Black won in $((600 - left)) s, and the counts stayed as they were"
