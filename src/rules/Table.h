#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "rules/Card.h"
#include "rules/HandEndRecord.h"
#include "rules/FixedList.h"
#include "rules/MiddleCardSet.h"

namespace lumora {

// ---- Sizes ----

inline constexpr int kMinHandNumber = 1;
inline constexpr int kMaxHandNumber = 7;     // longest match; sizes the per-hand tables
inline constexpr int kMaxMeldCards = 13;     // a run from the two to the ace
inline constexpr int kMaxTableMelds = 52;    // every card on the table in pairs
inline constexpr int kMaxMovesMelds = 8;     // melds one opening move may lay
inline constexpr int kDiscardPenalty = 51;   // a discard that fits a table meld
inline constexpr int kStartMinTotalOpenPair = 5;

// One meld on the table: its cards in table order (a run ascends), its set type and
// the seat that laid it.
struct TableMeld {
    FixedList<std::int8_t, kMaxMeldCards> cardNumbers;
    std::int8_t setType = kSetRun;
    std::int8_t owner = -1;
    friend bool operator==(const TableMeld&, const TableMeld&) = default;
};

// Where a player stands in the turn.
enum class Phase : std::uint8_t {
    MayDraw,     // on turn, must draw from the deck or take the top discard
    MayDiscard,  // has drawn (or starts the hand with 15 cards): may lay down and discard
    HandOver,    // the hand has ended; StartNewHand deals the next
};

// ---- Moves ----

enum class MoveType : std::uint8_t {
    DrawFromDeck,   // the closed deck's next card into the first free slot
    TakeDiscard,    // the top discard into the first free slot
    ReturnDiscard,  // the human puts a taken discard back (it could not open with it)
    Discard,        // card ends the turn; it may cost the penalty, it may end the hand
    Open,           // lay melds: the first opening (minimum, doubling) or later ones
    AddCard,        // a card (or the joker) to a table meld; may take a joker back
    SwitchToPairs,  // the human declares pairs for this hand before opening
};

// Which end of a run a joker goes to when both are free (the human chooses).
enum class JokerEnd : std::uint8_t { Auto, Front, Back };

struct Move {
    MoveType type = MoveType::DrawFromDeck;
    std::int8_t seat = 0;
    std::int8_t card = kEmpty;   // Discard, AddCard, ReturnDiscard
    std::int8_t slot = -1;       // Discard, AddCard: the hand slot; -1 = the lowest holding card
    std::int8_t meld = -1;       // AddCard: the table meld, or -1 for the first that fits
    JokerEnd end = JokerEnd::Auto;
    bool pairs = false;          // Open: the melds are pairs
    FixedList<TableMeld, kMaxMovesMelds> melds;  // Open
    // Open: the hand slot of each laid card, meld after meld in table order; empty =
    // the lowest slot holding each card.
    FixedList<std::int8_t, kHandSlots> slots;
};

// ---- Events: what a move did, with no timing in them ----

enum class EventType : std::uint8_t {
    HandStarted,      // seat = the starter, card = the indicator, amount = the minimum
    Drawn,            // seat drew card from the deck
    TookDiscard,      // seat took card off the pile
    ReturnedDiscard,  // seat put card back on the pile
    Discarded,        // seat discarded card
    Opened,           // seat opened; amount = its points (series) or pairs; pairs flag
    MeldLaid,         // seat laid table meld `meld`
    CardAdded,        // seat added card to meld at position
    JokerReturned,    // the joker at (meld, position) went to seat's hand
    Penalty,          // seat is charged amount points in this hand
    TurnPassed,       // seat is now on turn
    HandOver,         // seat = finisher or -1, card = the last discard or -1; amount = multiplier
    PairsSwitched,    // the human's pairs mode is now the pairs flag
};

struct Event {
    EventType type = EventType::HandStarted;
    std::int8_t seat = -1;
    std::int8_t card = kEmpty;
    std::int8_t meld = -1;
    std::int8_t position = -1;
    bool pairs = false;
    std::int16_t amount = 0;
};

using Events = FixedList<Event, 64>;

// The result of applying a move: done, or refused with the key of the message the
// player is shown ("" when the refusal has no message of its own).
struct MoveResult {
    bool ok = false;
    std::string refusal;
    static MoveResult done() { return {true, {}}; }
    static MoveResult refused(std::string key) { return {false, std::move(key)}; }
};

// ---- The table ----

// Everything a hand and a match need, as one value: the closed deck, the indicator,
// the four hands, the discard pile, the table melds, who has opened and how, the
// doubling, the per-hand points, the turn and its phase, the match's hands and totals.
// Cheap to copy (fixed arrays only). Changed only through the moves and the hand
// start; check() says whether it is a position the rules can reach.
struct Table {
    using Hand = std::array<std::int8_t, kHandSlots>;
    // Row = hand number 1..kMaxHandNumber (row 0 unused), column = player index.
    using PointTable = std::array<std::array<int, kPlayerCount>, kMaxHandNumber + 1>;

