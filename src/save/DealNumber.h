#pragma once
// Deal numbers: a hand's deal as a short code a player can read out or paste, "#3F9A-2":
// the match seed in base 32 (digits and letters without I, L, O, U) and the index of
// the deal in the seed's sequence. A match seeded with S deals "#S-1", "#S-2", ...; a
// match started from a deal number deals that one first and the following ones after.
// The cards of a deal depend only on its seed and index: the deals are the only draws
// from the random source in a match played by the rules alone (see restoreDeals).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/Table.h"

namespace lumora::save {

inline constexpr int kMaxDealIndex = 99;

struct DealNumber {
    std::uint64_t seed = 0;
    int hand = 1;  // 1..kMaxDealIndex
    friend bool operator==(const DealNumber&, const DealNumber&) = default;
};

// "#" + the seed in base 32, upper case, no leading zeros + "-" + the index.
std::string toString(const DealNumber& deal);

// Reads what toString writes. Forgiving where a person copies by hand: the "#" may be
// left out, letters are read in either case, O reads as 0 and I or L as 1. Refuses
// (nullopt, the reason in *why) anything else, a seed beyond 64 bits and an index out
// of 1..kMaxDealIndex.
std::optional<DealNumber> parseDealNumber(std::string_view text, std::string* why = nullptr);

// A new match whose first hand is `deal`, with the options already set on `table`
// (finishNum, tempMinTotalOpen, tempIsKatlamali): the random source is seeded with the
// deal's seed and the deals before it are dealt and dropped. The first hand's events
// (its start) go to events.
void startMatchFromDeal(Table& table, const DealNumber& deal, Events* events = nullptr);

// Puts the random source where it stands once `deal` has been dealt in its sequence, so
// that the next hand of a resumed match deals what it would have dealt.
void restoreDeals(const DealNumber& deal);

}  // namespace lumora::save
