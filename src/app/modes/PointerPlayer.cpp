#include "app/modes/PointerPlayer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

#include "app/modes/Aim.h"
#include "base/Random.h"
#include "keys/RackKeys.h"
#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Sight.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "rack/RackRules.h"
#include "rules/Melds.h"
#include "rules/RackReading.h"
#include "rules/bots/BotPlayer.h"
#include "services/ServicesScene.h"
#include "shell/GameManager.h"

using engine::GameObject;
using engine::Input;
using engine::Vec2;

namespace lumora::rack {
namespace {

bool shown(const engine::Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

bool hitsUnder(Vec2 p, const GameObject* area) {
    for (GameObject* o = Input::Raycast(p); o; o = o->parent())
        if (o == area) return true;
    return false;
}

CardList handCodes(const GameManager& gm) {
    CardList codes;
    for (int c : gm.table.playerCards[static_cast<size_t>(kHumanPlayer)])
        if (c != kEmpty) codes.push_back(c);
    return codes;
}

// Whether a card (not the joker) goes on table meld m, a card being left to discard.
bool fitsMeld(const GameManager& gm, int code, int m) {
    const lumora::Table& table = gm.table;
    if (table.countTheCards(kHumanPlayer) < 2 || code < 0 || code >= kJoker) return false;
    if (m < 0 || static_cast<size_t>(m) >= table.middleCardSetList.size()) return false;
    size_t position = 0;
    return lumora::melds::fitCard(table.middleCardSetList[static_cast<size_t>(m)], code, position) !=
           lumora::melds::Fit::None;
}

// A card's points in a series: the joker 3, the ace 11, the court cards 10.
int cardValue(int code) {
    if (code == kJoker) return 3;
    const int rank = code % lumora::kRankCount;
    if (rank == lumora::kRankAce) return 11;
    if (rank > lumora::kRankTen) return 10;
    return rank + 2;
}

int pairsInHand(const GameManager& gm) {
    CardList sorted = handCodes(gm);
    std::sort(sorted.begin(), sorted.end());
    return static_cast<int>(lumora::findPairs(sorted).size());
}

bool iconShown(const GameObject* card) {
    return card->childCount() > 1 && card->GetChild(card->childCount() - 1)->activeSelf();
}
bool dyeShown(const GameObject* card) { return card->childCount() > 0 && card->GetChild(0)->activeSelf(); }

// The rack's rows as card objects, left to right, leaving out one card.
RackRows rowsWithout(const GameManager& gm, const GameObject* except) {
    RackRows rows;
    for (int r = 0; r < 3; ++r)
        for (const auto& h : *gm.rack.RowList(r))
            if (h && h.Get() != except) rows[static_cast<size_t>(r)].push_back(h);
    return rows;
}

}  // namespace

int PointerPlayer::random(int below) {
    // SplitMix64: the player's own choices, replayed by the run's seed.
    state_ += 0x9E3779B97F4A7C15ull + seed;
    const uint64_t z = SplitMix64(state_);
    return below > 0 ? static_cast<int>(z % static_cast<uint64_t>(below)) : 0;
}

void PointerPlayer::wait(double seconds) { pending_.push_back({Event::Wait, {}, seconds}); }

bool PointerPlayer::ParseMode(const std::string& word, Mode& mode) {
    if (word == "drag") {
        mode = Mode::Drag;
    } else if (word == "click") {
        mode = Mode::Click;
    } else if (word == "keys") {
        mode = Mode::Keys;
    } else {
        return false;
    }
    return true;
}

void PointerPlayer::press(int key) {
    pending_.push_back({Event::KeyPress, {}, 0, key});
    if (gapSeconds > 0.0) wait(gapSeconds * 0.3);
    ++gestures;
}

void PointerPlayer::keyAim(const GameObject* object, int key) {
    keyAims_.push_back({engine::Handle<GameObject>(const_cast<GameObject*>(object)),
                        key < 0 ? static_cast<int>(engine::Key::Enter) : key});
}

bool PointerPlayer::planKeys(GameManager& gm) {
    using engine::Key;
    const KeyAim aim = keyAims_.front();
    GameObject* target = aim.object.Get();
    if (!target || !target->activeInHierarchy()) {
        // Gone meanwhile (laid, discarded): the next plan looks again.
        keyAims_.clear();
        keySteps_ = 0;
        return false;
    }
    if (++keySteps_ > 80) {
        stuck_ = "the keyboard focus did not reach " + target->name();
        return false;
    }
    const RackKeys::Target* focus = gm.keys.Focused();
    const GameObject* frame = gm.keys.focusFrame.Get();
    const engine::Seen seen = frame ? sight_->Look(frame, true) : engine::Seen{};
    if (!focus || !seen.drawn) {
        press(static_cast<int>(Key::Right));  // the first arrow shows the focus
        return true;
    }
    // The line the target is on and the focus's line, in the order the arrows walk them.
    const auto lines = gm.keys.Lines();
    int targetLine = -1, targetColumn = -1;
    int focusLine = -1, focusColumn = -1;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t c = 0; c < lines[l].size(); ++c) {
            const RackKeys::Target& t = lines[l][c];
            if (t.object.Get() == target) {
                targetLine = static_cast<int>(l);
                targetColumn = static_cast<int>(c);
            }
            if (t.same(*focus)) {
                focusLine = static_cast<int>(l);
                focusColumn = static_cast<int>(c);
            }
        }
    if (targetLine < 0) {
        stuck_ = "the keyboard focus cannot reach " + target->name();
        return false;
    }
    if (focusLine != targetLine) {
        press(static_cast<int>(focusLine < targetLine && focusLine >= 0 ? Key::Down : Key::Up));
        return true;
    }
    if (focusColumn != targetColumn) {
        press(static_cast<int>(focusColumn < targetColumn ? Key::Right : Key::Left));
        return true;
    }
    // There: the frame must be seen around it before the key.
    const engine::Seen there = sight_->Look(target);
    if (there.drawn && !seen.drawnBox.Contains(there.drawnBox.centre())) {
        stuck_ = "the keyboard focus is not drawn around " + target->name();
        return false;
    }
    keySteps_ = 0;
    keyAims_.pop_front();
    press(aim.key);
    return true;
}

void PointerPlayer::click(Vec2 at) {
    pending_.push_back({Event::Down, at, 0});
    pending_.push_back({Event::Up, at, 0});
    if (gapSeconds > 0.0) wait(gapSeconds);
    ++gestures;
}

void PointerPlayer::drag(Vec2 from, const std::vector<Vec2>& via, Vec2 to, int steps) {
    if (mode == Mode::Click) {
        // The card, then its place.
        click(from);
        click(to);
        return;
    }
    pending_.push_back({Event::Down, from, 0});
    Vec2 last = from;
    auto stepTo = [&](Vec2 p) {
        // A few moves per leg, as a hand would.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            pending_.push_back({Event::Move, {last.x + (p.x - last.x) * t, last.y + (p.y - last.y) * t}, 0});
        }
        last = p;
    };
    for (const Vec2& p : via) {
        if (p.x != p.x) {  // a NaN point asks for a pause with the card held
            wait(settleSeconds);
            continue;
        }
        stepTo(p);
    }
    stepTo(to);
    pending_.push_back({Event::Up, to, 0});
    if (gapSeconds > 0.0) wait(gapSeconds);
    ++gestures;
}

