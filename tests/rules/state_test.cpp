// The table as a stored, checked value: check() holds on every position today's
// self-play reaches and names the fault of a broken one; the JSON form round-trips
// exactly and refuses what is not a table; the builder makes positions that pass.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/modes/SelfPlay.h"
#include "rules/Table.h"
#include "rules/TableBuilder.h"
#include "rules/TableJson.h"
#include "RulesTestSupport.h"

namespace lumora::testing {
namespace {


// ---- Every position of today's self-play ----

TEST(TableCheck, HoldsOnEveryPositionOfTodaysSelfPlay) {
    // These counters show that the run met the situations check() has rules for; without them the
    // test could pass on positions that exercise little. One position can raise several of them.
    int positions = 0;
    int handsOver = 0;
    int afterDraw = 0;
    int withPairMelds = 0;
    int raisedMinimum = 0;
    std::uint64_t seed = 1;
    // Four lengths, four minimums and two switches make 64 combinations of ten matches each, 640
    // matches in all.
    for (int length : {1, 3, 5, 7}) {
        for (int minimum : {51, 71, 81, 101}) {
            for (bool doubling : {false, true}) {
                for (bool takeDiscard : {false, true}) {
                    selfplay::Options o;
                    // Each combination has its own seed, from 1 in steps of 1000 up to 63001. A
                    // fault message names the seed and the options, so that run can be repeated.
                    o.seed = seed;
                    o.matches = 10;
                    o.length = length;
                    o.minimum = minimum;
                    o.doubling = doubling;
                    o.takeDiscard = takeDiscard;
                    seed += 1000;
                    selfplay::Driver driver(o);
                    // Starts again for each combination, so one bad setting cannot use up the
                    // messages of the next.
                    int faults = 0;
                    // Holds only references, so it sees the table as it stands at the moment of
                    // each call. It must outlive run(), since the hook below refers to it.
                    auto onPosition = [&] {
                        const Table& t = driver.table();
                        ++positions;
                        handsOver += t.phase == Phase::HandOver;
                        afterDraw += t.phase == Phase::MayDiscard;
                        // Measured against the minimum the match was set up with, so this counts
                        // only positions where an opening has raised it.
                        raisedMinimum += t.minTotalOpen > minimum;
                        for (const TableMeld& m : t.middleCardSetList) {
                            if (m.setType == kSetPair) {
                                ++withPairMelds;
                                // One pair is enough: the counter is for positions, not for melds.
                                break;
                            }
                        }
                        const std::string why = t.check();
                        // The increment runs only when there is a fault. The first three are
                        // printed and later ones pass silently, but the test has already failed by
                        // then.
                        if (!why.empty() && faults++ < 3) {
                            ADD_FAILURE() << why << " (seed " << o.seed << ", length " << length
                                          << ", minimum " << minimum << ", doubling " << doubling
                                          << ", take " << takeDiscard << ", hand "
                                          << t.numOfPlayedGame << ")";
                        }
                    };
                    // Both hooks lead to the same check, and the seat number is not needed. They
                    // have to be set before run(), which plays all the matches.
                    driver.beforeBotTurn = [&](int) { onPosition(); };
                    driver.onPosition = onPosition;
                    driver.run();
                    // A driver that stopped early would have shown fewer positions, so its own
                    // failure text has to be empty too.
                    const std::string failure = driver.failure();
                    ASSERT_EQ(failure, "");
                }
            }
        }
    }
    // The positions reach what the checks are about: hand ends, the starter's 15
    // cards, pairs on the table, doubled minimums.
    EXPECT_GT(positions, 80000);
    // These are lower bounds, not exact counts. A change in the bots' play may move the numbers,
    // but a fall below a bound means the check has lost much of its coverage.
    EXPECT_GT(handsOver, 1000);
    EXPECT_GT(afterDraw, 1000);
    EXPECT_GT(withPairMelds, 500);
    EXPECT_GT(raisedMinimum, 1000);
}

// ---- The builder ----

// Seat 0 opened with a run and holds both copies of three cards and the joker; seat 1
// has not opened; seat 2 opened with pairs; seat 3 with a group and is on turn to draw.
TableBuilder midHand() {
    // Later cases rely on this layout. The six cards of seat 0 lie in slots 0 to 5 in the order
    // given, so slot 6 is free, and the table melds are 0 for the run, 1 for the pair and 2 for
    // the group. Seat 1 holds 14 cards. The ace of spades is the top of the pile.
    return TableBuilder()
        .indicator(D(2))
        .hand(0, {D(5), D(5), D(6), D(6), S(9), J})
        .meld(0, kSetRun, {H(2), H(3), H(4), H(5)})
        .meld(2, kSetPair, {C(10), C(10)})
        .meld(3, kSetGroup, {D(12), C(12), H(12)})
        .pile({S(14)})
        .turn(3, Phase::MayDraw);
}

// Seat 2 laid two runs of seven and discarded its last card; the others have not opened.
TableBuilder seat2Finishes(int card) {
    // Fourteen cards on the table and the one discarded make 15, the hand of a player who has
    // drawn. The finishing card is a parameter because the joker doubles the score.
    return TableBuilder()
        .meld(2, kSetRun, {H(2), H(3), H(4), H(5), H(6), H(7), H(8)})
        .meld(2, kSetRun, {S(2), S(3), S(4), S(5), S(6), S(7), S(8)})
        .handOver(2, card);
}

// The counterpart of the broken positions further down: unusual but legal tables must give an
// empty message, or check() would be too strict.
TEST(TableBuilder, PositionsPassTheCheck) {
    struct Case {
        const char* name;
        // A function and not a finished table, so that a case can also change fields after
        // build().
        std::function<Table()> make;
    };
    const std::vector<Case> cases = {
        {"default", [] { return TableBuilder().build(); }},
        {"mid-hand", [] { return midHand().build(); }},
        {"the starter's first discard",
         [] { return TableBuilder().starter(2).turn(2, Phase::MayDiscard).deckLeft(48).build(); }},
        {"a series opener lays a pair once somebody opened with pairs",
         [] {
             // Seat 3 opened with a group, and its pair is allowed only because seat 2 has opened
             // with pairs. The joker is the second of two, as seat 0 holds the other.
             return midHand().meld(3, kSetPair, {S(3), J}).build();
         }},
        {"seat 0 took the top discard",
         [] {
             // Eight diamonds, six clubs and the seven of spades are 15 cards, one more than
             // dealt, which fits a player who has taken a card and still has to discard.
             Table t = TableBuilder()
                           .hand(0, {D(3), D(4), D(5), D(6), D(7), D(8), D(9), D(10), C(3), C(4),
                                     C(5), C(6), C(7), C(8), S(7)})
                           .turn(0, Phase::MayDiscard)
                           .build();
             // The taken card must be in the hand of seat 0, and seat 0 must be on turn after
             // drawing; both hold here.
             t.takenDiscard = S(7);
             t.lastDrawn = S(7);
             return t;
         }},
        {"a joker taken back waits for the added card to leave a full hand",
         [] {
             // Eleven cards in hand, three on the table and the joker still owed make the 15 of a
             // player who has drawn. The debt is allowed only during that player's own turn.
             return TableBuilder()
                 .meld(1, kSetRun, {S(2), S(3), S(4)})
                 .hand(1, {D(3), D(4), D(5), D(6), D(7), D(8), D(9), D(10), C(3), C(4), C(5)})
                 .owes(1, 1)
                 .turn(1, Phase::MayDiscard)
                 .build();
         }},
        {"doubling raised the minimum",
         [] {
             // The match starts at 71 and the raised value is written in afterwards. 93 is
             // accepted because seats 0 and 3 opened with series; with no such opener a raised
             // minimum is a fault.
             Table t = midHand().match(5, 2, 71, true).build();
             t.minTotalOpen = 93;
             return t;
         }},
        {"the deck ran out", [] { return midHand().handOver(-1, kEmpty).build(); }},
        {"seat 2 finished, not scored yet", [] { return seat2Finishes(S(13)).build(); }},
        {"seat 2 finished and the hand is scored",
         [] {
             // The three players who have not opened are charged 100 each, and seat 0 carries one
             // penalty of 51 on top. The finishing card is an ordinary one, so the bonus is the
             // plain -100.
             return seat2Finishes(D(5))
                 .row(1, {100 + 51, 100, 0, 100}, {0, 0, -100, 0})
                 .scored()
                 .build();
         }},
        {"the third hand, two scored",
         [] {
             // Rows 1 and 2 are scored hands with one finisher's bonus each. Row 3 is the hand in
             // progress, so it may hold only penalties, here one and two times 51, and no bonus
             // yet.
             return midHand()
                 .match(3, 3)
                 .row(1, {100, 34, 0, 100}, {0, 0, -100, 0})
                 .row(2, {0, 200, 204, 60}, {-400, 0, 0, 0})
                 .row(3, {51, 0, 102, 0})
                 .build();
         }},
    };
    for (const Case& c : cases) {
        const Table t = c.make();
        EXPECT_EQ(t.check(), "") << c.name;
    }
}

// ---- Broken positions ----

TEST(TableCheck, NamesTheFaultOfABrokenPosition) {
    struct Case {
        const char* name;
        std::function<void(Table&)> breakIt;
        // Only this much of the message is compared, so a case can leave out whatever follows it.
        std::string expected;  // the start of the message
    };
    // Moves a card and clears the slot it came from. The deck stays complete, so the fault left is
    // the number of cards a player holds.
    auto moveCard = [](Table& t, int fromSeat, int fromSlot, int toSeat, int toSlot) {
        t.playerCards[toSeat][toSlot] = t.playerCards[fromSeat][fromSlot];
        t.playerCards[fromSeat][fromSlot] = kEmpty;
    };
    // An edit has to break the intended rule and leave the others whole, or the message may come
    // from another rule. Drawing a card without a discard therefore also advances card_index: no
    // card is duplicated, and only the total is wrong, 57 where MayDraw wants 56.
    const std::vector<Case> cases = {
        {"a card twice", [](Table& t) { t.playerCards[0][6] = D(6); },
         "6♦ is in 3 places, not 2: player 0's slot 2, player 0's slot 3, player 0's slot 6"},
        {"a card missing", [](Table& t) { t.playerCards[0][0] = kEmpty; },
         "5♦ is in 1 places, not 2: player 0's slot 1"},
        {"a code that is no card", [](Table& t) { t.droppedCards.back() = 60; },
         "code 60 on the discard pile"},
        {"the deck order not a deck", [](Table& t) { t.CardsInMainDeck[1] = t.GOSTERGE_CARD; },
         "the deck order holds 2♦ 3 times, not 2"},
        {"card_index before the deal ends", [](Table& t) { t.card_index = 40; },
         "card_index 40 outside 57..105"},
        {"the joker as the indicator", [](Table& t) { t.GOSTERGE_CARD = kJoker; },
         "the indicator is the joker"},
        {"the indicator not deck slot 0",
         [](Table& t) { std::swap(t.CardsInMainDeck[0], t.CardsInMainDeck[kDeckSize - 1]); },
         "the indicator 2♦ is not deck slot 0"},
        {"a card drawn without a discard",
         [](Table& t) { t.playerCards[0][6] = t.CardsInMainDeck[++t.card_index]; },
         "the hands and table melds hold 57 cards, 56 in MayDraw"},
        {"an invalid meld",
         [](Table& t) {
             // The same four cards stay in the meld, so the order is the only thing wrong with it.
             std::swap(t.middleCardSetList[0].cardNumbers[0],
                       t.middleCardSetList[0].cardNumbers[1]);
         },
         "table meld 0: run not one suit in consecutive ranks run [3♥ 2♥ 4♥ 5♥]"},
        {"a meld of a player who did not open", [](Table& t) { t.middleCardSetList[1].owner = 1; },
         "table meld 1 pair [10♣ 10♣] belongs to player 1, who has not opened"},
        {"a meld with no owner", [](Table& t) { t.middleCardSetList[2].owner = -1; },
         "table meld 2 has owner -1"},
        {"a run of a pairs opener", [](Table& t) { t.middleCardSetList[0].owner = 2; },
         "table meld 0 run [2♥ 3♥ 4♥ 5♥] of player 2, who opened with pairs"},
        {"a pair while nobody opened with pairs",
         [](Table& t) {
             // Both flags are cleared together. With only isPairOpenned cleared, the mismatch
             // between the two would be the fault, which is a case of its own below.
             t.playerData_isPair[2] = false;
             t.isPairOpenned = false;
         },
         "table meld 1 pair [10♣ 10♣] of player 2, who opened with series, while nobody opened "
         "with pairs"},
        {"an opener with no meld", [](Table& t) { t.playerData_didOpenned[1] = true; },
         "player 1 opened but owns no table meld"},
        {"isPairOpenned without its opening", [](Table& t) { t.isPairOpenned = false; },
         "isPairOpenned is false but a player opened with pairs"},
        {"pairs without having opened", [](Table& t) { t.playerData_isPair[1] = true; },
         "player 1 opened with pairs but has not opened"},
        {"a player who has not opened holds fewer than dealt",
         [&](Table& t) { moveCard(t, 1, 0, 3, 13); },
         "player 1 has not opened but holds 13 cards, not 14"},
        {"a hand of 15 before the draw", [&](Table& t) { moveCard(t, 0, 0, 2, 14); },
         "player 2 holds 15 cards in MayDraw, not 1..14"},
        {"a joker owed outside the turn",
         [](Table& t) {
             // The joker leaves the hand as the debt is entered, so it is the time of the debt
             // that is wrong: seat 3 is on turn, not seat 0.
             t.playerCards[0][5] = kEmpty;
             t.jokersOwed[0] = 1;
         },
         "player 0 is owed a joker outside its turn"},
        {"the turn out of range", [](Table& t) { t.in_game_player_turn = 4; },
         "in_game_player_turn 4 outside 0..3"},
        {"a hand beyond the match", [](Table& t) { t.numOfPlayedGame = 4; },
         "numOfPlayedGame 4 outside 1..finishNum 3"},
        {"a match longer than the tables", [](Table& t) { t.finishNum = 8; },
         "finishNum 8 outside 1..7"},
        {"an opening minimum that is no option", [](Table& t) { t.tempMinTotalOpen = 60; },
         "tempMinTotalOpen 60 is not 51, 71, 81 or 101"},
        {"a minimum below the lowest", [](Table& t) { t.minTotalOpen = 40; },
         "minTotalOpen 40 outside 51..155"},
        {"HandOver without the hand's end", [](Table& t) { t.phase = Phase::HandOver; },
         "handEnd.ended false in HandOver"},
        {"the deck ran out with cards in it",
         [](Table& t) {
             // Nobody finishing is a legal end only when the deck is used up, and this position
             // still has 30 cards to draw.
             t.phase = Phase::HandOver;
             t.handEnd = {true, -1, -1};
         },
         "the hand ended with nobody finishing and 30 cards left in the deck"},
        {"a finisher who has not opened",
         [](Table& t) {
             // The turn is handed to the finisher and the ace of spades really is on top of the
             // pile, which leaves the missing opening as the fault.
             t.phase = Phase::HandOver;
             t.in_game_player_turn = 1;
             t.handEnd = {true, 1, S(14)};
         },
         "the finisher player 1 has not opened"},
        {"the finishing card not on the pile",
         [](Table& t) {
             // Seat 3 has opened and is on turn already, so only the card is wrong: this queen is
             // not the one on top of the pile.
             t.phase = Phase::HandOver;
             t.handEnd = {true, 3, D(12)};
         },
         "the finishing discard Q♦ is not the top of the pile"},
        {"opened this turn before drawing", [](Table& t) { t.IS_OPENNED_AND_FINISHED = true; },
         "IS_OPENNED_AND_FINISHED before player 3 has drawn"},
        {"a taken discard outside seat 0's turn", [](Table& t) { t.takenDiscard = S(9); },
         "takenDiscard 9♠ outside player 0's turn after drawing"},
        {"drawn before the draw", [](Table& t) { t.lastDrawn = S(9); },
         "lastDrawn 9♠ before the draw"},
        {"a bad total", [](Table& t) { t.playersTotalPoints[1] = 5; },
         "total 5 of player 1 is not 0, the sum of its rows of the hands scored"},
        {"a penalty that is not 51", [](Table& t) { t.playerPointDatas_positive[1][3] = 50; },
         "penalties 50 of player 3 in hand 1 are not a multiple of 51"},
        {"points of a hand not played", [](Table& t) { t.playerPointDatas_positive[2][0] = 51; },
         "points of player 0 in hand 2 not played yet"},
        {"a bonus before the hand is scored",
         [](Table& t) { t.playerPointDatas_negative[1][3] = -100; },
         "a finisher's bonus for player 3 in hand 1, which is not scored"},
    };
    // The position has to pass before it is broken, otherwise a message could come from the
    // builder and not from the edit.
    const Table good = midHand().build();
    ASSERT_EQ(good.check(), "");
    for (const Case& c : cases) {
        // Each case edits its own copy, so faults do not pile up from one case to the next.
        Table t = good;
        c.breakIt(t);
        const std::string why = t.check();
        EXPECT_EQ(why.substr(0, c.expected.size()), c.expected) << c.name << ": " << why;
    }
}

// Covers faults that need a different table from the mid-hand one, such as an empty deck, a scored
// hand or a table where nobody has opened.
TEST(TableCheck, NamesTheFaultOfPositionsBuiltWrong) {
    struct Case {
        const char* name;
        std::function<Table()> make;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"MayDraw with the deck empty", [] { return TableBuilder().deckLeft(0).build(); },
         "MayDraw with the deck empty"},
        {"a scored hand whose bonus was not doubled for the joker",
         [] {
             // Finishing with the joker doubles the hand: the three unopened players are rightly
             // charged 200, but the bonus was left at -100.
             return seat2Finishes(J).row(1, {200, 200, 0, 200}, {0, 0, -100, 0}).scored().build();
         },
         "bonus -100 of player 2 in hand 1, not -200"},
        {"a scored hand that charged an unopened player too little",
         [] {
             // An unopened player owes 100 here, and penalties can only add multiples of 51 to
             // that. 90 is below the score itself.
             return seat2Finishes(D(5)).row(1, {100, 90, 0, 100}, {0, 0, -100, 0}).scored().build();
         },
         "points 90 of player 1 in hand 1 are not its score 100 plus penalties of 51"},
        {"a minimum raised with nobody opened",
         [] {
             // 60 lies inside the permitted range of 51 to 155, so the value alone is not the
             // fault; there is no opening that could have raised it.
             Table t = TableBuilder().build();
             t.minTotalOpen = 60;
             return t;
         },
         "minTotalOpen 60 is raised but nobody opened with series"},
        {"a pairs minimum raised with nobody opened with pairs",
         [] {
             // Seat 1 opened, but with a run. The pairs minimum depends on an opening with pairs,
             // so an opening with series does not justify raising it.
             Table t = TableBuilder().meld(1, kSetRun, {S(2), S(3), S(4)}).build();
             t.minTotalOpenPair = 6;
             return t;
         },
         "minTotalOpenPair 6 is raised but nobody opened with pairs"},
        {"a taken discard not in the hand",
         [] {
             // Both copies of the ace of spades are placed on the pile, so neither can turn up in
             // the hand of seat 0.
             Table t = TableBuilder().pile({S(14), S(14)}).turn(0, Phase::MayDiscard).build();
             t.takenDiscard = S(14);
             return t;
         },
         "takenDiscard A♠ is not in player 0's hand"},
        {"a phase that is none",
         [] {
             // The cast makes a value outside the named phases, which check() has to report in
             // place of relying on the type.
             Table t = TableBuilder().build();
             t.phase = static_cast<Phase>(7);
             return t;
         },
         "phase 7 is not a phase"},
        {"two finishers' bonuses",
         [] {
             // Hand 1 is over because the match is in its second hand. Seats 0 and 3 both carry a
             // bonus there, although one hand has at most one finisher.
             return midHand().match(3, 2).row(1, {0, 100, 0, 0}, {-100, 0, 0, -100}).build();
         },
         "more than one finisher's bonus in hand 1"},
    };
    for (const Case& c : cases) {
        const std::string why = c.make().check();
        EXPECT_EQ(why.substr(0, c.expected.size()), c.expected) << c.name << ": " << why;
    }
}

// ---- JSON ----

TEST(TableJson, RoundTripsExactly) {
    // Chosen by phase and by ending: waiting to draw, waiting to discard, finished by a player,
    // and ended with an empty deck.
    std::vector<Table> tables = {
        midHand().build(),
        TableBuilder().starter(2).turn(2, Phase::MayDiscard).deckLeft(48).build(),
        seat2Finishes(S(13)).build(), midHand().handOver(-1, kEmpty).build()};
    Table taken = midHand().turn(3, Phase::MayDiscard).build();
    // The drawn card must be one the player really holds, so it is read from the hand the builder
    // dealt.
    taken.lastDrawn = taken.playerCards[3][0];
    tables.push_back(taken);
    // Today's positions: a whole match of every length.
    for (int length : {1, 7}) {
        // Doubling and taking discards are switched on so that raised minimums and taken cards can
        // reach the JSON form as well.
        selfplay::Options o;
        o.seed = 99;
        o.length = length;
        o.minimum = 81;
        o.doubling = true;
        o.takeDiscard = true;
        selfplay::Driver driver(o);
        // Tables are stored by value, since the driver goes on changing its own.
        driver.beforeBotTurn = [&](int) { tables.push_back(driver.table()); };
        driver.onPosition = [&] { tables.push_back(driver.table()); };
        ASSERT_TRUE(driver.run()) << driver.failure();
    }
    for (const Table& t : tables) {
        // Checked first because fromJson also refuses positions that break the rules; a failure
        // here points to the position, not to the JSON code.
        ASSERT_EQ(t.check(), "");
        const std::string text = toJson(t);
        std::string why;
        const std::optional<Table> back = fromJson(text, &why);
        ASSERT_TRUE(back.has_value()) << why;
        EXPECT_TRUE(*back == t);
        // Writing the table that was read must give the same text again, so the form is stable as
        // well as complete.
        EXPECT_EQ(toJson(*back), text);
    }
}

// Pins names and values of the stored form. A round trip alone would still pass if a field were
// renamed in the writer and the reader together.
TEST(TableJson, WritesTheTablesOwnNames) {
    const nlohmann::json doc = nlohmann::json::parse(toJson(midHand().build()));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["phase"], "MayDraw");
    EXPECT_EQ(doc["GOSTERGE_CARD"], D(2));
    EXPECT_EQ(doc["playerCards"][0][5], J);
    // Seat 0 holds six cards in slots 0 to 5, so slot 6 is the first free one. Free slots are
    // written out, which keeps each card at its place.
    EXPECT_EQ(doc["playerCards"][0][6], kEmpty);
    // The second meld is the pair of seat 2. The ten of clubs is code 21, and the set type is
    // written as a word, not as its number.
    EXPECT_EQ(doc["middleCardSetList"][1],
              nlohmann::json::parse(R"({"cardNumbers":[21,21],"setType":"pair","owner":2})"));
    // A hand still in play writes the whole object with -1 for finisher and card, and does not
    // leave the fields out.
    EXPECT_EQ(doc["handEnd"],
              nlohmann::json::parse(R"({"ended":false,"finisher":-1,"cardNum":-1})"));
    EXPECT_EQ(doc["CardsInMainDeck"].size(), 106u);
}

