/*
 * Translates integer card codes into a suit type, an image name and a readable name. Codes run
 * suit by suit in blocks of kRankCount, so division gives the suit and the remainder the rank,
 * with kJoker as the highest card code. The suit tables must keep the same order.
 */
#include "core/Card.h"

#include <array>

namespace lumora {

namespace {

bool isCard(int code) {
    return code >= 0 && code <= kJoker;
}

}  // namespace

// Codes outside the suited range also come back as Joker, so the type alone does not prove that a
// card is a joker.
CardType cardTypeOf(int code) {
    static constexpr std::array<CardType, kSuitCount> bySuit{CardType::Karo, CardType::Sinek,
                                                             CardType::Kupa, CardType::Maca};
    if (code >= 0 && code < kJoker) return bySuit[code / kRankCount];
    return CardType::Joker;
}

// File numbers start at 1 while ranks start at the two: code 14 is suit 1, rank 1, giving
// "sinek_2" here but "3♣" in cardName.
std::string cardFileNameOf(int code) {
    static constexpr std::array<const char*, kSuitCount> prefix{"karo_", "sinek_", "kupa_",
                                                                "maca_"};
    if (code == kJoker) return "joker";
    if (!isCard(code)) return "";
    return prefix[code / kRankCount] + std::to_string(code % kRankCount + 1);
}

std::string cardName(int code) {
    static constexpr std::array<const char*, kRankCount> ranks{"2", "3",  "4", "5", "6", "7", "8",
                                                               "9", "10", "J", "Q", "K", "A"};
    static constexpr std::array<const char*, kSuitCount> suits{"♦", "♣", "♥", "♠"};
    if (code == kEmpty) return "-";
    if (code == kJoker) return "Joker";
    if (!isCard(code)) return "?" + std::to_string(code);
    return std::string(ranks[code % kRankCount]) + suits[code / kRankCount];
}

Card::Card(int cardNumber)
    : cardFileName(cardFileNameOf(cardNumber)),
      cardType(cardTypeOf(cardNumber)),
      cardNum(cardNumber) {}

}  // namespace lumora