void PointerPlayer::planButtonPress(const GameObject* button) {
    if (!button) return;
    if (mode == Mode::Keys) {
        keyAim(button);
        return;
    }
    if (const auto at = aim::Object(*sight_, button)) {
        click(*at);
    } else {
        stuck_ = "cannot see " + button->name();
    }
}

PointerPlayer::PointerPlayer(GameManager& gm) : gm_(&gm) { instance = this; }

bool PointerPlayer::rackMoving(const GameManager& gm) const {
    for (int r = 0; r < 3; ++r)
        for (const auto& h : *gm.rack.RowList(r))
            if (h && engine::tween::IsTweening(h.Get())) return true;
    return false;
}

void PointerPlayer::Update() {
    GameManager* gm = gm_.Get();
    if (!gm) return;
    if (engine::Time::unscaledTime() < waitUntil_) return;
    // Events fed now are handled at the start of the next frame, so the next plan
    // waits for the next Update; a fresh plan is fed at once.
    if (!pending_.empty()) {
        feed();
        return;
    }
    if (done() || !gm->tableArea.isGameStarted || !stuck_.empty()) return;
    if (!keyAims_.empty()) {
        // The keys player's aims of this turn, one key per look at the focus frame.
        if (gm->tableArea.shownTurn != kHumanPlayer) keyAims_.clear();
        if (gm->rack.draggingCard || rackMoving(*gm) || gm->tableArea.jokersInFlight > 0) return;
        if (!keyAims_.empty()) {
            engine::Sight sight;
            sight_ = &sight;
            const bool planned = planKeys(*gm);
            sight_ = nullptr;
            if (planned) feed();
            return;
        }
    }
    if (expect_) {
        // What the last gesture should have done, as the player sees it once the
        // rack has settled.
        if (gm->rack.draggingCard || rackMoving(*gm)) return;
        const std::string failed = expect_();
        expect_ = nullptr;
        if (!failed.empty()) {
            stuck_ = failed;
            lumora::log::error("pointer player: " + failed);
            return;
        }
    }
    engine::Sight sight;
    sight_ = &sight;
    const bool planned = plan(*gm);
    sight_ = nullptr;
    if (planned) feed();
}

