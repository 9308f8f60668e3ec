// The hand end on the real table: what FinishGame shows and pays for a hand and
// for a match (the arithmetic itself is tested with the scoring rules).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "localization/LearningTexts.h"
#include "localization/LocalizationManager.h"
#include "settings/StoredKeys.h"
#include "scene/Effects.h"
#include "shell/GameManager.h"

using lumora::kEmpty;
using lumora::kJoker;

namespace {

// The indices are 13 apart, one rank in three suits, so a seat given several tens never holds the
// same card twice.
constexpr int kTens[3] = {8, 21, 34};  // 10♦ 10♣ 10♥: 30 points in a hand

// What EndHand writes for one player. The default is a seat that has not opened and holds nothing,
// so Seat{true} is an opened seat with an empty hand, which adds 0 points.
struct Seat {
    bool opened = false;
    bool pairs = false;
    int tens = 0;  // how many of kTens it still holds
};

// What the hand end asks of the services: the analytics events it sends are kept, and
// a rewarded video is ready when a test says so.
struct HandEndServices : TableServices {
    // Dereferenced without a check, so it must point at a vector before the scene can send an
    // event; SetUp does this first.
    std::vector<std::string>* events = nullptr;
    bool rewardedReady = false;
    void LogAnalyticsEvent(const std::string& e) override { events->push_back(e); }
    bool IsRewardedVideoReady() override { return rewardedReady; }
};

// Each test gives a hand's last position to EndHand, which overwrites a freshly built table,
// reports the finish and runs the scene until the hand is scored and shown. The checks then read
// the live table, the result widgets and the events the services kept. Seat 0 is the human.
class HandEnd : public lumora::testing::SceneFixture {
protected:
    void SetUp() override {
        services.events = &events;
        scene.services = &services;
    }
    void TearDown() override {
        // The services are a member of this fixture and are destroyed before the scene in the base
        // class, so the game must not keep their address. A test that built no game has nothing to
        // reset.
        if (gm()) gm()->services = &TableServices::None();
    }

    // Hand `hand` of a `length`-hand match, the seats as given, then the hand ends.
    void EndHand(int hand, int length, const std::array<Seat, 4>& seats, int finisher, int card,
                 bool openedThisTurn = false, std::array<int, 4> totals = {}) {
        // The build comes first because the position below replaces the hand it deals.
        BuildGame(6, {.dealAnimation = false});
        lumora::testing::LiveTable().playersTotalPoints = totals;
        lumora::testing::LiveTable().numOfPlayedGame = hand;
        lumora::testing::LiveTable().finishNum = length;
        lumora::testing::LiveTable().IS_OPENNED_AND_FINISHED = openedThisTurn;
        for (int p = 0; p < 4; ++p) {
            lumora::testing::LiveTable().playerData_didOpenned[static_cast<size_t>(p)] = seats[static_cast<size_t>(p)].opened;
            lumora::testing::LiveTable().playerData_isPair[static_cast<size_t>(p)] = seats[static_cast<size_t>(p)].pairs;
            auto& cards = lumora::testing::LiveTable().playerCards[static_cast<size_t>(p)];
            // The dealt cards are cleared before the tens go into the slots from 0 up. A seat may
            // ask for at most three, the size of kTens.
            cards.fill(kEmpty);
            for (int k = 0; k < seats[static_cast<size_t>(p)].tens; ++k) cards[static_cast<size_t>(k)] = kTens[k];
        }
        // Finisher -1 with card -1 reports a hand nobody finished. The second of scene time lets
        // the hand-end routine do its work, so a test can check straight after this call.
        gm()->match.OnFinishAction(finisher, card, 0.5f);
        Run(1.0);
    }
    std::string Result() { return gm()->match.gameResultText->text; }
    static std::string Text(const char* key) { return LocalizationManager::Localize(key) + "!"; }
    // An empty handle counts as not shown, so EXPECT_FALSE(Shown(...)) also holds for an object
    // that does not exist.
    bool Shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeSelf(); }

    std::vector<std::string> events;
    HandEndServices services;
};

