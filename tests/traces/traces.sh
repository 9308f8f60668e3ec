#!/usr/bin/env bash
# The move traces of seeded runs, recorded once and compared byte for byte after
# every change: a change that is meant to leave the play alone must give the same
# traces. Usage:
#   traces.sh record LUMORA SELFPLAY            writes tests/traces/data/*.txt.gz
#   traces.sh check  LUMORA SELFPLAY [GROUP]    GROUP: watch, autoplay or selfplay
set -euo pipefail
mode=$1 lumora=$2 selfplay=$3 group=${4:-all}
here=$(cd "$(dirname "$0")" && pwd)
data=$here/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One job per line: a name and the command that writes the trace to $out.
job_list() {
    if [[ $group == all || $group == watch || $group == autoplay ]]; then
        for kind in watch autoplay; do
            [[ $group == all || $group == "$kind" ]] || continue
            for seed in $(seq 1 20); do
                echo "$kind-$seed $lumora --headless --$kind --seed $seed --matches 5"
            done
        done
    fi
    if [[ $group == all || $group == selfplay ]]; then
        for length in 1 3 5 7; do
            for minimum in 51 71 81 101; do
                for doubling in "" --doubling; do
                    name="selfplay-$length-$minimum${doubling:+-doubling}"
                    echo "$name $selfplay --seed $((length * 1000 + minimum)) --matches 4 --length $length --minimum $minimum $doubling"
                done
            done
        done
        echo "selfplay-take-discard $selfplay --seed 77 --matches 20 --length 5 --minimum 51 --take-discard"
    fi
}

run_one() {
    local name=$1
    shift
    local dir=$work/$name
    mkdir -p "$dir"
    if [[ $1 == "$lumora" ]]; then
        "$@" --data-dir "$dir" --trace "$dir/trace.txt" >"$dir/out" 2>&1
    else
        "$@" --trace "$dir/trace.txt" >"$dir/out" 2>&1
    fi || { echo "FAILED to run $name: $*"; tail -5 "$dir/out"; return 1; }
    if [[ $mode == record ]]; then
        gzip -9n <"$dir/trace.txt" >"$data/$name.txt.gz"
    elif ! cmp -s <(gzip -dc "$data/$name.txt.gz") "$dir/trace.txt"; then
        echo "DIFFERS: $name ($*)"
        diff <(gzip -dc "$data/$name.txt.gz") "$dir/trace.txt" | head -8
        return 1
    fi
}
export -f run_one
export mode work data lumora

if [[ $mode == record ]]; then
    mkdir -p "$data"
    [[ $group == all ]] && rm -f "$data"/*.txt.gz
fi
# Every job's status is collected by its pid: a job that ends before the next wait
# must still count.
failures=0
pids=()
while read -r name cmd; do
    # shellcheck disable=SC2086
    run_one "$name" $cmd &
    pids+=($!)
    while (( $(jobs -rp | wc -l) >= $(nproc) )); do sleep 0.05; done
done < <(job_list)
for pid in "${pids[@]}"; do wait "$pid" || failures=$((failures + 1)); done
if (( failures > 0 )); then
    echo "$failures trace(s) differ or failed"
    exit 1
fi
echo "traces $mode: $group ok"