void PointerPlayer::feed() {
    while (!pending_.empty()) {
        const Event e = pending_.front();
        pending_.pop_front();
        switch (e.kind) {
            case Event::Down:
                Input::FeedPointerDown(e.p);
                break;
            case Event::Move:
                Input::FeedPointerMove(e.p);
                break;
            case Event::Up:
                Input::FeedPointerUp(e.p);
                break;
            case Event::KeyPress:
                Input::FeedKeyDown(static_cast<engine::Key>(e.key));
                Input::FeedKeyUp(static_cast<engine::Key>(e.key));
                break;
            case Event::Wait:
                waitUntil_ = engine::Time::unscaledTime() + e.seconds;
                return;
        }
        if (!wholeGesturePerFrame) return;
    }
}

bool PointerPlayer::plan(GameManager& gm) {
    // An ad or service panel first, as a player would: press its own button (a
    // rewarded ad is watched to the end), and touch nothing under it meanwhile.
    // (Looked for only when the player could act: finding them walks the scene.)
    const bool mayAct = gm.match.handOverShown || gm.tableArea.shownTurn == kHumanPlayer;
    if (mayAct && lumora::services::ServicePanelOpen()) {
        const auto press = lumora::services::ServicePanelPress();
        if (press) click(*press);
        return press.has_value();
    }
    if (gm.match.handOverShown) {
        const bool newMatch = shown(gm.match.newGameButton);
        GameObject* button = (newMatch ? gm.match.newGameButton : gm.match.newHandButton).Get();
        if (!newMatch && !shown(gm.match.newHandButton)) return false;
        const double now = engine::Time::unscaledTime();
        if (handEndSince_ < 0.0) handEndSince_ = now;
        if (now - handEndSince_ < buttonSeconds) return false;
        // Only a button the pointer can reach (not under a panel, not still flying in).
        const auto at = aim::Object(*sight_, button);
        if (!at || !hitsUnder(*at, button) || engine::tween::IsTweening(button)) return false;
        if (!handCounted_) {
            handCounted_ = true;
            ++handsFinished;
            if (newMatch) {
                ++matchesFinished;
                if (onMatchEnd) onMatchEnd();
            }
        }
        if (done()) return false;
        // Between hands the player clicks whatever the mode (the keys reach the rack).
        if (const auto at2 = aim::Object(*sight_, button)) click(*at2);
        wait(0.5);  // then press again if the press did not take
        return true;
    }
    handCounted_ = false;
    handEndSince_ = -1.0;
    if (gm.tableArea.shownTurn != kHumanPlayer) {
        turnKey_ = -1;
        return false;
    }
    if (turnKey_ < 0) {
        turnKey_ = ++turns_;
        phase_ = Phase::Arrange;
        arrangeMoves_ = addMoves_ = discardTries_ = drawTries_ = 0;
        openedThisTurn_ = jokerTried_ = dropTried_ = false;
    }
    if (shown(gm.rack.handleJokerPanel)) {
        // Either end the panel offers.
        const bool left = shown(gm.rack.leftButton);
        const bool right = shown(gm.rack.rightButton);
        const GameObject* b = left && (!right || random(2) == 0) ? gm.rack.leftButton.Get() : gm.rack.rightButton.Get();
        if (b) planButtonPress(b);
        return true;
    }
    // Cards still gliding would not be where the pointer aims: wait for the rack.
    if (!gm.tableArea.canTouchable || gm.tableArea.jokersInFlight > 0 || gm.rack.draggingCard || rackMoving(gm)) return false;
    if (gm.rack.canPullCard) {
        if (++drawTries_ > 6) {
            stuck_ = "seat 0 could not draw";
            return false;
        }
        planDraw(gm);
        phase_ = Phase::Arrange;
        arrangeMoves_ = addMoves_ = discardTries_ = 0;
        openedThisTurn_ = jokerTried_ = dropTried_ = false;
        return true;
    }
    if (!gm.rack.canThrowCard) return false;
    return planTurn(gm);
}

