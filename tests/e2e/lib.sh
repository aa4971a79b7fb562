# Shared steps of the end-to-end tests, sourced by them; they run inside xvfb_session.sh.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# poll_until SECONDS COMMAND...: runs the command every 0.1 s until it succeeds.
poll_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# A fresh program folder holding a copy of the executable (a link would make the program's
# folder that of the build) and the media files beside it, when the build made them.
make_program_folder() {
  local executable=$1
  local folder
  folder=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-e2e.XXXXXX")
  cp "$executable" "$folder/zelkomi"
  local media
  for media in fosk.mid Fosk.WAV; do
    [[ -f $(dirname "$executable")/$media ]] && cp "$(dirname "$executable")/$media" "$folder/"
  done
  echo "$folder"
}

# The settings file of a folder, in any case of its name, or nothing.
settings_file() {
  find "$1" -maxdepth 1 -iname 'fosk.ini' -print -quit
}

no_settings_file() {
  [[ -z $(settings_file "$1") ]]
}

process_gone() {
  ! kill -0 "$1" 2>/dev/null
}

# The main window's X id, once it is mapped with its title "Zelkomi".
main_window() {
  timeout 20 xdotool search --sync --all --onlyvisible --name '^Zelkomi$' | head -n 1
}

file_hex() {
  od -An -v -tx1 "$1" | tr -d ' \n'
}

# Settings bytes in hex, from the thirteen numbers (little-endian 16-bit each).
settings_hex() {
  local value
  for value in "$@"; do
    printf '%02x%02x' $((value & 0xff)) $(((value >> 8) & 0xff))
  done
}

# The bytes of a file that was never written: Stock 5, TimeLimit 600, BlastInterval 5, no
# wins, and the key table 38 37 39 40 104 100 102 98.
readonly default_settings_hex=$(settings_hex 5 600 5 0 0 38 37 39 40 104 100 102 98)

write_settings() {
  local file=$1
  shift
  local hex
  hex=$(settings_hex "$@")
  printf "$(sed 's/../\\x&/g' <<<"$hex")" >"$file"
}

# Asks the window manager to close the window, as a player's Alt+F4 would.
close_through_window_manager() {
  xdotool windowactivate --sync "$1"
  xdotool key --clearmodifiers alt+F4
}
