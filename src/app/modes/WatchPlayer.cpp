#include "app/modes/WatchPlayer.h"

#include <algorithm>

#include "base/Random.h"
#include "engine/Components.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "engine/Input.h"
#include "rules/RackReading.h"
#include "rules/Scoring.h"
#include "services/ServicesScene.h"
#include "shell/GameManager.h"


namespace {

bool shown(const engine::Handle<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

lumora::CardList sortedCopy(lumora::CardList cards) {
    std::sort(cards.begin(), cards.end());
    return cards;
}

int cardsOnRack(const GameManager& gm) {
    return gm.table.countTheCards(lumora::kHumanPlayer);
}

int cardsIn(const lumora::FixedList<lumora::RackCandidate, lumora::kMaxMovesMelds>& melds) {
    int n = 0;
    for (const lumora::RackCandidate& c : melds) n += static_cast<int>(c.slots.size());
    return n;
}

// An animation that never ends must not stop the match.
constexpr int kRackWaitFrames = 2000;

// The rack's opening and adding run animations during which it takes no input.
bool rackBusy(const GameManager& gm) {
    return !gm.tableArea.canTouchable || gm.tableArea.jokersInFlight > 0 || gm.rack.draggingCard;
}

}  // namespace

WatchPlayer::WatchPlayer(GameManager& gm) : gm_(&gm) {
    instance = this;
    // Seat 0's stand-in makes its discards as the rules take them, unasked: a discard
    // that costs 51 points (a joker when nothing else is left) would wait for an answer.
    gm.hints.warnBeforeDiscard = false;
}

void WatchPlayer::Update() {
    GameManager* gm = gm_.Get();
    if (gm == nullptr) return;
    // A service panel (an ad, the consent question, the rate prompt) is passed
    // the way a player would: by pressing its button once it has one.
    if (lumora::services::ServicePanelOpen()) {
        auto press = lumora::services::ServicePanelPress();
        if (press && engine::Time::time() >= nextPanelPress_) {
            nextPanelPress_ = engine::Time::time() + 0.5;
            engine::Input::FeedPointerDown(*press);
            engine::Input::FeedPointerUp(*press);
        }
        return;
    }
    if (busy_ || !gm->tableArea.isGameStarted) return;
    if (gm->match.handOverShown) {
        const bool newMatch = shown(gm->match.newGameButton);
        if (newMatch || shown(gm->match.newHandButton)) {
            busy_ = true;
            engine::StartCoroutine(this, PressButton(newMatch));
        }
        return;
    }
    if (gm->tableArea.shownTurn != lumora::kHumanPlayer || !gm->tableArea.canTouchable) return;
    if (gm->rack.canPullCard || gm->rack.canThrowCard) {
        busy_ = true;
        engine::StartCoroutine(this, PlayTurn());
    }
}

engine::Routine WatchPlayer::PlayTurn() {
    co_await engine::WaitForSeconds{thinkSeconds};
    GameManager* gm = gm_.Get();
    auto over = [this] {
        return gm_.Get() == nullptr || gm_->match.handOverShown;
    };
    if (over()) {
        busy_ = false;
        co_return;
    }
    ++turnsPlayed;
    if (gm->rack.canPullCard) {
        gm->match.PlayerDrawFromDeck();
        co_await engine::WaitForSeconds{thinkSeconds * 0.6f};
        if (over()) {
            busy_ = false;
            co_return;
        }
    }

    // Lay down with the rack's own buttons, as a player would: arrange by series
    // and open when the rows allow it; or, not yet opened, open with pairs when
    // enough stand on the rack; then add what fits.
    const int p = lumora::kHumanPlayer;
    if (!gm->table.isClickedCiftButton) {
        gm->rack.AlignOnButtonClick();
        const bool opened = gm->table.playerData_didOpenned[p];
        const int seri = gm->rack.rackReading.seriCount;
        const bool allowed = (!opened && seri >= gm->table.minTotalOpen) ||
                             (opened && !gm->table.playerData_isPair[p] && seri > 0);
        if (allowed && cardsIn(gm->rack.rackReading.series) < cardsOnRack(*gm)) {
            gm->rack.OpenHand();
            for (int f = 0; f < kRackWaitFrames && rackBusy(*gm); ++f) co_await engine::NextFrame{};
        }
    }
    if (over()) {
        busy_ = false;
        co_return;
    }
    {
        const bool opened = gm->table.playerData_didOpenned[p];
        lumora::CardList hand;
        for (int code : gm->table.playerCards[static_cast<size_t>(p)])
            if (code != lumora::kEmpty) hand.push_back(code);
        const int pairs = static_cast<int>(lumora::findPairs(sortedCopy(hand)).size());
        const bool pairsNow = (!opened && pairs >= gm->table.minTotalOpenPair) ||
                              (opened && gm->table.playerData_isPair[p] && pairs > 0);
        if (pairsNow && 2 * pairs < cardsOnRack(*gm)) {
            if (!gm->table.isClickedCiftButton) gm->rack.AlignPairsOnButtonClick();  // pairs mode on
            gm->rack.AlignPairsOnButtonClick();
            if (gm->rack.rackReading.pairCount > 0) {
                gm->rack.OpenHand();
                for (int f = 0; f < kRackWaitFrames && rackBusy(*gm); ++f) co_await engine::NextFrame{};
            }
        }
    }
    if (over()) {
        busy_ = false;
        co_return;
    }
    if (gm->table.playerData_didOpenned[p]) {
        gm->rack.PlayerIsle();
        for (int f = 0; f < kRackWaitFrames && rackBusy(*gm); ++f) co_await engine::NextFrame{};
        co_await engine::WaitForSeconds{thinkSeconds * 0.4f};
        for (int f = 0; f < kRackWaitFrames && rackBusy(*gm); ++f) co_await engine::NextFrame{};
    }
    if (over()) {
        busy_ = false;
        co_return;
    }

    const int code = lumora::selfplay::standInChooseDiscard(gm->table);
    int slot = -1;
    const auto& rack = gm->table.playerCards[static_cast<size_t>(p)];
    for (int s = lumora::kHandSlots - 1; s >= 0 && code != lumora::kEmpty; --s) {
        if (rack[static_cast<size_t>(s)] == code) slot = s;
    }
    if (slot < 0 || !gm->match.PlayerDiscard(slot)) {
        lumora::log::error("watch: seat 0 found no card to discard");
    }
    busy_ = false;
}

engine::Routine WatchPlayer::PressButton(bool newMatch) {
    co_await engine::WaitForSeconds{buttonSeconds};
    GameManager* gm = gm_.Get();
    if (gm == nullptr) co_return;
    ++handsFinished;
    const int finisher = gm->table.handEnd.finisher;
    if (finisher >= 0 && finisher < lumora::kPlayerCount) {
        ++handsWonBy[static_cast<size_t>(finisher)];
    } else {
        ++handsDeckEmpty;
    }
    if (newMatch && TakesDoublePoints(matchesFinished)) {
        // As a player would: once any ad in front of the score board is closed.
        for (int f = 0; f < kRackWaitFrames && lumora::services::ServicePanelOpen(); ++f)
            co_await engine::NextFrame{};
        gm = gm_.Get();
        if (gm == nullptr) co_return;
        engine::GameObject* x2 = gm->frame.rewardedVideoButton.Get();
        engine::Button* offer = x2 && x2->activeInHierarchy() ? x2->GetComponent<engine::Button>() : nullptr;
        if (offer && offer->onClick) {
            const int before = gm->options.newTotalCoin;
            const int earned = gm->match.player1_earned;
            ++doublePointsTaken;
            offer->onClick();
            // Update closes the rewarded ad only once it has paid; the second credit
            // comes a moment after the close. Then a little longer: it comes once.
            for (int f = 0; f < kRackWaitFrames && lumora::services::ServicePanelOpen(); ++f)
                co_await engine::NextFrame{};
            const double until = engine::Time::unscaledTime() + 3.0;
            while (gm_ && gm_->options.newTotalCoin == before &&
                   engine::Time::unscaledTime() < until)
                co_await engine::NextFrame{};
            co_await engine::WaitForSecondsRealtime{1.0};
            co_await engine::NextFrame{};
            gm = gm_.Get();
            if (gm == nullptr) co_return;
            if (gm->options.newTotalCoin == lumora::scoring::addSaturated(before, earned) &&
                !shown(gm->frame.rewardedVideoButton)) {
                ++doublePointsPaid;
            } else if (failure.empty()) {
                failure = "X2: points " + std::to_string(before) + " + " + std::to_string(earned) +
                          " earned became " + std::to_string(gm->options.newTotalCoin) +
                          (shown(gm->frame.rewardedVideoButton) ? ", offer still up" : "");
            }
        }
    }
    if (newMatch) {
        ++matchesFinished;
        if (onMatchEnd) onMatchEnd();
        if (done()) co_return;  // stays busy: nothing more to press
    }
    // A panel in front of the board (an X2 ad someone else opened, an interstitial)
    // covers the buttons: a player presses on only once it is closed. Leaving the
    // board under a rewarded ad would forfeit its reward.
    for (int f = 0; f < kRackWaitFrames && lumora::services::ServicePanelOpen(); ++f)
        co_await engine::NextFrame{};
    gm = gm_.Get();
    if (gm == nullptr) co_return;
    engine::GameObject* button =
        (newMatch ? gm->match.newGameButton : gm->match.newHandButton).Get();
    engine::Button* b = button ? button->GetComponent<engine::Button>() : nullptr;
    busy_ = false;
    if (b && b->onClick) b->onClick();
}

bool WatchPlayer::TakesDoublePoints(int match) const {
    if (!doublePointsSeed) return false;
    // splitmix64 of the seed and the match: a fixed pick per seed, unlike the game's
    // own random source, whose draws it leaves alone.
    const uint64_t z =
        lumora::SplitMix64(*doublePointsSeed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(match + 1));
    return (z >> 63) != 0;
}
