#!/usr/bin/env bash
# The desktop entry and the AppStream file through the desktop's own validators; skipped (77)
# with a message where a validator is not installed (scripts/install-deps.sh test installs
# desktop-file-utils and appstream).
# Usage: validate.sh desktop-entry FILE | metainfo FILE
set -euo pipefail

what=$1
file=$2
case $what in
  desktop-entry) validator=(desktop-file-validate) package=desktop-file-utils ;;
  # Offline: no link in the file is fetched.
  metainfo) validator=(appstreamcli validate --no-net --pedantic) package=appstream ;;
  *) echo "usage: validate.sh desktop-entry|metainfo FILE" >&2; exit 2 ;;
esac
if ! command -v "${validator[0]}" >/dev/null; then
  echo "SKIPPED: ${validator[0]} is not installed (package $package; scripts/install-deps.sh test installs it)"
  exit 77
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
