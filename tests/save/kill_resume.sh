#!/usr/bin/env bash
# A saved match survives kill -9 at any moment: self-play that saves after every move
# (lumora-selfplay --data-dir) is killed at random moments and continued with --resume,
# over and over. After every kill the saved match must load, hold every card exactly
# once, never be older than before the start (no move lost), and the next run must go
# on from exactly its step. A run that completes is compared with an unbroken run of
# the same seed: the same statistics file, and its trace is the unbroken trace's end.
# Every 25th kill's files are also continued on their own later, with the same checks.
#   kill_resume.sh SELFPLAY [KILLS]
set -euo pipefail
selfplay=$1 kills=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
opts=(--matches 3 --length 7 --minimum 51)

# The step of a saved match and whether every card is in exactly one place: the deck
# after the last draw, the indicator, the hands, the pile, the melds and jokers owed.
inspect() {
    python3 - "$1" <<'PY'
import json, sys
from collections import Counter
d = json.load(open(sys.argv[1]))
t = d["table"]
cards = Counter(t["CardsInMainDeck"][t["card_index"] + 1:])
cards[t["CardsInMainDeck"][0]] += 1
for hand in t["playerCards"]:
    cards.update(c for c in hand if c != -1)
cards.update(t["droppedCards"])
for meld in t["middleCardSetList"]:
    cards.update(meld["cardNumbers"])
cards[52] += sum(t["jokersOwed"])
ok = all(cards[c] == 2 for c in range(53)) and sum(cards.values()) == 106
# Matches follow one another by seed; steps count within a match.
print(d["seed"] * 1000000 + d["step"], d["step"], "ok" if ok else "misplaced")
PY
}

round=0 killed=0 restarts=0 lost=0 wrongstart=0 misplaced=0 completed=0 snapshots=0 failures=0
check_round_end() {  # $1 the round's folder: a run completed there
    local dir=$1 seed=$2
    if ! cmp -s "$work/ref-$seed/statistics.json" "$dir/statistics.json"; then
        echo "statistics differ from the unbroken run: $dir (seed $seed)"
        failures=$((failures + 1))
    fi
    if ! python3 -c 'import sys; a=open(sys.argv[1],"rb").read(); b=open(sys.argv[2],"rb").read(); sys.exit(0 if a.endswith(b) else 1)' \
        "$work/ref-$seed/trace.txt" "$dir/last-trace.txt"; then
        echo "the continued trace is not the end of the unbroken one: $dir (seed $seed)"
        failures=$((failures + 1))
    fi
}
reference() {  # the unbroken run of a seed
    local seed=$1
    [[ -d $work/ref-$seed ]] && return
    mkdir -p "$work/ref-$seed"
    "$selfplay" --seed "$seed" "${opts[@]}" --data-dir "$work/ref-$seed" \
        --trace "$work/ref-$seed/trace.txt" >/dev/null
}

while (( killed < kills )); do
    round=$((round + 1)) seed=$((round * 100))
    dir=$work/round-$round
    mkdir -p "$dir"
    reference "$seed"
    before=-1 place=-1
    while (( killed < kills )); do
        "$selfplay" --seed "$seed" "${opts[@]}" --data-dir "$dir" --resume \
            --trace "$dir/last-trace.txt" >/dev/null 2>"$dir/err" &
        pid=$!
        sleep "0.0$(( RANDOM % 60 + 5 ))"
        restarts=$((restarts + 1))
        if kill -9 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
            killed=$((killed + 1))
            ran=killed
        else
            wait "$pid" || { echo "run failed: $(cat "$dir/err")"; failures=$((failures + 1)); }
            ran=done
        fi
        # The run went on from the step that was saved when it started.
        if said=$(grep -o 'resumed from step -\?[0-9]*.*' "$dir/err"); then
            [[ $said == "resumed from step $before" ]] || {
                echo "started at '$said', saved step $before"; wrongstart=$((wrongstart + 1)); }
        fi
        if [[ -f $dir/match.json ]]; then
            read -r newplace after state < <(inspect "$dir/match.json")
            [[ $state == ok ]] || misplaced=$((misplaced + 1))
            (( newplace >= place )) || lost=$((lost + 1))
            place=$newplace before=$after
        fi
        if [[ $ran == killed ]] && (( killed % 25 == 0 )); then
            snapshots=$((snapshots + 1))
            cp -r "$dir" "$work/snap-$seed-$killed"
        fi
        [[ $ran == done ]] && { completed=$((completed + 1)); check_round_end "$dir" "$seed"; break; }
    done
done
# The last round's run, and every snapshot, continued to their end without a kill.
finish() {
    local dir=$1 seed=$2
    "$selfplay" --seed "$seed" "${opts[@]}" --data-dir "$dir" --resume \
        --trace "$dir/last-trace.txt" >/dev/null 2>"$dir/err" || { echo "run failed: $(cat "$dir/err")"; failures=$((failures + 1)); }
    check_round_end "$dir" "$seed"
}
if (( ${#dir} > 0 )) && [[ $ran == killed ]]; then finish "$dir" "$seed"; fi
for snap in "$work"/snap-*; do
    [[ -d $snap ]] || continue
    s=${snap#"$work"/snap-}; finish "$snap" "${s%%-*}"
done
broken=$(find "$work" -name '*.broken-*' | wc -l)
echo "kills: $killed in $round rounds ($restarts starts, $completed runs completed)," \
     "lost moves: $lost, wrong starts: $wrongstart, misplaced cards: $misplaced," \
     "broken files: $broken, snapshots continued: $snapshots, other failures: $failures"
(( lost == 0 && wrongstart == 0 && misplaced == 0 && broken == 0 && failures == 0 ))
