#!/usr/bin/env bash
# Runs a command inside a private Wayland session: a headless sway (no screen, no input
# devices, software rendering) in a runtime folder of its own. sway refuses to run as root:
# started by root, it runs as the user nobody, and root's programs still reach its socket.
# Every process started here is ended when the command ends, also on failure or interrupt.
# Usage: sway_session.sh COMMAND [ARGS...]   The command's exit status is the script's.
set -euo pipefail

readonly startup_timeout_s=10
runtime=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-wl.XXXXXX")
sway_pid=""

cleanup() {
  if [[ -n $sway_pid ]]; then
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# One output as large as the X tests' screen; new windows get the focus.
cat >"$runtime/config" <<'CONFIG'
output HEADLESS-1 resolution 1280x1024 position 0 0
focus_on_window_activation focus
CONFIG
chmod 755 "$runtime"
chmod 644 "$runtime/config"
mkdir -m 700 "$runtime/xdg"

as_user=()
if [[ $(id -u) -eq 0 ]]; then
  chown nobody "$runtime/xdg"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime/xdg" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  "${as_user[@]}" sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!

deadline=$((SECONDS + startup_timeout_s))
socket=""
until [[ -n $socket ]]; do
  socket=$(find "$runtime/xdg" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' 2>/dev/null |
    head -n 1)
  ipc=$(find "$runtime/xdg" -maxdepth 1 -type s -name 'sway-ipc.*' -print 2>/dev/null | head -n 1)
  [[ -n $ipc ]] || socket=""
  if [[ -z $socket ]]; then
    if ((SECONDS >= deadline)) || ! kill -0 "$sway_pid" 2>/dev/null; then
      echo "sway_session: sway did not start" >&2
      cat "$runtime/sway.log" >&2
      exit 1
    fi
    sleep 0.05
  fi
done

# SWAY_PID: for the tests that end the compositor under the program.
export XDG_RUNTIME_DIR=$runtime/xdg WAYLAND_DISPLAY=$socket SWAYSOCK=$ipc SWAY_PID=$sway_pid
unset DISPLAY
export QT_QPA_PLATFORM=wayland
set +e
"$@"
status=$?
set -e
exit "$status"
