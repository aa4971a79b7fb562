# The Wayland side of the end-to-end tests, sourced after lib.sh inside
# scripts/sway_session.sh: keys sent by wtype, pictures taken by grim, windows, titles and
# boxes read from sway's tree of windows.

# wtype sends keysyms through a keymap of its own making. The keypad's keys come as the
# keysyms a keyboard gives with NumLock on (KP_8) or off (KP_Up).
wayland_numlock=on
declare -A wayland_keysyms=([F2]=F2 [Return]=Return [Alt]=Alt_L [Escape]=Escape [Right]=Right
  [Down]=Down)
declare -A wayland_keypad_on=([KP8]=KP_8 [KP4]=KP_4)
declare -A wayland_keypad_off=([KP8]=KP_Up [KP4]=KP_Left)

keysym_of() {
  if [[ $wayland_numlock == on ]]; then
    echo "${wayland_keypad_on[$1]:-${wayland_keysyms[$1]:-$1}}"
  else
    echo "${wayland_keypad_off[$1]:-${wayland_keysyms[$1]:-$1}}"
  fi
}

# press KEY...: a new virtual keyboard each time, whose first key is lost without a pause.
press() {
  local key args=(-s 400)
  for key; do args+=(-k "$(keysym_of "$key")" -s 40); done
  wtype "${args[@]}"
}
press_chord() {
  wtype -s 400 -M "$1" -k "$2" -m "$1"
}

numlock_state() {
  echo "$wayland_numlock"
}
set_numlock() {
  wayland_numlock=$1
}

# sway's views: id, title and where the window's own content lies on the screen.
views() {
  swaymsg -t get_tree | jq -c '.. | objects | select(.type? == "con" or .type? == "floating_con")
    | select(.pid? != null) | {id, name,
      geometry: "\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) \(.window_rect.width)x\(.window_rect.height)"}'
}
view_field() {
  views | jq -r --argjson id "$1" "select(.id == \$id) | .$2"
}

found_window=""
window_named() {
  found_window=$(views | jq -r --arg name "$1" 'select(.name == $name) | .id' | head -n 1)
  [[ -n $found_window ]]
}
main_window() {
  poll_until 20 window_named 'Zelkomi' && echo "$found_window"
}
window_title() {
  view_field "$1" name
}
activate() {
  swaymsg "[con_id=$1] focus" >/dev/null
}
window_picture() {
  local geometry
  geometry=$(view_field "$1" geometry)
  [[ -n $geometry ]] && grim -t ppm -g "$geometry" "$2" 2>/dev/null
}
window_shown() {
  [[ -n $(view_field "$1" id) ]]
}
window_not_shown() {
  ! window_shown "$1"
}
# Asks sway to close the window, as a player's close through the compositor would.
close_through_window_manager() {
  swaymsg "[con_id=$1] kill" >/dev/null
  poll_until 5 window_not_shown "$1" || fail "the window did not close when sway asked it to"
}

# The game menu opens on Alt+G here too, but sway shows its popup on no picture of a key
# sender's session: the play-through reads the game's state from F2 instead.
readonly sees_menu_popups=false
