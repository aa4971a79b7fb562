#!/usr/bin/env bash
# Checks a Debian package of the game: what it holds and what it asks for: the game, its
# sound module in a folder of its own among the libraries, its media, the desktop entry, the
# icons, the AppStream file and the licence where the desktop and dpkg look for them; the
# libraries found by dpkg-shlibdeps and the run-time packages by name; and the packaged game
# runs.
#   reuse TREE WORK PREFIX BINDIR DATADIR: packs the build tree TREE as it is built (CPack,
#     into WORK), laid out as that tree was configured; then configures the "package" preset
#     (nothing built) and checks that it lays the game out for /usr with it in /usr/games.
#   full BUILD_FOLDER: builds the package with the one command a user runs
#     (scripts/package.sh), a build of its own for /usr.
# Usage: check_package.sh SOURCE_FOLDER VERSION APP_ID reuse|full ...
set -euo pipefail

source_folder=$1 version=$2 app_id=$3 mode=$4
shift 4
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

case $mode in
  reuse)
    tree=$1 work=$2 prefix=$3 bindir=$4 datadir=$5
    rm -rf "$work"
    mkdir -p "$work"
    log=$work/cpack.log
    cpack --config "$tree/CPackConfig.cmake" -B "$work/packages" >"$log" 2>&1 ||
      { cat "$log" >&2; fail "cpack failed"; }
    deb=$(ls "$work"/packages/zelkomi_*.deb)
    ;;
  full)
    work=$1 prefix=/usr bindir=games datadir=share
    log=$work.log
    mkdir -p "$(dirname "$work")"
    bash "$source_folder/scripts/package.sh" "$work" >"$log" 2>&1 ||
      { cat "$log" >&2; fail "scripts/package.sh failed"; }
    deb=$(tail -n 1 "$log")
    ;;
  *) fail "unknown mode $mode" ;;
esac
[[ -f $deb ]] || { cat "$log" >&2; fail "no package at '$deb'"; }
echo "package: $deb"
[[ $bindir == /* ]] || bindir=$prefix/$bindir
[[ $datadir == /* ]] || datadir=$prefix/$datadir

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
  ".$bindir/zelkomi"
  ".$datadir/zelkomi/fosk.mid"
  ".$datadir/zelkomi/Fosk.WAV"
  ".$datadir/applications/$app_id.desktop"
  ".$datadir/metainfo/$app_id.metainfo.xml"
  ".$datadir/doc/zelkomi/copyright"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=(".$datadir/icons/hicolor/${size}x$size/apps/zelkomi.png")
done
expected+=(".$datadir/icons/hicolor/scalable/apps/zelkomi.svg")
# The sound module, in a folder of the game's own among the libraries (multiarch or not).
module=$(grep -x "\.$prefix/lib/\(.*/\)\{0,1\}zelkomi/libzelkomi_sound\.so" <<<"$contents" || true)
expected+=("${module:-.$prefix/lib/zelkomi/libzelkomi_sound.so}")
for path in "${expected[@]}"; do
  grep -qx -- "$path" <<<"$contents" || fail "the package lacks $path"
done
# Nothing else among the files: no media beside the executable, nothing outside the prefix.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
unexpected=$(comm -23 <(echo "$files") <(printf '%s\n' "${expected[@]}" | sort))
[[ -z $unexpected ]] || fail "files the package should not hold: $unexpected"

# The unpacked files: the entry starts the game where the package puts it, and the game runs.
root=$work/unpacked
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
grep -qx "Exec=$bindir/zelkomi" "$root$datadir/applications/$app_id.desktop" ||
  fail "the desktop entry does not start $bindir/zelkomi"
[[ $("$root$bindir/zelkomi" --version) == "zelkomi $version" ]] ||
  fail "the packaged game does not run"
echo "PASS: $(basename "$deb") holds the game, its media, the desktop files and names its dependencies"

[[ $mode == reuse ]] || exit 0
# What a user's package build is configured for, without building it: the game in
# /usr/games, the rest under /usr, a release build, and the entry starting it there.
layout=$work/package-tree
cmake --preset package -S "$source_folder" -B "$layout" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the package preset does not configure"; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$layout/CMakeCache.txt"; }
[[ $(cached CMAKE_INSTALL_PREFIX) == /usr ]] ||
  fail "the package preset installs to '$(cached CMAKE_INSTALL_PREFIX)'"
[[ $(cached CMAKE_INSTALL_BINDIR) == games ]] ||
  fail "the package preset puts the game in '$(cached CMAKE_INSTALL_BINDIR)'"
[[ $(cached CMAKE_BUILD_TYPE) == Release ]] ||
  fail "the package preset builds '$(cached CMAKE_BUILD_TYPE)'"
[[ $(cached ZELKOMI_BUILD_TESTS) == OFF ]] || fail "the package preset builds the tests"
entry=$(find "$layout" -name "$app_id.desktop" -print -quit)
grep -qx 'Exec=/usr/games/zelkomi' "$entry" ||
  fail "the package's desktop entry does not start /usr/games/zelkomi"
echo "PASS: the package preset lays the game out for /usr, with it in /usr/games"
