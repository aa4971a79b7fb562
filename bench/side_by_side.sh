#!/usr/bin/env bash
# Measures the game beside its floor, a bare Qt window of the same size (floor_window), in
# turns under a private X server, and prints a table of the game's figures as ratios to the
# floor's: start to the first painted field (by the X server's damage reports and the field's
# green on screen, not the window's mapping) and processor time in the first second (from the
# reaped process's resource usage), over STARTS starts of each a round, in turns, and in the
# first three seconds, the modules' load in, over a third as many; peak and
# proportional memory after a game and its result box; processor use and wake-ups while idle
# after the start and between games on SDL's dummy audio driver, and after the start on a
# PulseAudio server with a null sink; key press to the drawing of the cell the piece moved to
# (median, 99th percentile); and processor use in a game against the game's synthesiser
# playing the tune alone (synth_alone).
# Usage: bench/side_by_side.sh [ROUNDS] [SECONDS] [STARTS]
#   (default 3 rounds, 10 s a measurement, 10 starts of each program a round)
# Run it under `taskset -c 0,1` for the figures of a two-core machine.
# Builds what it runs into build/ (a build with the tests, or with -DZELKOMI_BUILD_BENCH=ON);
# PulseAudio comes with `scripts/install-deps.sh bench`.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
seconds=${2:-10}
starts=${3:-10}
bin=$repo/build/bin

if [[ -z ${ZELKOMI_BENCH_SESSION:-} ]]; then
  [[ -f $repo/build/CMakeCache.txt ]] || { echo "configure build/ first: cmake --preset default" >&2; exit 1; }
  command -v pulseaudio >/dev/null || { echo "no pulseaudio: bash scripts/install-deps.sh bench" >&2; exit 1; }
  cmake --build "$repo/build" --target zelkomi zelkomi_sound zelkomi_pads_module zelkomi_media \
    floor_window synth_alone x_watch >/dev/null
  exec env ZELKOMI_BENCH_SESSION=1 bash "$repo/scripts/xvfb_session.sh" bash "$0" "$rounds" "$seconds" "$starts"
fi

source "$repo/tests/e2e/lib.sh"
export LC_ALL=C.UTF-8
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-bench.XXXXXX")
# A desktop session's runtime folder, as both programs would have at a player's desktop.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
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

# Times the threads of a process were switched out, each a wake-up once it runs again.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ {sum += $2} END {printf "%.0f", sum}'
}

# Percent of one core a process uses over the measuring time, and its wake-ups a second:
# "PERCENT WAKEUPS".
cpu_and_wakeups() {
  local pid=$1 start_cpu start_ns start_switches end_cpu end_ns end_switches
  start_cpu=$(cpu_ns "$pid")
  start_switches=$(switches "$pid")
  start_ns=$(date +%s%N)
  sleep "$seconds"
  end_cpu=$(cpu_ns "$pid")
  end_switches=$(switches "$pid")
  end_ns=$(date +%s%N)
  awk -v c=$((end_cpu - start_cpu)) -v w=$((end_switches - start_switches)) \
    -v t=$((end_ns - start_ns)) 'BEGIN { printf "%.3f %.2f", 100 * c / t, w * 1e9 / t }'
}

cpu_percent() {
  local percent wakeups
  read -r percent wakeups <<<"$(cpu_and_wakeups "$1")"
  echo "$percent"
}

# Records NAME_idle_KIND_percent and NAME_idle_KIND_wakeups of a process.
record_idle() {
  local name=$1 kind=$2 pid=$3 percent wakeups
  read -r percent wakeups <<<"$(cpu_and_wakeups "$pid")"
  record "${name}_idle_${kind}_percent" "$percent"
  record "${name}_idle_${kind}_wakeups" "$wakeups"
}

