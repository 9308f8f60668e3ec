#!/usr/bin/env bash
# Makes the README's screenshots from the real game window under Xvfb, with fixed
# seeds: the deal in progress, a hand in play, the options pop-up, the statistics, a
# match end with the score board and the fireworks of a win, the two card options: the
# four-colour deck (a hand in play) and the large cards (the rack after the deal), the
# how-to-play panel, a new player's first turn with its coach marks, and the hints.
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]     (defaults: build, scripts/screenshots)
# Needs xvfb-run and xdotool (scripts/setup.sh installs them). Takes a few minutes:
# the match-end pictures play a whole one-hand match in real time.
# With LUMORA_SHOTS_ALL=1 it also makes, into OUT_DIR/all, the hand, the options and
# the how-to-play panel in each of the five languages (the hand and the options for
# either hand), full size, to check that every text fits and nothing covers a card
# (about six minutes more).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/scripts/screenshots}
lumora=$build/src/app/lumora
scale=$build/tools/pngscale/lumora-pngscale

if [ -z "${LUMORA_SHOTS_INNER:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool not found (run scripts/setup.sh)"; exit 1; }
  done
  [ -x "$lumora" ] && [ -x "$scale" ] || { echo "build first: make build"; exit 1; }
  mkdir -p "$out"
  LUMORA_SHOTS_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build" "$out"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The seed of the table pictures, and one whose one-hand match the player (played by
# the computer with --watch) wins, so the score board comes with fireworks.
table_seed=2
winning_seed=${LUMORA_WINNING_SEED:-4}

fresh_data() {  # NAME [settings json]: a data folder of its own for each picture
  mkdir -p "$work/$1"
  [ -n "${2:-}" ] && printf '%s\n' "$2" >"$work/$1/settings.json"
  echo "$work/$1"
}

shot() {  # NAME SECONDS [extra options...]: the window at that time
  local name=$1 after=$2
  shift 2
  "$lumora" --seed "$table_seed" --data-dir "$(fresh_data "$name")" "$@" \
    --screenshot "$work/$name.png" --after "$after" 2>"$work/$name.log"
}

# 1. The deal: the splash (4.1 s) and the opening card (1.1 s) are over, cards fly.
shot deal 7.4
# 2. A hand in play, watched: melds on the table, the green plus on the cards that fit
# them, and the computer player on the right throwing a card.
shot hand 75 --watch
# 3. The options pop-up, opened with the table's button (top left).
# The button's canvas point (from the table's layout) in the 1280x720 window: two
# thirds of it, y down.
read -r bx by < <(sed -n 's/.*kOptionsButtonPos{\([0-9.]*\)f*, *\([0-9.]*\)f*}.*/\1 \2/p' \
  "$root/src/scene/Layout.h")
options_shot() {  # NAME [settings json]: the options, pressed open once the deal is over
  "$lumora" --seed "$table_seed" --data-dir "$(fresh_data "$1" "${2:-}")" \
    --screenshot "$work/$1.png" --after 12 2>"$work/$1.log" &
  local pid=$!
  sleep 10
  local window
  window=$(xdotool search --name '^Lumora$' | head -1)
  xdotool mousemove --window "$window" "$(awk -v x="$bx" 'BEGIN { printf "%d", x * 2 / 3 }')" \
    "$(awk -v y="$by" 'BEGIN { printf "%d", (1080 - y) * 2 / 3 }')" click 1
  wait "$pid"
}
options_shot options
# 3b. The statistics panel, opened from the options, over twelve matches the computer
#     played headless into the picture's data folder (its last match file removed, so
#     the window starts a new match). The button's canvas point: the look column's x and
#     the name row's y, from the pop-up's centre.
read -r sx < <(sed -n 's/.*kLookColumnX = \([0-9.-]*\);.*/\1/p' "$root/src/scene/Layout.h")
read -r sy < <(sed -n 's/.*kRowName = \([0-9.-]*\);.*/\1/p' "$root/src/scene/Layout.h")
stats_data=$(fresh_data statistics)
"$lumora" --headless --watch --matches 12 --seed 10 --data-dir "$stats_data" \
  >"$work/statistics-run.log" 2>&1
rm -f "$stats_data/match.json"
"$lumora" --seed "$table_seed" --data-dir "$stats_data" \
  --screenshot "$work/statistics.png" --after 14 2>"$work/statistics.log" &
