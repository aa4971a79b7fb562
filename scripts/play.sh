#!/usr/bin/env bash
# One command to play: installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
bash scripts/build.sh
exec build/bin/zelkomi
