// Match setup on the real table: the three options with their stored keys, what a
// hand start makes of bad stored values, and the cumulative points.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "engine/Input.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"

namespace keys = lumora::settings::keys;

namespace {

constexpr engine::Color kTinted{0.7411765f, 0.64705884f, 0.5176471f, 1.0f};

class MatchSetup : public lumora::testing::SceneFixture {
protected:
    void SetUp() override {
        previousSink_ = lumora::log::setSink([this](lumora::log::Level level, std::string_view line) {
            if (level == lumora::log::Level::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override { lumora::log::setSink(previousSink_); }

    // Presses an option button as the pointer would: it becomes the selected object.
    void Press(const engine::Handle<engine::Image>& button, void (MatchFlow::*action)()) {
        engine::Input::SetSelected(button->gameObject());
        (gm()->match.*action)();
    }
    bool Tinted(const engine::Handle<engine::Image>& b) const { return b->color == kTinted; }
    std::vector<bool> LengthTints() {
        return {Tinted(gm()->match.buttonFor_1), Tinted(gm()->match.buttonFor_3),
                Tinted(gm()->match.buttonFor_5), Tinted(gm()->match.buttonFor_7)};
    }
    std::vector<bool> MinimumTints() {
        std::vector<bool> t;
        for (const auto& b : gm()->match.gamePointList) t.push_back(Tinted(b));
        return t;
    }
    // Ends the hand at once and presses next hand (the hand-end routine scores it).
    void NextHand() {
        gm()->match.OnFinishAction(-1, -1, 0.0f);
        Run(0.5);
        gm()->match.LoadNewHand();
        Step();
    }
    // The whole game without its deal animation, so a hand starts at once.
    GameManager* Game(uint64_t seed) { return BuildGame(seed, {.dealAnimation = false}); }
    std::string WarningLine() const { return gm_()->tableArea.gameWarningText->text; }
    const GameManager* gm_() const { return scene.gm; }

    std::vector<std::string> warnings;

private:
    lumora::log::Sink previousSink_;
};

TEST_F(MatchSetup, FirstRunStoresTheDefaultsItUses) {
    Game(3);
    EXPECT_EQ(lumora::testing::LiveTable().finishNum, 5);
    EXPECT_EQ(lumora::testing::LiveTable().minTotalOpen, 51);
    EXPECT_FALSE(lumora::testing::LiveTable().isKatlamali);
    EXPECT_EQ(gm()->match.gameMode, MatchFlow::GameMode::Katlamasiz);
    EXPECT_EQ(store().GetInt(keys::GameLenght), 5);
    EXPECT_EQ(store().GetString(keys::GameMode), "Katlamasiz");
    EXPECT_FALSE(store().HasKey(keys::GameFinishCount));
    EXPECT_EQ(LengthTints(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(MinimumTints(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(gm()->match.gameTurnFadeInText->text, "1/5");
    EXPECT_EQ(WarningLine(), "1. " + LocalizationManager::Localize("oyun-Katlamasız Oyun"));
}

// Stored values the options never write (and the offered ones at the ends of a
// range): a hand still starts and plays, with the documented rule where there is one
// and the default otherwise.
TEST_F(MatchSetup, BadStoredOptionsFallBackWithAWarning) {
    struct Row {
        const char* name;
        void (*store)(engine::KeyValueStore&);
        int finishNum;
        int minimum;
        bool katlamali;
        bool warns;
    };
    const Row rows[] = {
        {"length 4 is played, no button tinted", [](auto& s) { s.SetInt(keys::GameLenght, 4); }, 4,
         51, false, true},
        {"length -3", [](auto& s) { s.SetInt(keys::GameLenght, -3); }, 5, 51, false, true},
        {"length 9 (longer than the score tables)", [](auto& s) { s.SetInt(keys::GameLenght, 9); },
         5, 51, false, true},
        {"length as text", [](auto& s) { s.SetString(keys::GameLenght, "7"); }, 7, 51, false,
         false},
        // The shortest and longest offered lengths are kept; just outside them is not.
        {"length 1", [](auto& s) { s.SetInt(keys::GameLenght, 1); }, 1, 51, false, false},
        {"length 7", [](auto& s) { s.SetInt(keys::GameLenght, 7); }, 7, 51, false, false},
        {"length 0", [](auto& s) { s.SetInt(keys::GameLenght, 0); }, 5, 51, false, true},
        {"length 8", [](auto& s) { s.SetInt(keys::GameLenght, 8); }, 5, 51, false, true},
        {"minimum abc", [](auto& s) { s.SetString(keys::GameFinishCount, "abc"); }, 5, 51, false,
         true},
        {"minimum 0", [](auto& s) { s.SetInt(keys::GameFinishCount, 0); }, 5, 51, false, true},
        {"minimum 60 (not offered)", [](auto& s) { s.SetInt(keys::GameFinishCount, 60); }, 5, 51,
         false, true},
        {"minimum 2147483647", [](auto& s) { s.SetInt(keys::GameFinishCount, 2147483647); }, 5, 51,
         false, true},
        {"minimum 101", [](auto& s) { s.SetInt(keys::GameFinishCount, 101); }, 5, 101, false,
         false},
        {"mode 7", [](auto& s) { s.SetInt(keys::GameMode, 7); }, 5, 51, false, true},
        {"mode Katlamali", [](auto& s) { s.SetString(keys::GameMode, "Katlamali"); }, 5, 51, true,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        backend().engine().Reset();
        store().DeleteAll();
        warnings.clear();
        row.store(store());
        Game(5);
        ASSERT_TRUE(gm()->tableArea.isGameStarted);
        EXPECT_EQ(lumora::testing::LiveTable().finishNum, row.finishNum);
        EXPECT_EQ(lumora::testing::LiveTable().minTotalOpen, row.minimum);
        EXPECT_EQ(lumora::testing::LiveTable().isKatlamali, row.katlamali);
        EXPECT_EQ(!warnings.empty(), row.warns);
        // The hand goes on from there.
        Run(20.0);
        EXPECT_GT(gm()->match.turnsPassed, 0);
    }
}

TEST_F(MatchSetup, MatchLengthCannotEndBeforeTheHandsBegun) {
    Game(3);
    NextHand();
    NextHand();
    ASSERT_EQ(lumora::testing::LiveTable().numOfPlayedGame, 3);
    Press(gm()->match.buttonFor_1, &MatchFlow::SetGameLenght);
    EXPECT_EQ(lumora::testing::LiveTable().finishNum, 5);
    EXPECT_EQ(store().GetInt(keys::GameLenght), 5);
    Press(gm()->match.buttonFor_3, &MatchFlow::SetGameLenght);
    EXPECT_EQ(lumora::testing::LiveTable().finishNum, 3);
    EXPECT_EQ(store().GetInt(keys::GameLenght), 3);
    EXPECT_EQ(LengthTints(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(gm()->match.gameTurnFadeInText->text, "3/3");
    // This hand is now the last: its end offers a new match, not a next hand.
    gm()->match.OnFinishAction(-1, -1, 0.0f);
    Run(0.5);
    EXPECT_TRUE(gm()->match.newGameButton->activeSelf());
    EXPECT_FALSE(gm()->match.newHandButton->activeSelf());
}

TEST_F(MatchSetup, OpeningMinimumTakesEffectAtTheNextHand) {
    Game(3);
    engine::Input::SetSelected(gm()->match.gamePointList[2]->gameObject());
    gm()->match.SetGameFinishCount(81);
    EXPECT_EQ(lumora::testing::LiveTable().minTotalOpen, 51);
    EXPECT_EQ(gm()->tableArea.totalScoreText->text.substr(gm()->tableArea.totalScoreText->text.find('/')),
              "/51");
    EXPECT_EQ(MinimumTints(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(store().GetInt(keys::GameFinishCount), 81);
    EXPECT_EQ(WarningLine(), LocalizationManager::Localize("Minimum açma miktarı gelecek oyun") +
                                 " 81 " + LocalizationManager::Localize("olarak ayarlanacak!"));
    NextHand();
    EXPECT_EQ(lumora::testing::LiveTable().minTotalOpen, 81);
}

// The computer players' level, stored as the options store it, is theirs from the
// next deal; a stored text that is no level plays normal.
TEST_F(MatchSetup, TheComputerPlayersLevelTakesEffectAtTheNextHand) {
    Game(3);
    for (int p = 1; p < lumora::kPlayerCount; ++p)
        EXPECT_EQ(gm()->bots[p].options().level, lumora::BotLevel::Normal);
    gm()->options.SetBotLevel(lumora::BotLevel::Easy);
    EXPECT_EQ(store().GetString(keys::BotLevel), "easy");
    EXPECT_EQ(gm()->bots[1].options().level, lumora::BotLevel::Normal);
    NextHand();
    for (int p = 1; p < lumora::kPlayerCount; ++p)
        EXPECT_EQ(gm()->bots[p].options().level, lumora::BotLevel::Easy);
    store().SetString(keys::BotLevel, "expert");
    NextHand();
    EXPECT_EQ(gm()->bots[2].options().level, lumora::BotLevel::Normal);
}

TEST_F(MatchSetup, DoublingModeAppliesAtOnceAndIsAnnounced) {
    Game(3);
    gm()->match.SetKatlamali();
    EXPECT_TRUE(lumora::testing::LiveTable().isKatlamali);
    EXPECT_EQ(store().GetString(keys::GameMode), "Katlamali");
    EXPECT_EQ(gm()->match.katlamaliGO->color.a, 1.0f);
    EXPECT_EQ(gm()->match.katlamasizGO->color.a, 0.0f);
    NextHand();
    EXPECT_TRUE(lumora::testing::LiveTable().isKatlamali);
    EXPECT_EQ(WarningLine(), "2. " + LocalizationManager::Localize("oyun-Katlamalı Oyun"));
    gm()->match.SetKatlamasiz();
    EXPECT_FALSE(lumora::testing::LiveTable().isKatlamali);
    EXPECT_EQ(store().GetString(keys::GameMode), "Katlamasiz");
}

// The points add to the stored total; a total near the int maximum stops there and
// never turns negative (it is stored, shown and reported as the maximum).
TEST_F(MatchSetup, CoinsAddToTheStoredTotalAndReachTheLeaderboard) {
    struct Leaderboard : TableServices {
        std::vector<int> reported;
        void ReportScore(int score) override { reported.push_back(score); }
    } board;
    std::vector<int>& reported = board.reported;
    Game(3);
    gm()->services = &board;
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Row {
        int stored, coins, total;
    };
    const Row rows[] = {
        {100, 40, 140}, {kMax - 40, 40, kMax}, {kMax - 40, 41, kMax}, {kMax, 1055, kMax}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        reported.clear();
        gm()->options.SaveMyPrefs(std::to_string(row.stored));
        gm()->match.UpdateCoins(row.coins);
        EXPECT_EQ(gm()->options.newTotalCoin, row.total);
        EXPECT_EQ(Options::Decrypt(store().GetString(keys::TotalScore)),
                  std::to_string(row.total));
        EXPECT_EQ(gm()->options.coinText->text, std::to_string(row.total));
        EXPECT_EQ(reported, (std::vector<int>{row.total}));
    }
    gm()->services = &TableServices::None();
}

// A new hand started while a joker taken from the table is on its way to the rack:
// the flight is cut short with the rest of the hand, and the rack of the next hand
// takes a discard (nothing waits for the joker that never came).
TEST_F(MatchSetup, ANewHandStartedWhileAJokerFliesToTheRackLeavesTheRackFree) {
    Game(3);
    // Before the flight has left (the frame of the move) and with it in the air.
    for (const int framesFlown : {0, 10}) {
        SCOPED_TRACE(framesFlown);
        gm()->rack.ExpectJokerFlight();
        gm()->tableArea.CreateTweenForJokerAI(lumora::kHumanPlayer);
        for (int f = 0; f < framesFlown; ++f) Step();
        ASSERT_GT(gm()->tableArea.jokersInFlight, 0);
        gm()->match.LoadNewHand();
        Step();
        EXPECT_EQ(gm()->tableArea.jokersInFlight, 0);
        ASSERT_TRUE(RunUntil([this] {
            return gm()->tableArea.shownTurn == lumora::kHumanPlayer && gm()->tableArea.canTouchable &&
                   (gm()->rack.canPullCard || gm()->rack.canThrowCard);
        }, 120.0));
        if (gm()->rack.canPullCard) {
            ASSERT_TRUE(gm()->match.PlayerDrawFromDeck());
        }
        Run(1.0);
        int slot = 0;
        while (!gm()->rack.RackCardOfSlot(slot)) ++slot;
        const engine::Vec2 from = gm()->rack.RackCardOfSlot(slot)->position();
        const engine::Vec2 to = gm()->tableArea.throwCardPanel->position() + engine::Vec2{0.0f, -110.0f};
        backend().PointerDown(from);
        Step();
        for (int i = 1; i <= 12; ++i) {
            backend().PointerMove(from + (to - from) * (static_cast<float>(i) / 12.0f));
            Step();
        }
        backend().PointerUp(to);
        Run(1.0);
        EXPECT_NE(gm()->tableArea.shownTurn, lumora::kHumanPlayer) << "the discard passed the turn";
    }
}

}  // namespace
