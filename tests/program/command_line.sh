#!/usr/bin/env bash
# The real executable started as a desktop or a shell starts it: --help and --version answer
# and end, a wrong argument gets the usage on standard error, no display gets one line and
# status 1, and Qt's offscreen platform (no display needed) still plays.
# Usage: command_line.sh EXECUTABLE VERSION CASE [SILENT_SOCKET]
#   CASE: help | version | full-output | misuse | network-misuse | damaged-replay | no-display |
#         dead-display | offscreen | wayland-no-runtime-folder | wayland-silent
set -euo pipefail

executable=$1
version=$2
case_name=$3
silent_socket=${4:-} # the helper that plays a compositor that never answers
work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-cli.XXXXXX")
program_pid=""
cleanup() {
  [[ -n $program_pid ]] && { kill -KILL "$program_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- standard output:" >&2
  cat "$work/out" >&2 2>/dev/null || true
  echo "--- standard error:" >&2
  cat "$work/err" >&2 2>/dev/null || true
  exit 1
}

# A copy of the program in a folder of its own, so nothing is written beside the build's.
cp "$executable" "$work/zelkomi"
cd "$work"

# run [ENV...] -- ARGS...: the program with the environment and arguments; status in $status.
status=0
run() {
  local environment=()
  while [[ $1 != -- ]]; do environment+=("$1"); shift; done
  shift
  status=0
  env "${environment[@]}" SDL_AUDIODRIVER=dummy ./zelkomi "$@" >out 2>err </dev/null || status=$?
}

lines() { wc -l <"$1"; }

usage='Usage: zelkomi \[--computer white|black\] \[--level easy|normal|hard\] \[--record FILE\]'

expect_one_problem_line() {
  [[ $(lines err) -eq 1 ]] || fail "expected one line on standard error, got $(lines err)"
  grep -q '^zelkomi: ' err || fail "the line does not start with 'zelkomi: '"
  [[ ! -s out ]] || fail "something on standard output"
  [[ ! -e Fosk.INI ]] || fail "a settings file was written"
}

case $case_name in
  help)
    for option in --help -h; do
      run -- "$option"
      ((status == 0)) || fail "$option: status $status"
      [[ ! -s err ]] || fail "$option: something on standard error"
      head -n 1 out | grep -qx "$usage" || fail "$option: no usage line"
      for named in --version '--computer white|black' '--level easy|normal|hard' '--host [PORT]' \
        '--join HOST[:PORT]' '--record FILE' '--replay FILE'; do
        grep -qF -- "$named" out || fail "$option: the help does not name $named"
      done
    done
    # No display is needed to ask.
    run -u DISPLAY -u WAYLAND_DISPLAY -- --help
    ((status == 0)) || fail "--help without a display: status $status"
    ;;
  version)
    run -u DISPLAY -u WAYLAND_DISPLAY -- --version
    ((status == 0)) || fail "status $status"
    [[ $(cat out) == "zelkomi $version" ]] || fail "printed '$(cat out)', expected 'zelkomi $version'"
    [[ ! -s err ]] || fail "something on standard error"
    ;;
  full-output)
    # Into a full device: one line, status 1.
    for option in --help --version; do
      status=0
      env -u DISPLAY -u WAYLAND_DISPLAY ./zelkomi "$option" >/dev/full 2>err </dev/null || status=$?
      ((status == 1)) || fail "$option: status $status, expected 1"
      [[ $(lines err) -eq 1 ]] || fail "$option: $(lines err) lines on standard error, expected 1"
      grep -q "^zelkomi: cannot write the ${option#--}.*No space left on device" err ||
        fail "$option: the line does not say what could not be written and why"
    done
    ;;
  misuse)
    for argument in --bogus -platform Fosk.INI; do
      run -u DISPLAY -u WAYLAND_DISPLAY -- "$argument"
      ((status == 2)) || fail "$argument: status $status, expected 2"
      [[ ! -s out ]] || fail "$argument: something on standard output"
      head -n 1 err | grep -q "^zelkomi: .*'$argument'" || fail "$argument: the problem line does not name it"
      grep -qx "$usage" err || fail "$argument: no usage on standard error"
    done
    # A colour or a level the game does not know: one line naming it, the usage, status 2.
    for pair in '--computer red' '--level expert' '--computer=Black'; do
      read -r -a words <<<"$pair"
      run -u DISPLAY -u WAYLAND_DISPLAY -- "${words[@]}"
      ((status == 2)) || fail "$pair: status $status, expected 2"
      [[ ! -s out ]] || fail "$pair: something on standard output"
      value=${pair##* }
      value=${value#*=}
      [[ $(grep -c '^zelkomi: ' err) -eq 1 ]] || fail "$pair: not one problem line"
      head -n 1 err | grep -q "^zelkomi: unknown value '$value'" || fail "$pair: the problem line does not name '$value'"
      grep -qx "$usage" err || fail "$pair: no usage on standard error"
    done
    ;;
  network-misuse)
    # A bad port or address: one line that names it, the usage, status 2; no display needed.
    for arguments in "--host 0" "--host 70000" "--host port" "--join" "--join a,b" \
      "--join host:0" "--host --join 127.0.0.1"; do
      read -ra words <<<"$arguments"
      run -u DISPLAY -u WAYLAND_DISPLAY -- "${words[@]}"
      ((status == 2)) || fail "$arguments: status $status, expected 2"
      [[ ! -s out ]] || fail "$arguments: something on standard output"
      [[ $(head -n 1 err) == zelkomi:\ * ]] || fail "$arguments: no problem line first"
      [[ $(grep -c '^zelkomi: ' err) -eq 1 ]] || fail "$arguments: more than one problem line"
      grep -qx "$usage" err || fail "$arguments: no usage"
      [[ ! -e Fosk.INI ]] || fail "$arguments: a settings file was written"
    done
    ;;
  damaged-replay)
    # A replay that is not one, is cut short or is of another version: one line, status 2,
    # before any window (no display is needed to say so).
    printf 'not a replay' >other.rep
    printf 'ZKREPLAY\x02\x00\x00\x00\x00\x00\x05' >cut.rep
    printf 'ZKREPLAY\x09\x00' >version.rep
    for file in other.rep cut.rep version.rep missing.rep; do
      run -u DISPLAY -u WAYLAND_DISPLAY -- --replay "$file"
      ((status == 2)) || fail "$file: status $status, expected 2"
      expect_one_problem_line
      grep -q "$file" err || fail "$file: the line does not name the file"
      [[ $file != version.rep ]] || grep -q 'version 9' err || fail "the other version is not said"
    done
    ;;
  no-display)
    # Neither display is set, and the toolkit is left to choose its platform itself.
    run -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM --
    ((status == 1)) || fail "status $status, expected 1"
    expect_one_problem_line
    grep -q 'no display' err || fail "the line does not say there is no display"
    ;;
  dead-display)
    # A display that is set but does not answer: a socket path no X server listens on.
    run -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:32767 --
    ((status == 1)) || fail "status $status, expected 1"
    expect_one_problem_line
    grep -q 'DISPLAY=:32767' err || fail "the line does not name the display"
    ;;
  wayland-no-runtime-folder)
    # The Wayland library cannot even look for the display: its own line stays unsaid.
    run -u DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-nothing --
    ((status == 1)) || fail "status $status, expected 1"
    expect_one_problem_line
    grep -q 'WAYLAND_DISPLAY=wayland-nothing' err || fail "the line does not name the display"
    ;;
  wayland-silent)
    # A compositor's socket that takes the connection and never answers.
    mkdir -m 700 runtime
    "$silent_socket" runtime/wayland-silent 50 &
    program_pid=$!
    deadline=$((SECONDS + 10))
    until [[ -S runtime/wayland-silent ]]; do
      ((SECONDS < deadline)) || fail "the silent socket did not come up"
      sleep 0.05
    done
    run -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-silent --
    ((status == 1)) || fail "status $status, expected 1"
    expect_one_problem_line
    grep -q 'no answer from the display (WAYLAND_DISPLAY=wayland-silent)' err ||
      fail "the line does not say the display does not answer"
    ;;
  offscreen)
    # A platform that needs no display plays on; SIGTERM closes it as a user's close would.
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
      ./zelkomi >out 2>err </dev/null &
    program_pid=$!
    # The window is up once the program (not the shell that starts it) catches SIGTERM: bit
    # 15 of its caught signals.
    deadline=$((SECONDS + 20))
    until [[ $(readlink "/proc/$program_pid/exe") == "$work/zelkomi" ]] &&
      caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$program_pid/status" 2>/dev/null) &&
      (((16#$caught >> 14) & 1)); do
      kill -0 "$program_pid" 2>/dev/null || fail "the program ended by itself"
      ((SECONDS < deadline)) || fail "the program did not come up within 20 s"
      sleep 0.05
    done
    kill -TERM "$program_pid"
    status=0
    wait "$program_pid" || status=$?
    program_pid=""
    ((status == 0)) || fail "status $status after SIGTERM"
    [[ $(stat -c %s Fosk.INI 2>/dev/null) == 26 ]] || fail "no 26-byte settings file after the close"
    ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
