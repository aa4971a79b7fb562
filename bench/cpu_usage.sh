#!/usr/bin/env bash
# Measures how much of one core the running game uses, idle and during a game (started with
# F2), beside a loop that never waits, each for about 10 s under a private X server; also how
# long the game takes to show its window and how much memory it holds at most.
# Usage: bench/cpu_usage.sh [EXECUTABLE] [SECONDS]   (default build/bin/zelkomi, 10)
# The loop that never waits is the build's busy_loop beside the game (built with the tests, or
# with -DZELKOMI_BUILD_BENCH=ON).
# The audio driver is SDL's dummy one unless SDL_AUDIODRIVER says otherwise; the dummy
# driver still runs the synthesiser in real time.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
executable=$(realpath "${1:-$repo/build/bin/zelkomi}")
seconds=${2:-10}
busy_loop=$(dirname "$executable")/busy_loop

if [[ -z ${ZELKOMI_BENCH_SESSION:-} ]]; then
  [[ -x $executable ]] || { echo "no executable at $executable: build first" >&2; exit 1; }
  if [[ ! -x $busy_loop ]]; then
    echo "no busy_loop beside the game: build it with the tests (cmake --preset default)" >&2
    exit 1
  fi
  exec env ZELKOMI_BENCH_SESSION=1 bash "$repo/scripts/xvfb_session.sh" \
    bash "$0" "$executable" "$seconds"
fi

source "$repo/tests/e2e/lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-bench.XXXXXX")
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# CPU time (user + system) of a process, in clock ticks.
cpu_ticks() {
  # Fields after the command name, which sits in parentheses and may hold spaces.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

# Percent of one core a process uses over the given seconds.
cpu_percent() {
  local pid=$1 span=$2
  local ticks_per_second start_ticks end_ticks start_ns end_ns
  ticks_per_second=$(getconf CLK_TCK)
  start_ticks=$(cpu_ticks "$pid")
  start_ns=$(date +%s%N)
  sleep "$span"
  end_ticks=$(cpu_ticks "$pid")
  end_ns=$(date +%s%N)
  awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" \
      -v ns=$((end_ns - start_ns)) 'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }'
}

window_titled() {
  timeout 20 xdotool search --sync --all --onlyvisible --name "$1" | head -n 1
}

# The game in a fresh folder of its own, so it writes its settings file there.
folder=$(make_program_folder "$executable")
mv "$folder" "$work/game"
"$work/game/zelkomi" >"$work/game.log" 2>&1 &
game=$!
pids+=("$game")
disown "$game"  # no job-control notice when it is killed at the end
# Polled every few milliseconds: xdotool's own --sync waits in steps of half a second.
start_ns=$(date +%s%N)
window=""
for _ in $(seq 2000); do
  window=$(xdotool search --all --onlyvisible --name '^Zelkomi$' 2>/dev/null | head -n 1) || true
  [[ -n $window ]] && break
  sleep 0.005
done
[[ -n $window ]] || { echo "the game did not come up" >&2; exit 1; }
startup_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
sleep 1  # start-up over
idle=$(cpu_percent "$game" "$seconds")

xdotool windowactivate --sync "$window"
xdotool key 68  # F2: a game starts, with its music and a blast every 5 s
sleep 1
playing=$(cpu_percent "$game" "$seconds")
peak_rss_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$game/status")

"$busy_loop" >/dev/null 2>&1 &
busy=$!
pids+=("$busy")
disown "$busy"
window_titled '^busy loop$' >/dev/null || { echo "the busy loop did not come up" >&2; exit 1; }
sleep 1
spinning=$(cpu_percent "$busy" "$seconds")

printf '\n| Zelkomi under Xvfb (%s s each, audio: %s) | CPU, %% of one core |\n' \
  "$seconds" "$SDL_AUDIODRIVER"
printf '|---|---|\n'
printf '| idle, no game | %s |\n' "$idle"
printf '| in a game (music, blasts) | %s |\n' "$playing"
printf '| a loop that never waits (for(;;) processEvents()) | %s |\n' "$spinning"
printf '\nwindow shown %s ms after the start; peak resident memory %s MiB\n' "$startup_ms" \
  "$(awk -v kb="$peak_rss_kb" 'BEGIN { printf "%.1f", kb / 1024 }')"
