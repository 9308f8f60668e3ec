#!/usr/bin/env bash
# Watches a seeded hand in the real window under a virtual X server, checks that
# the window is titled "Lumora", takes a screenshot in the middle of the hand and
# checks the picture.
# Usage: table_screenshot_test.sh LUMORA CHECKER WORKDIR. Exit 77 (skipped) without xvfb-run.
set -euo pipefail
lumora=$1 checker=$2 work=$3
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run not found: screenshot test skipped"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
shot="$work/table.png"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -c '
  "$1" --watch --seed 5 --screenshot "$2" --after 40 --data-dir "$3" &
  game=$!
  title=missing
  for _ in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"Lumora\""; then title=found; break; fi
    sleep 0.2
  done
  wait "$game"
  test "$title" = found || { echo "no window titled Lumora"; exit 1; }
' _ "$lumora" "$shot" "$work/data"
test -s "$shot"
LUMORA_SCREENSHOT="$shot" "$checker"
