#!/usr/bin/env bash
# Two real copies of the game on loopback, one on each of two X displays: the host on
# $FIRST_DISPLAY, the joined copy on $DISPLAY, keys sent as keyboards send them.
#   game:  the host's F2 starts both; the joined copy's keypad moves Black on both screens; a
#          crush from the host's cursor keys ends the game on both, counted once in the host's
#          file (and once in the joined copy's own); the host's recording plays again to the
#          same result, counting nothing.
#   kill:  the joined copy killed with SIGKILL mid-game: within 15 s the host's game ends
#          without a result and the host plays on.
#   junk:  20,000 random datagrams at the host's port during a game: both games go on
#          counting down, and the joined copy still moves Black.
# Usage: netplay.sh EXECUTABLE UDP_JUNK BLINK_OVER CASE   (inside two_displays.sh between two
#   sessions)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

executable=$1
udp_junk=$2
blink_over=$3
case_name=$4
begin_test "e2e_netplay_$case_name" "$executable"
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/field.sh"

readonly host_display=$FIRST_DISPLAY guest_display=$DISPLAY
host_folder=$test_folder
guest_folder=$(make_program_folder "$executable")
host_pid="" guest_pid=""
stop_copies() {
  local pid
  for pid in $host_pid $guest_pid; do kill -KILL "$pid" 2>/dev/null || true; done
  if [[ ${1:-} == show ]]; then
    echo "--- the host's output:" >&2; cat "$host_folder/out.log" >&2 2>/dev/null || true
    echo "--- the joined copy's output:" >&2; cat "$guest_folder/out.log" >&2 2>/dev/null || true
  fi
  rm -rf "$guest_folder"
}
trap 'status=$?; ((status == 0)) || stop_copies show; stop_copies; end_test' EXIT

# on_host / on_guest COMMAND...: the command on that copy's display, with its main window as
# $window.
host_window="" guest_window=""
on_host() { DISPLAY=$host_display window=$host_window "$@"; }
on_guest() { DISPLAY=$guest_display window=$guest_window "$@"; }

# A port of this run's own, in the dynamic range.
port=$((49152 + ($$ % 16000)))

# One life each and no blast before the time is up on the host; the joined copy's own
# settings differ, and are not the game's.
write_settings "$host_folder/Fosk.INI" 1 600 600 0 0 38 37 39 40 104 100 102 98
write_settings "$guest_folder/Fosk.INI" 3 120 5 0 0 38 37 39 40 104 100 102 98

record=()
[[ $case_name == game ]] && record=(--record "$host_folder/game.rep")
DISPLAY=$host_display SDL_AUDIODRIVER=dummy "$host_folder/zelkomi" --host "$port" "${record[@]}" \
  >"$host_folder/out.log" 2>&1 &
host_pid=$!
host_window=$(DISPLAY=$host_display main_window) || true
[[ -n $host_window ]] || fail "no host window"
on_host poll_until 10 window_named 'プレイヤーを待つ' || fail "no waiting box on the host"

DISPLAY=$guest_display SDL_AUDIODRIVER=dummy "$guest_folder/zelkomi" --join "127.0.0.1:$port" \
  >"$guest_folder/out.log" 2>&1 &
guest_pid=$!
guest_window=$(DISPLAY=$guest_display main_window) || true
[[ -n $guest_window ]] || fail "no joined window"
waiting_box_gone() { ! window_named 'プレイヤーを待つ'; }
on_host poll_until 15 waiting_box_gone || fail "the host's waiting box stayed after the join"

for side in on_host on_guest; do $side set_numlock off; done

# The host's F2 starts both, with the host's time limit.
on_host activate "$host_window"
on_host press F2
on_host poll_until 5 counting_down_from 600 || fail "the host does not count down from 600"
on_guest poll_until 5 counting_down_from 600 ||
  fail "the joined copy shows \"$(on_guest window_title "$guest_window")\", not the host's countdown"

# The joined copy's keypad moves Black, on both screens.
on_guest activate "$guest_window"
on_guest press KP8 KP8 KP8 KP8
on_guest expect_field "Black 12 4" "empty 12 8"
on_host expect_field "Black 12 4" "empty 12 8"

box_shown() { window_named "$1"; }
box_gone() { ! window_named "$1"; }

