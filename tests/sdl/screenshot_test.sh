#!/usr/bin/env bash
# Renders the engine demo in a virtual X server, then runs the window tests (which
# check that PNG) in another one.
# Usage: screenshot_test.sh LUMORA WINDOW_TESTS WORKDIR. Exit 77 (skipped) without xvfb-run.
set -euo pipefail
lumora=$1 checker=$2 work=$3
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run not found: screenshot test skipped"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
shot="$work/demo.png"
# The window libraries keep allocations until exit that are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$lumora" --engine-demo --screenshot "$shot" --after 1 --data-dir "$work/data"
test -s "$shot"
LUMORA_SCREENSHOT="$shot" xvfb-run -a -s "-screen 0 1920x1080x24" "$checker"