peak_mib() {
  awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

# Proportional set size: the process's own pages, and its share of those it shares.
pss_mib() {
  awk '/^Pss:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/smaps_rollup"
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

# start_program NAME COMMAND...: starts the program and waits for its field; sets $pid.
start_program() {
  local name=$1 line first_paint
  shift
  line=$("$bin/x_watch" start "$@") || { echo "$name did not paint its field" >&2; exit 1; }
  read -r pid first_paint <<<"$line"
  pids+=("$pid")
}

# first_span NAME MS COMMAND...: one start, ended MS milliseconds after it; sets first_paint
# and cpu (its processor time, ms) for the caller. SDL's driver is set in x_watch's own
# environment, not by `env` in the command: each program is one exec from x_watch's fork, and
# neither pays for a loader's run of another program in its start.
first_span() {
  local name=$1 span=$2 line
  shift 2
  line=$(SDL_AUDIODRIVER=dummy "$bin/x_watch" first "$span" "$@") ||
    { echo "$name did not paint its field" >&2; exit 1; }
  read -r first_paint cpu <<<"$line"
}

# first_second NAME COMMAND...: one start, ended after its first second; records its figures.
first_second() {
  local name=$1 first_paint cpu
  first_span "$name" 1000 "${@:2}"
  record "${name}_first_paint_ms" "$first_paint"
  record "${name}_first_second_cpu_ms" "$cpu"
}

# first_seconds NAME COMMAND...: one start, ended after three seconds, when the modules the
# program loads after its first picture are in; records its processor time.
first_seconds() {
  local name=$1 first_paint cpu
  first_span "$name" 3000 "${@:2}"
  record "${name}_first_seconds_cpu_ms" "$cpu"
}

# The start figures, which a busy moment of the machine sways most: many starts, in turns.
measure_starts() {
  local folder turn
  folder=$(game_folder)
  for ((turn = 1; turn <= starts; ++turn)); do
    if ((turn % 2)); then
      first_second game "$folder/zelkomi"
      first_second floor "$bin/floor_window"
    else
      first_second floor "$bin/floor_window"
      first_second game "$folder/zelkomi"
    fi
  done
  # Fewer of the longer starts: their figure is the modules' load, which the machine sways less.
  for ((turn = 1; turn <= (starts + 2) / 3; ++turn)); do
    first_seconds game "$folder/zelkomi"
    first_seconds floor "$bin/floor_window"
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
  start_program "$name" env SDL_AUDIODRIVER=dummy "$@"
  local window
  window=$(window_of "$pid" "$title")
  sleep 2 # the start is over, the modules loaded a second after the first picture too
  record_idle "$name" dummy "$pid"
  xdotool windowactivate --sync "$window"
  press "$key_f2"
  # The same stretch of the tune as the synthesiser alone plays while it is measured.
  sleep 1
  record "${name}_game_percent" "$(cpu_percent "$pid")"
  sleep 3 # the start message has surely gone
  # 600 presses: the 99th percentile is then the sixth slowest, not the second of 200, which one
  # busy moment of the machine decides.
  read -r median p99 <<<"$("$bin/x_watch" keys "$window" "$key_right" "$key_left" 600)"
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
  record "${name}_pss_mib" "$(pss_mib "$pid")"
  # Between games: the tune has been stopped, a player may still blink.
  sleep 2.5
  record_idle "$name" between "$pid"
  stop_program "$pid"

  # Idle on a real sound server.
  start_program "${name}_pulse" env SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse/socket" "$@"
  sleep 2
  record_idle "$name" pulse "$pid"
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

# The time the allowed processors were runnable but the hypervisor ran something else (a
# virtual machine's steal), which no load average shows: "STEAL TOTAL" in clock ticks.
steal_and_total() {
  local allowed
  allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  awk -v allowed="$allowed" '
    BEGIN {
      n = split(allowed, ranges, ",")
      for (i = 1; i <= n; ++i) {
        m = split(ranges[i], ends, "-")
        for (c = ends[1]; c <= (m > 1 ? ends[2] : ends[1]); ++c) wanted["cpu" c] = 1
      }
    }
    $1 in wanted { for (f = 2; f <= NF; ++f) total += $f; steal += $9 }
    END { print steal, total }' /proc/stat
}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
read -r steal_before total_before <<<"$(steal_and_total)"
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

difference() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f", a - b }'
}

echo
read -r steal_after total_after <<<"$(steal_and_total)"
echo "Zelkomi beside its floor: $(nproc) cores, load average $load_before before and" \
  "$(cut -d' ' -f1-3 /proc/loadavg) after, $(awk -v s=$((steal_after - steal_before)) \
  -v t=$((total_after - total_before)) 'BEGIN { printf "%.1f", (t > 0 ? 100 * s / t : 0) }') %" \
  "of their time stolen by the hypervisor; $rounds rounds of $starts starts each, medians;" \
  "$seconds s a CPU measure"
echo
echo "| measure | game | floor | game / floor | target |"
echo "|---|---|---|---|---|"
row "start to first painted field (ms)" "$(g first_paint_ms)" "$(f first_paint_ms)" \
  "$(ratio "$(g first_paint_ms)" "$(f first_paint_ms)")" "≤ 1.05"
row "CPU in the first second (ms)" "$(g first_second_cpu_ms)" "$(f first_second_cpu_ms)" \
  "$(ratio "$(g first_second_cpu_ms)" "$(f first_second_cpu_ms)")" "≤ 1.5"
row "CPU in the first three seconds, the modules' load in (ms)" "$(g first_seconds_cpu_ms)" \
  "$(f first_seconds_cpu_ms)" "$(ratio "$(g first_seconds_cpu_ms)" "$(f first_seconds_cpu_ms)")" ""
row "peak memory after a game and its result box (MiB)" "$(g peak_mib)" "$(f peak_mib)" \
  "$(ratio "$(g peak_mib)" "$(f peak_mib)") ($(difference "$(g peak_mib)" "$(f peak_mib)") MiB)" \
  "≤ floor + 10 MiB"
row "proportional memory (PSS) then (MiB)" "$(g pss_mib)" "$(f pss_mib)" \
  "$(ratio "$(g pss_mib)" "$(f pss_mib)") ($(difference "$(g pss_mib)" "$(f pss_mib)") MiB)" ""
row "idle after the start, SDL dummy driver (% of a core)" "$(g idle_dummy_percent)" \
  "$(f idle_dummy_percent)" "$(ratio "$(g idle_dummy_percent)" "$(f idle_dummy_percent)")" ""
row "idle after the start, SDL dummy driver (wake-ups/s)" "$(g idle_dummy_wakeups)" \
  "$(f idle_dummy_wakeups)" "$(difference "$(g idle_dummy_wakeups)" "$(f idle_dummy_wakeups)")" ""
row "idle between games, SDL dummy driver (% of a core)" "$(g idle_between_percent)" \
  "$(f idle_between_percent)" "$(ratio "$(g idle_between_percent)" "$(f idle_between_percent)")" ""
row "idle between games, SDL dummy driver (wake-ups/s)" "$(g idle_between_wakeups)" \
  "$(f idle_between_wakeups)" \
  "$(difference "$(g idle_between_wakeups)" "$(f idle_between_wakeups)")" "≤ 0.5/s"
row "idle after the start, PulseAudio null sink (% of a core)" "$(g idle_pulse_percent)" \
  "$(f idle_pulse_percent)" "$(ratio "$(g idle_pulse_percent)" "$(f idle_pulse_percent)")" ""
row "idle after the start, PulseAudio null sink (wake-ups/s)" "$(g idle_pulse_wakeups)" \
  "$(f idle_pulse_wakeups)" "$(difference "$(g idle_pulse_wakeups)" "$(f idle_pulse_wakeups)")" ""
row "key press to the moved cell's repaint, median (ms)" "$(g key_median_ms)" \
  "$(f key_median_ms)" "$(ratio "$(g key_median_ms)" "$(f key_median_ms)")" ""
row "key press to the moved cell's repaint, 99th percentile (ms)" "$(g key_p99_ms)" \
  "$(f key_p99_ms)" "$(ratio "$(g key_p99_ms)" "$(f key_p99_ms)")" "≤ 1.1"
echo
echo "| in a game (music, a blast every 5 s) | game | synthesiser alone | difference | target |"
echo "|---|---|---|---|---|"
row "CPU (% of a core, SDL dummy driver)" "$(g game_percent)" "$(median synth_percent)" \
  "$(awk -v a="$(g game_percent)" -v b="$(median synth_percent)" 'BEGIN { printf "%+.2f points", a - b }')" \
  "kept"
