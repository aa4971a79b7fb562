#!/usr/bin/env bash
# Kana input on a real keyboard: with the X layout jp(kana) the key that types ケ, pressed with
# Alt, opens the game menu as Alt+G does, and in the open menu the key that types ス starts the
# game as S does (the title starts counting down).
# Usage: kana_access_keys.sh EXECUTABLE   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/x11.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

executable=$1
begin_test e2e_kana_access_keys "$executable"

# X keycodes (evdev) of the keys that type ケ and ス in kana input, and of the left Alt.
readonly key_ke=48 key_su=27 key_alt=64
setxkbmap -layout jp -variant kana || fail "no jp(kana) keyboard layout"
keymap=$(xmodmap -pke)
grep -q "keycode *$key_ke = kana_KE" <<<"$keymap" || fail "keycode $key_ke does not type ケ"
grep -q "keycode *$key_su = kana_SU" <<<"$keymap" || fail "keycode $key_su does not type ス"

start_program
await_main_window
xdotool windowactivate --sync "$window"

# The game menu's popup: a shown window of the program other than the main window.
menu_open() {
  local id
  for id in $(xdotool search --all --onlyvisible --class '^zelkomi$' 2>/dev/null); do
    [[ $id != "$window" ]] && return 0
  done
  return 1
}

xdotool keydown "$key_alt" key "$key_ke" keyup "$key_alt"
poll_until 5 menu_open || fail "Alt with ケ did not open the game menu"
xdotool key "$key_su"
poll_until 5 counting_down ||
  fail "ス in the game menu did not start the game: title \"$(xdotool getwindowname "$window")\""
echo "PASS: Alt+ケ opened the game menu and ス started the game"