void PointerPlayer::planDraw(GameManager& gm) {
    const bool opened = gm.table.playerData_didOpenned[kHumanPlayer] || gm.table.isClickedCiftButton;
    bool fromPile = false;
    if (!gm.table.droppedCards.empty() && gm.rack.pullCardFromThrownCards) {
        const int top = gm.table.droppedCards.back();
        const CardList hand = handCodes(gm);
        const bool pairsUp = std::find(hand.begin(), hand.end(), top) != hand.end();
        const bool useful = (gm.table.isClickedCiftButton && pairsUp) ||
                            (gm.table.singleBotTileIsCheck(top, kHumanPlayer) && top != kJoker);
        // Before opening a taken discard is sent back: now and then the player tries anyway.
        fromPile = opened ? (useful || random(4) == 0) : random(30) == 0;
    }
    // The top of the pile or the closed deck, where they are drawn; down onto the
    // upper row.
    if (mode == Mode::Keys) {
        press(static_cast<int>(fromPile ? engine::Key::P : engine::Key::D));
        return;
    }
    const std::optional<Vec2> from =
        fromPile ? aim::Pile(*sight_, gm) : aim::Object(*sight_, gm.tableArea.deck.Get());
    const std::optional<Vec2> to = aim::InRow(*sight_, gm, 0, engine::kCanvasWidth * 0.5f);
    if (!from || !to) {
        stuck_ = "cannot see the draw source or the rack";
        return;
    }
    if (mode == Mode::Click) {
        click(*from);  // a click on the deck or the pile draws
        return;
    }
    drag(*from, {{(from->x + to->x) * 0.5f, (from->y + to->y) * 0.5f}}, *to);
}

bool PointerPlayer::planTurn(GameManager& gm) {
    for (;;) {
        switch (phase_) {
            case Phase::Arrange:
                if (planArrange(gm)) return true;
                phase_ = Phase::Pairs;
                break;
            case Phase::Pairs:
                if (planPairs(gm)) return true;
                phase_ = Phase::Open;
                break;
            case Phase::Open:
                if (planOpen(gm)) return true;
                phase_ = Phase::Add;
                break;
            case Phase::Add:
                if (planAdd(gm)) return true;
                phase_ = Phase::Discard;
                break;
            case Phase::Discard:
                planDiscard(gm);
                return true;
        }
    }
}

