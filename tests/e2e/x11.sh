# The X11 side of the end-to-end tests, sourced after lib.sh: keys, window pictures, titles
# and boxes on the private Xvfb display with its window manager (scripts/xvfb_session.sh).

# X keycodes of the keys used, sent as a keyboard sends them (xdotool's keysym for a keypad
# key would toggle NumLock itself); Escape by its name, as xdotool takes a lone digit for a
# digit key.
declare -A x11_keycodes=(
  [F2]=68 [Return]=36 [NumLock]=77 [Alt]=64 [Escape]=Escape
  [Right]=114 [Down]=116 [KP8]=80 [KP4]=83
)

# press KEY...: the keys by the names above, or by X keycode.
press() {
  local key codes=()
  for key; do codes+=("${x11_keycodes[$key]:-$key}"); done
  xdotool key --delay 40 "${codes[@]}"
}
# press_chord MODIFIER KEY, as alt g.
press_chord() {
  xdotool key "$1+$2"
}

numlock_state() {
  xset q | grep -o 'Num Lock: *o[nf]*' | awk '{print $3}'
}
numlock_is() {
  [[ $(numlock_state) == "$1" ]]
}
set_numlock() {
  numlock_is "$1" && return 0
  press NumLock
  poll_until 5 numlock_is "$1" || fail "NumLock did not turn $1"
}

window_title() {
  xdotool getwindowname "$1"
}
activate() {
  xdotool windowactivate --sync "$1"
}
window_shown() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}
window_not_shown() {
  ! window_shown "$1"
}
# The window manager has made the window's frame: the window sits in a frame below the root
# and carries the frame's extents. Before that the frame window may exist unsized and unplaced.
window_framed() {
  local tree
  tree=$(xwininfo -tree -id "$1" 2>/dev/null) || return 1
  local root parent
  root=$(awk '/Root window id:/ {print $4}' <<<"$tree")
  parent=$(awk '/Parent window id:/ {print $4}' <<<"$tree")
  [[ -n $parent && $parent != "$root" ]] &&
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '
}
# window_picture WINDOW FILE: the client area, exact pixels, as a binary PPM.
window_picture() {
  import -window "$1" -depth 8 "ppm:$2" 2>/dev/null
}
# The X id of a shown window titled exactly $1, in $found_window.
found_window=""
window_named() {
  found_window=$(xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  [[ -n $found_window ]]
}

readonly sees_menu_popups=true
# The game menu's popup: a shown window of the program other than the main window.
menu_popup() {
  local id
  for id in $(xdotool search --all --onlyvisible --class '^zelkomi$' 2>/dev/null); do
    [[ $id != "$window" ]] && { echo "$id"; return 0; }
  done
  return 1
}
no_menu_popup() {
  ! menu_popup >/dev/null
}
# A picture of the popup that stays the same over two looks, so the popup has been painted.
popup_picture_settles() {
  local popup
  popup=$(menu_popup) || return 1
  import -window "$popup" -depth 8 "ppm:$1.next" 2>/dev/null || return 1
  if [[ -f $1 ]] && cmp -s "$1" "$1.next"; then
    rm -f "$1.next"
    return 0
  fi
  mv "$1.next" "$1"
  return 1
}
# game_menu_picture FILE: opens the game menu with Alt+G, takes its picture, closes it again.
game_menu_picture() {
  rm -f "$1"
  press_chord alt g
  poll_until 5 popup_picture_settles "$1" || fail "the game menu did not open on Alt+G"
  press Escape
  poll_until 5 no_menu_popup || fail "the game menu did not close on Escape"
}
# same_game_menu FILE FILE: the two pictures of the menu are the same.
same_game_menu() {
  cmp -s "$1" "$2"
}
