#!/usr/bin/env bash
# The real game window under Xvfb: it starts, plays the splash and the deal, reaches
# the table, and quits on the back key and "Evet" with exit code 0 and a whole
# settings file. Ctrl+C and SIGTERM in the middle of the splash or the deal do the same.
# Usage: end_to_end.sh LUMORA WORKDIR. Exit 77 (skipped) without xvfb-run or xdotool.
set -euo pipefail
lumora=$1 work=$2
if [ -z "${LUMORA_E2E_INNER:-}" ]; then
  for tool in xvfb-run xdotool python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool not found: end-to-end test skipped"
      exit 77
    fi
  done
  rm -rf "$work" && mkdir -p "$work"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  LUMORA_E2E_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi

fail() {
  echo "FAIL: $*"
  exit 1
}

# The settings file is one whole JSON object holding what the start wrote.
check_settings() {
  local file=$1/settings.json
  python3 - "$file" <<'PY' || fail "settings file broken: $(cat "$file" 2>/dev/null)"
import json, sys
data = json.load(open(sys.argv[1]))
assert isinstance(data, dict)
assert data.get("Sound") == "On", data
assert isinstance(data.get("TotalScore"), str) and len(data["TotalScore"]) == 24, data
PY
  ls "$1" | grep -q '\.tmp' && fail "a temporary settings file was left behind"
  return 0
}

start_game() {  # DATA_DIR; sets $pid
  # A background job of a script starts with SIGINT ignored; a player's Ctrl+C does not.
  # Debug lines say when the turn marker comes to the player.
  LUMORA_LOG=debug env --default-signal=INT "$lumora" --seed 4 --data-dir "$1" 2>"$1/stderr" &
  pid=$!
}

# Waits up to 30 s (a sanitizer build starts slowly) for the game to end; its exit code
# in $status.
wait_exit() {
  for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid"
    fail "$1: the game did not end: $(cat "$data/stderr")"
  fi
  status=0
  wait "$pid" || status=$?
}

window_of() {
  local w=""
  for _ in $(seq 1 100); do
    w=$(xdotool search --name '^Lumora$' 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    sleep 0.05
  done
  [ -n "$w" ] || fail "no game window"
  echo "$w"
}

# 1. Back key and "Evet" once the table is in play (splash 4.1 s, deal 4.7 s).
data="$work/back-key"
mkdir -p "$data"
start_game "$data"
w=$(window_of)
# The splash (4.1 s) and the deal (4.7 s) end in the first hand; after the computer
# players before them, the turn comes to the player.
for _ in $(seq 1 900); do
  grep -q "turn marker: player 0" "$data/stderr" && break
  kill -0 "$pid" || fail "the game ended by itself: $(tail -5 "$data/stderr")"
  sleep 0.1
done
grep -q "hand 1 started" "$data/stderr" || fail "no hand started: $(tail -5 "$data/stderr")"
grep -q "turn marker: player 0" "$data/stderr" ||
  fail "no turn for the player within 90 s: $(tail -5 "$data/stderr")"
sleep 1
xdotool windowfocus --sync "$w"
xdotool key Escape
sleep 0.5
kill -0 "$pid" || fail "the back key quit without asking"
# "Evet": the right-hand button of the alert, in a 1280x720 window (canvas x 2/3).
xdotool mousemove --window "$w" 753 433 click 1
wait_exit "Evet"
[ "$status" -eq 0 ] || fail "exit code $status after Evet: $(cat "$data/stderr")"
check_settings "$data"
echo "back key + Evet: exit 0, settings intact"

# 2. Signals at awkward moments: in the splash, in the deal's flights.
for case in "TERM 1.0" "INT 6.0" "TERM 7.5"; do
  set -- $case
  data="$work/signal-$1-$2"
  mkdir -p "$data"
  start_game "$data"
  window_of >/dev/null
  sleep "$2"
  kill -"$1" "$pid"
  wait_exit "SIG$1"
  [ "$status" -eq 0 ] || fail "SIG$1 after $2 s: exit code $status: $(cat "$data/stderr")"
  check_settings "$data"
  echo "SIG$1 after $2 s: exit 0, settings intact"
done
