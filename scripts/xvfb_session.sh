#!/usr/bin/env bash
# Runs a command inside a private X session: a fresh Xvfb on a free display and openbox as
# its window manager (needed to close a window through its frame and to activate windows).
# Every process started here is ended when the command ends, also on failure or interrupt.
# Usage: xvfb_session.sh COMMAND [ARGS...]   The command's exit status is the script's.
set -euo pipefail

readonly startup_timeout_s=10
workdir=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-x.XXXXXX")
xvfb_pid=""
wm_pid=""

cleanup() {
  local pid
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in $wm_pid $xvfb_pid; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Xvfb picks a free display itself and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$workdir/display" \
  >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!

deadline=$((SECONDS + startup_timeout_s))
until [[ -s $workdir/display ]]; do
  if ((SECONDS >= deadline)) || ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "xvfb_session: Xvfb did not start" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
export DISPLAY=":$(tr -dc '0-9' <"$workdir/display")"
# Ready once a client gets an answer. The socket file in /tmp/.X11-unix is no such sign: clients
# here connect through the server's abstract socket, and once in some 1,800 sessions started in
# parallel the file was missing although the server had written its display number.
until xprop -root >/dev/null 2>&1; do
  ((SECONDS < deadline)) || { echo "xvfb_session: no connection to $DISPLAY" >&2; exit 1; }
  sleep 0.05
done

# The first key from xdotool's keyboard makes it the source of the server's keyboard, and that
# change of keyboard is a new keymap: a window manager then lets go of its key bindings and
# takes them again. An Alt+F4 that arrived meanwhile would go to the window instead of closing
# it. One key now, before the window manager starts, makes that change while nothing listens.
xdotool key shift

openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# openbox announces itself on the root window once it manages the screen.
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  if ((SECONDS >= deadline)) || ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "xvfb_session: openbox did not start" >&2
    cat "$workdir/openbox.log" >&2
    exit 1
  fi
  sleep 0.05
done

# A test may end the X server itself, as a logout does.
export XVFB_PID=$xvfb_pid
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
set +e
"$@"
status=$?
set -e
exit "$status"
