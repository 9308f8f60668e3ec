// Turn sequencing on the real table: the order of play, the three ways a hand
// ends, the warning line, and a clean-up that leaves nothing of the last hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "app/modes/SceneCheck.h"
#include "app/modes/WatchPlayer.h"
#include "engine/Engine.h"
#include "localization/LocalizationManager.h"
#include "rules/Scoring.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"


namespace {

class Turns : public lumora::testing::SceneFixture {
protected:
    // A game whose first hand is started by `starter`, with no deal animation.
    GameManager* GameStartedBy(int starter) {
        for (uint64_t seed = 1; seed < 200; ++seed) {
            backend().engine().Reset();
            BuildGame(seed, {.dealAnimation = false});
            if (gm()->table.player_turn == starter) return gm();
        }
        ADD_FAILURE() << "no seed below 200 lets player " << starter << " start";
        return gm();
    }
    int AnyRackSlot() const {
        for (int s = 0; s < lumora::kHandSlots; ++s)
            if (lumora::testing::LiveTable().playerCards[0][static_cast<size_t>(s)] != lumora::kEmpty) return s;
        return -1;
    }
    // Steps until `done` or `seconds` pass, recording every change of the player on turn.
    std::vector<int> TurnsUntil(const std::function<bool()>& done, double seconds) {
        std::vector<int> turns;
        RunUntil(
            [&] {
                const int t = gm()->tableArea.shownTurn;
                if (turns.empty() || turns.back() != t) turns.push_back(t);
                return done();
            },
            seconds);
        return turns;
    }
};

TEST_F(Turns, TheHumanStarterDiscardsFirstThenTheBotsPlayInOrder) {
    GameStartedBy(0);
    EXPECT_TRUE(gm()->rack.canThrowCard);
    EXPECT_FALSE(gm()->rack.canPullCard);
    EXPECT_EQ(lumora::testing::LiveTable().countTheCards(0), 15);
    EXPECT_FALSE(gm()->match.PlayerDrawFromDeck()) << "a starter holding 15 cards does not draw";
    ASSERT_TRUE(gm()->match.PlayerDiscard(AnyRackSlot()));
    EXPECT_FALSE(gm()->rack.canThrowCard);
    const auto turns = TurnsUntil([&] { return gm()->rack.canPullCard; }, 60.0);
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_FALSE(gm()->rack.canThrowCard);
    EXPECT_EQ(lumora::match::checkTurn(*gm()), "");
}

// The human opened in this turn and discarded without finishing: a bot finishing on
// the very next turn is paid the plain bonus, not the one doubled for opening and
// finishing in one turn.
TEST_F(Turns, ABotFinishingRightAfterTheHumansOpeningTurnIsNotDoubled) {
    GameStartedBy(0);
    lumora::testing::LiveTable().IS_OPENNED_AND_FINISHED = true;  // as the human's opening this turn leaves it
    ASSERT_TRUE(gm()->match.PlayerDiscard(AnyRackSlot()));
    // Bot 1 has opened and holds nothing: it finishes with the card it draws.
    lumora::testing::LiveTable().playerData_didOpenned[1] = true;
    lumora::testing::LiveTable().playerCards[1].fill(lumora::kEmpty);
    ASSERT_TRUE(RunUntil([&] { return gm()->match.handOverShown; }, 30.0));
    ASSERT_EQ(gm()->table.handEnd.finisher, 1);
    const int card = gm()->table.handEnd.cardNum;
    Run(gm()->playSpeedTurn + 2.0);
    EXPECT_EQ(lumora::testing::LiveTable().playerPointDatas_negative[1][1],
              -100 * lumora::scoring::handMultiplier(card, false, false));
}

TEST_F(Turns, ADeckEmptiedByABotsDrawEndsTheHandAfterItsFlight) {
    // Bot 2 starts (15 cards, no draw); bot 3 draws the deck's last card; with its
    // discard the hand ends and no turn passes on.
    GameStartedBy(2);
    gm()->table.card_index = lumora::kDeckSize - 2;
    const auto turns = TurnsUntil([&] { return gm()->match.handOverShown; }, 60.0);
    EXPECT_EQ(turns, (std::vector<int>{2, 3}));
    EXPECT_EQ(gm()->table.handEnd.finisher, -1);
    EXPECT_FALSE(gm()->rack.canPullCard);
    Run(gm()->playSpeedTurn + 0.5);
    EXPECT_EQ(gm()->match.gameResultText->text, LocalizationManager::Localize("BERABERE") + "!");
    EXPECT_TRUE(gm()->match.newHandButton->activeSelf());
}

TEST_F(Turns, TheHumansDiscardOnAnEmptyDeckEndsTheHandWithoutAFinisher) {
    GameStartedBy(0);
    gm()->table.card_index = lumora::kDeckSize - 1;
    ASSERT_TRUE(gm()->match.PlayerDiscard(AnyRackSlot()));
    EXPECT_TRUE(gm()->match.handOverShown);
    EXPECT_EQ(gm()->table.handEnd.finisher, -1);
    EXPECT_EQ(gm()->tableArea.shownTurn, 0) << "no turn passes on";
}

TEST_F(Turns, ASecondWarningReplacesTheTextButFadesWithTheFirst) {
    BuildGame(4, {.dealAnimation = false});
    Run(3.0);  // the hand's announcement has gone
    engine::Text* text = gm()->tableArea.gameWarningText.Get();
    engine::Image* line = gm()->tableArea.parentOfWarnings.Get();
    gm()->tableArea.SetWarning("first");
    Run(1.0);
    gm()->tableArea.SetWarning("second");
    EXPECT_EQ(text->text, "second");
    Run(1.15);  // 2.15 s after the first
    EXPECT_GT(line->color.a, 0.0f);
    EXPECT_GT(text->color.a, 0.0f);
    Run(0.3);  // its fade has ended, the second's wait has not
    EXPECT_EQ(line->color.a, 0.0f);
    EXPECT_EQ(text->color.a, 0.0f);
}

TEST_F(Turns, TheRackCannotChangeHandsWhileABotsDiscardFlies) {
    GameStartedBy(1);
    ASSERT_TRUE(RunUntil([this] { return !gm()->tableArea.canChangeHandOfPlayer; }, 30.0));
    const engine::Vec2 deck = gm()->tableArea.deck->position();
    gm()->rack.SetLeftHanded();
    EXPECT_EQ(store().GetString(lumora::settings::keys::HandOfPlayer), "RightHanded");
    EXPECT_EQ(gm()->tableArea.deck->position(), deck);
    ASSERT_TRUE(RunUntil([this] { return gm()->tableArea.canChangeHandOfPlayer; }, 30.0));
    gm()->rack.SetLeftHanded();
    EXPECT_EQ(store().GetString(lumora::settings::keys::HandOfPlayer), "LeftHanded");
    EXPECT_NE(gm()->tableArea.deck->position(), deck);
}

// A new hand asked for while the opening card or the deal of the last request is
// still running: that start was cut short with the rest, so the new one is carried out
// (and the match does not wait for ever).
TEST_F(Turns, ANewHandAskedForDuringTheDealStartsThatHand) {
    BuildGame(8);  // with the deal animation
    ASSERT_TRUE(RunUntil([this] { return gm()->tableArea.isGameStarted; }, 20.0));
    gm()->gameObject()->AddComponent<WatchPlayer>(*gm());  // seat 0's turns pass too
    for (const double into : {0.5 /* the opening card */, 2.5 /* the deal */}) {
        SCOPED_TRACE(into);
        const int hand = lumora::testing::LiveTable().numOfPlayedGame;
        gm()->match.LoadNewHand();
        Run(into);
        ASSERT_FALSE(gm()->tableArea.isGameStarted);
        gm()->match.LoadNewHand();
        ASSERT_TRUE(RunUntil([this] { return gm()->tableArea.isGameStarted; }, 20.0));
        EXPECT_EQ(lumora::testing::LiveTable().numOfPlayedGame, hand + 1);
        const long long before = gm()->match.turnsPassed;
        ASSERT_TRUE(RunUntil([&] { return gm()->match.turnsPassed > before; }, 60.0));
        EXPECT_EQ(lumora::match::checkTurn(*gm()), "");
    }
}

// Next hand pressed at awkward moments (a flight in the air, a bot's turn due,
// the deal running): nothing of the old hand reaches the new one, and each
// clean-up leaves the scene as large as the one before.
TEST_F(Turns, TheCleanUpLeavesNothingOfTheLastHand) {
    // Seven hands in all: the match is as long as the hands this test deals.
    store().SetInt(lumora::settings::keys::GameLenght, 7);
    BuildGame(8);  // with the deal animation
    gm()->gameObject()->AddComponent<WatchPlayer>(*gm());  // seat 0's turns pass too
    lumora::match::SceneChecker checker;
    std::vector<std::string> failures;
    gm()->match.afterHandCleanUp = [&] {
        const std::string why = checker.afterCleanUp();
        if (!why.empty()) failures.push_back(why);
    };
    Run(6.0);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        if (k % 3 == 0) RunUntil([this] { return !gm()->tableArea.canChangeHandOfPlayer; }, 30.0);
        if (k % 3 == 1) Run(1.0);  // inside the deal of the hand just started
        if (k % 3 == 2) Run(15.0);
        gm()->match.LoadNewHand();
        ASSERT_TRUE(RunUntil([this] { return gm()->tableArea.isGameStarted; }, 10.0));
        EXPECT_TRUE(lumora::testing::LivePile().empty());
        EXPECT_EQ(gm()->tableArea.thrownCardImgParent->childCount(), 0);
        const long long before = gm()->match.turnsPassed;
        ASSERT_TRUE(RunUntil([&] { return gm()->match.turnsPassed > before; }, 60.0));
        EXPECT_EQ(lumora::match::checkTurn(*gm()), "");
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_GT(checker.baselineObjects(), 0);
}

}  // namespace
