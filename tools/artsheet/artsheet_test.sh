#!/usr/bin/env bash
# Runs the art sheet in a virtual X server: it draws every picture, writes the PNGs
# and fails when a drawn fact is wrong. Exit 77 (skipped) without xvfb-run.
# Usage: artsheet_test.sh LUMORA_ARTSHEET WORKDIR
set -euo pipefail
tool=$1 work=$2
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run not found: art sheet test skipped"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
# The window libraries keep allocations until exit that are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1920x1080x24" "$tool" "$work" 1280 720 en
for f in cards small zoom art scoreboard; do test -s "$work/$f.png"; done
