#!/usr/bin/env bash
# The game's scene survives kill -9 at any moment: a headless watched run that saves
# beside its settings (lumora --headless --watch --data-dir) is killed at random moments
# and started again on the same folder, over and over. After every kill the saved match
# must read, hold every card exactly once and never be older than the one before (no
# saved move lost); the next start must continue exactly that step, with the scene
# checked against the rules at every turn after it, and set no file aside.
#   scene_kill_resume.sh LUMORA [KILLS]
set -euo pipefail
lumora=$1 kills=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "<match id> <step> <finished> ok|misplaced" of a saved match.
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
finished = t["phase"] in (2, "HandOver") and t["numOfPlayedGame"] >= t["finishNum"]
print(d["id"], d["step"], int(finished), "ok" if ok else "misplaced")
PY
}

killed=0 starts=0 continued=0 lost=0 wrongstart=0 misplaced=0 setaside=0 failures=0
dir=$work/data
mkdir -p "$dir"
prev_id="" prev_step=-1 prev_finished=1
while (( killed < kills )); do
    "$lumora" --headless --watch --seed $((starts + 1)) --matches 3 --data-dir "$dir" \
        >/dev/null 2>"$work/err" &
    pid=$!
    sleep "0.$(( RANDOM % 40 + 5 ))"
    starts=$((starts + 1))
    if kill -9 "$pid" 2>/dev/null; then
        wait "$pid" 2>/dev/null || true
        killed=$((killed + 1))
    else
        wait "$pid" || { echo "run failed: $(tail -3 "$work/err")"; failures=$((failures + 1)); }
    fi
    grep -q "set aside" "$work/err" && setaside=$((setaside + 1))
    grep -q "scene disagrees" "$work/err" && { echo "$(grep "scene disagrees" "$work/err")"; failures=$((failures + 1)); }
    # The start went on from the step saved before it.
    if said=$(grep -o 'saved match continued: hand [0-9]*, step [0-9]*' "$work/err" | head -1); then
        continued=$((continued + 1))
        step=${said##* }
        if [[ $prev_finished == 1 || $step != "$prev_step" ]]; then
            echo "continued at step $step, saved was $prev_step (finished $prev_finished)"
            wrongstart=$((wrongstart + 1))
        fi
    elif [[ $prev_finished == 0 ]] && grep -q 'hand [0-9]* started' "$work/err"; then
        echo "the unfinished match at step $prev_step was not continued"
        wrongstart=$((wrongstart + 1))
    fi
    [[ -f $dir/match.json ]] || continue
    read -r id step finished state < <(inspect "$dir/match.json")
    [[ $state == ok ]] || misplaced=$((misplaced + 1))
    if [[ $id == "$prev_id" ]] && (( step < prev_step )); then
        echo "match $id went back from step $prev_step to $step"
        lost=$((lost + 1))
    fi
    prev_id=$id prev_step=$step prev_finished=$finished
done
echo "scene kill-resume: $killed kills over $starts starts, $continued continued;" \
     "$lost lost, $wrongstart wrong starts, $misplaced misplaced, $setaside set aside"
(( failures == 0 && lost == 0 && wrongstart == 0 && misplaced == 0 && setaside == 0 ))
