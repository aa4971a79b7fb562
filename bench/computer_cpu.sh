#!/usr/bin/env bash
# What the computer opponent costs: how much of one core the game uses during a game between
# two people, nobody moving or both stepping (four steps a second each, to and fro by their
# keys), and during one against the computer at each level (--computer black, White idle),
# each for about 10 s under a private X server, in turns for a number of rounds; prints the
# medians and the differences to the game of two people who do not move.
# Usage: bench/computer_cpu.sh [BUILD_BIN_FOLDER] [SECONDS] [ROUNDS]   (default build/bin, 10, 3)
# Built with the tests (cmake --preset default). The audio driver is SDL's dummy one unless
# SDL_AUDIODRIVER says otherwise. Thirty lives and 1000 s keep a game going for the whole
# measurement.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$repo/build/bin}")
seconds=${2:-10}
rounds=${3:-3}

if [[ -z ${ZELKOMI_BENCH_SESSION:-} ]]; then
  [[ -x $bin/zelkomi ]] || { echo "no zelkomi in $bin: build first" >&2; exit 1; }
  exec env ZELKOMI_BENCH_SESSION=1 bash "$repo/scripts/xvfb_session.sh" bash "$0" "$bin" "$seconds" "$rounds"
fi

source "$repo/tests/e2e/lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LC_ALL=C.UTF-8
readonly key_f2=68
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-computer-bench.XXXXXX")
game=""
cleanup() {
  [[ -n $game ]] && { kill -KILL "$game" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/cpu.sh"

# Both players step to and fro, White with the cursor keys, Black with the keypad, four steps
# a second each, until killed.
step_both() {
  local keys=(116 88 111 80)
  while true; do
    xdotool key "${keys[@]:0:2}"
    sleep 0.25
    xdotool key "${keys[@]:2:2}"
    sleep 0.25
  done
}

# measure [--stepping] ARGUMENTS...: the game started with the arguments, F2, then its CPU in
# the game; with --stepping both players step meanwhile.
measure() {
  local stepping=false stepper=""
  if [[ ${1:-} == --stepping ]]; then
    stepping=true
    shift
  fi
  local folder
  folder=$(make_program_folder "$bin/zelkomi")
  rm -rf "$work/game"
  mv "$folder" "$work/game"
  write_settings "$work/game/Fosk.INI" 30 1000 5 0 0 38 37 39 40 104 100 102 98
  "$work/game/zelkomi" "$@" >"$work/game.log" 2>&1 &
  game=$!
  disown "$game"
  local window
  window=$(timeout 20 xdotool search --sync --all --onlyvisible --name '^Zelkomi' | head -n 1) || true
  [[ -n $window ]] || { cat "$work/game.log" >&2; echo "the game did not come up" >&2; exit 1; }
  xdotool windowactivate --sync "$window"
  sleep 1
  xdotool key "$key_f2"
  sleep 1
  if $stepping; then
    step_both &
    stepper=$!
  fi
  cpu_percent "$game" "$seconds"
  [[ -n $stepper ]] && { kill "$stepper" 2>/dev/null || true; wait "$stepper" 2>/dev/null || true; }
  kill -KILL "$game" 2>/dev/null || true
  game=""
}

median() {
  tr ' ' '\n' <<<"$*" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

variants=(people stepping easy normal hard)
declare -A runs
for ((round = 0; round < rounds; ++round)); do
  for variant in "${variants[@]}"; do
    if [[ $variant == people ]]; then
      runs[$variant]+="$(measure) "
    elif [[ $variant == stepping ]]; then
      runs[$variant]+="$(measure --stepping) "
    else
      runs[$variant]+="$(measure --computer black --level "$variant") "
    fi
  done
done

people=$(median ${runs[people]})
printf '\n| in a game under Xvfb (%s rounds of %s s, audio: %s) | CPU (%% of a core, median) | more than two people |\n' \
  "$rounds" "$seconds" "$SDL_AUDIODRIVER"
printf '|---|---|---|\n'
printf '| two people (nobody moving) | %s | |\n' "$people"
for variant in stepping easy normal hard; do
  value=$(median ${runs[$variant]})
  label="the computer as Black, $variant"
  [[ $variant == stepping ]] && label="two people, both stepping four times a second"
  printf '| %s | %s | %+.2f points |\n' "$label" "$value" \
    "$(awk -v a="$value" -v b="$people" 'BEGIN { print a - b }')"
done
