#!/usr/bin/env bash
# Measures the game beside its floor, a bare Qt window of the same size (floor_window), in
# turns under a private X server, and prints a table of the game's figures as ratios to the
# floor's: start to the first painted field (by the X server's damage reports, not the window's
# mapping), processor time in the first second, peak memory after a game and its result box,
# processor use while idle on SDL's dummy audio driver and on a PulseAudio server with a null
# sink, key press to the drawing that shows the move (median, 99th percentile), and processor
# use in a game against the game's synthesiser playing the tune alone (synth_alone).
# Usage: bench/side_by_side.sh [ROUNDS] [SECONDS]   (default 3 rounds, 10 s a measurement)
# Builds what it runs into build/ (a build with the tests, or with -DZELKOMI_BUILD_BENCH=ON);
# PulseAudio comes with `scripts/install-deps.sh bench`.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
seconds=${2:-10}
bin=$repo/build/bin

if [[ -z ${ZELKOMI_BENCH_SESSION:-} ]]; then
  [[ -f $repo/build/CMakeCache.txt ]] || { echo "configure build/ first: cmake --preset default" >&2; exit 1; }
  command -v pulseaudio >/dev/null || { echo "no pulseaudio: bash scripts/install-deps.sh bench" >&2; exit 1; }
  cmake --build "$repo/build" --target zelkomi zelkomi_sound zelkomi_media floor_window synth_alone x_watch >/dev/null
  exec env ZELKOMI_BENCH_SESSION=1 bash "$repo/scripts/xvfb_session.sh" bash "$0" "$rounds" "$seconds"
fi

source "$repo/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-bench.XXXXXX")
pids=()
pulse_pid=""
cleanup() {
  local pid
  for pid in "${pids[@]}" $pulse_pid; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# --- A PulseAudio server of our own, with a null sink, for the idle measure on a real server.
mkdir -p "$work/pulse"
cat >"$work/pulse/default.pa" <<EOF
load-module module-null-sink sink_name=bench
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/socket
set-default-sink bench
EOF
HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio -n -F "$work/pulse/default.pa" \
  --exit-idle-time=-1 --daemonize=no --use-pid-file=no >"$work/pulse/log" 2>&1 &
pulse_pid=$!
disown "$pulse_pid" # no job-control notice when it is killed at the end
poll_until 10 test -S "$work/pulse/socket" || { cat "$work/pulse/log" >&2; echo "PulseAudio did not start" >&2; exit 1; }

# --- Measuring.

# Processor time of all the threads of a process, in nanoseconds.
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%.0f", sum}'
}

# Percent of one core a process uses over the measuring time.
cpu_percent() {
  local pid=$1 start_cpu start_ns end_cpu end_ns
  start_cpu=$(cpu_ns "$pid")
  start_ns=$(date +%s%N)
  sleep "$seconds"
  end_cpu=$(cpu_ns "$pid")
  end_ns=$(date +%s%N)
  awk -v c=$((end_cpu - start_cpu)) -v t=$((end_ns - start_ns)) 'BEGIN { printf "%.3f", 100 * c / t }'
}

