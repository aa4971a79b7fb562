#!/usr/bin/env bash
# Inside one private X session, keeps its display as FIRST_DISPLAY and runs the command, which
# is another session's start: the command then has two displays, $FIRST_DISPLAY and $DISPLAY.
# Usage: two_displays.sh COMMAND [ARGS...]
set -euo pipefail
export FIRST_DISPLAY=$DISPLAY
exec "$@"