bool PointerPlayer::planArrange(GameManager& gm) {
    if (gm.table.isClickedCiftButton) return false;  // pairs are arranged by their button
    // Every third turn the player arranges by hand; otherwise, or when hand
    // arranging does not get there, the series button does it.
    // (The keys player arranges with the button: the focus walks cards, not gaps.)
    const bool byHand = turns_ % 3 == 1 && mode != Mode::Keys;
    if (!byHand || arrangeMoves_ > 24) {
        if (arrangeMoves_ >= 0) {
            arrangeMoves_ = -1;
            planButtonPress(gm.rack.seriDizButton ? gm.rack.seriDizButton->gameObject() : nullptr);
            return true;
        }
        return false;
    }
    if (arrangeMoves_ < 0) return false;

    const lumora::RackRows arranged = lumora::arrangeRack(gm.table.playerCards[static_cast<size_t>(kHumanPlayer)]);
    const CardList rows[3] = {CardList(arranged.upper.begin(), arranged.upper.end()),
                              CardList(arranged.middle.begin(), arranged.middle.end()),
                              CardList(arranged.bottom.begin(), arranged.bottom.end())};
    const CardList* target[3] = {&rows[0], &rows[1], &rows[2]};
    std::set<const GameObject*> placed;
    for (int r = 0; r < 3; ++r) {
        const Rack::CardRow& row = *gm.rack.RowList(r);
        for (size_t k = 0; k < target[r]->size(); ++k) {
            const int code = (*target[r])[k];
            if (k < row.size() && gm.rack.FindCardNum(row[k].Get()) == code && !placed.contains(row[k].Get())) {
                placed.insert(row[k].Get());
                continue;
            }
            // The card to bring here: a copy of the code not placed yet.
            GameObject* card = nullptr;
            for (int q = 0; q < 3 && !card; ++q)
                for (const auto& h : *gm.rack.RowList(q))
                    if (h && gm.rack.FindCardNum(h.Get()) == code && !placed.contains(h.Get())) {
                        card = h.Get();
                        break;
                    }
            if (!card) return false;
            const int from = gm.rack.LineOfCard(card);
            const std::optional<Vec2> start = aim::Card(*sight_, card);
            if (!start) return false;
            if (from == r) {
                // Out of row r first, into a row with room, and let go there; the next
                // move brings it back to its place in row r as that row is then drawn.
                int staging = -1;
                for (int s : {r == 0 ? 1 : r - 1, r == 2 ? 1 : r + 1, r == 1 ? 0 : 2 - r})
                    if (s != r && gm.rack.GetLineSize(s) <= gm.rack.cardSize - 1 && staging < 0) staging = s;
                const std::optional<Vec2> out =
                    staging < 0 ? std::nullopt : aim::InRow(*sight_, gm, staging, start->x, card);
                if (!out) return false;
                drag(*start, {}, *out);
                expectRow(card, staging);
                ++arrangeMoves_;
                return true;
            }
            if (gm.rack.GetLineSize(r) > gm.rack.cardSize) return false;  // a full row takes no more
            // The gap at position k between row r's cards as they are drawn.
            std::vector<float> xs;
            for (const auto& h : row) {
                if (h.Get() == card) continue;
                const engine::Seen seen = sight_->Look(h.Get());
                if (seen.visible) xs.push_back(seen.visibleBox.centre().x);
            }
            std::sort(xs.begin(), xs.end());
            const int m = static_cast<int>(xs.size());
            float x = engine::kCanvasWidth * 0.5f;
            if (m > 0) {
                const float gap =
                    (sight_->Look(card).drawnBox.hi.x - sight_->Look(card).drawnBox.lo.x) * 0.5f;
                const int kk = static_cast<int>(k);
                x = kk == 0 ? xs[0] - gap
                    : kk >= m
                        ? xs[static_cast<size_t>(m - 1)] + gap
                        : (xs[static_cast<size_t>(kk - 1)] + xs[static_cast<size_t>(kk)]) * 0.5f;
            }
            // Along its own row to the gap's x, then into row r there.
            const std::optional<Vec2> along = aim::InRow(*sight_, gm, from, x, card);
            const std::optional<Vec2> into = aim::InRow(*sight_, gm, r, x, card);
            if (!along || !into) return false;
            drag(*start, {*along}, *into);
            expectRow(card, r);
            ++arrangeMoves_;
            return true;
        }
    }
    return false;
}

bool PointerPlayer::planPairs(GameManager& gm) {
    const bool opened = gm.table.playerData_didOpenned[kHumanPlayer];
    const GameObject* button = gm.rack.ciftDizButton ? gm.rack.ciftDizButton->gameObject() : nullptr;
    if (!button || arrangeMoves_ == -2) return false;
    if (!gm.table.isClickedCiftButton) {
        if (opened) return false;
        // Four pairs already and the series far off: pairs are the better bet.
        if (pairsInHand(gm) >= gm.table.minTotalOpenPair - 1 &&
            gm.rack.rackReading.seriCount < gm.table.minTotalOpen - 10) {
            planButtonPress(button);  // pairs mode on
            return true;
        }
        return false;
    }
    arrangeMoves_ = -2;
    planButtonPress(button);  // the pairs side by side
    return true;
}