peak_mib() {
  awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# Figures of each kind, one line each: "NAME VALUE".
record() {
  echo "$1 $2" >>"$work/figures"
}

# X keycodes: F2, Return, the cursor keys, keypad 8 and 4.
readonly key_f2=68 key_return=36 key_left=113 key_right=114 key_down=116 keypad_8=80 keypad_4=83

press() {
  xdotool key --delay 40 "$@"
}

result_box_shown() {
  xdotool search --all --onlyvisible --name '^ゲームセット$' >/dev/null 2>&1
}
result_box_gone() {
  ! result_box_shown
}

# start_measured NAME COMMAND...: starts the program, records its start figures, sets $pid.
start_measured() {
  local name=$1 line
  shift
  line=$("$bin/x_watch" start "$@") || { echo "$name did not paint its field" >&2; exit 1; }
  read -r pid first_paint first_second <<<"$line"
  pids+=("$pid")
  record "${name}_first_paint_ms" "$first_paint"
  record "${name}_first_second_cpu_ms" "$first_second"
}

# More starts, in turns, for the start figures, which a busy moment of the machine sways most.
measure_starts() {
  local folder turn
  folder=$(game_folder)
  for turn in 1 2 3; do
    start_measured game env SDL_AUDIODRIVER=dummy "$folder/zelkomi"
    stop_program "$pid"
    start_measured floor "$bin/floor_window"
    stop_program "$pid"
  done
  rm -rf "$folder"
}

stop_program() {
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

window_of() {
  timeout 20 xdotool search --sync --all --onlyvisible --pid "$1" --name "$2" | head -n 1
}

# The game's folder: the executable, its sound module and media; one life each and a blast
# every 5 s, so a push of the charge onto Black ends the game.
game_folder() {
  local folder
  folder=$(make_program_folder "$bin/zelkomi")
  write_settings "$folder/Fosk.INI" 1 600 5 0 0 38 37 39 40 104 100 102 98
  echo "$folder"
}

# One program through the whole measure: NAME, the window's title, COMMAND...
measure() {
  local name=$1 title=$2
  shift 2
  start_measured "$name" env SDL_AUDIODRIVER=dummy "$@"
  local window
  window=$(window_of "$pid" "$title")
  sleep 1 # the start is over
  record "${name}_idle_dummy_percent" "$(cpu_percent "$pid")"
  xdotool windowactivate --sync "$window"
  press "$key_f2"
  # The same stretch of the tune as the synthesiser alone plays while it is measured.
  sleep 1
  record "${name}_game_percent" "$(cpu_percent "$pid")"
  sleep 3 # the start message has surely gone
  read -r median p99 <<<"$("$bin/x_watch" keys "$window" "$key_right" "$key_left" 200)"
  record "${name}_key_median_ms" "$median"
  record "${name}_key_p99_ms" "$p99"
  # Black up and left, White down and right onto the charge, which crushes Black: the game set.
  press "$keypad_8" "$keypad_8" "$keypad_8" "$keypad_8" "$keypad_4" "$keypad_4" "$keypad_4" "$keypad_4"
  press "$key_down" "$key_down" "$key_down" "$key_down"
  press "$key_right" "$key_right" "$key_right" "$key_right" "$key_right" "$key_right" "$key_right"
  poll_until 10 result_box_shown || { echo "$name showed no result box" >&2; exit 1; }
  press "$key_return"
  poll_until 5 result_box_gone || { echo "$name's result box stayed" >&2; exit 1; }
  sleep 0.5
  record "${name}_peak_mib" "$(peak_mib "$pid")"
  stop_program "$pid"

  # Idle on a real sound server.
  start_measured "${name}_pulse" env SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse/socket" "$@"
  sleep 1
  record "${name}_idle_pulse_percent" "$(cpu_percent "$pid")"
  stop_program "$pid"
}

measure_game() {
  local folder
  folder=$(game_folder)
  measure game '^Zelkomi$' "$folder/zelkomi"
  rm -rf "$folder"
}

measure_floor() {
  measure floor '^floor$' "$bin/floor_window"
}

measure_synthesiser() {
  SDL_AUDIODRIVER=dummy "$bin/synth_alone" >/dev/null 2>&1 &
  local synth=$!
  pids+=("$synth")
  sleep 1 # from the tune's first second, as in the game
  record synth_percent "$(cpu_percent "$synth")"
  stop_program "$synth"
}

for ((round = 1; round <= rounds; ++round)); do
  echo "round $round of $rounds" >&2
  measure_starts
  if ((round % 2)); then
    measure_game
    measure_floor
  else
    measure_floor
    measure_game
  fi
  measure_synthesiser
done

# --- The table: medians over the rounds.
median() {
  awk -v name="$1" '$1 == name { print $2 }' "$work/figures" | sort -g |
    awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'
}
row() {
  local label=$1 game=$2 floor=$3 compared=$4 target=$5
  printf '| %s | %s | %s | %s | %s |\n' "$label" "$game" "$floor" "$compared" "$target"
}

g() { median "game_$1"; }
f() { median "floor_$1"; }

echo
echo "Zelkomi beside its floor: $(nproc) cores, $rounds rounds, medians; $seconds s a CPU measure"
echo
echo "| measure | game | floor | game / floor | target |"
echo "|---|---|---|---|---|"
row "start to first painted field (ms)" "$(g first_paint_ms)" "$(f first_paint_ms)" \
  "$(ratio "$(g first_paint_ms)" "$(f first_paint_ms)")" "≤ 1.15"
row "CPU in the first second (ms)" "$(g first_second_cpu_ms)" "$(f first_second_cpu_ms)" \
  "$(ratio "$(g first_second_cpu_ms)" "$(f first_second_cpu_ms)")" ""
row "peak memory after a game and its result box (MiB)" "$(g peak_mib)" "$(f peak_mib)" \
  "$(ratio "$(g peak_mib)" "$(f peak_mib)") (+$(awk -v a="$(g peak_mib)" -v b="$(f peak_mib)" 'BEGIN { printf "%.1f", a - b }') MiB)" \
  "≤ floor + 20 MiB"
row "idle, SDL dummy driver (% of a core)" "$(g idle_dummy_percent)" "$(f idle_dummy_percent)" \
  "$(ratio "$(g idle_dummy_percent)" "$(f idle_dummy_percent)")" ""
row "idle, PulseAudio null sink (% of a core)" "$(g idle_pulse_percent)" \
  "$(f idle_pulse_percent)" "$(ratio "$(g idle_pulse_percent)" "$(f idle_pulse_percent)")" "< 0.15 %"
row "key press to repaint, median (ms)" "$(g key_median_ms)" "$(f key_median_ms)" \
  "$(ratio "$(g key_median_ms)" "$(f key_median_ms)")" "≤ 1"
row "key press to repaint, 99th percentile (ms)" "$(g key_p99_ms)" "$(f key_p99_ms)" \
  "$(ratio "$(g key_p99_ms)" "$(f key_p99_ms)")" ""
echo
echo "| in a game (music, a blast every 5 s) | game | synthesiser alone | difference | target |"
echo "|---|---|---|---|---|"
row "CPU (% of a core, SDL dummy driver)" "$(g game_percent)" "$(median synth_percent)" \
  "$(awk -v a="$(g game_percent)" -v b="$(median synth_percent)" 'BEGIN { printf "%+.2f points", a - b }')" \
  "≤ +0.7 points"
