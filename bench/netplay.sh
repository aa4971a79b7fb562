#!/usr/bin/env bash
# Network play measured: two real copies on loopback, the host on one private X display and
# the joining copy on another, joined through bench/net_relay, which delays, jitters and drops
# datagrams by a seeded schedule. For each condition: from the joined copy's key press to its
# own piece moving on its own screen (median and 99th percentile over PRESSES presses, keypad
# 4 and 6 in turn), the traffic each way through the relay per second of the game, and whether
# both copies end the game (a crush from the host's keys) with the same result, time left and
# field. Prints a Markdown table. Not a test: the figures are the machine's.
# Usage: netplay.sh [PRESSES]   (default 100; builds what it needs in build/)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
presses=${1:-100}
[[ $presses =~ ^[1-9][0-9]*$ ]] || { echo "usage: netplay.sh [PRESSES]" >&2; exit 2; }
# An even count leaves Black where he began, in his corner.
presses=$(((presses + 1) / 2 * 2))

if [[ -z ${ZELKOMI_BENCH_SESSION:-} ]]; then
  cmake --build "$repo/build" --target zelkomi zelkomi_sound zelkomi_media net_relay x_watch >/dev/null
  exec env ZELKOMI_BENCH_SESSION=1 bash "$repo/scripts/xvfb_session.sh" \
    bash "$repo/tests/e2e/two_displays.sh" bash "$repo/scripts/xvfb_session.sh" bash "$0" "$presses"
fi

export LC_ALL=C.UTF-8
bin=$repo/build/bin
source "$repo/tests/e2e/lib.sh"
source "$repo/tests/e2e/x11.sh"
source "$repo/tests/e2e/field.sh"
readonly host_display=$FIRST_DISPLAY guest_display=$DISPLAY
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-netbench.XXXXXX")
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
test_folder=$work # field.sh keeps its pictures here
picture=$work/window.ppm

box_shown() { window_named "$1"; }
box_gone() { ! window_named "$1"; }
title_of() { DISPLAY=$1 xdotool getwindowname "$2"; }
close_box() {
  local id
  id=$(DISPLAY=$1 xdotool search --all --onlyvisible --name "^$2\$" | head -n 1)
  DISPLAY=$1 xdotool windowactivate --sync "$id"
  DISPLAY=$1 press Return
  DISPLAY=$1 poll_until 10 box_gone "$2"
}
# Every cell of the field as the window shows it, one line.
field_of() {
  DISPLAY=$1 window=$2 take_picture || return 1
  local x y line=""
  for ((y = 0; y < 9; y++)); do
    for ((x = 0; x < 13; x++)); do line+="$(cell_content "$x" "$y" | cut -c1)"; done
  done
  echo "$line"
}

