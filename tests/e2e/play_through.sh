#!/usr/bin/env bash
# A whole game through the real window, keys sent as a keyboard would send them: F2 starts,
# Black walks up and left with the keypad, White walks down and right with the cursor keys
# and pushes the charge onto Black, whose only life that is; the game-set box comes up,
# Enter closes it, and the settings file written at exit holds White's win. Everything is
# checked as a player sees it: the window's title, the pieces in pictures of the window, the
# box, the game menu, the saved bytes.
# Usage: play_through.sh EXECUTABLE on|off [x11|wayland]   (NumLock state; inside
# scripts/xvfb_session.sh for x11, the default, or scripts/sway_session.sh for wayland)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

executable=$1
numlock=$2
display=${3:-x11}
case $display in
  x11) test_suffix="" ;;
  wayland) test_suffix="_wayland" ;;
  *) echo "play_through: unknown display $display" >&2; exit 2 ;;
esac
begin_test "e2e_play_through_numlock_$numlock$test_suffix" "$executable"
source "$(dirname "$0")/$display.sh"
source "$(dirname "$0")/field.sh"

readonly countdown_title='^Zelkomi　残り：([0-9]+)秒$'

title() {
  window_title "$window"
}

# The result box, its id in $box once it shows.
box=""
box_shown() {
  window_named 'ゲームセット' && box=$found_window
}
box_gone() {
  ! window_named 'ゲームセット'
}

# --- The game.

# One life each, and no blast before the time is up: the crush alone can end the game.
write_settings "$test_folder/Fosk.INI" 1 600 600 0 0 38 37 39 40 104 100 102 98

set_numlock "$numlock"
echo "NumLock: $numlock"

start_program
await_main_window
activate "$window"

take_picture || fail "no picture of the window"
((picture_width == field_width)) || fail "the window is $picture_width px wide, not $field_width"
# The pieces on their start cells, and a cell of the ground.
expect_field "White 0 0" "Charge 6 4" "Black 12 8" "empty 12 0"
if $sees_menu_popups; then game_menu_picture "$test_folder/menu_idle.ppm"; fi

press F2
poll_until 5 counting_down || fail "title \"$(title)\" after F2, not the time left"
echo "after F2: $(title)"

# Alt alone and Escape must leave the keys with the window, not with the menu bar.
press Alt Escape Alt

# Black: keypad 8 four times to (12, 4), keypad 4 four times to (8, 4).
press KP8 KP8 KP8 KP8
expect_field "Black 12 4" "empty 12 8"
press KP4 KP4 KP4 KP4
expect_field "Black 8 4" "empty 12 4"

press Escape
# White: down four times to (0, 4), right five times to (5, 4).
press Down Down Down Down
expect_field "White 0 4" "empty 0 0"
press Right Right Right Right Right
expect_field "White 5 4" "Charge 6 4"
# Onto the charge's cell (6, 4): the charge goes on to (7, 4).
press Right
expect_field "White 6 4" "Charge 7 4" "Black 8 4"
# Once more: the charge lands on Black at (8, 4) and crushes him; his last life ends the game.
press Right

poll_until 10 box_shown || fail "no box titled ゲームセット"
final_title=$(title)
activate "$box"
press Return
poll_until 5 box_gone || fail "Enter did not close the box"

# The game is over where it ended: the charge on Black's cell, Black back in his corner.
expect_field "White 7 4" "Charge 8 4" "Black 12 8"
# The menu offers a new start again, as it did before the game.
if $sees_menu_popups; then
  game_menu_picture "$test_folder/menu_after.ppm"
  same_game_menu "$test_folder/menu_idle.ppm" "$test_folder/menu_after.ppm" ||
    fail "the game menu does not read as it did before the game (スタート)"
fi
# The countdown stopped with the game: the title keeps the time left at the crush.
[[ $final_title =~ $countdown_title ]] || fail "title \"$final_title\" at the game set"
[[ $(title) == "$final_title" ]] || fail "title \"$(title)\" after the box, was \"$final_title\""
# And F2 starts a fresh game, not a resumed one: the full time, the pieces on their start cells.
press F2
poll_until 5 eval '[[ $(title) == "Zelkomi　残り：600秒" ]]' ||
  fail "title \"$(title)\" after F2 at the end, not a new game's"
expect_field "White 0 0" "Charge 6 4" "Black 12 8"

close_through_window_manager "$window"
await_program_end
((program_status == 0)) || fail "exit status $program_status"

expected=$(settings_hex 1 600 600 1 0 38 37 39 40 104 100 102 98)
[[ $(file_hex "$test_folder/Fosk.INI") == "$expected" ]] ||
  fail "settings bytes $(file_hex "$test_folder/Fosk.INI"), expected $expected (WhiteWins 1)"
echo "PASS: NumLock $numlock on $display, White crushed Black and the win was saved"
