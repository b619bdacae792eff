#!/bin/sh
# Packs the build tree into a Debian package with cpack -G DEB, into a folder
# of its own that is emptied first, for the package tests; prints the path of
# the package. Exits 77 (a skip for CTest) with the reason when a tool that
# cpack needs for the Depends field or the stripping is missing.
#
#   make_package.sh CPACK CPACK_CONFIG FOLDER
set -eu
cpack=$1
config=$2
folder=$3

for tool in dpkg-shlibdeps:dpkg-dev file:file strip:binutils; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "skipped: ${tool%%:*} is not installed (package ${tool#*:}; scripts/deps installs it)"
    exit 77
  fi
done

rm -rf "$folder"
mkdir -p "$folder"
"$cpack" -G DEB --config "$config" -B "$folder"
set -- "$folder"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || { echo "FAIL: cpack made no single package in $folder"; exit 1; }
echo "package: $1"
