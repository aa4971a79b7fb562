#!/bin/bash
# The blast against the moment the game asks for it, on a PulseAudio server of our own with a
# null sink (the recorder listens on its monitor): with the device shut and open, and how long
# the calls hold the game's thread (a blast, a stop of the tune).
# Usage: bench/blast_onset.sh [BLASTS]   (ZELKOMI_BENCH_CPUS=0,1 runs the game on those cores)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
command -v pulseaudio >/dev/null || { echo "no pulseaudio: bash scripts/install-deps.sh bench" >&2; exit 1; }
cmake --build "$repo/build" --target blast_onset zelkomi_sound zelkomi_media >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-blast.XXXXXX")
pulse_pid=""
cleanup() {
  [[ -n $pulse_pid ]] && kill "$pulse_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cat >"$work/default.pa" <<PA
load-module module-null-sink sink_name=bench
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/socket
set-default-sink bench
set-default-source bench.monitor
PA
HOME=$work XDG_RUNTIME_DIR=$work pulseaudio -n -F "$work/default.pa" --exit-idle-time=-1 \
  --daemonize=no --use-pid-file=no >"$work/log" 2>&1 &
pulse_pid=$!
for _ in $(seq 100); do [[ -S $work/socket ]] && break; sleep 0.1; done
[[ -S $work/socket ]] || { cat "$work/log" >&2; echo "PulseAudio did not start" >&2; exit 1; }
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/socket" ${ZELKOMI_BENCH_CPUS:+taskset -c "$ZELKOMI_BENCH_CPUS"} \
  "$repo/build/bin/blast_onset" "${1:-15}"
