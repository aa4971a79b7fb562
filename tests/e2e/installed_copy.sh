#!/usr/bin/env bash
# `cmake --install` into a fresh prefix, then the installed game started by an ordinary user
# (nobody, when the test runs as root) from another folder: the files lie where the desktop
# and the game look for them, and the game finds its music in share/zelkomi, not beside the
# executable: F2 starts a game and the music plays (SDL's disk driver writes what is heard).
# White then wins the game; the count is saved in the player's own folder at the exit, and
# the next start reads it again from there.
# Usage: installed_copy.sh CMAKE BUILD_FOLDER APP_ID   (inside scripts/xvfb_session.sh)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/x11.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

cmake=$1
build=$2
app_id=$3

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
# One life each and no blast before the time is up: one crush decides the game. The time
# limit of 444 s tells, in the title, that a run started from this file.
user_file=$elsewhere/.config/zelkomi/Fosk.INI
mkdir -p "$(dirname "$user_file")"
write_settings "$user_file" 1 444 600 0 0 38 37 39 40 104 100 102 98
as_user=()
user_name=$(id -un)
if ((${EUID} == 0)); then
  chown -R nobody "$elsewhere"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  user_name=nobody
  share_sanitizer_suppressions "$work"
fi
audio=$elsewhere/audio.raw
start_installed_game() {
  (cd "$elsewhere" && exec "${as_user[@]}" env HOME="$elsewhere" XDG_CONFIG_HOME= \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$prefix/bin/zelkomi" \
    >"$elsewhere/out.log" 2>&1) &
  program_pid=$!
  await_main_window
  activate "$window"
  press F2
}
end_installed_game() {
  kill -TERM "$program_pid"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  ((status == 0)) || fail "exit status $status after SIGTERM"
}

start_installed_game
poll_until 5 counting_down_from 444 || fail "the game did not start from the player's file"

# Something other than silence in what the mixer put out.
sound_heard() {
  [[ -s $audio ]] && [[ $(tr -d '\000' <"$audio" | head -c 1 | wc -c) -eq 1 ]]
}
poll_until 20 sound_heard || fail "no sound within 20 s of F2: the music was not found"
echo "the installed game plays its music from $prefix/share/zelkomi"

# Black up to (12, 4) and left to (8, 4); White down to (0, 4) and right: the charge goes on
# from (6, 4) to (7, 4), then onto Black, whose only life that was.
press KP8 KP8 KP8 KP8 KP4 KP4 KP4 KP4
press Down Down Down Down Right Right Right Right Right Right Right
poll_until 10 window_named 'ゲームセット' || fail "no box titled ゲームセット: White did not win"
activate "$found_window"
press Return
end_installed_game
[[ $(file_hex "$user_file") == "$(settings_hex 1 444 600 1 0 38 37 39 40 104 100 102 98)" ]] ||
  fail "the player's file holds $(file_hex "$user_file"), not White's win"

# The next start reads the player's file again, and its exit keeps the win.
start_installed_game
poll_until 5 counting_down_from 444 || fail "the next start did not read the player's file"
end_installed_game
[[ $(file_hex "$user_file") == "$(settings_hex 1 444 600 1 0 38 37 39 40 104 100 102 98)" ]] ||
  fail "the player's file holds $(file_hex "$user_file") after the next run"
[[ -z $(find "$prefix" -iname 'fosk.ini') ]] || fail "a settings file in the installation"
echo "PASS: installed into a prefix and started from another folder as $user_name, it found its media, and White's win was kept in the player's folder and read again"
