// The move trace written from a move's events: the lines the game has always written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "log/Trace.h"
#include "rules/TableTrace.h"

namespace lumora::testing {
namespace {

// Clubs start at code 13 and hearts at 26, with face 2 first in each: C(9) is 13 + 9 - 2 = 20 and
// H(6) is 26 + 6 - 2 = 30.
constexpr int C(int face) {
    return 13 + face - 2;
}
constexpr int H(int face) {
    return 26 + face - 2;
}

class TableTrace : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(trace::open(path_)); }
    void TearDown() override { trace::close(); }

    // Applies the move, traces its events and expects the move to be accepted.
    void play(Table& t, Move m) {
        // A fresh list for each move, so no event is traced twice. A failed ASSERT leaves play()
        // alone: the refused move writes nothing and the test goes on to the next one.
        Events events;
        ASSERT_TRUE(t.apply(m, &events).ok);
        traceEvents(t, events);
    }
    std::string lines() {
        // Closed before reading, so that all lines are in the file. TearDown closes again, so
        // trace::close() has to accept a trace that is already closed.
        trace::close();
        std::ifstream in(path_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string path_ = ::testing::TempDir() + "table_trace.txt";
};

Move move(MoveType type, int seat, int card = kEmpty) {
    Move m;
    m.type = type;
    m.seat = static_cast<std::int8_t>(seat);
    m.card = static_cast<std::int8_t>(card);
    return m;
}

TEST_F(TableTrace, AHumanTurnAndAHandEndWriteTheirLinesInOrder) {
    Table t;
    t.numOfPlayedGame = 1;
    // Each code fills two neighbouring slots: 60 and 61 both hold 30, the six of hearts.
    for (int i = 0; i < kDeckSize; ++i) t.CardsInMainDeck[i] = static_cast<std::int8_t>(i / 2);
    t.card_index = 60;
    for (auto& hand : t.playerCards) hand.fill(kEmpty);
    t.in_game_player_turn = 0;
    t.phase = Phase::MayDraw;
    t.playerCards[0][1] = static_cast<std::int8_t>(H(6));
    t.playerCards[0][2] = static_cast<std::int8_t>(C(3));
    t.droppedCards.push_back(static_cast<std::int8_t>(C(9)));
    // The joker stands for the six, so adding H(6) later frees it into seat 0's hand.
    t.middleCardSetList.push_back(TableMeld{{H(5), kJoker, H(7)}, kSetRun, 1});

    Move pairs = move(MoveType::SwitchToPairs, 0);
    pairs.pairs = true;
    play(t, pairs);
    pairs.pairs = false;
    play(t, pairs);
    play(t, move(MoveType::TakeDiscard, 0));
    play(t, move(MoveType::ReturnDiscard, 0, C(9)));
    play(t, move(MoveType::DrawFromDeck, 0));  // deck slot 61: code 30, the six of hearts
    // Set by hand, so that a card can be added without playing an opening first.
    t.playerData_didOpenned[0] = true;
    play(t, move(MoveType::AddCard, 0, H(6)));
    play(t, move(MoveType::Discard, 0, H(6)));
    t.in_game_player_turn = 0;  // back to seat 0 with the joker and the three
    // Starting at MayDiscard skips the draw, so the hand only shrinks and the three is its last
    // card.
    t.phase = Phase::MayDiscard;
    play(t, move(MoveType::Discard, 0, kJoker));
    t.in_game_player_turn = 0;
    t.phase = Phase::MayDiscard;
    play(t, move(MoveType::Discard, 0, C(3)));
    // Compared whole, so an extra, missing or swapped line fails. Nine moves give twelve lines:
    // the add, the joker's discard and the last discard write two each.
    EXPECT_EQ(lines(),
              "0 pairs on\n"
              "0 pairs off\n"
              "0 take 9♣\n"
              "0 untake 9♣\n"
              "0 draw 6♥\n"
              "0 add 6♥ to 0 [5♥ 6♥ 7♥]\n"
              "0 joker back from 0\n"
              "0 discard 6♥\n"
              "0 discard Joker\n"
              "0 penalty 51\n"
              "0 discard 3♣\n"
              "hand 1 end 0 3♣ x1 points -49 100 100 100 totals -49 100 100 100\n");
}

}  // namespace
}  // namespace lumora::testing