TEST(TableJson, RefusesWhatIsNotATable) {
    const nlohmann::json good = nlohmann::json::parse(toJson(midHand().build()));
    // Changes one thing in a copy of the valid document, so the rest of it cannot cause the
    // refusal.
    auto edited = [&good](const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json doc = good;
        edit(doc);
        return doc.dump();
    };
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // The refusals come in layers. Text that does not parse fails first, then a wrong top level or
    // version, then missing, unknown, mistyped or outsized fields, which are named by their full
    // path. The card_index of 40 is well formed and falls only to the rules of check(). The
    // hundred nested lists are balanced and so valid JSON; their depth is what gets them refused.
    const std::vector<Case> cases = {
        {"empty", "", "not a JSON document"},
        {"cut short", good.dump().substr(0, 200), "not a JSON document"},
        {"a list", "[1, 2]", "the document is not an object"},
        {"no version", "{}", "the document has no version"},
        {"another version", edited([](auto& d) { d["version"] = 2; }),
         "version 2 is not 1, the one this build reads"},
        {"a field missing", edited([](auto& d) { d.erase("card_index"); }),
         "field card_index is missing"},
        {"an unknown field", edited([](auto& d) { d["colour"] = 1; }), "unknown field colour"},
        {"a meld's unknown field", edited([](auto& d) { d["middleCardSetList"][0]["colour"] = 1; }),
         "unknown field middleCardSetList[0].colour"},
        {"a number as text", edited([](auto& d) { d["card_index"] = "60"; }),
         "card_index is not an integer"},
        {"a fraction", edited([](auto& d) { d["card_index"] = 60.5; }),
         "card_index is not an integer"},
        {"a card beyond its byte", edited([](auto& d) { d["playerCards"][1][3] = 200; }),
         "playerCards[1][3] 200 is out of range"},
        {"an int beyond int", edited([](auto& d) { d["minTotalOpen"] = 1ull << 40; }),
         "minTotalOpen 1099511627776 is out of range"},
        {"a short deck", edited([](auto& d) { d["CardsInMainDeck"].erase(0); }),
         "CardsInMainDeck has 105 entries, not 106"},
        {"a pile longer than the deck",
         edited([](auto& d) { d["droppedCards"] = std::vector<int>(107, 3); }),
         "droppedCards has 107 entries, more than 106"},
        {"a phase by no name", edited([](auto& d) { d["phase"] = "Waiting"; }),
         "phase \"Waiting\" is not one of its names"},
        {"a set type by no name",
         edited([](auto& d) { d["middleCardSetList"][0]["setType"] = "triple"; }),
         "middleCardSetList[0].setType \"triple\" is not one of its names"},
        {"a flag as a number", edited([](auto& d) { d["handEnd"]["ended"] = 0; }),
         "handEnd.ended is not true or false"},
        {"a meld not an object", edited([](auto& d) { d["middleCardSetList"][2] = 5; }),
         "middleCardSetList[2] is not an object"},
        {"a position the rules cannot reach", edited([](auto& d) { d["card_index"] = 40; }),
         "not a position the rules can reach: card_index 40 outside 57..105"},
        {"nested deeper than a table", std::string(100, '[') + std::string(100, ']'),
         "the document nests deeper than a table"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a message from an earlier case cannot be taken for this
        // one.
        std::string why;
        const std::optional<Table> t = fromJson(c.text, &why);
        EXPECT_FALSE(t.has_value()) << c.name;
        // Compares the beginning only, which leaves room for detail after the fixed part, and
        // prints the full message on a mismatch.
        EXPECT_EQ(why.substr(0, c.expected.size()), c.expected) << c.name << ": " << why;
    }
}

}  // namespace
}  // namespace lumora::testing
