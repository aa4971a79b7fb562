#!/usr/bin/env bash
# A key recorded in the key dialog under an X keyboard layout stores the code a Windows
# keyboard of that layout gives, and then moves its player in play: settings, ｷｰｶｽﾀﾏｲｽﾞ,
# "黒　上" (Black up), the key into the box, Close, OK; F2, the key moves Black up, while the
# digit 2 (whose code the US table once gave "@" on a Japanese keyboard) moves nobody; the
# code is in the settings file written at exit.
# With "during", the program starts under the us layout and reads its keymap on a first key
# before the layout changes, so the change itself must reach it.
# Usage: key_layout.sh EXECUTABLE LAYOUT KEYCODE CODE [before|during]
#        (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

executable=$1
layout=$2
keycode=$3
code=$4
when=${5:-before}
suffix=""
[[ $when == during ]] && suffix=_layout_changed
begin_test "e2e_key_${layout}_${keycode}_stores_${code}$suffix" "$executable"
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/field.sh"

readonly key_digit_2=11 key_down=116

# click_in WINDOW X Y: a click on a point of the window's client area.
click_in() {
  local left top
  left=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  top=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
  xdotool mousemove --sync $((left + $2)) $((top + $3)) click 1
}
# await_window TITLE: the window's id, once it shows.
await_window() {
  poll_until 10 window_named "$1" || fail "no window titled $1"
  echo "$found_window"
}
await_window_gone() {
  poll_until 10 eval "! window_named '$1'" || fail "the window titled $1 did not close"
}

if [[ $when == during ]]; then setxkbmap -layout us; else setxkbmap -layout "$layout"; fi
# Stock 1, time 600 s, a blast every 10 s (the longest the settings dialog keeps) in the
# centre's row and column, where no player goes here; the default keys.
write_settings "$test_folder/Fosk.INI" 1 600 10 0 0 38 37 39 40 104 100 102 98
start_program
await_main_window
activate "$window"
if [[ $when == during ]]; then
  press Escape
  sleep 0.5 # time to read the keymap on that key; the test holds either way
  setxkbmap -layout "$layout"
fi

# Game menu, 設定 (E), then the ｷｰｶｽﾀﾏｲｽﾞ button at (200, 128), 57 x 33.
press_chord alt g
sleep 0.3
xdotool key e
settings_dialog=$(await_window '設定')
activate "$settings_dialog"
click_in "$settings_dialog" 228 144
key_dialog=$(await_window 'ｷｰｶｽﾀﾏｲｽﾞ')
activate "$key_dialog"
# The list has the focus on "白　上": four steps down to "黒　上". Then the box, at (8, 32).
press $key_down $key_down $key_down $key_down
click_in "$key_dialog" 96 48
press "$keycode"
# Close at (8, 72), 177 x 41; then the settings dialog's OK at (200, 8), 57 x 33.
click_in "$key_dialog" 96 92
await_window_gone 'ｷｰｶｽﾀﾏｲｽﾞ'
click_in "$settings_dialog" 228 24
await_window_gone '設定'

activate "$window"
press F2
expect_field "White 0 0" "Black 12 8"
press "$keycode"
expect_field "Black 12 7" "White 0 0"
# The digit 2, then White's cursor down: once White has moved, the 2 has been handled.
press $key_digit_2 $key_down
expect_field "White 0 1" "Black 12 7"

close_through_window_manager "$window"
await_program_end
((program_status == 0)) || fail "exit status $program_status"
expected=$(settings_hex 1 600 10 0 0 38 37 39 40 "$code" 100 102 98)
[[ $(file_hex "$test_folder/Fosk.INI") == "$expected" ]] ||
  fail "settings bytes $(file_hex "$test_folder/Fosk.INI"), expected $expected (Black up $code)"
echo "PASS: on $layout, X keycode $keycode stored $code and moved Black; the digit 2 moved nobody"
