#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, into build-fuzz/) and runs each of them for
# SECONDS (default 60), one after the other, from the seed inputs in fuzz/corpus/ and what earlier
# runs found (build-fuzz/corpus/). A failing input is kept in build-fuzz/crashes/ and its
# target's log shown; the exit status is then 1.
# Usage: fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: fuzz.sh [SECONDS]" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

declare -A seeds=(
  [fuzz_settings_game]=settings_game
  [fuzz_midi_file]=midi_file
  [fuzz_mci_parser]=mci_parser
  [fuzz_wave]=wave
  [fuzz_net_message]=net_message
)
passed=0
failed=0
for target in fuzz_settings_game fuzz_midi_file fuzz_mci_parser fuzz_wave fuzz_net_message; do
  corpus=build-fuzz/corpus/${seeds[$target]}
  log=build-fuzz/logs/$target.log
  mkdir -p "$corpus" build-fuzz/crashes build-fuzz/logs
  # One input that takes a minute is a hang, not a slow machine: the slowest seed takes
  # milliseconds.
  if build-fuzz/bin/$target -max_total_time="$seconds" -timeout=60 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/crashes/$target-" "$corpus" "fuzz/corpus/${seeds[$target]}" \
    >"$log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$') inputs in $seconds s, no fault"
    passed=$((passed + 1))
  else
    echo "fuzz: $target FAILED; its log ($log) ends:" >&2
    tail -n 40 "$log" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
