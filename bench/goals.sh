#!/usr/bin/env bash
# The frame goals, read from the JSON the window benchmarks wrote (make bench):
#   bench/goals.sh build/bench-results
# Every scenario: p99 at most 4 ms and no frame over 8 ms. Waiting for the player:
# at most 2 % of a core with the turn marker glowing, 1 % without.
set -euo pipefail
results=${1:-build/bench-results}
shopt -s nullglob
files=("$results"/*.json)
if [ ${#files[@]} -eq 0 ]; then
  echo "no benchmark results in $results" >&2
  exit 1
fi
awk '
  /"name":/ { name = $0; sub(/.*"name": *"/, "", name); sub(/".*/, "", name) }
  /"p99_ms":/ { v = $2; sub(/,/, "", v); p99[name] = v + 0 }
  /"max_ms":/ { v = $2; sub(/,/, "", v); mx[name] = v + 0 }
  /"cpu_share_of_core":/ { v = $2; sub(/,/, "", v); cpu[name] = v + 0 }
  function find(prefix,   n) {
    for (n in p99) if (index(n, prefix) == 1) return n
    return ""
  }
  function verdict(ok) { return ok ? "met" : "MISSED" }
  function frames(label, prefix,   n) {
    n = find(prefix)
    if (n == "") { printf "%-26s %10s\n", label, "not run"; return }
    printf "%-26s p99 %6.2f ms (<= 4) %-6s  max %6.2f ms (<= 8) %s\n", label, p99[n],
           verdict(p99[n] <= 4), mx[n], verdict(mx[n] <= 8)
  }
  function idle(label, prefix, goal,   n) {
    n = find(prefix)
    if (n == "" || !(n in cpu)) { printf "%-26s %10s\n", label, "not run"; return }
    printf "%-26s cpu %5.2f %% of a core (<= %d %%) %s\n", label, 100 * cpu[n], goal,
           verdict(100 * cpu[n] <= goal)
  }
  END {
    print "Frame goals:"
    frames("busiest table", "BM_BotTurnBusiestFrame")
    frames("deal", "BM_DealBusiestFrame")
    frames("drag", "BM_WholeDragFrames")
    frames("idle, no marker", "BM_IdleWaitingForThePlayer/0")
    frames("idle, marker glowing", "BM_IdleWaitingForThePlayer/1")
    idle("idle, no marker", "BM_IdleWaitingForThePlayer/0", 1)
    idle("idle, marker glowing", "BM_IdleWaitingForThePlayer/1", 2)
  }
' "${files[@]}"
