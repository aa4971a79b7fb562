#!/usr/bin/env bash
# One command to test: installs what is missing, builds, and runs the whole suite with CTest;
# then the same suite under AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer,
# and each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
bash scripts/build.sh
ctest --preset default -j "$(nproc)"
bash scripts/build.sh debug
ctest --preset debug -j "$(nproc)"
bash scripts/fuzz.sh 20
