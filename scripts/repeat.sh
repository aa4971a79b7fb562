#!/usr/bin/env bash
# Runs the window and end-to-end tests of the default and the sanitizer build again and again,
# to find a flaky one: stops at the first failure and says which run it was.
# Usage: repeat.sh RUNS [LABEL_REGEX]   (default labels: window|e2e; both builds must exist)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:?usage: repeat.sh RUNS [LABEL_REGEX]}
labels=${2:-window|e2e}
for ((run = 1; run <= runs; ++run)); do
  for preset in default debug; do
    if ! ctest --preset "$preset" -L "$labels" -j "$(nproc)" >"/tmp/repeat_${preset}.log" 2>&1; then
      grep -E 'Failed|\*\*\*' "/tmp/repeat_${preset}.log" >&2 || true
      echo "repeat: run $run of $runs failed in the $preset build (log: /tmp/repeat_${preset}.log)" >&2
      exit 1
    fi
  done
  echo "repeat: run $run of $runs passed"
done
