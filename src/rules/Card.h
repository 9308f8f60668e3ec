#pragma once
#include <string>
#include <vector>

namespace lumora {

// A card is one integer everywhere it lies (deck, hand, table meld, discard pile):
// suit = code / 13 (0 diamonds, 1 clubs, 2 hearts, 3 spades), rank = code % 13
// (0 is the two, 8 the ten, 9 jack, 10 queen, 11 king, 12 ace).
inline constexpr int kSuitCount = 4;
inline constexpr int kRankCount = 13;
inline constexpr int kJoker = kSuitCount * kRankCount;             // 52
inline constexpr int kCardCodeCount = kJoker + 1;                  // codes 0..52
inline constexpr int kEmpty = -1;                                  // an empty hand slot
inline constexpr int kCopiesPerCode = 2;                           // two decks, two jokers
inline constexpr int kDeckSize = kCardCodeCount * kCopiesPerCode;  // 106

inline constexpr int kRankTwo = 0;
inline constexpr int kRankTen = 8;
inline constexpr int kRankAce = kRankCount - 1;

inline constexpr int kPlayerCount = 4;  // 0 the human, 1..3 the computer players
inline constexpr int kHumanPlayer = 0;
inline constexpr int kHandSlots = 15;  // 14 between turns, 15 between draw and discard
inline constexpr int kDealtCards = 14;

static_assert(kJoker == 52, "card codes 0..51 are the deck, 52 the joker");
static_assert(kDeckSize == 106, "two decks of 52 and two jokers");
static_assert(kRankAce == 12);
static_assert(kPlayerCount * kDealtCards + 1 + 1 < kDeckSize, "indicator + deal + starter fit");

// The melds and pairs that rule functions pass around are plain lists of codes.
using CardList = std::vector<int>;
using MeldList = std::vector<CardList>;

// Suit enumeration of the card records. Its order differs from the suit index of
// the code (clubs come first here); rules never use it, only the card pictures do.
enum class CardType { Sinek = 0, Karo = 1, Kupa = 2, Maca = 3, Joker = 4 };

// The record behind one card object of the current hand.
struct Card {
    explicit Card(int cardNumber);

    int lineOfCard = 0;        // rack row (RowType value); -1 once discarded
    std::string cardFileName;  // face picture name, e.g. "karo_13" for the ace of diamonds
    CardType cardType = CardType::Joker;
    int cardNum = kEmpty;  // card code; -1 when the card has left the hand
};

// Attached to table and discard-pile card objects so their code can be read back.
struct CardNumberHolder {
    int numberOfOpenedCard = kEmpty;
};

// Readable name of a code for logs and the deal printer: "7♥", "10♦", "Q♠", "Joker",
// "-" for an empty slot and "?<code>" for anything that is not a card.
std::string cardName(int code);

// "karo_" .. "maca_" followed by rank index + 1, or "joker". The empty slot (-1) gives
// "karo_0" like the record of any code below 52; "" for a code of no suit at all.
std::string cardFileNameOf(int code);

// Suit as the card records see it (the CardType column of the face-picture table);
// Karo for the empty slot, whose suit index is 0.
CardType cardTypeOf(int code);

}  // namespace lumora
