#!/usr/bin/env bash
# The desktop entry and the AppStream file through the desktop's own validators; skipped (77)
# with a message where a validator is not installed (scripts/install-deps.sh test installs
# desktop-file-utils and appstream).
# Usage: validate.sh desktop-entry FILE | metainfo FILE | installed-tree CMAKE BUILD_FOLDER
#   installed-tree: the build installed into a fresh /usr, checked as a whole: the AppStream
#   file finds its desktop entry and icon where it names them.
set -euo pipefail

what=$1
file=$2
case $what in
  desktop-entry) validator=(desktop-file-validate) package=desktop-file-utils ;;
  # Offline: no link in the file is fetched.
  metainfo) validator=(appstreamcli validate --no-net --pedantic) package=appstream ;;
  installed-tree) validator=(appstreamcli validate-tree --no-net --pedantic) package=appstream ;;
  *) echo "usage: validate.sh desktop-entry|metainfo FILE | installed-tree CMAKE BUILD" >&2; exit 2 ;;
esac
if ! command -v "${validator[0]}" >/dev/null; then
  echo "SKIPPED: ${validator[0]} is not installed (package $package; scripts/install-deps.sh test installs it)"
  exit 77
fi
if [[ $what == installed-tree ]]; then
  root=$(mktemp -d "${TMPDIR:-/tmp}/zelkomi-tree.XXXXXX")
  trap 'rm -rf "$root"' EXIT
  "$file" --install "$3" --prefix "$root/usr" >/dev/null
  file=$root
fi
# desktop-file-validate exits 0 also for warnings it prints: any output is a finding.
output=$("${validator[@]}" "$file" 2>&1) && status=0 || status=$?
echo "$output"
((status == 0)) || { echo "FAIL: ${validator[*]} $file: status $status"; exit 1; }
if [[ $what == desktop-entry && -n $output ]]; then
  echo "FAIL: desktop-file-validate has remarks on $file"
  exit 1
fi
echo "PASS: ${validator[*]} $file"
