#!/usr/bin/env bash
# CPU share of the real binary's window over 10 s, read from /proc/<pid>/stat.
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/sdl/idle_cpu.sh build/src/app/lumora
# The engine demo never rests (its hint arrow loops), so this is the busy case; the
# resting table is measured by bench_sdl's BM_IdleWindowCpu/0.
set -euo pipefail
lumora=${1:-build/src/app/lumora}
seconds=${2:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$lumora" --engine-demo --data-dir "$data" 2>/dev/null &
pid=$!
sleep 2  # start-up (art, fonts) is not idle time
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "cpu share of one core: %.2f %%\n", 100 * t / hz / s }'