bool PointerPlayer::planOpen(GameManager& gm) {
    if (openedThisTurn_ || !gm.rack.openButton) return false;
    const bool opened = gm.table.playerData_didOpenned[kHumanPlayer];
    const bool withPairs = gm.table.playerData_isPair[kHumanPlayer];
    const int seri = gm.rack.rackReading.seriCount;
    const int pairs = gm.rack.rackReading.pairCount;
    bool worth = false;
    if (!opened) {
        worth = gm.table.isClickedCiftButton ? pairs >= gm.table.minTotalOpenPair - 1
                                              : seri >= gm.table.minTotalOpen - 5;
    } else {
        worth = withPairs ? pairs > 0 : seri > 0;
    }
    if (!worth) return false;
    openedThisTurn_ = true;
    planButtonPress(gm.rack.openButton->gameObject());
    return true;
}

bool PointerPlayer::planAdd(GameManager& gm) {
    if (!gm.table.playerData_didOpenned[kHumanPlayer] || addMoves_ > 6) return false;
    const int held = gm.table.countTheCards(kHumanPlayer);
    GameObject* table = gm.tableArea.openedCards.Get();
    // The keys player adds with the add button.
    if (mode == Mode::Keys) jokerTried_ = dropTried_ = true;
    // A joker from the rack onto a meld that has room for it.
    if (!jokerTried_ && held >= 3) {
        jokerTried_ = true;
        GameObject* joker = nullptr;
        for (int r = 0; r < 3 && !joker; ++r)
            for (const auto& h : *gm.rack.RowList(r))
                if (h && gm.rack.FindCardNum(h.Get()) == kJoker) joker = h.Get();
        if (joker) {
            for (size_t m = 0; m < gm.table.middleCardSetList.size() &&
                               m < gm.tableArea.middleSmallCardObjects.size();
                 ++m) {
                const lumora::TableMeld& meld = gm.table.middleCardSetList[m];
                const bool takes = (meld.setType == kSetGroup && meld.cardNumbers.size() == 3) ||
                                   meld.setType == kSetRun;
                if (!takes) continue;
                // The pointer on the meld as it is drawn.
                const std::optional<Vec2> at = aim::Meld(*sight_, gm, static_cast<int>(m));
                const std::optional<Vec2> start = aim::Card(*sight_, joker);
                if (!at || !start || !hitsUnder(*at, table)) continue;
                drag(*start, {{start->x, at->y}}, *at);
                ++addMoves_;
                return true;
            }
        }
    }
    // One addable card by dropping it on its meld, the rest with the add button.
    std::vector<GameObject*> addable;
    for (int r = 0; r < 3; ++r)
        for (const auto& h : *gm.rack.RowList(r))
            if (h && iconShown(h.Get())) addable.push_back(h.Get());
    if (addable.empty() || held < 2) return false;
    if (!dropTried_) {
        dropTried_ = true;
        GameObject* card = addable[static_cast<size_t>(random(static_cast<int>(addable.size())))];
        const int code = gm.rack.FindCardNum(card);
        for (size_t m = 0;
             m < gm.table.middleCardSetList.size() && m < gm.tableArea.middleSmallCardObjects.size(); ++m) {
            if (!fitsMeld(gm, code, static_cast<int>(m))) continue;
            const std::optional<Vec2> at = aim::Meld(*sight_, gm, static_cast<int>(m));
            const std::optional<Vec2> start = aim::Card(*sight_, card);
            if (!at || !start || !hitsUnder(*at, table)) break;
            // Now and then straight there, in one quick move.
            if (random(2) == 0) {
                drag(*start, {}, *at, 8);
            } else {
                drag(*start, {{start->x, at->y}}, *at);
            }
            // A meld that takes the card takes it where the pointer lets it go.
            const engine::Handle<GameObject> dropped(card);
            const auto others = rowsWithout(gm, card);
            expect_ = [this, dropped, others] {
                if (dropped && gm_ &&
                    gm_->rack.LineOfCard(dropped.Get()) >= 0)
                    return std::string(
                        "a card let go on a meld that takes it came back to the rack");
                return rackOrderKept(others);
            };
            ++addMoves_;
            return true;
        }
    }
    ++addMoves_;
    planButtonPress(gm.rack.isleButton ? gm.rack.isleButton->gameObject() : nullptr);
    addMoves_ = 99;  // one press adds everything that fits
    return true;
}

