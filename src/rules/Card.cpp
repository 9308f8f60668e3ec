/*
 * Turns a card code into its suit, picture name and readable name by splitting it into code / 13
 * and code % 13; the Card constructor stores the first two beside the code.
 */
#include "rules/Card.h"

#include <array>

namespace lumora {

namespace {

bool isCard(int code) {
    return code >= 0 && code <= kJoker;
}

// The record of an empty slot (-1) is made like any card's: truncating division puts it
// in suit 0, so it reads Karo and "karo_0", a name no picture carries.
bool hasSuitIndex(int code) {
    return code > -kRankCount && code < kJoker;
}

}  // namespace

CardType cardTypeOf(int code) {
    // Ordered by the suit index of the code, diamonds first, not by the enum's values.
    static constexpr std::array<CardType, kSuitCount> bySuit{CardType::Karo, CardType::Sinek,
                                                             CardType::Kupa, CardType::Maca};
    if (hasSuitIndex(code)) return bySuit[code / kRankCount];
    return CardType::Joker;
}

std::string cardFileNameOf(int code) {
    static constexpr std::array<const char*, kSuitCount> prefix{"karo_", "sinek_", "kupa_",
                                                                "maca_"};
    if (code == kJoker) return "joker";
    if (!hasSuitIndex(code)) return "";
    // Code 51 gives 51 / 13 = 3 and 51 % 13 + 1 = 13, so "maca_13".
    return prefix[code / kRankCount] + std::to_string(code % kRankCount + 1);
}

std::string cardName(int code) {
    static constexpr std::array<const char*, kRankCount> ranks{"2", "3",  "4", "5", "6", "7", "8",
                                                               "9", "10", "J", "Q", "K", "A"};
    static constexpr std::array<const char*, kSuitCount> suits{"♦", "♣", "♥", "♠"};
    if (code == kEmpty) return "-";
    if (code == kJoker) return "Joker";
    // Must precede the lookups: -5 would leave a negative remainder and index outside ranks.
    if (!isCard(code)) return "?" + std::to_string(code);
    return std::string(ranks[code % kRankCount]) + suits[code / kRankCount];
}

Card::Card(int cardNumber)
    : cardFileName(cardFileNameOf(cardNumber)),
      cardType(cardTypeOf(cardNumber)),
      cardNum(cardNumber) {}

}  // namespace lumora
