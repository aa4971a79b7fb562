#!/usr/bin/env bash
# An installed copy: the program's folder belongs to root and the player is an ordinary user
# ("nobody"). The record stored beside the program is the first run's starting point and is
# never changed; that run saves into the player's own folder (~/.config/zelkomi, made for it)
# without a word, and the next run starts from the player's file. Which record a run started
# from shows in the window's title: a game counts down from the stored time limit.
# With "relative", XDG_CONFIG_HOME names a folder relative to the start folder, which the XDG
# rules say to ignore: the player's folder is still ~/.config/zelkomi, and nothing is made
# under the relative name.
# Usage: installed_copy_settings.sh EXECUTABLE [unset|relative]
#        (inside scripts/xvfb_session.sh, as root)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/x11.sh"
export LC_ALL=C.UTF-8 # window titles in Japanese

((EUID == 0)) || { echo "SKIP: playing as another user needs root"; exit 77; }
config_home=${2:-unset}
case $config_home in
  unset) begin_test e2e_installed_copy_settings "$1"; config_value= ;;
  relative) begin_test e2e_installed_copy_settings_relative_config_home "$1"
    config_value=relative-config ;;
  *) echo "unknown XDG_CONFIG_HOME: $config_home" >&2; exit 2 ;;
esac
chmod 755 "$test_folder"
share_sanitizer_suppressions "$test_folder"
home=$test_folder/home
mkdir -m 700 "$home"
chown nobody:nogroup "$home"
stored=$test_folder/Fosk.INI
write_settings "$stored" 5 321 5 0 0 38 37 39 40 104 100 102 98
chmod 644 "$stored"
readonly stored_hex=$(file_hex "$stored")
readonly user_file=$home/.config/zelkomi/Fosk.INI

# Started from the player's home folder, where a relative XDG_CONFIG_HOME would lead.
start_as_player() {
  (cd "$home" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$home" XDG_CONFIG_HOME="$config_value" XDG_RUNTIME_DIR="$home" \
    SDL_AUDIODRIVER=dummy "$test_folder/zelkomi" >"$test_folder/out.log" 2>&1) &
  program_pid=$!
}

# One run: start, a game begun with F2 whose countdown starts at or just below the given time
# limit, and a close by SIGTERM in the middle of it.
play_run_expecting_time_limit() {
  local limit=$1
  start_as_player
  start_game_counting_from "$limit"
  kill -TERM "$program_pid"
  await_program_end
  ((program_status == 0)) || fail "exit status $program_status"
  ! grep -q 'settings' "$test_folder/out.log" ||
    fail "a line about the settings: $(cat "$test_folder/out.log")"
}

play_run_expecting_time_limit 321
[[ -f $user_file ]] || fail "no settings file in the player's folder"
[[ $(file_hex "$user_file") == "$stored_hex" ]] ||
  fail "the player's file holds $(file_hex "$user_file"), not the stored record $stored_hex"
[[ $(stat -c %U "$user_file") == nobody ]] ||
  fail "the player's file belongs to $(stat -c %U "$user_file")"

write_settings "$user_file" 5 222 5 3 4 38 37 39 40 104 100 102 98
play_run_expecting_time_limit 222
[[ $(file_hex "$user_file") == "$(settings_hex 5 222 5 3 4 38 37 39 40 104 100 102 98)" ]] ||
  fail "the player's file holds $(file_hex "$user_file") after the second run"

[[ $(file_hex "$stored") == "$stored_hex" ]] || fail "the stored file beside the program changed"
no_settings_file "$home" || fail "a settings file in the home folder itself"
[[ ! -e $home/relative-config ]] || fail "a folder made under the relative XDG_CONFIG_HOME"
echo "PASS: the stored record started the first run, the player's file the next one"