# One condition: NAME DELAY_MS JITTER_MS DROP_PERCENT; a table row.
run_condition() {
  local name=$1 delay=$2 jitter=$3 drop=$4
  local host=$work/host guest=$work/guest
  rm -rf "$host" "$guest"
  host=$(make_program_folder "$bin/zelkomi")
  guest=$(make_program_folder "$bin/zelkomi")
  write_settings "$host/Fosk.INI" 1 600 600 0 0 38 37 39 40 104 100 102 98
  local host_port=$((40000 + RANDOM % 10000)) relay_port=$((50000 + RANDOM % 10000))

  DISPLAY=$host_display SDL_AUDIODRIVER=dummy "$host/zelkomi" --host "$host_port" >"$host/out.log" 2>&1 &
  local host_pid=$!
  pids+=("$host_pid")
  local host_window
  host_window=$(DISPLAY=$host_display main_window)
  "$bin/net_relay" "$relay_port" "$host_port" "$delay" "$jitter" "$drop" 19 3000 >"$work/relay.out" &
  local relay_pid=$!
  pids+=("$relay_pid")
  DISPLAY=$guest_display SDL_AUDIODRIVER=dummy "$guest/zelkomi" --join "127.0.0.1:$relay_port" \
    >"$guest/out.log" 2>&1 &
  local guest_pid=$!
  pids+=("$guest_pid")
  local guest_window
  guest_window=$(DISPLAY=$guest_display main_window)
  DISPLAY=$host_display poll_until 30 box_gone 'プレイヤーを待つ' || { echo "$name: no join" >&2; exit 1; }
  DISPLAY=$guest_display set_numlock off

  DISPLAY=$host_display activate "$host_window"
  DISPLAY=$host_display press F2
  DISPLAY=$guest_display window=$guest_window poll_until 20 counting_down ||
    { echo "$name: the joined copy does not count down" >&2; exit 1; }
  DISPLAY=$guest_display activate "$guest_window"
  sleep 4 # the start and join messages have gone from both overlays
  local median p99
  read -r median p99 <<<"$(DISPLAY=$guest_display "$bin/x_watch" keys "$guest_window" 83 85 "$presses" 5000)"

  # Black up to row 4 and left to column 8; White down and right onto the charge, which
  # crushes Black: the game set, on both.
  DISPLAY=$guest_display press KP8 KP8 KP8 KP8
  DISPLAY=$guest_display press KP4 KP4 KP4 KP4
  DISPLAY=$guest_display window=$guest_window poll_until 20 field_shows "Black 8 4" ||
    { echo "$name: Black did not reach (8, 4)" >&2; exit 1; }
  DISPLAY=$host_display window=$host_window poll_until 20 field_shows "Black 8 4" ||
    { echo "$name: the host does not show Black at (8, 4)" >&2; exit 1; }
  DISPLAY=$host_display activate "$host_window"
  DISPLAY=$host_display press Down Down Down Down Right Right Right Right Right Right Right
  DISPLAY=$host_display poll_until 20 box_shown 'ゲームセット' || { echo "$name: no result on the host" >&2; exit 1; }
  DISPLAY=$guest_display poll_until 20 box_shown 'ゲームセット' || { echo "$name: no result on the joined copy" >&2; exit 1; }
  close_box "$host_display" 'ゲームセット'
  close_box "$guest_display" 'ゲームセット'
  # A hit player blinks for two seconds after the crush: the two agree once he has stopped. On a
  # loaded machine one look at both fields takes seconds, and the first may fall in the blink.
  local same=no end_title
  end_title=$(title_of "$host_display" "$host_window")
  copies_agree() {
    [[ $end_title == "$(title_of "$guest_display" "$guest_window")" &&
      $(field_of "$host_display" "$host_window") == "$(field_of "$guest_display" "$guest_window")" ]]
  }
  if poll_until 30 copies_agree; then
    same=yes
  else
    {
      echo "$name: the copies end apart:"
      echo "  host:   $end_title $(field_of "$host_display" "$host_window")"
      echo "  joined: $(title_of "$guest_display" "$guest_window") $(field_of "$guest_display" "$guest_window")"
    } >&2
  fi
  kill -TERM "$relay_pid"
  wait "$relay_pid" || true
  local to_host from_host relay_seconds
  read -r to_host from_host relay_seconds <"$work/relay.out"
  kill -KILL "$host_pid" "$guest_pid" 2>/dev/null || true
  wait "$host_pid" "$guest_pid" 2>/dev/null || true
  printf '| %s | %s | %s | %s | %s | %s (%s) |\n' "$name" "$median" "$p99" \
    "$(awk -v b="$to_host" -v s="$relay_seconds" 'BEGIN { printf "%.0f", b / s }')" \
    "$(awk -v b="$from_host" -v s="$relay_seconds" 'BEGIN { printf "%.0f", b / s }')" \
    "$same" "${end_title#Zelkomi　}"
  rm -rf "$host" "$guest"
}

echo "| condition (one way) | key to own piece, median ms | p99 ms | to host B/s | to joined B/s | same end |"
echo "|---|---|---|---|---|---|"
run_condition "0 ms, 0 %" 0 0 0
run_condition "25 ± 5 ms, 0 %" 25 5 0
run_condition "50 ± 15 ms, 2 %" 50 15 2
run_condition "100 ± 30 ms, 5 %" 100 30 5
