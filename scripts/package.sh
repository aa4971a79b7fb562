#!/usr/bin/env bash
# One command to a Debian package: installs what is missing, builds the game alone for /usr
# (the executable in /usr/games, the media in /usr/share/zelkomi; the "package" preset) and
# packs it with CPack. Prints the package's path on its last line.
# Usage: package.sh [BUILD_FOLDER]   (default: build-package/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
build=${1:-build-package}
cmake --preset package -B "$build" >/dev/null
cmake --build "$build"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages" >/dev/null
ls "$build"/packages/zelkomi_*.deb
