// The computer players on recorded positions: at 3,487 bot turns met in seeded
// self-play (every match length, the minimums 51 and 101, with and without doubling
// and the take-discard option) the bot, deciding from its seat's view and moving
// through Table::apply, must leave the table as the game's computer players did
// before the table model. Also: the view hides what the seat may not see, a refused
// move is planned afresh, and the rack arrangement of 4,684 recorded hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BotTestSupport.h"
#include "RulesTestSupport.h"
#include "rules/TableJson.h"
#include "rules/bots/BotPlayer.h"

namespace lumora::testing {
namespace {

Move makeDraw(int seat) {
    return makeMove(MoveType::DrawFromDeck, seat);
}

// One recorded bot turn: the option, the position before it and what the turn left.
struct RecordedTurn {
    bool takeDiscard = false;
    Table before;
    std::string after;
};

const std::vector<RecordedTurn>& recordedTurns() {
    static const std::vector<RecordedTurn> turns = [] {
        std::vector<RecordedTurn> out;
        for (const std::string& line : dataLines("bot_turns.txt.gz")) {
            const std::vector<std::string> f = split(line, '\t');
            if (f.size() != 3) continue;
            std::string why;
            const std::optional<Table> t = fromJson(f[1], &why);
            if (!t) {
                ADD_FAILURE() << "a recorded position is refused: " << why;
                continue;
            }
            out.push_back({f[0] == "1", *t, f[2]});
        }
        return out;
    }();
    return turns;
}

// What a bot turn may change, in the recorded form: the hands, the table melds (set
// type and cards), the pile, the deck index, the openings, the minimums, the flag of
// an opening in this turn, the hand's rows and the totals, the hand end and the
// jokers owed.
std::string outcome(const Table& t) {
    std::ostringstream o;
    for (int p = 0; p < kPlayerCount; ++p) o << (p ? ";" : "") << csv(t.playerCards[p]);
    o << '|';
    for (std::size_t m = 0; m < t.middleCardSetList.size(); ++m)
        o << (m ? ";" : "") << static_cast<int>(t.middleCardSetList[m].setType) << ':'
          << csv(t.middleCardSetList[m].cardNumbers);
    o << '|' << csv(t.droppedCards) << '|' << t.card_index << '|' << csv(t.playerData_didOpenned)
      << '|' << csv(t.playerData_isPair) << '|' << t.isPairOpenned << '|' << t.minTotalOpen << '|'
      << t.minTotalOpenPair << '|' << t.IS_OPENNED_AND_FINISHED << '|';
    const int h = t.numOfPlayedGame;
    o << csv(t.playerPointDatas_positive[h]) << '|' << csv(t.playerPointDatas_negative[h]) << '|'
      << csv(t.playersTotalPoints) << '|' << t.handEnd.ended << ',' << t.handEnd.finisher << ','
      << t.handEnd.cardNum << '|' << csv(t.jokersOwed);
    return o.str();
}

// Plays the seat on turn until it has discarded or the hand is over. "" when every
// move was accepted, else the refused move and why.
std::string playTurn(Table& t, BotPlayer& bot, std::vector<std::string>* played = nullptr) {
    const int seat = t.in_game_player_turn;
    for (int step = 0; step < 2 + static_cast<int>(kMaxPlanMoves); ++step) {
        const Move move = bot.next(SeatView::of(t, seat));
        if (played) played->push_back(moveText(move));
        if (move.seat != seat) return "a move for another seat";
        const MoveResult r = t.apply(move);
        if (!r.ok) return "refused: " + moveText(move) + " (" + r.refusal + ")";
        if (move.type == MoveType::Discard || t.phase == Phase::HandOver) return "";
    }
    return "no discard";
}

TEST(RecordedBotTurns, EveryTurnLeavesTheTableAsTheGameDid) {
    const std::vector<RecordedTurn>& turns = recordedTurns();
    ASSERT_EQ(turns.size(), 3487u) << "recorded bot turns missing";
    int withLayDowns = 0;
    int handEnds = 0;
    // One player per seat kept over the recorded turns, as a match keeps them: what it
    // remembers only saves time, so it plays as a fresh one does.
    std::array<std::array<BotPlayer, kPlayerCount>, 2> kept;
    for (int option = 0; option < 2; ++option)
        kept[option].fill(BotPlayer(BotOptions{option == 1}));
    for (std::size_t i = 0; i < turns.size(); ++i) {
        const RecordedTurn& turn = turns[i];
        Table t = turn.before;
        BotPlayer bot(BotOptions{turn.takeDiscard});
        std::vector<std::string> played;
        const std::string why = playTurn(t, bot, &played);
        std::string moves;
        for (const std::string& m : played) moves += " {" + m + "}";
        ASSERT_EQ(why, "") << "turn " << i << ":" << moves;
        ASSERT_EQ(outcome(t), turn.after) << "turn " << i << ":" << moves;
        ASSERT_EQ(t.check(), "") << "turn " << i;

        Table again = turn.before;
        ASSERT_EQ(playTurn(again, kept[turn.takeDiscard][again.in_game_player_turn]), "")
            << "turn " << i;
        ASSERT_TRUE(again == t) << "turn " << i << " with a kept player";
        withLayDowns += played.size() > 2;
        handEnds += t.phase == Phase::HandOver;
    }
    // The recording covers lay-downs and hand ends, not only draws and discards.
    EXPECT_GT(withLayDowns, 200);
    EXPECT_GT(handEnds, 20);
}

// The other hands and the deck, dealt anew among their own places.
void shuffleUnseen(Table& t, int seat, std::mt19937& rng) {
    std::vector<std::int8_t*> places;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p == seat) continue;
        for (auto& code : t.playerCards[p]) {
            if (code != kEmpty) places.push_back(&code);
        }
    }
    for (int i = t.card_index + 1; i < kDeckSize; ++i) places.push_back(&t.CardsInMainDeck[i]);
    std::vector<std::int8_t> codes;
    for (const std::int8_t* place : places) codes.push_back(*place);
    std::shuffle(codes.begin(), codes.end(), rng);
    for (std::size_t i = 0; i < places.size(); ++i) *places[i] = codes[i];
}