stats_pid=$!
sleep 10
window=$(xdotool search --name '^Lumora$' | head -1)
xdotool mousemove --window "$window" "$(awk -v x="$bx" 'BEGIN { printf "%d", x * 2 / 3 }')" \
  "$(awk -v y="$by" 'BEGIN { printf "%d", (1080 - y) * 2 / 3 }')" click 1
sleep 1.5
xdotool mousemove --window "$window" "$(awk -v x="$sx" 'BEGIN { printf "%d", (960 + x) * 2 / 3 }')" \
  "$(awk -v y="$sy" 'BEGIN { printf "%d", (540 - y) * 2 / 3 }')" click 1
wait "$stats_pid"
# 4. The how-to-play panel, opened with the table's "?" (right of the options button).
help_shot() {  # NAME [settings json]
  "$lumora" --seed "$table_seed" --data-dir "$(fresh_data "$1" "${2:-}")" \
    --screenshot "$work/$1.png" --after 12 2>"$work/$1.log" &
  local pid=$!
  sleep 10
  local window
  window=$(xdotool search --name '^Lumora$' | head -1)
  xdotool mousemove --window "$window" "$(awk -v x="$bx" 'BEGIN { printf "%d", (x + 106) * 2 / 3 }')" \
    "$(awk -v y="$by" 'BEGIN { printf "%d", (1080 - y) * 2 / 3 }')" click 1
  wait "$pid"
}
help_shot help
# 5. A new player's first turn: the player starts the hand (seed 10) below a minimum
#    of 101, so the notes point at the points label and the discard area.
"$lumora" --seed 10 --data-dir "$(fresh_data coach '{ "GameFinishCount": 101 }')" \
  --screenshot "$work/coach.png" --after 11 2>"$work/coach.log"
# 6. A one-hand match at the fastest speed to its end: the last picture before the
#    window closes is the score board, with fireworks for the player's win.
"$lumora" --watch --matches 1 --seed "$winning_seed" \
  --data-dir "$(fresh_data match '{ "GameLenght": 1, "GameSpeed": 1.0 }')" \
  --screenshot "$work/match-end.png" --after 3600 2>"$work/match-end.log"

# 7. The card options, each from the settings a player who chose it has.
styled_shot() {  # NAME SETTINGS SECONDS [extra options...]
  local name=$1 settings=$2 after=$3
  shift 3
  "$lumora" --seed "$table_seed" --data-dir "$(fresh_data "$name" "$settings")" "$@" \
    --screenshot "$work/$name.png" --after "$after" 2>"$work/$name.log"
}
styled_shot four-colours '{ "FourColourDeck": 1 }' 75 --watch
styled_shot large-cards '{ "LargeCards": 1 }' 12
# 8. The hints shown always, on a hand the player starts (15 cards, 63 points to open):
# the cards that open framed, the suggested discard.
"$lumora" --seed 10 --data-dir "$(fresh_data hints '{ "HintsAlways": 1, "CoachMarks": 0 }')" \
  --screenshot "$work/hints.png" --after 11 2>"$work/hints.log"

for name in deal hand options statistics match-end four-colours large-cards help coach hints; do
  [ -s "$work/$name.png" ] || { echo "no $name picture: $(tail -3 "$work/$name.log")"; exit 1; }
  "$scale" "$work/$name.png" "$out/$name.png" 960
  echo "wrote $out/$name.png"
done

if [ -n "${LUMORA_SHOTS_ALL:-}" ]; then
  mkdir -p "$out/all"
  for hand in RightHanded LeftHanded; do
    for lang in tr en de es fr; do
      settings="{ \"Language\": \"$lang\", \"HandOfPlayer\": \"$hand\" }"
      name="hand-$lang-$hand"
      "$lumora" --seed "$table_seed" --data-dir "$(fresh_data "$name" "$settings")" \
        --screenshot "$work/$name.png" --after 11 2>"$work/$name.log"
      options_shot "options-$lang-$hand" "$settings"
      pictures=("$name" "options-$lang-$hand")
      if [ "$hand" = RightHanded ]; then
        help_shot "help-$lang" "$settings"
        pictures+=("help-$lang")
      fi
      for picture in "${pictures[@]}"; do
        [ -s "$work/$picture.png" ] || { echo "no $picture picture"; exit 1; }
        cp "$work/$picture.png" "$out/all/$picture.png"
      done
      echo "wrote $out/all/${pictures[*]/%/.png}"
    done
  done
fi
