#!/usr/bin/env bash
# Process start to the first drawn frame of the real game window, median of N runs.
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/sdl/first_frame.sh build/src/app/lumora [N]
# Each run starts the game with a fresh data folder, waits for the first present (the
# backend stamps it when LUMORA_FIRST_FRAME_STAMP is set) and stops it.
set -euo pipefail
lumora=${1:-build/src/app/lumora}
runs=${2:-10}
times=()
for ((i = 0; i < runs; i++)); do
  data=$(mktemp -d)
  log="$data/stderr"
  start=$(date +%s%6N)
  LUMORA_FIRST_FRAME_STAMP=1 "$lumora" --data-dir "$data" 2>"$log" &
  pid=$!
  for ((w = 0; w < 200; w++)); do
    grep -q "first frame presented" "$log" 2>/dev/null && break
    sleep 0.02
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  stamp=$(sed -n 's/.*first frame presented at \([0-9]*\) us.*/\1/p' "$log")
  rm -rf "$data"
  if [ -z "$stamp" ]; then
    echo "run $i: no frame within 4 s" >&2
    exit 1
  fi
  times+=($(((stamp - start) / 1000)))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}')
echo "first frame (ms), $runs runs: $(echo $sorted | tr '\n' ' ')"
echo "median: $median ms"
