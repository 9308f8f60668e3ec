#!/usr/bin/env bash
# Without a display the game says so in one line and exits with an error, at once;
# the headless modes need no display and still play.
# Usage: no_display_test.sh LUMORA
set -uo pipefail
lumora=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The window libraries keep allocations until exit that are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failed=0

expect_refused() {  # DESCRIPTION ENV...
  local what=$1
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" \
    timeout 30 "$lumora" --data-dir "$work/data" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -eq 0 ] || [ "$rc" -eq 124 ]; then
    echo "FAIL ($what): exit code $rc, expected a refusal"
    failed=1
  elif [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q "no display" "$work/err"; then
    echo "FAIL ($what): expected one line saying there is no display, got:"
    cat "$work/err"
    failed=1
  fi
}

expect_refused "no display named"
expect_refused "a display that cannot be opened" DISPLAY=:7391
expect_refused "empty display names" DISPLAY= WAYLAND_DISPLAY=

for mode in --watch --autoplay; do
  if ! env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "$lumora" --headless "$mode" --seed 3 \
    --matches 1 >"$work/out" 2>"$work/err"; then
    echo "FAIL: --headless $mode without a display:"
    tail -5 "$work/err"
    failed=1
  fi
done
exit "$failed"
