#!/bin/sh
# Runs lintian on the package that make_package.sh built and fails on any
# error or warning (the information tags are shown, and pass). Exits 77 (a
# skip for CTest) with the reason when lintian is missing.
#
#   run_lintian.sh FOLDER
set -eu
folder=$1
if ! command -v lintian >/dev/null 2>&1; then
  echo "skipped: lintian is not installed (scripts/deps installs it)"
  exit 77
fi
set -- "$folder"/*.deb
[ -f "$1" ] || { echo "FAIL: no package in $folder"; exit 1; }
lintian --display-info --fail-on error,warning "$1"
echo "lintian: no error and no warning on $(basename "$1")"
