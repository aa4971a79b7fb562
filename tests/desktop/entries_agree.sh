#!/usr/bin/env bash
# The desktop entry, the AppStream file and the icons name one another as the desktop looks
# them up: the component's launchable is the entry's file name, the entry's icon is the name
# of the built icons, the entry starts the executable where it is installed, and the newest
# release in the AppStream file is the project's version.
# Usage: entries_agree.sh DESKTOP_FILE METAINFO_FILE ICON_FOLDER APP_ID BINDIR VERSION
set -euo pipefail

desktop=$1 metainfo=$2 icons=$3 app_id=$4 bindir=$5 version=$6
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
entry() { sed -n "s/^$1=//p" "$desktop"; }
tag() { sed -n "s|.*<$1>\(.*\)</$1>.*|\1|p" "$metainfo" | head -n 1; }

[[ $(basename "$desktop") == "$app_id.desktop" ]] || fail "entry file $(basename "$desktop"), expected $app_id.desktop"
[[ $(basename "$metainfo") == "$app_id.metainfo.xml" ]] || fail "AppStream file $(basename "$metainfo")"
[[ $(tag id) == "$app_id" ]] || fail "component id '$(tag id)', expected $app_id"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[[ $launchable == "$app_id.desktop" ]] || fail "launchable '$launchable'"
[[ $(tag project_license) == MIT ]] || fail "project licence '$(tag project_license)'"
[[ $(entry Exec) == "$bindir/zelkomi" ]] || fail "Exec '$(entry Exec)', expected $bindir/zelkomi"
[[ -n $(entry 'Name\[ja\]') ]] || fail "no Japanese name"
icon=$(entry Icon)
for size in 16 22 24 32 48 64 128 256; do
  [[ -f $icons/${size}x$size/apps/$icon.png ]] || fail "no $size px icon named $icon"
done
[[ -f $icons/scalable/apps/$icon.svg ]] || fail "no scalable icon named $icon"
newest=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n 1)
[[ $newest == "$version" ]] || fail "newest release $newest in the AppStream file, the project is $version"
echo "PASS: entry, AppStream file and icons agree on $app_id"
