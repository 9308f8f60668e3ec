/*
 * Plays bot matches on the static game classes and hands a copy of the rule state to a callback at
 * chosen points. playSelfPlay resets the statics, registers an OwnerView and runs the hands
 * through the self-play driver. The view notes who laid which meld while the hand runs, and
 * capture joins those notes with the statics into a StaticsImage. Because all of this state is
 * global, the function puts the view, the log sink and the take-discard switch back before it
 * returns.
 */
#include "FromStatics.h"

#include "ai/GameAI.h"
#include "ai/SelfPlay.h"
#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "core/Random.h"
#include "core/TableView.h"
#include "log/Log.h"

namespace lumora::testing {

namespace {

// Today's table melds do not say who laid them; the table view is told, so this one
// remembers it by meld index (the index restarts with every hand).
struct OwnerView : TableView {
    // Nothing clears this between hands; old entries are overwritten as melds are laid, and
    // capture reads no further than the melds on the table.
    std::vector<int> owners;
    void CardSetsToMiddle(int meldIndex, int playerID, float) override {
        if (meldIndex < 0) return;
        // Fills skipped indexes with -1, the mark for an unknown owner: with an empty list, meld 2
        // laid by seat 3 gives -1, -1, 3.
        if (static_cast<size_t>(meldIndex) >= owners.size()) owners.resize(meldIndex + 1, -1);
        owners[meldIndex] = playerID;
    }
    // With a view registered the human's joker taken back waits for the rack to land
    // it; self-play has no rack, so it lands here as GamePlayHelper::giveJoker lands it
    // with no view at all (a free slot, else owed).
    void CreateTweenForJokerAI(int playerID) override {
        if (playerID != kHumanPlayer) return;
        for (int& slot : GameLogic::playerCards[kHumanPlayer]) {
            if (slot == kEmpty) {
                slot = kJoker;
                return;
            }
        }
        GamePlayHelper::jokersOwed[kHumanPlayer] += 1;
    }
};

// Copies the values, so an image stays as it was while play goes on.
StaticsImage capture(const OwnerView& view) {
    StaticsImage s;
    s.deck = GameLogic::CardsInMainDeck;
    s.card_index = GameLogic::card_index;
    s.hands = GameLogic::playerCards;
    s.GOSTERGE_CARD = GameCore::GOSTERGE_CARD;
    s.player_turn = GameLogic::player_turn;
    s.in_game_player_turn = GameLogic::in_game_player_turn;
    s.dropped = GameCore::droppedCards;
    for (size_t m = 0; m < GameCore::middleCardSetList.size(); ++m) {
        const MiddleCardSet& meld = GameCore::middleCardSetList[m];
        s.melds.push_back(
            {meld.cardNumbers, meld.setType, m < view.owners.size() ? view.owners[m] : -1});
    }
    s.minTotalOpen = GameCore::minTotalOpen;
    s.minTotalOpenPair = GameCore::minTotalOpenPair;
    s.isPairOpenned = GameCore::isPairOpenned;
    s.isKatlamali = GameCore::isKatlamali;
    s.IS_OPENNED_AND_FINISHED = GameCore::IS_OPENNED_AND_FINISHED;
    s.isClickedCiftButton = GameCore::isClickedCiftButton;
    s.didOpenned = GameCore::playerData_didOpenned;
    s.isPair = GameCore::playerData_isPair;
    s.jokersOwed = GamePlayHelper::jokersOwed;
    s.tempMinTotalOpen = GameCore::tempMinTotalOpen;
    s.finishNum = GameCore::finishNum;
    s.numOfPlayedGame = GameCore::numOfPlayedGame;
    s.totals = GameCore::playersTotalPoints;
    s.positive = GameCore::playerPointDatas_positive;
    s.negative = GameCore::playerPointDatas_negative;
    s.ended = GameCore::handEnd.ended;
    s.finisher = GameCore::handEnd.finisher;
    s.cardNum = GameCore::handEnd.cardNum;
    return s;
}

}  // namespace

std::string playSelfPlay(const SelfPlayConfig& config,
                         const std::function<void(const StaticsImage&)>& onPosition) {
    const auto previousSink = log::setSink([](log::Level, std::string_view) {});
    OwnerView view;
    TableView::Set(&view);
    // The statics outlive a call, so what an earlier run left must go before the driver starts.
    GameLogic::resetForTests();
    GameCore::resetForTests();
    GamePlayHelper::resetForTests();
    GameAI::resetForTests();

    selfplay::Options o;
    o.seed = config.seed;
    o.matches = config.matches;
    o.length = config.length;
    o.minimum = config.minimum;
    o.doubling = config.doubling;
    o.takeDiscard = config.takeDiscard;
    selfplay::Driver driver(o);
    // The lambda refers to view and onPosition, which both outlive the driver.
    driver.beforeBotTurn = [&](int) { onPosition(capture(view)); };

    // Driver::runMatch, with the positions between the hands passed on as well.
    std::string failure;
    for (int m = 0; m < config.matches && failure.empty(); ++m) {
        // Seeds by match number: seed 7 with three matches uses 7, 8 and 9, so a match's seed does
        // not depend on how much randomness earlier ones used.
        Random::Seed(config.seed + static_cast<uint64_t>(m));
        GameAI::takeDiscardEnabled = config.takeDiscard;
        GameCore::finishNum = config.length;
        GameCore::tempMinTotalOpen = config.minimum;
        GameCore::numOfPlayedGame = 0;
        GameCore::StartNewGame();
        for (;;) {
            // Set again for each hand, after the deal and before the first capture, so the image
            // shows the configured value.
            GameCore::isKatlamali = config.doubling;
            onPosition(capture(view));
            if (!driver.playHand()) {
                // A non-empty failure also ends the outer loop, so no further match starts.
                failure = driver.failure();
                break;
            }
            // Must come before StartNewHand, while the finished hand and its scores are still in
            // place.
            onPosition(capture(view));
            if (GameCore::numOfPlayedGame >= GameCore::finishNum) break;
            GameCore::StartNewHand();
        }
    }
    GameAI::takeDiscardEnabled = false;
    // The view is a local object, so the global pointer to it must be cleared before it is
    // destroyed.
    TableView::Set(nullptr);
    log::setSink(previousSink);
    return failure;
}

}  // namespace lumora::testing
