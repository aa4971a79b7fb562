#!/usr/bin/env bash
# A whole game through the real window, keys sent by X keycode as a keyboard would send them:
# F2 starts, Black walks up and left with the keypad, White walks down and right with the
# cursor keys and pushes the charge onto Black, whose only life that is; the game-set box
# comes up, Enter closes it, and the settings file written at exit holds White's win.
# The window's trace (ZELKOMI_TRACE) tells where the pieces went.
# Usage: play_through.sh EXECUTABLE on|off   (NumLock state; inside xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # window titles in Japanese

executable=$1
numlock=$2
folder=$(make_program_folder "$executable")
trace=$folder/trace.log
pid=""
cleanup() {
  local status=$?
  [[ -n $pid ]] && { kill -KILL "$pid" 2>/dev/null || true; }
  if ((status != 0)); then
    echo "--- the window's trace:" >&2
    cat "$trace" >&2 2>/dev/null || true
    echo "--- the program's output:" >&2
    cat "$folder/out.log" >&2 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap cleanup EXIT

# X keycodes of the keys used here.
readonly key_f2=68 key_return=36 key_numlock=77 key_alt=64 key_escape=9
readonly key_up=111 key_left=113 key_right=114 key_down=116
readonly keypad_8=80 keypad_4=83 keypad_6=85 keypad_2=88

numlock_state() {
  xset q | grep -o 'Num Lock: *o[nf]*' | awk '{print $3}'
}
numlock_is() {
  [[ $(numlock_state) == "$1" ]]
}
traced() {
  grep -qF -- "$1" "$trace" 2>/dev/null
}
expect_trace() {
  poll_until 5 traced "$1" || fail "the window was never told: $1"
}
press() {
  xdotool key --delay 40 "$@"
}

# One life each, and the first blast only after 10 s: one crush decides the game.
write_settings "$folder/Fosk.INI" 1 600 10 0 0 38 37 39 40 104 100 102 98

if ! numlock_is "$numlock"; then
  xdotool key "$key_numlock"
  poll_until 5 numlock_is "$numlock" || fail "NumLock did not turn $numlock"
fi

ZELKOMI_TRACE=$trace SDL_AUDIODRIVER=dummy "$folder/zelkomi" >"$folder/out.log" 2>&1 &
pid=$!
window=$(main_window) || true
[[ -n $window ]] || fail "no window titled Zelkomi"
xdotool windowactivate --sync "$window"

echo "NumLock: $(numlock_state)"
press "$key_f2"
expect_trace "SetStartCaption ポーズ(&P&ﾎ)"

# Alt alone and Escape must leave the keys with the window, not with the menu bar.
press "$key_alt" "$key_escape" "$key_alt"

# Black: keypad 8 four times to (12, 4), keypad 4 four times to (8, 4).
press "$keypad_8" "$keypad_8" "$keypad_8" "$keypad_8"
expect_trace "MovePicture Black 5760 1920"
press "$keypad_4" "$keypad_4" "$keypad_4" "$keypad_4"
expect_trace "MovePicture Black 3840 1920"

press "$key_escape"
# White: down four times to (0, 4), right five times to (5, 4).
press "$key_down" "$key_down" "$key_down" "$key_down"
expect_trace "MovePicture White 0 1920"
press "$key_right" "$key_right" "$key_right" "$key_right" "$key_right"
expect_trace "MovePicture White 2400 1920"
# Onto the charge's cell (6, 4): the charge goes on to (7, 4).
press "$key_right"
expect_trace "MovePicture Charge 3360 1920"
# Once more: the charge lands on Black at (8, 4) and crushes him.
press "$key_right"
expect_trace "MovePicture Charge 3840 1920"
expect_trace "MovePicture Black 5760 3840"
expect_trace "ShowExclamationBox 白の勝ちです！ ゲームセット"

box=$(timeout 10 xdotool search --sync --all --onlyvisible --name '^ゲームセット$' | head -n 1) || true
[[ -n $box ]] || fail "no box titled ゲームセット"
xdotool windowactivate --sync "$box"
press "$key_return"
expect_trace "ExclamationBoxClosed"
expect_trace "SetStartCaption スタート(&S&ｽ)"

close_through_window_manager "$window"
poll_until 10 process_gone "$pid" || fail "the program did not end after the close"
wait "$pid" || fail "exit status $?"
pid=""

expected=$(settings_hex 1 600 10 1 0 38 37 39 40 104 100 102 98)
[[ $(file_hex "$folder/Fosk.INI") == "$expected" ]] ||
  fail "settings bytes $(file_hex "$folder/Fosk.INI"), expected $expected (WhiteWins 1)"
echo "PASS: NumLock $numlock, White crushed Black and the win was saved"
