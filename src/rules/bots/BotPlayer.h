#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/FixedList.h"
#include "rules/Table.h"
#include "rules/bots/Analysis.h"
#include "rules/bots/HardPlayer.h"

namespace lumora {

// How well a computer player plays. Normal is the game's computer player as it has
// always played; Easy plays as a beginner (opens later, misses additions, discards
// without looking ahead); Hard looks ahead by playing sampled deals out (HardPlayer.h).
enum class BotLevel : std::uint8_t { Easy, Normal, Hard };

struct BotOptions {
    // Bots may take the top discard when it helps them (off by default: they draw from
    // the closed deck, as the game has always played). Hard weighs the take whatever
    // this says.
    bool takeDiscardEnabled = false;
    BotLevel level = BotLevel::Normal;
    // The player's own random source: Easy's slips and Hard's sampled deals. The same
    // view and the same seed give the same move.
    std::uint64_t seed = 1;
    // Hard: playouts one decision may spend in all, and the fewest deals each
    // candidate is played on (candidates beyond what the budget allows are cut).
    int hardPlayouts = 480;
    int hardMinSamples = 24;
    // Hard: a bound on one decision's thinking time in milliseconds, 0 for none. With a
    // bound the decision may depend on the machine's speed; without one (the default)
    // it depends on the view and the seed alone.
    double hardTimeBudgetMs = 0;
};

// The level's name as the options and the command line spell it ("easy", "normal",
// "hard"), and back; false for an unknown name.
const char* botLevelName(BotLevel level);
bool parseBotLevel(const char* name, BotLevel& level);

// The most moves one turn's lay-down and discard can take: two openings (series, then
// pairs), an addition per hand slot or loose card, the discard.
inline constexpr std::size_t kMaxPlanMoves = 24;

// The cards of a hand whatever their slots: two bits of count per code.
using HandCards = std::array<std::uint64_t, 2>;
HandCards handCards(const Table::Hand& hand);

// The moves after the draw, in the order they are to be applied, and what the seat's
// view shows before each: the cards in its hand and the number of table melds. Every
// move takes a card out of the hand (a joker taken back replaces a card, never a
// joker), so no two moves of a plan expect the same hand.
struct TurnPlan {
    FixedList<Move, kMaxPlanMoves> moves;
    FixedList<HandCards, kMaxPlanMoves> handBefore;
    FixedList<std::int8_t, kMaxPlanMoves> meldsBefore;
    void clear() {
        moves.clear();
        handBefore.clear();
        meldsBefore.clear();
    }
};

// What a player carries from one decision to the next, only to save time: the
// decisions are the same without it.
struct BotMemory {
    // Which codes fit each table meld: the melds change a few at a time, and a meld's
    // fits depend on its cards alone.
    FixedList<TableMeld, kMaxTableMelds> melds;
    std::array<std::uint64_t, kMaxTableMelds> fits{};  // bit c: card code c fits
    // The reading of the hand made for the draw, and the hand it is of; the plan after
    // the draw starts from it.
    bots::Analysis reading;
    HandCards readingHand{};
    bool hasReading = false;
};

// A computer player as a pure decision maker: it reads a seat's view and names the
// seat's next move; the caller applies it and asks again with a fresh view until the
// bot has discarded or the hand has ended. It writes nothing but its own members.
//
// On MayDraw it draws from the deck or takes the top discard. On MayDiscard it plans
// the rest of the turn at once (openings, additions, the discard) on its own copy of
// the hand and the table melds, and hands the moves out one by one. Every card is
// named by code with slot -1 (the rules take the lowest slot holding it).
class BotPlayer {
public:
    BotPlayer() = default;
    explicit BotPlayer(BotOptions options) : options_(options) {}

    // The seat's next move. Only for the seat on turn in MayDraw or MayDiscard (in any
    // other phase it names a move the rules refuse).
    Move next(const SeatView& view);

    // The two decisions of a turn on their own (next uses them): the draw, and the
    // plan of everything after it. drewFromDeck says where view.lastDrawn came from
    // (the hold rule counts the deck as it was before the draw); it is ignored when
    // nothing was drawn.
    static Move chooseDraw(const SeatView& view, const BotOptions& options,
                           BotMemory* memory = nullptr);
    static void planTurn(const SeatView& view, bool drewFromDeck, TurnPlan& plan,
                         BotMemory* memory = nullptr);

    // How a plan departs from the normal player's: the deck size from which it holds
    // its opening back, whether it may make a first opening at all, the additions it
    // misses (a random source, out of 100) and a discard that keeps no partial melds.
    struct PlanStyle {
        int holdDeckSize = 36;
        bool mayOpen = true;
        int missAdditionPercent = 0;
        bool shortSightedDiscard = false;
        std::uint64_t* random = nullptr;  // SplitMix64 state for the misses
    };
    static void planTurn(const SeatView& view, bool drewFromDeck, TurnPlan& plan,
                         BotMemory* memory, const PlanStyle& style);

    const BotOptions& options() const { return options_; }

    // Forgets the turn in progress (the plan being handed out), as a fresh player.
    void resetTurn() {
        plan_.clear();
        nextMove_ = 0;
        planKey_ = PlanKey{};
        drawKey_ = PlanKey{};
        tookDiscard_ = false;
    }

private:
    Move nextNormal(const SeatView& view);
    Move nextEasy(const SeatView& view);
    Move nextHard(const SeatView& view);
    // Hands out plan_ from nextMove_, planning afresh with style when the view is off it.
    Move followPlan(const SeatView& view, const PlanStyle* style);

    // What the view looks like while the plan is being applied: a view that differs
    // (a refused move, another turn) is planned afresh.
    struct PlanKey {
        int seat = -1;
        int hand = -1;
        int deckCount = -1;
        std::size_t pileSize = 0;
        bool operator==(const PlanKey&) const = default;
    };
    static PlanKey keyOf(const SeatView& view);

    BotOptions options_;
    BotMemory memory_;
    TurnPlan plan_;
    std::size_t nextMove_ = 0;
    PlanKey planKey_;
    // The draw this bot chose last: after taking the discard the deck is as it was.
    PlanKey drawKey_;
    bool tookDiscard_ = false;
    std::uint64_t random_ = 0;  // Easy's source, from options_.seed
    bool randomSeeded_ = false;
    // Hard's record of what its seat has seen, carried from turn to turn.
    bots::HardMemory hard_;
};

// The arrangement of a rack into three rows (the align button, the self-play stand-in
// for seat 0): runs, colour groups of three or more, two-card runs, the smaller
// groups, then the loose cards by rank; a meld moves to the next row when it would
// bring the row to seven cards or more, a row breaks after eight cards, the bottom
// row takes the rest. Empty entries (-1) are skipped.
struct RackRows {
    FixedList<std::int8_t, kHandSlots> upper;
    FixedList<std::int8_t, kHandSlots> middle;
    FixedList<std::int8_t, kHandSlots> bottom;
};
RackRows arrangeRack(std::span<const std::int8_t> cards);
RackRows arrangeRack(std::span<const int> cards);

}  // namespace lumora