    // ---- The deck and the hands ----
    std::array<std::int8_t, kDeckSize> CardsInMainDeck{};  // draw order; slot 0 the indicator
    int card_index = -1;  // deck slot drawn last; -1 before the first draw of a hand
    std::array<Hand, kPlayerCount> playerCards{};  // -1 = empty slot; slot order matters
    int GOSTERGE_CARD = 0;  // indicator of the hand; never the joker

    // ---- The turn ----
    int player_turn = 1;          // who started the current hand
    int in_game_player_turn = 1;  // who is on turn
    Phase phase = Phase::HandOver;
    int takenDiscard = kEmpty;    // the human's taken discard, until it is used or returned
    int lastDrawn = kEmpty;       // the card drawn or taken this turn, or -1

    // ---- The table ----
    FixedList<std::int8_t, kDeckSize> droppedCards;  // oldest first; back() is the top
    FixedList<TableMeld, kMaxTableMelds> middleCardSetList;  // in the order laid

    // ---- Openings ----
    int minTotalOpen = 51;      // series points a first opening needs (doubling raises it)
    int minTotalOpenPair = kStartMinTotalOpenPair;  // pairs a first opening needs
    bool isPairOpenned = false;                     // someone opened with pairs this hand
    bool isKatlamali = false;                       // doubling: each opening raises the bar
    bool IS_OPENNED_AND_FINISHED = false;           // the player on turn opened this turn
    bool isClickedCiftButton = false;               // the human plays pairs this hand
    std::array<bool, kPlayerCount> playerData_didOpenned{};
    std::array<bool, kPlayerCount> playerData_isPair{};
    // Jokers taken back by a player whose hand had no free slot at that moment.
    std::array<std::int8_t, kPlayerCount> jokersOwed{};

    // ---- The match ----
    int tempMinTotalOpen = 51;  // the match's opening minimum option (51, 71, 81, 101)
    bool tempIsKatlamali = false;  // the match's doubling option; each hand start applies it
    int finishNum = 3;          // match length in hands
    int numOfPlayedGame = 0;    // hand number in the match; 0 = a new match next
    std::array<int, kPlayerCount> playersTotalPoints{};
    PointTable playerPointDatas_positive{};  // penalties and cards left, per hand
    PointTable playerPointDatas_negative{};  // the finisher's bonus, per hand
    HandEndRecord handEnd{};

    // ---- Starting ----

    // New match: clears totals and point tables, draws a random starting seat (from
    // lumora::Random), deals hand 1.
    void StartNewGame(Events* events = nullptr);
    // New hand: shuffles (lumora::Random), draws the indicator, deals 14 to each, passes
    // the start to the next seat and gives it the fifteenth card.
    void StartNewHand(Events* events = nullptr);

    // ---- The moves ----

    // Checks the move against the rules and applies it, or refuses it and changes
    // nothing. The turn passes, the hand ends and penalties apply here, once.
    MoveResult apply(const Move& move, Events* events = nullptr);
    // Whether apply would accept the move (on a copy; changes nothing).
    MoveResult test(const Move& move) const;

