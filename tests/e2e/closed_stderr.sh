#!/usr/bin/env bash
# Started with standard error closed (2>&-), the program shows its window and plays a game
# with its music and a blast every second, as it does with standard error open, and its
# close saves the settings.
# Usage: closed_stderr.sh EXECUTABLE   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

begin_test e2e_closed_stderr "$1"
source "$(dirname "$0")/x11.sh"
write_settings "$test_folder/Fosk.INI" 5 600 1 0 0 38 37 39 40 104 100 102 98
touch -d '2001-01-01' "$test_folder/Fosk.INI"

SDL_AUDIODRIVER=dummy "$test_folder/zelkomi" >"$test_folder/out.log" 2>&- &
program_pid=$!
await_main_window
xdotool windowactivate --sync "$window"
xdotool key 68 # F2: the music plays and the blasts go off
export LC_ALL=C.UTF-8
poll_until 10 counted_down_to 597 || fail "the game did not count down three seconds"
process_gone "$program_pid" && fail "the program died"
window_shown "$window" || fail "the window went"

close_through_window_manager "$window"
await_program_end
((program_status == 0)) || fail "exit status $program_status"
[[ $(stat -c %Y "$test_folder/Fosk.INI") -gt $(date -d '2001-01-02' +%s) ]] ||
  fail "the settings were not saved at the close"
echo "PASS: with standard error closed the program played and saved"
