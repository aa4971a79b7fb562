# What a player sees of the field, told from pictures of the main window's client area; sourced
# after a display's file (x11.sh or wayland.sh), which takes the pictures. $window is the main
# window.

readonly cell_pixels=32 field_width=416 field_height=288
picture=$test_folder/window.ppm
picture_width=0
picture_header=0
field_top=0

take_picture() {
  window_picture "$window" "$picture" || return 1
  local magic size maxval
  { read -r magic && read -r size && read -r maxval; } <"$picture" || return 1
  [[ $magic == P6 && $maxval == 255 ]] || return 1
  picture_width=${size% *}
  picture_header=$((${#magic} + ${#size} + ${#maxval} + 3))
  # The field fills the client area below the menu bar.
  field_top=$((${size#* } - field_height))
}

# "R G B" of a pixel of the last picture.
pixel() {
  od -An -tu1 -v -j $((picture_header + 3 * ($2 * picture_width + $1))) -N3 "$picture" | xargs
}

# What a cell of the field shows, told by two pixels of it: its middle, and the point where
# the charge has the white collar below its fuse. White is a light ball, Black a black one;
# the overlay's letters or anything else make the cell unknown.
cell_content() {
  local left=$(($1 * cell_pixels)) top=$((field_top + $2 * cell_pixels))
  local middle collar
  middle=$(pixel $((left + 16)) $((top + 16)))
  collar=$(pixel $((left + 14)) $((top + 6)))
  case "$middle/$collar" in
    "0 192 0/0 192 0") echo empty ;;
    "242 242 242/242 242 242") echo White ;;
    "0 0 0/0 0 0") echo Black ;;
    "0 0 0/255 255 255") echo Charge ;;
    *) echo "unknown ($middle / $collar)" ;;
  esac
}

# field_shows "CONTENT X Y"...: a fresh picture shows each content on its cell.
field_shows() {
  take_picture || return 1
  local cell content x y
  for cell in "$@"; do
    read -r content x y <<<"$cell"
    [[ $(cell_content "$x" "$y") == "$content" ]] || return 1
  done
}

# expect_field "CONTENT X Y"...: waits up to 10 s for the field to show all of them (the
# start message covers the middle rows for its first 3 s).
expect_field() {
  poll_until 10 field_shows "$@" && return 0
  local cell content x y report=""
  for cell in "$@"; do
    read -r content x y <<<"$cell"
    report+=" ($x, $y) $(cell_content "$x" "$y") instead of $content;"
  done
  fail "the field shows${report%;}"
}
