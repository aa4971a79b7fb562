#!/usr/bin/env bash
# What the pads cost: how much of one core the game uses idle and during a game (started with
# F2), without a pad and with one of SDL's virtual pads connected (the build's
# zelkomi_virtual_pad: the game with a virtual pad plugged in at its start), each for about
# 10 s under a private X server; and, without a pad, a game in which both players hold a key
# (the held moves' repeat timer running).
# Usage: bench/pad_cpu.sh [BUILD_BIN_FOLDER] [SECONDS]   (default build/bin, 10)
# Built with the tests (cmake --preset default). The audio driver is SDL's dummy one unless
# SDL_AUDIODRIVER says otherwise.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$repo/build/bin}")
seconds=${2:-10}

if [[ -z ${ZELKOMI_BENCH_SESSION:-} ]]; then
  for program in zelkomi zelkomi_virtual_pad; do
    [[ -x $bin/$program ]] || { echo "no $program in $bin: build with the tests first" >&2; exit 1; }
  done
  exec env ZELKOMI_BENCH_SESSION=1 bash "$repo/scripts/xvfb_session.sh" bash "$0" "$bin" "$seconds"
fi

source "$repo/tests/e2e/lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
readonly key_f2=68 key_down=116 keypad_8=80
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-pad-bench.XXXXXX")
game=""
cleanup() {
  xdotool keyup "$key_down" keyup "$keypad_8" 2>/dev/null || true
  [[ -n $game ]] && { kill -KILL "$game" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/cpu.sh"

# start_game EXECUTABLE: the game in a fresh folder of its own, its window in $window.
start_game() {
  local folder
  folder=$(make_program_folder "$1")
  rm -rf "$work/game"
  mv "$folder" "$work/game"
  "$work/game/zelkomi" >"$work/game.log" 2>&1 &
  game=$!
  disown "$game"  # no job-control notice when it is killed at the end
  window=$(main_window) || true
  [[ -n $window ]] || { cat "$work/game.log" >&2; echo "the game did not come up" >&2; exit 1; }
  xdotool windowactivate --sync "$window"
  sleep 1  # start-up over, the pads looked for
}

stop_game() {
  kill -KILL "$game" 2>/dev/null || true
  game=""
}

declare -A result
for variant in no_pad virtual_pad; do
  case $variant in
    no_pad) start_game "$bin/zelkomi" ;;
    virtual_pad) start_game "$bin/zelkomi_virtual_pad" ;;
  esac
  result[$variant.idle]=$(cpu_percent "$game" "$seconds")
  xdotool key "$key_f2"
  sleep 1
  result[$variant.game]=$(cpu_percent "$game" "$seconds")
  if [[ $variant == no_pad ]]; then
    xdotool keydown "$key_down" keydown "$keypad_8"
    sleep 1
    result[held]=$(cpu_percent "$game" "$seconds")
    xdotool keyup "$key_down" keyup "$keypad_8"
  fi
  stop_game
done

printf '\n| Zelkomi under Xvfb (%s s each, audio: %s) | no pad | a virtual pad connected |\n' \
  "$seconds" "$SDL_AUDIODRIVER"
printf '|---|---|---|\n'
printf '| idle, no game | %s %% | %s %% |\n' "${result[no_pad.idle]}" "${result[virtual_pad.idle]}"
printf '| in a game | %s %% | %s %% |\n' "${result[no_pad.game]}" "${result[virtual_pad.game]}"
printf '| in a game, both players holding a key | %s %% | |\n' "${result[held]}"
