#!/usr/bin/env bash
# The frame goals, read from the JSON the window benchmarks wrote (make bench):
#   bench/goals.sh build/bench-results
# Every scenario: p99 at most 4 ms and no frame over 8 ms. Waiting for the player:
# at most 2 % of a core with the turn marker glowing, 1 % without.
# The rules on one core: self-play at least 30,000 hands a second (checks off), a
# computer player's whole turn median at most 1.0 us and p99 at most 2.0 us, a copy of
# the table at most 100 ns, a legal move applied to a copy at most 200 ns, a hard
# computer player's decision p99 at most 50 ms.
# A saved match: its JSON at most 100 us, the whole durable save at most 16 ms, the
# frame's share (a copy handed to the writer) at most 10 us.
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
  /"real_time":/ { v = $2; sub(/,/, "", v); real[name] = v + 0 }
  /"time_unit":/ { v = $2; gsub(/[",]/, "", v); unit[name] = v }
  /"median_us":/ { v = $2; sub(/,/, "", v); med[name] = v + 0 }
  /"p99_us":/ { v = $2; sub(/,/, "", v); p99us[name] = v + 0 }
  /"median_ms":/ { v = $2; sub(/,/, "", v); medms[name] = v + 0 }
  /"p99_ms_decision":/ { v = $2; sub(/,/, "", v); p99ms[name] = v + 0 }
  /"hands_per_s":/ { v = $2; sub(/,/, "", v); hps[name] = v + 0 }
  function find(prefix,   n) {
    for (n in p99) if (index(n, prefix) == 1) return n
    return ""
  }
  function verdict(ok) { return ok ? "met" : "MISSED" }
  function findIn(arr, prefix,   n) {
    for (n in arr) if (index(n, prefix) == 1) return n
    return ""
  }
  function nanos(n) {
    if (unit[n] == "us") return real[n] * 1000
    if (unit[n] == "ms") return real[n] * 1000000
    return real[n]
  }
  function rate(label, prefix, goal,   n) {
    n = findIn(hps, prefix)
    if (n == "") { printf "%-26s %10s\n", label, "not run"; return }
    printf "%-26s %8.0f hands/s (>= %d) %s\n", label, hps[n], goal, verdict(hps[n] >= goal)
  }
  function turn(label, prefix,   n) {
    n = findIn(med, prefix)
    if (n == "") { printf "%-26s %10s\n", label, "not run"; return }
    printf "%-26s median %5.2f us (<= 1.0) %-6s  p99 %5.2f us (<= 2.0) %s\n", label, med[n],
           verdict(med[n] <= 1.0), p99us[n], verdict(p99us[n] <= 2.0)
  }
  function decision(label, prefix,   n) {
    n = findIn(p99ms, prefix)
    if (n == "") { printf "%-26s %10s\n", label, "not run"; return }
    printf "%-26s median %5.2f ms  p99 %5.2f ms (<= 50) %s\n", label, medms[n], p99ms[n],
           verdict(p99ms[n] <= 50)
  }
  function time(label, prefix, goal,   n) {
    n = findIn(real, prefix)
    if (n == "") { printf "%-26s %10s\n", label, "not run"; return }
    printf "%-26s %8.1f ns (<= %d) %s\n", label, nanos(n), goal, verdict(nanos(n) <= goal)
  }
  function timeMs(label, prefix, goal,   n, ms) {
    n = findIn(real, prefix)
    if (n == "") { printf "%-26s %10s\n", label, "not run"; return }
    ms = nanos(n) / 1000000
    printf "%-26s %8.3f ms (<= %g) %s\n", label, ms, goal, verdict(ms <= goal)
  }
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
    print "Rule goals (one core):"
    rate("self-play", "BM_SelfPlayMatches", 30000)
    turn("bot turn", "BM_BotPlayerTurn/take_discard:0")
    turn("bot turn, taking discards", "BM_BotPlayerTurn/take_discard:1")
    decision("hard decision", "BM_HardDecision")
    time("copy of the table", "BM_CopyTable", 100)
    time("legal move on a copy", "BM_ApplyLegalMove", 200)
    print "Save goals:"
    timeMs("match as JSON", "BM_SerialiseMatch", 0.1)
    timeMs("save (JSON + write)", "BM_SaveMatch", 16)
    timeMs("save, the frame's share", "BM_HandMatchToWriter", 0.01)
  }
' "${files[@]}"
