#!/usr/bin/env bash
# Configures and builds Zelkomi into build/: with the test suites ("default", the default) or
# the game alone ("play").
# Usage: build.sh [default|play]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
case $preset in
  default | play) ;;
  *) echo "usage: build.sh [default|play]" >&2; exit 2 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