    // ---- Queries the rules and the players share ----

    int getNumOfCardsInMainDeck() const { return kDeckSize - 1 - card_index; }
    int countTheCards(int player) const;
    bool isTileOnBot(int code, int player) const;
    // Penalty of the cards left in a hand: 25 per joker, the card's value for the rest.
    int getPunishmentPoint(int player) const;
    // Whether the card fits a table meld (meld -1: any); the joker fits more often.
    // False while the player would be left without a card to discard.
    bool singleBotTileIsCheck(int code, int player) const;
    int topDiscard() const { return droppedCards.empty() ? kEmpty : droppedCards.back(); }

    // Every invariant of a reachable position: each card in exactly one place (two
    // copies of each code), hand sizes for the phase, valid melds with owners who
    // opened, the turn, the points adding up. "" when it holds, else what is wrong.
    std::string check() const;

    friend bool operator==(const Table&, const Table&) = default;
};

// Defined here so that the views and the rules count hands without a call.
inline int Table::countTheCards(int player) const {
    if (player < 0 || player >= kPlayerCount) return 0;
    // Asked before almost every move: the fifteen slots as two overlapping words, an
    // empty slot being the byte 0xff.
    static_assert(kHandSlots == 15 && kEmpty == -1 && std::endian::native == std::endian::little);
    const Hand& hand = playerCards[player];
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, hand.data(), 8);
    std::memcpy(&high, hand.data() + 7, 8);
    high |= 0xff;  // slot 7 is counted in the low word
    auto emptySlots = [](std::uint64_t w) {
        const std::uint64_t t = ~w;  // an empty slot is now a zero byte
        const std::uint64_t set = ((t & 0x7f7f7f7f7f7f7f7fULL) + 0x7f7f7f7f7f7f7f7fULL) | t;
        // The high bit of each byte that holds a card, summed over the bytes.
        const std::uint64_t held = (set & 0x8080808080808080ULL) >> 7;
        return 8 - static_cast<int>((held * 0x0101010101010101ULL) >> 56);
    };
    return kHandSlots - emptySlots(low) - (emptySlots(high) - 1);
}

// What one seat may see of the table: its own hand, the table melds, the discard
// pile, the counts of the other hands and of the deck, the openings and the match.
// A computer player decides from this alone; the other hands and the deck order are
// not in it.
struct SeatView {
    int seat = 0;
    Table::Hand hand{};
    Phase phase = Phase::HandOver;
    bool onTurn = false;
    int lastDrawn = kEmpty;  // the card this seat drew or took this turn, or -1
    // The human's own choices: the discard it took and has to open with (or put back),
    // and pairs declared for this hand. -1 and false for the other seats.
    int takenDiscard = kEmpty;
    bool pairsChosen = false;
    FixedList<std::int8_t, kDeckSize> droppedCards;
    FixedList<TableMeld, kMaxTableMelds> middleCardSetList;
    std::array<int, kPlayerCount> handCounts{};
    int deckCount = 0;
    int GOSTERGE_CARD = 0;
    int minTotalOpen = 0;
    int minTotalOpenPair = 0;
    bool isPairOpenned = false;
    bool isKatlamali = false;
    std::array<bool, kPlayerCount> playerData_didOpenned{};
    std::array<bool, kPlayerCount> playerData_isPair{};
    int numOfPlayedGame = 0;
    int finishNum = 0;
    std::array<int, kPlayerCount> playersTotalPoints{};
    // The rest of what every seat sees: who started the hand and who is on turn, the
    // match's opening option and the scoreboard's per-hand points.
    int player_turn = 0;
    int in_game_player_turn = 0;
    int tempMinTotalOpen = 0;
    Table::PointTable playerPointDatas_positive{};
    Table::PointTable playerPointDatas_negative{};

    // Copies only what the seat may see.
    static SeatView of(const Table& table, int seat);
    // The same into a view kept from one move to the next (no clearing of a new one).
    static void fill(SeatView& view, const Table& table, int seat);
};

}  // namespace lumora
