#!/usr/bin/env bash
# The media files as named pipes: fosk.mid a pipe, Fosk.WAV a link to one. The program never
# waits on them: its window comes up, a game runs with a blast every second, each file is
# refused with one line on standard error, and SIGTERM closes the window with the settings
# saved.
# Usage: media_pipes.sh EXECUTABLE   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

begin_test e2e_media_pipes "$1"
rm -f "$test_folder/fosk.mid" "$test_folder/Fosk.WAV"
mkfifo "$test_folder/fosk.mid" "$test_folder/blast.pipe"
ln -s blast.pipe "$test_folder/Fosk.WAV"
# A blast every second; the file dated long ago, so its save at the close shows.
write_settings "$test_folder/Fosk.INI" 5 600 1 0 0 38 37 39 40 104 100 102 98
touch -d '2001-01-01' "$test_folder/Fosk.INI"

start_program
await_main_window "the start waits on a pipe"
xdotool windowactivate --sync "$window"
xdotool key 68 # F2
said_once() {
  [[ $(grep -c -F "$1" "$test_folder/out.log") -eq 1 ]]
}
poll_until 10 said_once "Fosk.WAV is not a regular file; the blast stays silent" ||
  fail "no line on the blast's pipe after the first blast"
sleep 1.5 # more blasts, and still one line
said_once "fosk.mid is not a regular file; playing without music" ||
  fail "not one line on the music's pipe"
said_once "Fosk.WAV is not a regular file; the blast stays silent" ||
  fail "not one line on the blast's pipe"

kill -TERM "$program_pid"
await_program_end
((program_status == 0)) || fail "exit status $program_status"
[[ $(stat -c %Y "$test_folder/Fosk.INI") -gt $(date -d '2001-01-02' +%s) ]] ||
  fail "the settings were not saved at the close"
echo "PASS: pipes under the media files' names were refused, and SIGTERM saved"
