#pragma once
// The texts that teach the game: the how-to-play pages, the first match's coach
// marks, and the words that say what a number on the table counts. Kept apart from
// the game's original rows (TextRows.h), whose set is fixed; the five tables hold
// these keys after those. "{n}" in a text is where a number goes.
#include <cstddef>
#include <string>
#include <string_view>

#include "localization/TextRows.h"

namespace lumora {

extern const TextRow kLearningRows[];
extern const std::size_t kLearningRowCount;

namespace learning {

// The text of a learning key in the current language (Varnel's), read straight from
// the rows so that it works before the localization manager exists; the key itself
// when it is unknown.
std::string Text(std::string_view key);
// `text` with its "{n}" replaced by `n`.
std::string WithNumber(std::string_view text, int n);

// The rack points label: before opening what the melds on the rack add up to
// against the minimum ("to open: 34/51"), after it what the hand would cost
// ("in hand: 23").
std::string ToOpenLabel(int meldTotal, int minimum);
std::string InHandLabel(int points);
// A computer player's opening, as the line over its name shows it: "opened 54",
// "opened 5 pairs".
std::string OpenedLabel(int amount, bool pairs);
// The points the match just earned, on the score board ("+303 points earned").
std::string EarnedLabel(int points);

}  // namespace learning
}  // namespace lumora
