#!/usr/bin/env bash
# The real executable started as a desktop or a shell starts it: --help and --version answer
# and end, a wrong argument gets the usage on standard error, no display gets one line and
# status 1, and Qt's offscreen platform (no display needed) still plays.
# Usage: command_line.sh EXECUTABLE VERSION CASE
#   CASE: help | version | misuse | no-display | dead-display | offscreen
set -euo pipefail

executable=$1
version=$2
case_name=$3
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

usage='Usage: zelkomi \[--computer white|black\] \[--level easy|normal|hard\]'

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
      for named in --version '--computer white|black' '--level easy|normal|hard'; do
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
