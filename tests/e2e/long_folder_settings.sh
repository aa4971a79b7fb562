#!/usr/bin/env bash
# The program in a folder whose path is longer than any one system call takes (over 5,000
# bytes): the first run writes the settings file there at its close, the next one plays with
# the record stored there. The folder is reached one name at a time, as the program itself
# reaches its files. Started from its own folder ("inside"), or by a relative path from
# folders higher up the same tree ("above"), the program keeps the same file in its own folder
# whatever the start folder, and none in the start folders.
# Usage: long_folder_settings.sh EXECUTABLE [inside|above]   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/x11.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

start=${2:-inside}
case $start in
  inside) begin_test e2e_long_folder_settings "$1" ;;
  above) begin_test e2e_long_folder_settings_started_from_above "$1" ;;
  *) echo "unknown start: $start" >&2; exit 2 ;;
esac
readonly name=$(printf 'd%.0s' {1..200})
readonly depth=25 # 25 names of 200 bytes, with their slashes

# Into the folder LEVEL names deep (the deepest by default), making what is missing on the way.
enter_deep_folder() {
  local levels=${1:-$depth}
  cd "$test_folder"
  local level
  for ((level = 0; level < levels; level++)); do
    mkdir -p "$name"
    cd "$name"
  done
}

# The path from LEVEL names deep down to the deepest folder.
path_down_from() {
  local level path=.
  for ((level = $1; level < depth; level++)); do path+=/$name; done
  echo "$path"
}

# One run started from the folder LEVEL names deep (the program's own by default): a game
# begun with F2 counts down from the given time limit; SIGTERM closes the program.
run_from() {
  local limit=$1 level=${2:-$depth}
  (
    enter_deep_folder
    [[ -f zelkomi ]] || cp "$test_folder/zelkomi" .
    ((${#PWD} > 5000)) || fail "the folder's path is only ${#PWD} bytes"
    enter_deep_folder "$level"
    SDL_AUDIODRIVER=dummy "$(path_down_from "$level")/zelkomi" >"$test_folder/out.log" 2>&1 &
    echo $! >"$test_folder/pid"
  )
  program_pid=$(<"$test_folder/pid")
  start_game_counting_from "$limit"
  kill -TERM "$program_pid"
  # Started in a subshell, the program is no child of this one: wait until it is gone.
  poll_until 10 process_gone "$program_pid" || fail "the program did not end after SIGTERM"
  program_pid=""
  ! grep -q 'settings\|folder' "$test_folder/out.log" ||
    fail "a line about the settings: $(cat "$test_folder/out.log")"
}

if [[ $start == inside ]]; then
  first_start=$depth second_start=$depth
else
  # The relative path from each start folder stays within what one call takes.
  first_start=10 second_start=6
fi

run_from 600 "$first_start"
stored=$(enter_deep_folder && file_hex Fosk.INI 2>/dev/null) || true
[[ $stored == "$default_settings_hex" ]] || fail "the deep folder's file holds \"$stored\""

(enter_deep_folder && write_settings Fosk.INI 7 333 6 11 12 38 37 39 40 104 100 102 98)
run_from 333 "$second_start"
if [[ $start == above ]]; then
  for level in "$first_start" "$second_start"; do
    (enter_deep_folder "$level" && no_settings_file .) ||
      fail "a settings file in the start folder $level names deep"
  done
fi
echo "PASS: the settings file of a folder ${depth} x 200 bytes deep is written and read" \
  "(started from $start)"
