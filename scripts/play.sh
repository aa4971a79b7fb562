#!/usr/bin/env bash
# One command to play: installs what is missing, builds the game alone (no test suites), and
# starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
bash scripts/build.sh play
exec build/bin/zelkomi
