# Shared steps of the end-to-end tests, sourced by them; they run inside scripts/xvfb_session.sh.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# poll_until SECONDS COMMAND...: runs the command every 0.1 s until it succeeds.
poll_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The test's program: its folder, and its process id while it runs.
test_name=""
test_folder=""
program_pid=""
program_status=""

# begin_test NAME EXECUTABLE: the program in a fresh folder of its own ($test_folder), which
# goes when the test ends. A test that fails leaves a picture of the screen in
# $E2E_SCREENSHOT_DIR (default: the temporary folder) and shows the program's output.
begin_test() {
  test_name=$1
  test_folder=$(make_program_folder "$2")
  rm -f "$(failure_screenshot)"
  trap end_test EXIT
}

failure_screenshot() {
  echo "${E2E_SCREENSHOT_DIR:-${TMPDIR:-/tmp}}/$test_name.png"
}

save_failure_screenshot() {
  local picture
  picture=$(failure_screenshot)
  mkdir -p "$(dirname "$picture")"
  local take=(import -window root "$picture")
  [[ -n ${WAYLAND_DISPLAY:-} ]] && take=(grim "$picture")
  if timeout 10 "${take[@]}" 2>/dev/null; then
    echo "--- the screen at the failure: $picture" >&2
  else
    echo "--- no picture of the screen could be taken (the display server may be gone)" >&2
  fi
}

end_test() {
  local status=$?
  # The picture first, while the program still shows what went wrong.
  ((status == 0)) || save_failure_screenshot
  [[ -n $program_pid ]] && { kill -KILL "$program_pid" 2>/dev/null || true; }
  if ((status != 0)); then
    echo "--- the program's output:" >&2
    cat "$test_folder/out.log" >&2 2>/dev/null || true
  fi
  rm -rf "$test_folder"
}

# The seconds left that the main window's ($window) title counts down in a game, or nothing.
# window_title is the display's (x11.sh or wayland.sh, sourced after this file).
seconds_left() {
  [[ $(window_title "$window" 2>/dev/null) =~ ^Zelkomi　残り：([0-9]+)秒$ ]] &&
    echo "${BASH_REMATCH[1]}"
}
counting_down() {
  [[ -n $(seconds_left) ]]
}
# counted_down_to SECONDS: the countdown has reached SECONDS or fewer.
counted_down_to() {
  local left
  left=$(seconds_left) && [[ -n $left ]] && ((left <= $1))
}
# counting_down_from LIMIT: a game that began with a time limit of LIMIT counts down, within
# its first ten seconds.
counting_down_from() {
  local left
  left=$(seconds_left) && [[ -n $left ]] && ((left <= $1 && left > $1 - 10))
}

# start_game_counting_from LIMIT: the main window ($window) is found and activated, F2 starts
# a game, and its countdown begins at the time limit LIMIT.
start_game_counting_from() {
  local limit=$1
  await_main_window
  activate "$window"
  press F2
  poll_until 5 counting_down || fail "no countdown in the title after F2"
  poll_until 5 counting_down_from "$limit" ||
    fail "the game counts down from $(seconds_left), not from the time limit $limit"
}

# A program run as another user (nobody) must read LeakSanitizer's suppressions too, which
# may lie in a folder only we can read (a checkout in /root): a copy goes into FOLDER, which
# that user can read, and LSAN_OPTIONS names the copy. Without LSAN_OPTIONS nothing happens.
share_sanitizer_suppressions() {
  local folder=$1 file
  [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]] || return 0
  file=${BASH_REMATCH[1]}
  cp "$file" "$folder/lsan.supp"
  chmod 644 "$folder/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS/suppressions=$file/suppressions=$folder/lsan.supp}
}

# Starts the program of $test_folder silently on SDL's dummy audio driver.
start_program() {
  SDL_AUDIODRIVER=dummy "$test_folder/zelkomi" >"$test_folder/out.log" 2>&1 &
  program_pid=$!
}

# Waits up to 10 s for the program to end after a close; its exit status in $program_status.
await_program_end() {
  poll_until 10 process_gone "$program_pid" || fail "the program did not end after the close"
  program_status=0
  wait "$program_pid" || program_status=$?
  program_pid=""
}

# A fresh program folder holding a copy of the executable (a link would make the program's
# folder that of the build), and the sound module and the media files beside it, when the build
# made them.
make_program_folder() {
  local executable=$1
  local folder
  folder=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-e2e.XXXXXX")
  cp "$executable" "$folder/zelkomi"
  local media
  for media in libzelkomi_sound.so fosk.mid Fosk.WAV; do
    [[ -f $(dirname "$executable")/$media ]] && cp "$(dirname "$executable")/$media" "$folder/"
  done
  echo "$folder"
}

# The settings file of a folder, in any case of its name, or nothing.
settings_file() {
  find "$1" -maxdepth 1 -iname 'fosk.ini' -print -quit
}

no_settings_file() {
  [[ -z $(settings_file "$1") ]]
}

process_gone() {
  ! kill -0 "$1" 2>/dev/null
}

# await_main_window [WHY]: $window is the main window once it is shown; a program that shows
# none within the display's wait fails the test, with WHY when given. main_window is the
# display's (x11.sh or wayland.sh).
await_main_window() {
  window=$(main_window) || true
  [[ -n $window ]] || fail "no window titled Zelkomi${1:+: $1}"
}

# The main window's X id, once it is mapped with its title "Zelkomi".
main_window() {
  timeout 20 xdotool search --sync --all --onlyvisible --name '^Zelkomi$' | head -n 1
}

file_hex() {
  od -An -v -tx1 "$1" | tr -d ' \n'
}

# Settings bytes in hex, from the thirteen numbers (little-endian 16-bit each).
settings_hex() {
  local value
  for value in "$@"; do
    printf '%02x%02x' $((value & 0xff)) $(((value >> 8) & 0xff))
  done
}

# The bytes of a file that was never written: Stock 5, TimeLimit 600, BlastInterval 5, no
# wins, and the key table 38 37 39 40 104 100 102 98.
readonly default_settings_hex=$(settings_hex 5 600 5 0 0 38 37 39 40 104 100 102 98)

write_settings() {
  local file=$1
  shift
  local hex
  hex=$(settings_hex "$@")
  printf "$(sed 's/../\\x&/g' <<<"$hex")" >"$file"
}

# Asks the window manager to close the window, as a player's Alt+F4 would: the window manager
# closes the window that has the focus, so the window gets it first. (The keys are never lost
# on their way: scripts/xvfb_session.sh has the keyboard's source settled before the window
# manager takes its key bindings.)
close_through_window_manager() {
  xdotool windowactivate --sync "$1"
  xdotool key --clearmodifiers alt+F4
}
