#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "log/Log.h"
#include "core/TableView.h"
#include "../rules/RulesTestSupport.h"

namespace lumora::testing {


// Records what a bot turn asks the table to show.
struct RecordingView : TableView {
    struct Throw {
        int player, card;
        bool nextMove;
    };
    struct Finish {
        int player, card;
    };
    std::vector<int> meldsShown;
    std::vector<Throw> throws;
    std::vector<Finish> finishes;
    std::vector<std::string> warnings;
    std::vector<std::string> labels;
    int draws = 0;

    void CardSetsToMiddle(int meldIndex, int, float) override { meldsShown.push_back(meldIndex); }
    void CreateTweenForAIBotsPull(int) override { ++draws; }
    void CreateTweenForBotThrow(int playerId, int card, float, bool nextMove) override {
        throws.push_back({playerId, card, nextMove});
    }
    void OnFinishAction(int playerId, int cardNum, float) override {
        finishes.push_back({playerId, cardNum});
    }
    void SetWarning(const std::string& text) override { warnings.push_back(text); }
    void SetBotNameLabel(int, const std::string& text) override { labels.push_back(text); }
};

// Clean rule state, a recording view and helpers to set up hands, deck and table.
class BotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = log::setSink([](log::Level, std::string_view) {});
        TableView::Set(&view);
        resetState();
    }
    void TearDown() override {
        TableView::Set(nullptr);
        log::setSink(previousSink_);
    }

    // Clean rule state and a fresh recording; tests with a table of rows call it per row.
    void resetState() {
        view = RecordingView{};
        GameLogic::resetForTests();
        GameCore::resetForTests();
        for (auto& hand : GameLogic::playerCards) hand.fill(kEmpty);
        GameCore::numOfPlayedGame = 1;
        GameCore::minTotalOpen = 51;
        GameCore::minTotalOpenPair = 5;
        setDeck(30, {});
    }

    static void giveHand(int player, const CardList& codes) {
        auto& hand = GameLogic::playerCards[player];
        hand.fill(kEmpty);
        for (size_t i = 0; i < codes.size() && i < hand.size(); ++i) hand[i] = codes[i];
    }
    // The closed deck holds cardsLeft cards; the next draws are `next` in order.
    static void setDeck(int cardsLeft, const CardList& next) {
        GameLogic::card_index = kDeckSize - 1 - cardsLeft;
        for (int i = GameLogic::card_index + 1; i < kDeckSize; ++i)
            GameLogic::CardsInMainDeck[i] = S(14);
        for (size_t k = 0; k < next.size(); ++k) {
            GameLogic::CardsInMainDeck[GameLogic::card_index + 1 + static_cast<int>(k)] = next[k];
        }
    }
    static void putOnTable(const CardList& codes, int setType) {
        GameCore::middleCardSetList.emplace_back(codes, setType, true);
    }
    static void opened(int player, bool withPairs = false) {
        GameCore::playerData_didOpenned[player] = true;
        GameCore::playerData_isPair[player] = withPairs;
    }
    static int penalty(int player) { return GameCore::playerPointDatas_positive[1][player]; }

    RecordingView view;

private:
    log::Sink previousSink_;
};

}  // namespace lumora::testing
