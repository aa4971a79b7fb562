#!/usr/bin/env bash
# The real program under a headless Wayland compositor that is killed in the middle of a
# game, as a crash of the desktop would end it: the toolkit then ends the program at once
# with its own failure status, 1, and the settings are saved on that way out too, with
# standard error open or closed.
# Usage: compositor_loss_saves_settings.sh EXECUTABLE open|closed
#        (inside scripts/sway_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

executable=$1
stderr=$2
begin_test "e2e_compositor_loss_saves_settings_stderr_$stderr" "$executable"
[[ -n ${SWAY_PID:-} ]] || fail "no compositor to end (SWAY_PID is not set)"
write_settings "$test_folder/Fosk.INI" 5 321 5 2 1 38 37 39 40 104 100 102 98
touch -d '2001-01-01' "$test_folder/Fosk.INI"

case $stderr in
  open) SDL_AUDIODRIVER=dummy "$test_folder/zelkomi" >"$test_folder/out.log" 2>&1 & ;;
  closed) SDL_AUDIODRIVER=dummy "$test_folder/zelkomi" >"$test_folder/out.log" 2>&- & ;;
  *) fail "unknown standard error: $stderr" ;;
esac
program_pid=$!
start_game_counting_from 321

kill -KILL "$SWAY_PID"
await_program_end
# The toolkit's own failure status; any other (a sanitizer's 23, a signal's) is a fault.
((program_status == 1)) || fail "exit status $program_status"

file=$test_folder/Fosk.INI
[[ $(stat -c %Y "$file") -gt $(date -d '2001-01-02' +%s) ]] ||
  fail "the settings were not saved when the compositor went"
[[ $(file_hex "$file") == "$(settings_hex 5 321 5 2 1 38 37 39 40 104 100 102 98)" ]] ||
  fail "the settings file holds $(file_hex "$file")"
echo "PASS: the compositor went mid-game (standard error $stderr), the settings were saved"