TEST_F(HandEnd, TheHumansFinishIsAWinOfTheHand) {
    EndHand(2, 5, {Seat{true, false, 0}, {true, false, 3}, {false, false, 3}, {true, true, 3}}, 0, 5);
    // The finisher gets -100. With three tens each, the opened seat pays 30, the unopened one a
    // flat 100 and the pairs seat double, 2 x 30 = 60.
    EXPECT_EQ(lumora::testing::LiveTable().playersTotalPoints, (std::array<int, 4>{-100, 30, 100, 60}));
    EXPECT_EQ(Result(), Text("KAZANDINIZ"));
    EXPECT_TRUE(gm()->match.cupImg->gameObject()->activeSelf());
    EXPECT_EQ(gm()->match.cupImg->sprite, gm()->match.cupSpriteWin);
    EXPECT_TRUE(gm()->match.playerWonLastGame);
    // Hand 2 of 5 is not the last, so the next hand is offered and not a new match.
    EXPECT_TRUE(Shown(gm()->match.newHandButton));
    EXPECT_FALSE(Shown(gm()->match.newGameButton));
    EXPECT_FALSE(Shown(gm()->match.resumeButton));
    EXPECT_TRUE(gm()->frame.scoreBoardPlace->activeSelf());
    EXPECT_TRUE(events.empty()) << "no match result yet";
}

TEST_F(HandEnd, ABotFinishingWithTheJokerAfterAPairsOpeningInTheSameTurnPaysEightfold) {
    EndHand(1, 3, {Seat{true, false, 3}, {true, true, 3}, {true, true, 0}, {false, false, 3}}, 2,
            kJoker, true);
    // The joker, the pairs opening and opening in the finishing turn each double the hand: 2 x 2 x
    // 2 = 8. That gives 30 x 8 = 240, the pairs seat 60 x 8 = 480, the finisher -100 x 8 = -800
    // and the unopened seat 100 x 8 = 800.
    EXPECT_EQ(lumora::testing::LiveTable().playersTotalPoints, (std::array<int, 4>{240, 480, -800, 800}));
    EXPECT_EQ(Result(), Text("KAYBETTİNİZ"));
    EXPECT_EQ(gm()->match.cupImg->sprite, gm()->match.cupSpriteLose);
    EXPECT_FALSE(gm()->match.playerWonLastGame);
}

TEST_F(HandEnd, AnEmptyDeckIsADrawWithoutACup) {
    EndHand(1, 3, {Seat{true, false, 3}, {false, false, 3}, {true, false, 0}, {false, false, 0}}, -1,
            -1);
    // With no finisher there is no bonus and no multiplier. Seat 3 holds no cards and still pays
    // 100, because the penalty for not opening does not depend on the hand.
    EXPECT_EQ(lumora::testing::LiveTable().playersTotalPoints, (std::array<int, 4>{30, 100, 0, 100}));
    EXPECT_EQ(Result(), Text("BERABERE"));
    EXPECT_FALSE(gm()->match.cupImg->gameObject()->activeSelf());
}

