#!/usr/bin/env bash
# A whole game through the real window, keys sent by X keycode as a keyboard would send them:
# F2 starts, Black walks up and left with the keypad, White walks down and right with the
# cursor keys and pushes the charge onto Black, whose only life that is; the game-set box
# comes up, Enter closes it, and the settings file written at exit holds White's win.
# Everything is checked as a player sees it: the window's title, the pieces in pictures of
# the window, the box, the game menu, the saved bytes.
# Usage: play_through.sh EXECUTABLE on|off   (NumLock state; inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

executable=$1
numlock=$2
begin_test "e2e_play_through_numlock_$numlock" "$executable"

# X keycodes of the keys used here; Escape by its name, as xdotool takes a lone digit for a
# digit key.
readonly key_f2=68 key_return=36 key_numlock=77 key_alt=64 key_escape=Escape
readonly key_right=114 key_down=116 keypad_8=80 keypad_4=83

readonly countdown_title='^Zelkomi　残り：([0-9]+)秒$'
# --- The window's title and the game menu.
title() {
  xdotool getwindowname "$window"
}
title_counts_down() {
  [[ $(title) =~ $countdown_title ]] && ((BASH_REMATCH[1] <= 600))
}

# The result box, its X id in $box once it shows.
box=""
box_shown() {
  box=$(xdotool search --all --onlyvisible --name '^ゲームセット$' 2>/dev/null | head -n 1)
  [[ -n $box ]]
}
box_gone() {
  ! box_shown
}

# The game menu's popup: a shown window of the program other than the main window.
menu_popup() {
  local id
  for id in $(xdotool search --all --onlyvisible --class '^zelkomi$' 2>/dev/null); do
    [[ $id != "$window" ]] && { echo "$id"; return 0; }
  done
  return 1
}
no_menu_popup() {
  ! menu_popup >/dev/null
}
# A picture of the popup that stays the same over two looks, so the popup has been painted.
popup_picture_settles() {
  local popup
  popup=$(menu_popup) || return 1
  import -window "$popup" -depth 8 "ppm:$1.next" 2>/dev/null || return 1
  if [[ -f $1 ]] && cmp -s "$1" "$1.next"; then
    rm -f "$1.next"
    return 0
  fi
  mv "$1.next" "$1"
  return 1
}
# game_menu_picture FILE: opens the game menu with Alt+G, takes its picture, closes it again.
game_menu_picture() {
  rm -f "$1"
  xdotool key alt+g
  poll_until 5 popup_picture_settles "$1" || fail "the game menu did not open on Alt+G"
  press "$key_escape"
  poll_until 5 no_menu_popup || fail "the game menu did not close on Escape"
}

# --- The game.

# One life each, and no blast before the time is up: the crush alone can end the game.
write_settings "$test_folder/Fosk.INI" 1 600 600 0 0 38 37 39 40 104 100 102 98

if ! numlock_is "$numlock"; then
  xdotool key "$key_numlock"
  poll_until 5 numlock_is "$numlock" || fail "NumLock did not turn $numlock"
fi
echo "NumLock: $(numlock_state)"

start_program
window=$(main_window) || true
[[ -n $window ]] || fail "no window titled Zelkomi"
xdotool windowactivate --sync "$window"

take_picture || fail "no picture of the window"
((picture_width == field_width)) || fail "the window is $picture_width px wide, not $field_width"
# The pieces on their start cells, and a cell of the ground.
expect_field "White 0 0" "Charge 6 4" "Black 12 8" "empty 12 0"
game_menu_picture "$test_folder/menu_idle.ppm"

press "$key_f2"
poll_until 5 title_counts_down || fail "title \"$(title)\" after F2, not the time left"
echo "after F2: $(title)"

# Alt alone and Escape must leave the keys with the window, not with the menu bar.
press "$key_alt" "$key_escape" "$key_alt"

# Black: keypad 8 four times to (12, 4), keypad 4 four times to (8, 4).
press "$keypad_8" "$keypad_8" "$keypad_8" "$keypad_8"
expect_field "Black 12 4" "empty 12 8"
press "$keypad_4" "$keypad_4" "$keypad_4" "$keypad_4"
expect_field "Black 8 4" "empty 12 4"

press "$key_escape"
# White: down four times to (0, 4), right five times to (5, 4).
press "$key_down" "$key_down" "$key_down" "$key_down"
expect_field "White 0 4" "empty 0 0"
press "$key_right" "$key_right" "$key_right" "$key_right" "$key_right"
expect_field "White 5 4" "Charge 6 4"
# Onto the charge's cell (6, 4): the charge goes on to (7, 4).
press "$key_right"
expect_field "White 6 4" "Charge 7 4" "Black 8 4"
# Once more: the charge lands on Black at (8, 4) and crushes him; his last life ends the game.
press "$key_right"

poll_until 10 box_shown || fail "no box titled ゲームセット"
final_title=$(title)
xdotool windowactivate --sync "$box"
press "$key_return"
poll_until 5 box_gone || fail "Enter did not close the box"

# The game is over where it ended: the charge on Black's cell, Black back in his corner.
expect_field "White 7 4" "Charge 8 4" "Black 12 8"
# The menu offers a new start again, as it did before the game.
game_menu_picture "$test_folder/menu_after.ppm"
cmp -s "$test_folder/menu_idle.ppm" "$test_folder/menu_after.ppm" ||
  fail "the game menu does not read as it did before the game (スタート)"
# The countdown stopped with the game: the title keeps the time left at the crush.
[[ $final_title =~ $countdown_title ]] || fail "title \"$final_title\" at the game set"
[[ $(title) == "$final_title" ]] || fail "title \"$(title)\" after the box, was \"$final_title\""

close_through_window_manager "$window"
await_program_end
((program_status == 0)) || fail "exit status $program_status"

expected=$(settings_hex 1 600 600 1 0 38 37 39 40 104 100 102 98)
[[ $(file_hex "$test_folder/Fosk.INI") == "$expected" ]] ||
  fail "settings bytes $(file_hex "$test_folder/Fosk.INI"), expected $expected (WhiteWins 1)"
echo "PASS: NumLock $numlock, White crushed Black and the win was saved"