// A bot decides from what its seat may see: two tables that differ only in the other
// hands and the deck order give the same view and the same moves, at the draw and
// for the rest of the turn.
TEST(SeatViewFairness, UnseenCardsChangeNothing) {
    std::mt19937 rng(7);
    int plansWithLayDowns = 0;
    for (const RecordedTurn& turn : recordedTurns()) {
        const BotOptions options{turn.takeDiscard};
        Table table = turn.before;
        const int p = table.in_game_player_turn;
        Table other = table;
        shuffleUnseen(other, p, rng);
        ASSERT_FALSE(table.CardsInMainDeck == other.CardsInMainDeck &&
                     table.playerCards == other.playerCards);
        if (table.phase == Phase::MayDraw) {
            const SeatView a = SeatView::of(table, p);
            ASSERT_TRUE(sameView(a, SeatView::of(other, p)));
            ASSERT_TRUE(sameMove(BotPlayer::chooseDraw(a, options),
                                 BotPlayer::chooseDraw(SeatView::of(other, p), options)));
            if (table.getNumOfCardsInMainDeck() <= 0) continue;
            ASSERT_TRUE(table.apply(makeDraw(p)).ok);
            other = table;
            shuffleUnseen(other, p, rng);
        }
        const SeatView a = SeatView::of(table, p);
        const SeatView b = SeatView::of(other, p);
        ASSERT_TRUE(sameView(a, b));
        TurnPlan planA;
        TurnPlan planB;
        BotPlayer::planTurn(a, true, planA);
        BotPlayer::planTurn(b, true, planB);
        ASSERT_EQ(planA.moves.size(), planB.moves.size());
        for (std::size_t i = 0; i < planA.moves.size(); ++i)
            ASSERT_TRUE(sameMove(planA.moves[i], planB.moves[i])) << moveText(planA.moves[i]);
        plansWithLayDowns += planA.moves.size() > 1;
    }
    EXPECT_GT(plansWithLayDowns, 200);
}

// A move the rules refused leaves the view as it was: the bot plans again from it
// instead of going on to the next move of a plan that no longer holds.
TEST(BotPlayerQueue, AViewThatDidNotChangeIsPlannedAgain) {
    int checked = 0;
    for (const RecordedTurn& turn : recordedTurns()) {
        Table table = turn.before;
        const int p = table.in_game_player_turn;
        if (table.phase == Phase::MayDraw) {
            if (table.getNumOfCardsInMainDeck() <= 0) continue;
            ASSERT_TRUE(table.apply(makeDraw(p)).ok);
        }
        const SeatView view = SeatView::of(table, p);
        TurnPlan plan;
        BotPlayer::planTurn(view, true, plan);
        if (plan.moves.size() < 2) continue;
        BotPlayer bot;
        const Move first = bot.next(view);
        ASSERT_TRUE(sameMove(first, plan.moves[0]));
        ASSERT_TRUE(sameMove(bot.next(view), first)) << moveText(first);
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

// The rows of the align button for hands met in self-play (slot order, empty slots
// included), as the game arranged them before the table model.
TEST(RackArrangement, SameRowsAsRecorded) {
    const std::vector<std::string> lines = dataLines("rack_rows.txt.gz");
    ASSERT_EQ(lines.size(), 4684u) << "recorded rack rows missing";
    for (const std::string& line : lines) {
        const std::vector<std::string> f = split(line, '|');
        ASSERT_EQ(f.size(), 4u) << line;
        const std::vector<int> slots = numberList(f[0]);
        const RackRows rows = arrangeRack(std::span<const int>(slots));
        ASSERT_EQ(csv(rows.upper), f[1]) << "upper row of " << f[0];
        ASSERT_EQ(csv(rows.middle), f[2]) << "middle row of " << f[0];
        ASSERT_EQ(csv(rows.bottom), f[3]) << "bottom row of " << f[0];
    }
}

}  // namespace
}  // namespace lumora::testing