TEST_F(HandEnd, TheMatchEndPaysTheCoinsOnce) {
    struct Row {
        const char* name;
        int length;
        std::array<int, 4> totals;  // before the last hand, which adds nothing
        bool won;
        int earned;
    };
    // The human wins by having the lowest total, shared or not: 120 ties with seat 1 in the first
    // row, while 400 and 203 are the highest totals of theirs.
    const Row rows[] = {
        {"a tie for the lowest total wins", 3, {120, 120, 300, 180}, true, 303},
        {"a total above the hands' worth earns the minimum", 1, {400, 100, 50, 60}, false, 5},
        {"a total just above the worth truncates to the minimum", 1, {203, 100, 150, 160}, false, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a new scene and an empty store. Coins left from the row before
        // would be added to the stored total, which is expected to equal this row's earnings
        // alone.
        backend().engine().Reset();
        store().DeleteAll();
        events.clear();
        EndHand(row.length, row.length, {Seat{true}, Seat{true}, Seat{true}, Seat{true}}, -1, -1,
                false, row.totals);
        EXPECT_EQ(lumora::testing::LiveTable().playersTotalPoints, row.totals);
        // The last hand itself is a draw, yet the line shows the result of the match.
        EXPECT_EQ(Result(), Text(row.won ? "KAZANDINIZ" : "KAYBETTİNİZ"));
        // Comparing the whole list also proves that the result was sent once.
        EXPECT_EQ(events, std::vector<std::string>{row.won ? "event_game_win" : "event_game_lost"});
        EXPECT_EQ(gm()->match.player1_earned, row.earned);
        EXPECT_EQ(gm()->match.coinGainedText->text, lumora::learning::EarnedLabel(row.earned));
        EXPECT_EQ(Options::Decrypt(store().GetString(lumora::settings::keys::TotalScore)),
                  std::to_string(row.earned));
        EXPECT_TRUE(Shown(gm()->match.newGameButton));
        EXPECT_FALSE(Shown(gm()->match.newHandButton));
        EXPECT_EQ(gm()->frame.fireworksSpawner->enabled(), row.won);
        EXPECT_FALSE(Shown(gm()->frame.rewardedVideoButton)) << "no advertising here";
    }
}

// A finish and the deck running out can both report the end of one hand, and a late
// report may come while the result shows: the hand is scored, shown and paid once.
TEST_F(HandEnd, AHandEndReportedTwiceCountsOnce) {
    const std::array<Seat, 4> seats = {
        Seat{true, false, 0}, {true, false, 3}, {false, false, 3}, {true, false, 3}};
    for (const bool whileTheResultShows : {false, true}) {
        SCOPED_TRACE(whileTheResultShows ? "while the result shows" : "before the routine ran");
        // The middle hand of three (its result line), then a one-hand match (its coins).
        for (const int length : {3, 1}) {
            SCOPED_TRACE(length);
            backend().engine().Reset();
            store().DeleteAll();
            // Hand 2 of 3 leaves the match open, while hand 1 of 1 ends it.
            const int hand = length == 3 ? 2 : 1;
            BuildGame(6, {.dealAnimation = false});
            lumora::testing::LiveTable().numOfPlayedGame = hand;
            lumora::testing::LiveTable().finishNum = length;
            for (int p = 0; p < 4; ++p) {
                const auto i = static_cast<size_t>(p);
                // The pairs flags stay as the new table has them, since no seat in this test
                // opened with pairs.
                lumora::testing::LiveTable().playerData_didOpenned[i] = seats[i].opened;
                auto& cards = lumora::testing::LiveTable().playerCards[i];
                cards.fill(kEmpty);
                for (int k = 0; k < seats[i].tens; ++k) cards[static_cast<size_t>(k)] = kTens[k];
            }
            gm()->match.OnFinishAction(0, 5, 0.5f);
            if (whileTheResultShows) Run(1.0);
            // The second report claims a draw, so it would show if it counted: scoring again would
            // turn 30 into 60, and taking its finisher would lose the -100 and the winning line.
            gm()->match.OnFinishAction(-1, -1, 0.0f);
            Run(1.0);
            EXPECT_EQ(lumora::testing::LiveTable().playersTotalPoints, (std::array<int, 4>{-100, 30, 100, 30}));
            EXPECT_EQ(lumora::testing::LiveTable().playerPointDatas_negative[hand][0], -100);
            EXPECT_EQ(Result(), Text("KAZANDINIZ"));
            if (length == 1) {
                // Coins are paid at the match end. A second payment would leave the stored total
                // at twice the amount earned.
                EXPECT_EQ(
                    Options::Decrypt(store().GetString(lumora::settings::keys::TotalScore)),
                    std::to_string(gm()->match.player1_earned));
                EXPECT_EQ(events, std::vector<std::string>{"event_game_win"});
            }
            events.clear();
        }
    }
}

TEST_F(HandEnd, AReadyRewardedVideoOffersDoublePointsBesideTheButtons) {
    // Set before the hand ends, because the offer is decided while the result is being shown.
    services.rewardedReady = true;
    EndHand(1, 1, {Seat{true}, Seat{true}, Seat{true}, Seat{true}}, -1, -1);
    EXPECT_TRUE(Shown(gm()->frame.rewardedVideoButton));
    EXPECT_EQ(gm()->frame.rewardedVideoButtonText->text,
              "X2 " + LocalizationManager::Localize("PUAN"));
    // The new-match button moves to the first position while the video button is out, and returns
    // to the second one after the restart.
    EXPECT_EQ(gm()->match.newGameButton->position(), gm()->match.buttonsPos_1->position());
    // The next match puts everything back.
    gm()->match.RestartGame();
    Step();
    EXPECT_FALSE(Shown(gm()->frame.rewardedVideoButton));
    EXPECT_EQ(gm()->match.newGameButton->position(), gm()->match.buttonsPos_2->position());
}

}  // namespace