case $case_name in
  game)
    on_guest press KP4 KP4 KP4 KP4
    on_guest expect_field "Black 8 4"
    on_host expect_field "Black 8 4"
    # The joined copy's cursor keys move Black too.
    on_guest press Down Down
    on_host expect_field "Black 8 6" "empty 8 4"
    on_guest press 111 111
    on_host expect_field "Black 8 4"
    # The host's cursor keys: White down to (0, 4), right onto the charge and on, crushing Black.
    on_host activate "$host_window"
    on_host press Down Down Down Down Right Right Right Right Right Right
    on_host expect_field "White 6 4" "Charge 7 4" "Black 8 4"
    on_guest expect_field "White 6 4" "Charge 7 4" "Black 8 4"
    on_host press Right
    on_host poll_until 10 box_shown 'ゲームセット' || fail "no result box on the host"
    on_guest poll_until 10 box_shown 'ゲームセット' || fail "no result box on the joined copy"
    final_title=$(on_host window_title "$host_window")
    on_host activate "$(on_host xdotool search --all --onlyvisible --name '^ゲームセット$' | head -n 1)"
    on_host press Return
    on_guest activate "$(on_guest xdotool search --all --onlyvisible --name '^ゲームセット$' | head -n 1)"
    on_guest press Return
    on_host poll_until 5 box_gone 'ゲームセット' || fail "the host's box stayed"
    on_guest expect_field "White 7 4" "Charge 8 4" "Black 12 8"

    on_guest close_through_window_manager "$guest_window"
    poll_until 10 process_gone "$guest_pid" || fail "the joined copy did not end"
    on_host poll_until 10 box_shown 'ネットワーク' || fail "the host did not hear the other copy leave"
    on_host activate "$(on_host xdotool search --all --onlyvisible --name '^ネットワーク$' | head -n 1)"
    on_host press Return
    on_host poll_until 5 box_gone 'ネットワーク' || fail "the host's network box stayed"
    # Crushed, Black blinks on for 10 ticks: the host quits once that is over, so its recording
    # ends on the picture the game ends with, Black shown, and not on a moment of the blink.
    poll_until 10 "$blink_over" "$host_folder/game.rep" || fail "Black still blinks on the host"
    on_host close_through_window_manager "$host_window"
    poll_until 10 process_gone "$host_pid" || fail "the host did not end"
    host_pid="" guest_pid=""
    expected=$(settings_hex 1 600 600 1 0 38 37 39 40 104 100 102 98)
    [[ $(file_hex "$host_folder/Fosk.INI") == "$expected" ]] ||
      fail "host settings $(file_hex "$host_folder/Fosk.INI"), expected $expected (White's one win)"
    expected=$(settings_hex 3 120 5 1 0 38 37 39 40 104 100 102 98)
    [[ $(file_hex "$guest_folder/Fosk.INI") == "$expected" ]] ||
      fail "joined settings $(file_hex "$guest_folder/Fosk.INI"), expected $expected (its own count)"

    # The recording plays again on the host's display: the same result, nothing counted.
    DISPLAY=$host_display SDL_AUDIODRIVER=dummy "$host_folder/zelkomi" --replay "$host_folder/game.rep" \
      >"$host_folder/replay.log" 2>&1 &
    host_pid=$!
    on_host poll_until 60 box_shown 'ゲームセット' || fail "the replay shows no result box"
    host_window=$(DISPLAY=$host_display xdotool search --all --onlyvisible --name '^Zelkomi' | head -n 1)
    [[ $(on_host window_title "$host_window") == "$final_title" ]] ||
      fail "the replay ends at \"$(on_host window_title "$host_window")\", the game at \"$final_title\""
    on_host activate "$(on_host xdotool search --all --onlyvisible --name '^ゲームセット$' | head -n 1)"
    on_host press Return
    on_host poll_until 5 box_gone 'ゲームセット' || fail "the replay's box stayed"
    on_host expect_field "White 7 4" "Charge 8 4" "Black 12 8"
    on_host close_through_window_manager "$host_window"
    poll_until 10 process_gone "$host_pid" || fail "the replay did not end"
    host_pid=""
    expected=$(settings_hex 1 600 600 1 0 38 37 39 40 104 100 102 98)
    [[ $(file_hex "$host_folder/Fosk.INI") == "$expected" ]] || fail "the replay counted the game"
    echo "PASS: a game over the network to its end on both screens, counted once, replayed"
    ;;
  kill)
    kill -KILL "$guest_pid"
    guest_pid=""
    over() { [[ $(window_title "$host_window") == "Zelkomi　終わり" ]]; }
    on_host poll_until 15 over || fail "the host's game still runs 15 s after the other copy died"
    on_host poll_until 5 box_shown 'ネットワーク' || fail "no box on the host says the link is lost"
    on_host activate "$(on_host xdotool search --all --onlyvisible --name '^ネットワーク$' | head -n 1)"
    on_host press Return
    on_host poll_until 5 box_gone 'ネットワーク' || fail "the box stayed"
    # The host plays on at its own keyboard: a new game, and its keypad moves Black again.
    on_host activate "$host_window"
    on_host press F2
    on_host poll_until 5 counting_down_from 600 || fail "no new game on the host"
    on_host press KP8
    on_host expect_field "Black 12 7"
    grep -q 'zelkomi: the connection is lost' "$host_folder/out.log" || fail "no line on the host's standard error"
    on_host close_through_window_manager "$host_window"
    poll_until 10 process_gone "$host_pid" || fail "the host did not end"
    host_pid=""
    expected=$(settings_hex 1 600 600 0 0 38 37 39 40 104 100 102 98)
    [[ $(file_hex "$host_folder/Fosk.INI") == "$expected" ]] || fail "the lost game was counted"
    echo "PASS: a killed copy ends the host's game without a result, and the host plays on"
    ;;
  junk)
    before=$(on_host seconds_left)
    sent=$("$udp_junk" 127.0.0.1 "$port" 20000 19)
    echo "junk datagrams sent: $sent"
    ((sent > 0)) || fail "no junk went out"
    on_host poll_until 10 counted_down_to $((before - 2)) || fail "the host's countdown stopped"
    on_guest poll_until 10 counted_down_to $((before - 2)) || fail "the joined copy's countdown stopped"
    on_guest press KP4
    on_host expect_field "Black 11 4"
    kill -0 "$host_pid" && kill -0 "$guest_pid" || fail "a copy died"
    echo "PASS: 20,000 junk datagrams and both games go on"
    ;;
  *) fail "unknown case $case_name" ;;
esac
