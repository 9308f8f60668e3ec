#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/GameAI.h"
#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "core/TableView.h"

namespace lumora::test {

// Records every scene call the rules make, in order, as readable lines.
class RecordingView : public TableView {
public:
    std::vector<std::string> calls;
    bool canTouch = true;
    float cardX = 0.0f, cardY = 0.0f;

    bool CanTouch() const override { return canTouch; }
    bool GetTableCardPosition(int meld, int position, float& x, float& y) const override {
        x = cardX + static_cast<float>(position);
        y = cardY + static_cast<float>(meld);
        return true;
    }
    void ShowBotNames() override { calls.push_back("ShowBotNames"); }
    void PreloadRewardedVideo() override { calls.push_back("PreloadRewardedVideo"); }
    void ClearCardPullFromCorner() override { calls.push_back("ClearCardPullFromCorner"); }
    void SetPairsButtonLabel(const std::string& key) override {
        calls.push_back("SetPairsButtonLabel " + key);
    }
    void SetDiscardPileReceivesHits(bool hits) override {
        calls.push_back(std::string("SetDiscardPileReceivesHits ") + (hits ? "1" : "0"));
    }
    void OpenCardsThrowBG(bool show) override {
        calls.push_back(std::string("OpenCardsThrowBG ") + (show ? "1" : "0"));
    }
    void CloseCardsThrowBG() override { calls.push_back("CloseCardsThrowBG"); }
    void InvokePlayBot() override { calls.push_back("InvokePlayBot"); }
    void CreateOpenedCardsForAI(int cardNum, int position, int meld, int player,
                                float delay) override {
        calls.push_back("Create " + std::to_string(cardNum) + " at " + std::to_string(meld) + "_" +
                        std::to_string(position) + " by " + std::to_string(player) + " after " +
                        std::to_string(delay));
    }
    void ShiftTableCardsUp(int meld) override { calls.push_back("Shift " + std::to_string(meld)); }
    void DestroyJoker(int meld, int position) override {
        calls.push_back("DestroyJoker " + std::to_string(meld) + "_" + std::to_string(position));
    }
    void CreateTweenForJokerAI(int player) override {
        calls.push_back("JokerFlight " + std::to_string(player));
    }
};

// Every test starts from the load values of the rule state, with no view registered.
class RulesTest : public ::testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        GameLogic::resetForTests();
        GameCore::resetForTests();
        GamePlayHelper::resetForTests();
        GameAI::resetForTests();
        TableView::Set(nullptr);
    }

    // Gives a player exactly these cards (the rest of the 15 slots empty).
    static void setHand(int player, const std::vector<int>& cards) {
        GameLogic::playerCards[player].fill(kEmpty);
        for (size_t i = 0; i < cards.size(); ++i) GameLogic::playerCards[player][i] = cards[i];
    }
};

// Card codes by rank index (0 = two .. 12 = ace) and suit.
constexpr int D(int rank) {
    return rank;
}  // diamonds
constexpr int C(int rank) {
    return 13 + rank;
}  // clubs
constexpr int H(int rank) {
    return 26 + rank;
}  // hearts
constexpr int S(int rank) {
    return 39 + rank;
}  // spades
// Rank index of a face value: 2..10, J = 11, Q = 12, K = 13, A = 14.
constexpr int R(int face) {
    return face - 2;
}
constexpr int J = kJoker;

}  // namespace lumora::test
