#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/Table.h"

// Pure functions on one table meld: whether and where a card fits, which end a joker
// goes to, whether a meld is valid. The table's moves and the computer players' views
// both use them, so a bot's reading of the table is the rules' own.
namespace lumora::melds {

// Where a card fits one meld: after it, before it, or in the place of a joker.
enum class Fit { None, Append, Prepend, ReplaceJoker };

// The fit of a card that is not the joker; position receives the joker's position
// for ReplaceJoker. A run never passes from the ace to the two.
Fit fitCard(const TableMeld& meld, int code, std::size_t& position);

// The codes (the joker aside) that fitCard fits to the meld: bit c for code c.
std::uint64_t fittingCodes(const TableMeld& meld);

// Where the joker goes on one meld for a player: a group of three takes it at the
// end; a run at the free end (a computer player prefers the top, the human has to
// choose when both are free: Ambiguous). None when it fits nowhere on this meld,
// NotARun for a meld that is neither (the search goes on to the next meld).
enum class JokerFit { None, Append, Prepend, Ambiguous, NotARun };
JokerFit fitJoker(const TableMeld& meld, bool human);

// "" for a valid table meld: a run of one suit in consecutive ranks (no ace-two wrap)
// of 3..13 cards, a group of one rank in distinct suits of 3 or 4, or a pair of equal
// cards or with a joker; jokers stand for cards that exist. Else what is wrong.
std::string describeInvalidMeld(const TableMeld& meld);

// Points of one series; jokers count as the card they stand for.
int sumSeriPoint(const TableMeld& meld);

// Readable text of a meld for messages: "run [7♠ 8♠ 9♠]".
std::string meldText(const TableMeld& meld);

}  // namespace lumora::melds
