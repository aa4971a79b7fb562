#!/usr/bin/env bash
# Builds the Debian package with the one command a user runs (scripts/package.sh) and checks
# what it holds and what it asks for: the game in /usr/games, its modules in a folder of
# its own among the libraries, its media in /usr/share/zelkomi,
# the desktop entry, the icons, the AppStream file and the licence where the desktop and dpkg
# look for them; the libraries found by dpkg-shlibdeps and the run-time packages by name.
# Usage: check_package.sh SOURCE_FOLDER BUILD_FOLDER VERSION APP_ID
set -euo pipefail

source_folder=$1 build=$2 version=$3 app_id=$4
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in dpkg-shlibdeps file dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh test installs dpkg-dev and file)"
    exit 77
  fi
done

log=$build.log
mkdir -p "$(dirname "$build")"
bash "$source_folder/scripts/package.sh" "$build" >"$log" 2>&1 || { cat "$log" >&2; fail "scripts/package.sh failed"; }
deb=$(tail -n 1 "$log")
[[ -f $deb ]] || { cat "$log" >&2; fail "no package at '$deb'"; }
echo "package: $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == zelkomi ]] || fail "package name '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "version '$(field Version)', the project is $version"
[[ $(field Section) == games ]] || fail "section '$(field Section)'"

# What dpkg-shlibdeps finds for the executable, and what the game only opens at run time.
depends=$(field Depends)
echo "Depends: $depends"
# The package names alone, one a line, without their versions.
depended=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 \
  libsdl2-mixer-2.0-0 timgm6mb-soundfont fonts-ipafont-gothic qt6-translations-l10n qt6-wayland; do
  grep -qxF "$needed" <<<"$depended" || fail "Depends lacks $needed"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
  ./usr/games/zelkomi
  ./usr/share/zelkomi/fosk.mid
  ./usr/share/zelkomi/Fosk.WAV
  "./usr/share/applications/$app_id.desktop"
  "./usr/share/metainfo/$app_id.metainfo.xml"
  ./usr/share/doc/zelkomi/copyright
)
for size in 16 22 32 48 64 128; do
  expected+=("./usr/share/icons/hicolor/${size}x$size/apps/zelkomi.png")
done
# The sound, pads and Wayland keymap modules, in a folder of the game's own among the libraries
# (multiarch or not).
for name in sound pads wayland_keys; do
  module=$(grep -x "\./usr/lib/\(.*/\)\{0,1\}zelkomi/libzelkomi_$name\.so" <<<"$contents" || true)
  expected+=("${module:-./usr/lib/zelkomi/libzelkomi_$name.so}")
done
for path in "${expected[@]}"; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
# Nothing else among the files: no media beside the executable, nothing outside /usr.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
unexpected=$(comm -23 <(echo "$files") <(printf '%s\n' "${expected[@]}" | sort))
[[ -z $unexpected ]] || fail "files the package should not hold: $unexpected"

# The unpacked files: the entry starts the game where the package puts it, and the game runs.
root=$build/unpacked
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
grep -qx 'Exec=/usr/games/zelkomi' "$root/usr/share/applications/$app_id.desktop" ||
  fail "the desktop entry does not start /usr/games/zelkomi"
[[ $("$root/usr/games/zelkomi" --version) == "zelkomi $version" ]] || fail "the packaged game does not run"
echo "PASS: $(basename "$deb") holds the game, its media, the desktop files and names its dependencies"