void PointerPlayer::planDiscard(GameManager& gm) {
    if (++discardTries_ > 4) {
        stuck_ = "seat 0 could not discard";
        return;
    }
    const bool opened = gm.table.playerData_didOpenned[kHumanPlayer];
    const bool pairsMode = gm.table.isClickedCiftButton;
    const CardList hand = handCodes(gm);
    GameObject* best = nullptr;
    int bestScore = -1000;
    for (int r = 0; r < 3; ++r) {
        for (const auto& h : *gm.rack.RowList(r)) {
            GameObject* card = h.Get();
            if (!card) continue;
            const int code = gm.rack.FindCardNum(card);
            int score = cardValue(code);
            if (code == kJoker) score -= 100;
            if (iconShown(card)) score -= 50;             // fits the table: a 51 penalty
            if (dyeShown(card) && !opened && !pairsMode) score -= 30;  // part of a series on the rack
            if (pairsMode && std::count(hand.begin(), hand.end(), code) > 1) score -= 40;  // one of a pair
            if (score > bestScore) {
                bestScore = score;
                best = card;
            }
        }
    }
    if (mode == Mode::Keys && best && gm.rack.throwCardArea) {
        // Picked up, then put down on the discard area.
        keyAim(best);
        keyAim(gm.rack.throwCardArea->gameObject());
        return;
    }
    const std::optional<Vec2> start = best ? aim::Card(*sight_, best) : std::nullopt;
    const std::optional<Vec2> at = aim::Pile(*sight_, gm);
    if (!start || !at) {
        stuck_ = "no card or no discard pile to drop on";
        return;
    }
    // Mostly straight onto the pile, a quick flick or a slower sweep; sometimes up off
    // the rack first.
    const int how = random(3);
    if (how != 2) {
        drag(*start, {}, *at, how == 0 ? 8 : 24);
    } else {
        drag(*start, {{start->x, start->y + 120.0f}}, *at);
    }
    // The other cards stay as they were: the drag has only passed over the rack.
    const auto others = rowsWithout(gm, best);
    const engine::Handle<GameObject> dropped(best);
    expect_ = [this, others, dropped] {
        if (dropped && gm_ &&
            gm_->rack.LineOfCard(dropped.Get()) >= 0)
            return std::string();  // refused (a taken discard goes back): nothing moved
        return rackOrderKept(others);
    };
}

void PointerPlayer::expectRow(const GameObject* card, int row) {
    const engine::Handle<GameObject> moved(const_cast<GameObject*>(card));
    expect_ = [this, moved, row] {
        GameManager* gm = gm_.Get();
        if (!moved || !gm) return std::string();
        const int now = gm->rack.LineOfCard(moved.Get());
        if (now != row)
            return moved->name() + " let go in row " + std::to_string(row) +
                   "'s band landed in row " + std::to_string(now);
        return std::string();
    };
}

std::string PointerPlayer::rackOrderKept(const RackRows& before) const {
    GameManager* gm = gm_.Get();
    if (!gm) return "";
    const auto now = rowsWithout(*gm, nullptr);
    for (size_t r = 0; r < 3; ++r) {
        // Cards gone meanwhile (a joker returned, the card dropped) aside, the order is the same.
        std::vector<engine::Handle<GameObject>> kept;
        for (const auto& o : now[r])
            if (std::find(before[r].begin(), before[r].end(), o) != before[r].end())
                kept.push_back(o);
        std::vector<engine::Handle<GameObject>> was;
        for (const auto& o : before[r])
            if (std::find(now[r].begin(), now[r].end(), o) != now[r].end()) was.push_back(o);
        if (kept != was)
            return "row " + std::to_string(r) + " was reordered by a drag that only passed over it";
    }
    return "";
}

}  // namespace lumora::rack
