#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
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
// The same for cards of that set type not yet in a table meld.
int sumSeriPoint(std::span<const std::int8_t> cards, int setType);

// Readable text of a meld for messages: "run [7♠ 8♠ 9♠]".
std::string meldText(const TableMeld& meld);

// Defined here: asked of every table meld for nearly every card a player holds.
inline Fit fitCard(const TableMeld& meld, int t, std::size_t& position) {
    const auto& c = meld.cardNumbers;
    const std::size_t n = c.size();
    int a = -1;
    int f = -1;
    for (std::size_t j = 0; j < n; ++j) {
        if (c[j] != kJoker) {
            a = c[j];
            f = static_cast<int>(j);
            break;
        }
    }
    switch (meld.setType) {
        case kSetRun: {
            // A card of another suit never matches, so a run never passes from ace to two.
            if (a < 0 || t / kRankCount != a / kRankCount) return Fit::None;
            const int b = a - f;  // the code standing at position 0
            if (t == b + static_cast<int>(n)) return Fit::Append;
            if (t == b - 1) return Fit::Prepend;
            const int p = t - b;
            if (p >= 0 && static_cast<std::size_t>(p) < n && c[p] == kJoker) {
                position = static_cast<std::size_t>(p);
                return Fit::ReplaceJoker;
            }
            return Fit::None;
        }
        case kSetGroup: {
            if (n == 3) {
                // Asked of every group on the table: a card of another rank than the
                // group's fails at once (its pair with that card would).
                if (a >= 0 && t != kJoker && t % kRankCount != a % kRankCount) return Fit::None;
                const int all[4] = {c[0], c[1], c[2], t};
                for (int i = 0; i < 4; ++i) {
                    for (int j = i + 1; j < 4; ++j) {
                        const int u = all[i];
                        const int v = all[j];
                        if (u == kJoker || v == kJoker) continue;
                        if (u % kRankCount != v % kRankCount || u / kRankCount == v / kRankCount) {
                            return Fit::None;
                        }
                    }
                }
                return Fit::Append;
            }
            if (n == 4 && a >= 0) {
                std::size_t joker = n;
                for (std::size_t j = 0; j < n; ++j) {
                    if (c[j] == t) return Fit::None;  // that suit is already there
                    if (c[j] == kJoker && joker == n) joker = j;
                }
                if (joker == n || t % kRankCount != a % kRankCount) return Fit::None;
                position = joker;
                return Fit::ReplaceJoker;
            }
            return Fit::None;
        }
        case kSetPair:
            if (n != 2) return Fit::None;
            if (c[0] == kJoker && c[1] == t) {
                position = 0;
                return Fit::ReplaceJoker;
            }
            if (c[1] == kJoker && c[0] == t) {
                position = 1;
                return Fit::ReplaceJoker;
            }
            return Fit::None;
        default:
            return Fit::None;
    }
}

}  // namespace lumora::melds
