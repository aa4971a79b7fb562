#!/usr/bin/env bash
# The real program in a fresh folder: it writes no settings file while it runs, and on a close
# (through the window manager, by SIGTERM, or by the end of the X server as at a logout) it
# writes the 26 default bytes and ends.
# Usage: close_saves_settings.sh EXECUTABLE wm|sigterm|display   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

executable=$1
how=$2
begin_test "e2e_close_${how}_saves_settings" "$executable"
start_program

await_main_window
no_settings_file "$test_folder" || fail "a settings file exists while the program runs"

case $how in
  wm) close_through_window_manager "$window" ;;
  sigterm) kill -TERM "$program_pid" ;;
  display) kill -TERM "$XVFB_PID" ;;
  *) fail "unknown way to close: $how" ;;
esac
await_program_end
# Without its display the toolkit ends the program with its own failure status, 1; any other
# (such as a sanitizer's 23 in the sanitizer build) is a fault.
[[ $program_status -eq 0 || ($how == display && $program_status -eq 1) ]] ||
  fail "exit status $program_status"

file=$(settings_file "$test_folder")
[[ -n $file ]] || fail "no settings file after the close"
[[ $(basename "$file") == Fosk.INI ]] || fail "settings file named $(basename "$file")"
[[ $(stat -c %s "$file") -eq 26 ]] || fail "settings file of $(stat -c %s "$file") bytes"
[[ $(file_hex "$file") == "$default_settings_hex" ]] ||
  fail "settings bytes $(file_hex "$file"), expected $default_settings_hex"
echo "PASS: closed by $how, Fosk.INI holds the defaults"
