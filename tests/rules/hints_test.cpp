// What a seat is told it can do (openings, additions, jokers taken back, the computer
// player's discard) and the warning before a discard that costs 51 points: each named
// move is one the table accepts, each warning what the table then charges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "base/Random.h"
#include "rules/Hints.h"
#include "rules/Melds.h"
#include "rules/Table.h"
#include "rules/TableBuilder.h"
#include "rules/bots/BotPlayer.h"

namespace lumora::testing {
namespace {

// Every move the hints name is accepted on a copy of the table they were read from.
void expectAccepted(const Table& t, const hints::Hints& h, int seat) {
    // An allowed opening must pass the table's test. One that is not allowed but still lists melds
    // must fail it, and one without melds offers no move to try.
    for (const hints::Opening& o : h.openings) {
        SCOPED_TRACE(std::string(o.pairs ? "pairs" : "series") + " total " + std::to_string(o.total));
        if (o.allowed) {
            EXPECT_TRUE(t.test(o.move()).ok);
        } else if (!o.melds.empty()) {
            // Named as what is still missing: the table refuses it too.
            EXPECT_FALSE(t.test(o.move()).ok);
        }
    }
    // Additions are alternatives read from one position, so each is applied to its own copy. One
    // joker may be named for three melds, and playing the first on a shared table would take it
    // out of the hand before the second.
    for (const hints::Addition& a : h.additions) {
        SCOPED_TRACE("adds " + cardName(a.card) + " to meld " + std::to_string(a.meld));
        Table copy = t;
        Events events;
        // A fatal assertion leaves only this helper, not the calling test. The remaining additions
        // and the discard then go unchecked for this position.
        ASSERT_TRUE(copy.apply(a.move(seat), &events).ok);
        // The joker flag is checked against the events the table emits, in both directions: a
        // flagged addition must return a joker and an unflagged one must not.
        bool returned = false;
        for (const Event& e : events) returned = returned || e.type == EventType::JokerReturned;
        EXPECT_EQ(returned, a.joker);
    }
    // kEmpty means no discard was named, which the position table allows only when a taken card
    // binds the hand. The move carries the slot as well as the code, so the pair must agree with
    // the hand.
    if (h.discard != kEmpty) {
        Move m;
        m.type = MoveType::Discard;
        m.seat = static_cast<std::int8_t>(seat);
        m.card = h.discard;
        m.slot = h.discardSlot;
        EXPECT_TRUE(t.test(m).ok) << cardName(h.discard);
    }
}

// The warning for each card of the hand against what the table does with its discard.
void expectWarningsMatchTheTable(const Table& t, int seat) {
    // One view serves the whole loop because every discard is tried on a copy, so the table behind
    // the view does not change.
    const SeatView v = SeatView::of(t, seat);
    for (int code : t.playerCards[seat]) {
        if (code == kEmpty) continue;
        SCOPED_TRACE("discard " + cardName(code));
        const hints::DiscardCheck d = hints::checkDiscard(v, code);
        Table copy = t;
        Events events;
        Move m;
        m.type = MoveType::Discard;
        m.seat = static_cast<std::int8_t>(seat);
        m.card = static_cast<std::int8_t>(code);
        const bool ok = copy.apply(m, &events).ok;
        // The comparisons below also run for a refused discard, so a refusal must predict exactly
        // the penalty and hand end that its events show.
        EXPECT_EQ(!ok, d.refused);
        // Penalty amounts are summed, so a discard charged in several events is compared by its
        // full cost. A hand end counts only when the event names the discarding seat.
        int charged = 0;
        bool over = false;
        for (const Event& e : events) {
            if (e.type == EventType::Penalty) charged += e.amount;
            over = over || (e.type == EventType::HandOver && e.seat == seat);
        }
        EXPECT_EQ(charged, d.penalty);
        EXPECT_EQ(over, d.endsHand);
        // A reason and a non-zero penalty come together: neither a free discard with a reason nor
        // a charge without one passes.
        EXPECT_EQ(d.penalty != 0, d.reason != hints::Cost::None);
    }
}

// One hand-built position and the hints expected from it. Seat 0 is the seat that is asked, so
// each table must have it on turn.
struct Position {
    std::string name;
    Table table;
    // The series and pairs totals, -1 when that kind is not named.
    int series;
    bool seriesAllowed;
    int pairs;
    bool pairsAllowed;
    // Compared as an ordered list, so rows must follow the order in which the hints name them. The
    // meld is its index on the table, not the seat that laid it.
    std::vector<std::vector<int>> additions;  // {card, meld, takes a joker back}
    bool mustReturn = false;
};

// Takes the table by value and returns the changed copy. The code is only recorded, not dealt, so
// the hand passed in must already hold it, as the last position does with C(12).
Table withTaken(Table t, int code) {
    // The human took the top discard: it is in the hand as the card drawn this turn.
    t.takenDiscard = code;
    t.lastDrawn = code;
    return t;
}

TEST(Hints, EachPositionNamesItsMovesAndTheTableAcceptsThem) {
    // Totals follow the card values: face cards 10, the ace on top 11. The first hand gives 40 for
    // the hearts plus 27 for the nines, 67. The second gives 18 + 24 = 42. In the third the joker
    // stands as the spade jack, so the run is 10 + 10 + 10 + 10 + 11 = 51, and with 27 for the
    // nines and 6 for the twos it reaches 84.
    const std::vector<Position> positions = {
        {"a run and a group open at 67",
         TableBuilder()
             .hand(0, {H(10), H(11), H(12), H(13), S(9), C(9), D(9), S(2), C(4), D(6), H(3),
                       S(5), C(7), D(13), S(14)})
             .turn(0, Phase::MayDiscard)
             .build(),
         67, true, 0, false, {}},
        {"42 is short of 51; pairs count two",
         TableBuilder()
             .hand(0, {H(5), H(6), H(7), C(8), D(8), S(8), S(2), S(2), C(4), C(4), D(11), H(13),
                       S(14), D(3), C(12)})
             .turn(0, Phase::MayDiscard)
             .build(),
         42, false, 2, false, {}},
        {"the joker fills a gap and reaches the minimum",
         TableBuilder()
             .hand(0, {S(10), J, S(12), S(13), S(14), H(9), D(9), C(9), D(2), C(3), H(4),
                       H(6), D(7), C(2), H(2)})
             .turn(0, Phase::MayDiscard)
             .build(),
         84, true, 1, false, {}},
        {"five pairs open with pairs",
         TableBuilder()
             .hand(0, {D(2), D(2), C(5), C(5), H(9), H(9), S(13), S(13), D(11), D(11), C(3),
                       H(7), S(10), D(14), C(8)})
             .turn(0, Phase::MayDiscard)
             .build(),
         0, false, 5, true, {}},
        {"declared pairs: no series named",
         [] {
             Table t = TableBuilder()
                           .hand(0, {H(10), H(11), H(12), H(13), S(9), C(9), D(9), S(2), S(2),
                                     D(6), H(3), S(5), C(7), D(13), S(14)})
                           .turn(0, Phase::MayDiscard)
                           .build();
             // The hand still holds the hearts run and the nines worth 67, so this flag alone must
             // keep the series from being named. The two S(2) make the one pair.
             t.isClickedCiftButton = true;
             return t;
         }(),
         -1, false, 1, false, {}},
        {"opened: ends of a run, a group's missing suit, a joker back with its card",
         TableBuilder()
             .hand(0, {H(4), H(8), S(7), D(4), C(13), S(2)})
             .meld(0, kSetRun, {H(5), H(6), H(7)})
             .meld(2, kSetGroup, {C(7), D(7), H(7)})
             .meld(3, kSetRun, {D(3), J, D(5)})
             .turn(0, Phase::MayDiscard)
             .build(),
         0, false, -1, false,
         {{H(4), 0, 0}, {H(8), 0, 0}, {S(7), 1, 0}, {D(4), 2, 1}}},
        {"opened with a joker: both ends of a run are free, the top is named",
         TableBuilder()
             .hand(0, {J, C(2), S(9), D(12)})
             .meld(0, kSetRun, {D(5), D(6), D(7)})
             .meld(1, kSetPair, {C(9), C(9)})
             .meld(2, kSetRun, {S(2), S(3), S(4)})
             .meld(3, kSetGroup, {C(10), D(10), H(10)})
             .turn(0, Phase::MayDiscard)
             .build(),
         -1, false, 1, true, {{J, 0, 0}, {J, 2, 0}, {J, 3, 0}}},
        {"a pairs opener takes the joker of a pair back",
         TableBuilder()
             .hand(0, {H(6), C(2), S(9), S(9), D(12)})
             .meld(0, kSetPair, {D(5), D(5)})
             .meld(1, kSetPair, {J, H(6)})
             .meld(2, kSetRun, {S(2), S(3), S(4)})
             .meld(3, kSetGroup, {C(10), D(10), H(10)})
             .turn(0, Phase::MayDiscard)
             .build(),
         -1, false, 1, true, {{H(6), 1, 1}}},
        {"a taken discard that cannot open goes back",
         withTaken(TableBuilder()
                       .hand(0, {H(5), H(6), H(7), C(8), D(8), S(8), S(2), S(3), C(4), C(6),
                                 D(11), H(13), S(14), D(3), C(12)})
                       .pile({C(5)})
                       .turn(0, Phase::MayDiscard)
                       .build(),
                   C(12)),
         42, false, 0, false, {}, true},
    };
    for (const Position& p : positions) {
        SCOPED_TRACE(p.name);
        // The position itself is checked first, so a mistake in a hand-built table shows up here
        // and not as a puzzling hint.
        EXPECT_EQ(p.table.check(), "");
        const SeatView v = SeatView::of(p.table, 0);
        const hints::Hints h = hints::hintsFor(v);
        ASSERT_TRUE(h.onTurn);
        // These start values stay when no opening of a kind is named, which is how a row's -1 is
        // matched.
        int series = -1;
        int pairs = -1;
        bool seriesAllowed = false;
        bool pairsAllowed = false;
        for (const hints::Opening& o : h.openings) {
            (o.pairs ? pairs : series) = o.total;
            (o.pairs ? pairsAllowed : seriesAllowed) = o.allowed;
            // The named total is recomputed from the melds: each pair counts one, each series its
            // points. The slots must number as many as the cards laid, so the 67 opening of four
            // hearts and three nines needs seven.
            int total = 0;
            int laid = 0;
            for (const TableMeld& m : o.melds) {
                EXPECT_EQ(melds::describeInvalidMeld(m), "");
                total += o.pairs ? 1 : melds::sumSeriPoint(m);
                laid += static_cast<int>(m.cardNumbers.size());
            }
            EXPECT_EQ(total, o.total);
            EXPECT_EQ(static_cast<int>(o.slots.size()), laid);
        }
        // An expected 0 also accepts a kind that is not named at all. The reverse does not hold: a
        // row with -1 fails if an opening with total 0 is named.
        if (!(p.series == 0 && series == -1)) {
            EXPECT_EQ(series, p.series);
        }
        EXPECT_EQ(seriesAllowed, p.seriesAllowed);
        if (!(p.pairs == 0 && pairs == -1)) {
            EXPECT_EQ(pairs, p.pairs);
        }
        EXPECT_EQ(pairsAllowed, p.pairsAllowed);
        std::vector<std::vector<int>> additions;
        for (const hints::Addition& a : h.additions) additions.push_back({a.card, a.meld, a.joker});
        EXPECT_EQ(additions, p.additions);
        EXPECT_EQ(h.mustReturnDiscard, p.mustReturn);
        // The computer player always names a discard unless the taken card binds the hand.
        EXPECT_EQ(h.discard == kEmpty, p.mustReturn);
        expectAccepted(p.table, h, 0);
        expectWarningsMatchTheTable(p.table, 0);
    }
}

// Every case shares two melds: the hearts run 5-6-7 at index 0 and the nines without spades at
// index 1. H(8) therefore fits meld 0, S(9) fits meld 1 and S(4) fits neither.
TEST(Hints, TheWarningNamesTheRuleThatCharges) {
    struct Case {
        std::string name;
        int seat;
        std::vector<int> hand;
        int discard;
        hints::Cost reason;
        // Index of the table meld the card fits, or -1 when the reason is not a meld.
        int meld;
        bool endsHand;
    };
    const std::vector<Case> cases = {
        {"a card that extends a table run", 0, {H(8), S(2), C(4)}, H(8), hints::Cost::FitsTableMeld, 0, false},
        {"a card for the group, not yet opened", 0, {S(9), S(2), C(4)}, S(9), hints::Cost::FitsTableMeld, 1, false},
        {"the joker", 0, {J, S(2), C(4)}, J, hints::Cost::Joker, -1, false},
        {"a card that fits nothing", 0, {S(4), S(2), C(4)}, S(4), hints::Cost::None, -1, false},
        {"the human's last card but one is weighed in the hand", 0, {H(8), S(2)}, H(8), hints::Cost::FitsTableMeld, 0, false},
        {"a computer player's last card but one goes free", 1, {H(8), S(2)}, H(8), hints::Cost::None, -1, false},
        {"a computer player's joker is charged to the end", 1, {J, S(2)}, J, hints::Cost::Joker, -1, false},
        {"the last card ends the hand", 0, {H(8)}, H(8), hints::Cost::None, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t = TableBuilder()
                      .hand(c.seat, c.hand)
                      .meld(2, kSetRun, {H(5), H(6), H(7)})
                      .meld(3, kSetGroup, {C(9), D(9), H(9)})
                      .opened(c.seat)
                      .turn(c.seat, Phase::MayDiscard)
                      .build();
        // The wording of the case name switches this setup. Renaming that case without these words
        // would leave the seat opened.
        if (c.name.find("not yet opened") != std::string::npos) t.playerData_didOpenned[c.seat] = false;
        const hints::DiscardCheck d = hints::checkDiscard(SeatView::of(t, c.seat), c.discard);
        EXPECT_FALSE(d.refused);
        EXPECT_EQ(d.reason, c.reason);
        EXPECT_EQ(d.meld, c.meld);
        EXPECT_EQ(d.endsHand, c.endsHand);
        // This goes over the whole hand, so the cards the case does not name are compared with the
        // table too.
        expectWarningsMatchTheTable(t, c.seat);
    }
}

// Played positions: every hint the table accepts, every warning what it charges, and
// no opening the computer player finds is worth more than the one named.
TEST(Hints, PlayedHandsHintOnlyAcceptedMovesAndWarnAsTheTableCharges) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::Seed(seed);
        Table t;
        // The options are set before the game starts because each hand start copies them into
        // play. Seeds divisible by 3 use 101 and even seeds turn the second option on, so seed 6
        // plays with both.
        t.tempMinTotalOpen = seed % 3 == 0 ? 101 : 51;
        t.tempIsKatlamali = seed % 2 == 0;
        t.finishNum = 3;
        t.StartNewGame();
        std::array<BotPlayer, kPlayerCount> bots;
        // The cap keeps a match that never finishes from hanging the test. The usual way out is
        // the break after the third hand.
        for (int step = 0; step < 6000; ++step) {
            if (t.phase == Phase::HandOver) {
                if (t.numOfPlayedGame >= t.finishNum) break;
                t.StartNewHand();
            }
            const int seat = t.in_game_player_turn;
            // Taken after a possible new hand, and the table stays unchanged until the move is
            // applied below, so hints, plan and player all judge the same position.
            const SeatView v = SeatView::of(t, seat);
            if (t.phase == Phase::MayDiscard) {
                const hints::Hints h = hints::hintsFor(v);
                expectAccepted(t, h, seat);
                expectWarningsMatchTheTable(t, seat);
                TurnPlan plan;
                BotPlayer::planTurn(v, true, plan);
                // Only a first opening with series can be compared: pairs are counted, not summed
                // in points, and a seat that has opened no longer has a minimum to reach.
                if (!plan.moves.empty() && plan.moves[0].type == MoveType::Open &&
                    !plan.moves[0].pairs && !t.playerData_didOpenned[seat]) {
                    int bot = 0;
                    for (const TableMeld& m : plan.moves[0].melds) bot += melds::sumSeriPoint(m);
                    ASSERT_FALSE(h.openings.empty());
                    // The series opening is expected at the front of the list. It may beat the
                    // computer player's total but not fall below it.
                    EXPECT_GE(h.openings[0].total, bot);
                }
                // Failures inside the helpers do not stop this test by themselves. Leaving here
                // keeps one bad position from being reported again at every later step.
                if (::testing::Test::HasFailure()) return;
            }
            if (t.apply(bots[seat].next(v)).ok) continue;
            // Seat 0's rules differ a little from the computer players' (a joker's end,
            // a taken discard): when the stand-in is refused it ends its turn with a discard.
            ASSERT_EQ(seat, kHumanPlayer);
            ASSERT_EQ(t.phase, Phase::MayDiscard);
            // Cards are tried in slot order until the table takes one. After that the rest are
            // skipped, since a further refused discard would set the flag back to false.
            bool discarded = false;
            for (int code : t.playerCards[seat]) {
                if (discarded || code == kEmpty) continue;
                Move m;
                m.type = MoveType::Discard;
                m.seat = static_cast<std::int8_t>(seat);
                m.card = static_cast<std::int8_t>(code);
                discarded = t.apply(m).ok;
            }
            // Without an accepted discard the turn could not pass on and the same seat would be
            // refused again.
            ASSERT_TRUE(discarded);
        }
    }
}

}  // namespace
}  // namespace lumora::testing
