#!/usr/bin/env bash
# Both players hold their keys at once through the real window, keys sent by X keycode as a
# keyboard sends them: White holds cursor down, then Black holds keypad 8, and the X server
# repeats only keypad 8, the key pressed last. Both still walk on to the far edge of the
# field. After the key-ups a tap of each is exactly one step, and nobody walks on: no key
# stayed held. Checked in pictures of the window, as a player sees it.
# Usage: held_keys.sh EXECUTABLE on|off   (NumLock state; inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

executable=$1
numlock=$2
begin_test "e2e_held_keys_numlock_$numlock" "$executable"
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/field.sh"

readonly key_f2=68 key_right=114 key_down=116 keypad_8=80 keypad_4=83


# A key still held when the test ends would go on repeating in the X server.
release_keys() {
  xdotool keyup "$key_down" keyup "$keypad_8" 2>/dev/null || true
}
trap 'release_keys; end_test' EXIT

# No blast before the time is up: nothing but the keys moves the players.
write_settings "$test_folder/Fosk.INI" 5 600 600 0 0 38 37 39 40 104 100 102 98

set_numlock "$numlock"
echo "NumLock: $(numlock_state); the server repeats: $(xset q | grep -o 'auto repeat delay: *[0-9]* *repeat rate: *[0-9]*')"

start_program
await_main_window
xdotool windowactivate --sync "$window"
expect_field "White 0 0" "Black 12 8"

press "$key_f2"
poll_until 5 counting_down || fail "title \"$(xdotool getwindowname "$window")\" after F2"

# Key-downs without key-ups: White first, then Black.
xdotool keydown "$key_down"
sleep 0.1
xdotool keydown "$keypad_8"
# Eight steps each take them to the far edges, with both keys still down.
expect_field "White 0 8" "Black 12 0" "empty 0 0" "empty 12 8"
echo "both held: White went down to (0, 8) and Black up to (12, 0)"
release_keys

# A tap of each moves one cell, and then nothing moves on its own.
press "$key_right" "$keypad_4"
expect_field "White 1 8" "Black 11 0"
sleep 1.5 # longer than the desktop's delay before a held key repeats
expect_field "White 1 8" "Black 11 0" "empty 2 8" "empty 10 0"
echo "PASS: NumLock $numlock, both players held their keys at once and both kept moving"
