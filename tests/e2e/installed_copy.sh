#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, then the installed game started by an ordinary user
# (nobody, when the test runs as root) from another folder: the files lie where the desktop
# and the game look for them, and the game finds its music in share/zelkomi, not beside the
# executable: F2 starts a game and the music plays (SDL's disk driver writes what is heard).
# Usage: installed_copy.sh CMAKE BUILD_FOLDER APP_ID   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"

cmake=$1
build=$2
app_id=$3
readonly key_f2=68

work=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-installed.XXXXXX")
chmod 755 "$work"
cleanup() {
  local status=$?
  if ((status != 0)); then
    echo "--- the program's output:" >&2
    cat "$work/elsewhere/out.log" >&2 2>/dev/null || true
  fi
  [[ -n $program_pid ]] && { kill -KILL "$program_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

expected=(
  bin/zelkomi
  share/zelkomi/fosk.mid
  share/zelkomi/Fosk.WAV
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  share/doc/zelkomi/copyright
)
for size in 16 22 32 48 64 128; do expected+=("share/icons/hicolor/${size}x$size/apps/zelkomi.png"); done
for path in "${expected[@]}"; do
  [[ -f $prefix/$path ]] || fail "the installation lacks $path"
done
[[ -z $(find "$prefix/bin" -iname 'fosk.*' -o -name '*.so') ]] ||
  fail "media files or the sound module beside the installed executable"
[[ -n $(find "$prefix" -path '*/zelkomi/libzelkomi_sound.so') ]] || fail "no sound module installed"
grep -qx "Exec=.*/bin/zelkomi" "$prefix/share/applications/$app_id.desktop" ||
  fail "the desktop entry does not start the executable in bin"

# An ordinary user, in a folder of his own that is neither the program's nor the build's.
elsewhere=$work/elsewhere
mkdir "$elsewhere"
as_user=()
user_name=$(id -un)
if ((${EUID} == 0)); then
  chown nobody "$elsewhere"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  user_name=nobody
fi
audio=$elsewhere/audio.raw
(cd "$elsewhere" && exec "${as_user[@]}" env HOME="$elsewhere" SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE="$audio" "$prefix/bin/zelkomi" >"$elsewhere/out.log" 2>&1) &
program_pid=$!

window=$(main_window) || true
[[ -n $window ]] || fail "no window titled Zelkomi"
xdotool windowactivate --sync "$window"
xdotool key "$key_f2"

# Something other than silence in what the mixer put out.
sound_heard() {
  [[ -s $audio ]] && [[ $(tr -d '\000' <"$audio" | head -c 1 | wc -c) -eq 1 ]]
}
poll_until 20 sound_heard || fail "no sound within 20 s of F2: the music was not found"
echo "the installed game plays its music from $prefix/share/zelkomi"

kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
((status == 0)) || fail "exit status $status after SIGTERM"
echo "PASS: installed into a prefix and started from another folder as $user_name, it found its media"
