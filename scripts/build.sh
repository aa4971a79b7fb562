#!/usr/bin/env bash
# Configures and builds Zelkomi into build/: with the test suites ("default", the default) or
# the game alone ("play"); or into build-debug/ the test suites under AddressSanitizer and
# UndefinedBehaviorSanitizer ("debug").
# Usage: build.sh [default|play|debug]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
case $preset in
  default | play | debug) ;;
  *) echo "usage: build.sh [default|play|debug]" >&2; exit 2 ;;
esac
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
