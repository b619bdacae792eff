#!/bin/sh
# Renders one built man page with every warning on, as man(1) shows it and as
# groff checks it, and fails on any warning; also checks that every rendered
# line fits 80 columns and that the page renders under its own name. Exits 77 (a skip for CTest) with the reason when the
# page could not be built or the renderers are missing.
#
#   check_man_page.sh PAGE.gz NAME(SECTION)
#   check_man_page.sh --skip REASON
set -eu

if [ "$1" = "--skip" ]; then
  echo "skipped: $2"
  exit 77
fi
page=$1
title=$2
for tool in man groff; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/deps installs man-db and groff-base)"
    exit 77
  fi
done
[ -f "$page" ] || { echo "FAIL: $page was not built"; exit 1; }

status=0
export LC_ALL=C.UTF-8 MANWIDTH=80
warnings=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || { echo "FAIL: man could not render $page"; status=1; }
if [ -n "$warnings" ]; then
  echo "FAIL: man warns on $page:"
  echo "$warnings"
  status=1
fi
warnings=$(gzip -dc "$page" | groff -t -ww -z -man 2>&1) || { echo "FAIL: groff could not render $page"; status=1; }
if [ -n "$warnings" ]; then
  echo "FAIL: groff warns on $page:"
  echo "$warnings"
  status=1
fi
# Every rendered line, the examples included, fits an 80-column terminal.
wide=$(man -E ascii -l -P cat "$page" 2>/dev/null | awk 'length > 80 { print "  " length ": " $0 }')
if [ -n "$wide" ]; then
  echo "FAIL: lines of $page pass 80 columns:"
  echo "$wide"
  status=1
fi
heading=$(man -l -P cat "$page" 2>/dev/null | head -n 1)
case "$heading" in
  "$title"*) ;;
  *) echo "FAIL: $page renders under the heading '$heading', not $title"; status=1 ;;
esac
[ $status -eq 0 ] && echo "$page: no warnings"
exit $status
