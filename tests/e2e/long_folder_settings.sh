#!/usr/bin/env bash
# The program started from a folder whose path is longer than any one system call takes
# (over 5,000 bytes): the first run writes the settings file there at its close, the next one
# plays with the record stored there. The folder is reached one name at a time, as the
# program itself reaches its files.
# Usage: long_folder_settings.sh EXECUTABLE   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/x11.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

begin_test e2e_long_folder_settings "$1"
readonly name=$(printf 'd%.0s' {1..200})
readonly depth=25 # 25 names of 200 bytes, with their slashes

# Into the deepest folder, making what is missing on the way.
enter_deep_folder() {
  cd "$test_folder"
  local level
  for ((level = 0; level < depth; level++)); do
    mkdir -p "$name"
    cd "$name"
  done
}

# One run started from the deep folder: a game begun with F2 counts down from the given time
# limit; SIGTERM closes the program.
run_from_deep_folder() {
  local limit=$1
  (
    enter_deep_folder
    [[ -f zelkomi ]] || cp "$test_folder/zelkomi" .
    ((${#PWD} > 5000)) || fail "the folder's path is only ${#PWD} bytes"
    SDL_AUDIODRIVER=dummy ./zelkomi >"$test_folder/out.log" 2>&1 &
    echo $! >"$test_folder/pid"
  )
  program_pid=$(<"$test_folder/pid")
  start_game_counting_from "$limit"
  kill -TERM "$program_pid"
  # Started in a subshell, the program is no child of this one: wait until it is gone.
  poll_until 10 process_gone "$program_pid" || fail "the program did not end after SIGTERM"
  program_pid=""
  ! grep -q 'settings' "$test_folder/out.log" ||
    fail "a line about the settings: $(cat "$test_folder/out.log")"
}

run_from_deep_folder 600
stored=$(enter_deep_folder && file_hex Fosk.INI)
[[ $stored == "$default_settings_hex" ]] || fail "the deep folder's file holds \"$stored\""

(enter_deep_folder && write_settings Fosk.INI 7 333 6 11 12 38 37 39 40 104 100 102 98)
run_from_deep_folder 333
echo "PASS: the settings file of a folder ${depth} x 200 bytes deep is written and read"
