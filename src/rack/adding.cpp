// Adding rack cards to the melds on the table: dropping a card on a meld, the add
// button, the joker-side choice, and a table joker coming to the rack.
#include <algorithm>

#include "rack/Rack.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "rules/Melds.h"
#include "scene/Layout.h"

using engine::GameObject;
using engine::Vec2;

namespace {


// Counts the jokers in all melds on the table. Callers take it before and after adding a card: a
// smaller number afterwards means the card took a joker's place and that joker is on its way to
// the rack.
int tableJokers(const lumora::Table& table) {
    int n = 0;
    for (const auto& meld : table.middleCardSetList)
        n += static_cast<int>(std::count(meld.cardNumbers.begin(), meld.cardNumbers.end(), lumora::kJoker));
    return n;
}

// Room for a joker below and above a run on the table.
struct RunRoom {
    bool below = false;
    bool above = false;
};

// Works out the ranks a run covers from its first card that is not a joker. An index off the list,
// a meld that is not a run and a meld of jokers alone all answer no room at either end.
RunRoom runRoom(const lumora::Table& table, int meldIndex) {
    const auto& melds = table.middleCardSetList;
    if (meldIndex < 0 || meldIndex >= static_cast<int>(melds.size())) return {};
    const auto& meld = melds[static_cast<size_t>(meldIndex)];
    if (meld.setType != lumora::kSetRun) return {};
    const auto& c = meld.cardNumbers;
    auto first = std::find_if(c.begin(), c.end(), [](int code) { return code != lumora::kJoker; });
    if (first == c.end()) return {};
    // Jokers ahead of the first real card stand for the ranks below it, so they are taken off its
    // rank index. With two jokers and then rank index 5 the run starts at 3; if it has four cards
    // it covers 3 to 6, and there is room above only if 7 is still below kRankCount.
    const int low = *first % lumora::kRankCount - static_cast<int>(first - c.begin());
    return {low > 0, low + static_cast<int>(c.size()) < lumora::kRankCount};
}

// The card leaves the hand and its object goes (it fades with the next frame).
void removeFromRack(Rack* rk, GameObject* card, float destroyAfter) {
    // A null card is accepted and changes nothing, so callers can pass on a failed lookup.
    if (!card) return;
    DraggableItem::DeleteCardFromPlayersList(rk, card);
    // The item, its image and its children are switched off now, because the destroy may be
    // delayed and the card must not be seen or dragged in the meantime.
    if (auto* item = card->GetComponent<DraggableItem>()) item->SetEnabled(false);
    if (auto* image = card->GetComponent<engine::Image>()) image->SetEnabled(false);
    for (int i = 0; i < card->childCount(); ++i) card->GetChild(i)->SetActive(false);
    // Running tweens are stopped first, so none goes on moving an object about to be destroyed.
    engine::tween::Kill(card);
    engine::Destroy(card, destroyAfter);
}

// A table meld as the table holds it.
lumora::TableMeld tableMeldAt(const lumora::Table& table, int meldIndex) {
    // An index off the list gives a default meld instead of reading out of range.
    const auto& melds = table.middleCardSetList;
    if (meldIndex < 0 || meldIndex >= static_cast<int>(melds.size())) return {};
    return melds[static_cast<size_t>(meldIndex)];
}

}  // namespace

// Index of the first meld whose area holds p, or -1. The area is the first card's world rectangle
// widened by the number of cards, so the other card objects are not looked at.
int Rack::MeldUnder(Vec2 p) const {
    // The table's melds and their drawn cards are separate lists; the shorter length keeps the
    // index valid in both.
    const size_t melds = std::min(table.middleCardSetList.size(), tableArea.middleSmallCardObjects.size());
    for (size_t i = 0; i < melds; ++i) {
        if (tableArea.middleSmallCardObjects[i].empty()) continue;
        const GameObject* first = tableArea.middleSmallCardObjects[i][0].Get();
        if (!first) continue;
        Vec2 c[4];
        first->WorldCorners(c);
        const float w = c[1].x - c[0].x;
        const float h = c[3].y - c[0].y;
        const float n = static_cast<float>(table.middleCardSetList[i].cardNumbers.size());
        const Vec2 topLeft = c[3];
        // Points exactly on an edge do not count. A first card 40 wide and 60 high with its top
        // left at (100, 200), in a meld of three, takes x between 100 and 220 and y between 140
        // and 200.
        if (topLeft.x < p.x && p.x < topLeft.x + w * n && topLeft.y - h < p.y && p.y < topLeft.y)
            return static_cast<int>(i);
    }
    return -1;
}

// Moves the frame onto the meld under the point and tells whether there is one. The answer is the
// same when there is no frame object to show.
bool Rack::ShowMeldFrame(Vec2 cardPosition) {
    GameObject* frame = handleScript ? handleScript->cardFollower.Get() : nullptr;
    const int m = MeldUnder(cardPosition);
    if (!frame) return m >= 0;
    if (m < 0) {
        frame->SetActive(false);
        return false;
    }
    // No null check is needed here: MeldUnder passes over melds with no cards or a lost first
    // card, so the index it gave has one.
    const GameObject* first = tableArea.middleSmallCardObjects[static_cast<size_t>(m)][0].Get();
    Vec2 c[4];
    first->WorldCorners(c);
    const float w = c[1].x - c[0].x;
    const float h = c[3].y - c[0].y;
    const float n = static_cast<float>(table.middleCardSetList[static_cast<size_t>(m)].cardNumbers.size());
    frame->SetActive(true);
    // A little larger than the meld, with bars of a fixed thickness.
    const float fw = w * n * 1.04f;
    const float fh = h * 1.15f;
    const float t = 6.0f;
    frame->SetPosition({c[3].x + w * n * 0.5f, c[3].y - h * 0.5f});
    // The bars are taken by child order: top, bottom, left, right. Their places are measured from
    // the frame's centre, which was just set to the meld's centre.
    if (frame->childCount() == 4) {
        const Vec2 sizes[4] = {{fw, t}, {fw, t}, {t, fh}, {t, fh}};
        const Vec2 places[4] = {{0, fh * 0.5f}, {0, -fh * 0.5f}, {-fw * 0.5f, 0}, {fw * 0.5f, 0}};
        for (int i = 0; i < 4; ++i) {
            GameObject* bar = frame->GetChild(i);
            bar->SetSize(sizes[i]);
            bar->SetLocalPosition(places[i]);
        }
    }
    return true;
}

void Rack::HideMeldFrame() {
    if (GameObject* frame = handleScript ? handleScript->cardFollower.Get() : nullptr)
        frame->SetActive(false);
}

void DraggableItem::tableHighlight(Vec2 pointer) {
    Rack* g = rack();
    // The straightening tween starts only when the card has no tween running, so repeated calls
    // during a drag do not restart it.
    GameObject* card = gameObject();
    if (card->localRotation() != 0.0f && !engine::tween::IsTweening(card))
        engine::tween::LocalRotate(card, 0.0f, 0.1f);
    if (GameObject* parent = card->parent(); parent && card->GetSiblingIndex() != parent->childCount() - 1)
        card->SetAsLastSibling();
    // The meld the player points at, not the one the lifted card happens to cover.
    g->ShowMeldFrame(pointer);
}

// Tries to add the dropped card to the meld under the pointer. Only an accepted move takes the
// card off the rack; in every other case the function runs on to its end, which sends the card
// back to its row.
void DraggableItem::dropOnTable(engine::PointerEventData& e) {
    Rack* g = rack();
    GameObject* card = gameObject();
    g->HideMeldFrame();
    const int meld = g->MeldUnder(e.position);
    if (handleArea && handleArea->middleFade && meld < 0)
        engine::tween::Fade(handleArea->middleFade.Get(), 0.0f, 0.6f);
    bool added = false;
    if (meld >= 0) {
        const int code = g->FindCardNum(card);
        // Both values are read before the move, since AddHumanCard changes the hand and the table.
        const int jokersBefore = tableJokers(g->table);
        const int slot = Rack::FindIndexOnThePlayerCardList(card);
        if (code == lumora::kJoker) {
            // The rules choose the joker's end first. The panel opens only when that is refused,
            // the fit is ambiguous and the hand would still keep a card to discard.
            if (g->AddHumanCard(lumora::kJoker, slot, meld, lumora::JokerEnd::Auto, 0.0f)) {
                added = true;
            } else if (g->table.countTheCards(lumora::kHumanPlayer) >= 2 &&
                       lumora::melds::fitJoker(tableMeldAt(g->table, meld), true) == lumora::melds::JokerFit::Ambiguous) {
                // Room at both ends of the run: the player picks the end.
                g->jokerMeld = meld;
                // The meld and the slot are kept for the panel's buttons, which act later. Until
                // then the joker itself goes back to the rack like a card that was not added.
                g->jokerSlot = slot;
                g->OpenJokerPanel();
            }
        } else if (code != lumora::kEmpty &&
                   g->AddHumanCard(code, slot, meld, lumora::JokerEnd::Auto, 0.0f)) {
            added = true;
        }
        if (added) {
            // Both drag handles are let go before the card object is destroyed.
            g->draggingCard.Reset();
            cardBeingDrag.Reset();
            // The pointer is still over the table, so no exit clears the shade.
            if (handleArea) {
                handleArea->tween.Kill();
                if (engine::Image* fade = handleArea->middleFade.Get())
                    engine::tween::Fade(fade, 0.0f, 0.5f);
            }
            removeFromRack(rack(), card, 0.0f);
            g->rackAdditions += 1;
            g->UpdateCardSets();
            g->UpdateMiddleCardPosition();
            if (tableJokers(g->table) < jokersBefore) g->ExpectJokerFlight();
            return;
        }
    }
    // Reached when no card was added: no meld under the pointer, a refused move, or a joker
    // waiting for its end.
    if (handleArea) handleArea->tween.Kill();
    onPointerExitComplete();
}

void DraggableItem::onPointerExitComplete() {
    Rack* g = rack();
    // While this is set, PlayerIsle and the two arrangement buttons do nothing.
    g->draggingCard.Reset();
    SendBackToFirstLocation();
    // Back to the place the drag left it in, not to where over the table it was let go.
    g->SortAllLines();
    g->SortCardLayers();
    g->UpdateCardSets();
}

// Adds every card it can to the table melds in one press. It first gathers the slots that fit,
// then adds them one by one, checking each again. Jokers are left out; they are added by dropping
// them on a meld.
void Rack::PlayerIsle() {
    const int p = lumora::kHumanPlayer;
    if (!tableArea.canTouchable || draggingCard || !table.playerData_didOpenned[p] ||
        !canThrowCard)
        return;
    // Adding the last card would leave nothing to discard, so the player is told to finish by
    // discarding it.
    if (table.countTheCards(p) == 1) {
        RackWarning("İşleyemezsiniz! Kartı atıp bitirebilirsiniz!");
        return;
    }
    std::vector<int> candidates;
    const auto& hand = table.playerCards[static_cast<size_t>(p)];
    for (int s = lumora::kHandSlots - 1; s >= 0; --s) {
        const int code = hand[static_cast<size_t>(s)];
        if (code != lumora::kEmpty && code != lumora::kJoker &&
            table.singleBotTileIsCheck(code, p))
            candidates.push_back(s);
    }
    // Counts accepted cards only, so a refused one leaves no gap in the delays: with
    // speeds.openHand at 0.2 the cards start at 0, 0.2 and 0.4.
    int k = 0;
    bool any = false;
    for (int slot : candidates) {
        // Read again because earlier additions have changed the hand and the melds. With three
        // fitting cards in a hand of three, two are added and the third is skipped, as the count
        // is then 1.
        const int code = hand[static_cast<size_t>(slot)];
        // Each added card leaves the hand at once, so the hand always keeps one to discard.
        if (code == lumora::kEmpty || table.countTheCards(p) < 2 ||
            !table.singleBotTileIsCheck(code, p))
            continue;
        // Counted anew for each card, so each addition that frees a joker announces its own
        // flight.
        const int jokersBefore = tableJokers(table);
        if (!AddHumanCard(code, slot, -1, lumora::JokerEnd::Auto,
                          speeds.openHand * static_cast<float>(k)))
            continue;
        ++k;
        any = true;
        rackAdditions += 1;
        UpdateMiddleCardPosition();
        DestroyCardDelay(slot);
        if (tableJokers(table) < jokersBefore) ExpectJokerFlight();
    }
    if (any) UpdateCardSets();
}

// The card vanishes and stops answering at once; only its object lives on for the 0.1.
void Rack::DestroyCardDelay(int slot) { removeFromRack(this, RackCardOfSlot(slot), 0.1f); }

namespace {
using lumora::layout::rack::kJokerPanelMargin;
}  // namespace

// Shows the run named by jokerMeld with a button at each end that has room, and locks the table
// until HandleJokerPanelClose.
void Rack::OpenJokerPanel() {
    const int m = jokerMeld;
    const RunRoom room = runRoom(table, m);
    GameObject* panel = handleJokerPanel.Get();
    // A run already reaching from the two to the ace takes no joker at either end.
    if (!panel || (!room.below && !room.above)) return;
    // Locked only after the early return above, so a panel that does not open never leaves the
    // table locked.
    tableArea.canTouchable = false;
    panel->SetActive(true);
    panel->SetAsLastSibling();
    GameObject* centre = jokerCenterPanel.Get();
    // The index is in range here: runRoom reports room only for a meld that exists.
    const auto& codes = table.middleCardSetList[static_cast<size_t>(m)].cardNumbers;
    // Half a rack card's width stands in while the table's small card width is not set.
    const float w = tableArea.smallCardWidth > 0.0f ? tableArea.smallCardWidth : rackCardSize.x * 0.5f;
    // The meld and a button at each end share the panel's width: a long run gets
    // narrower places instead of running past the panel's edges.
    const float n = static_cast<float>(codes.size());
    const float width = panel->size().x - 2.0f * kJokerPanelMargin;
    // n + 2 places: the cards and one button at each end. With w 60 and width 900, a run of 4 gets
    // min(90, 150) = 90, and a run of 13 gets min(90, 60) = 60.
    const float step = std::min(w * 1.5f, width / (n + 2.0f));
    for (GameObject* b : {leftButton.Get(), rightButton.Get()}) {
        if (b) b->SetSize({std::min(w * 1.4f, step * 0.95f), w * 2.0f});
    }
    if (centre) {
        // Clears the preview of an earlier opening. Going from the last child down keeps the
        // remaining indices valid, and the name test spares the other children.
        for (int i = centre->childCount() - 1; i >= 0; --i) {
            GameObject* child = centre->GetChild(i);
            if (child->name().starts_with("HandleJokerElement")) engine::Destroy(child);
        }
        for (size_t j = 0; j < codes.size(); ++j) {
            GameObject* el = GameObject::Create("HandleJokerElement" + std::to_string(j), centre);
            auto* image = el->AddComponent<engine::Image>();
            image->sprite = FindCardSprite(lumora::cardFileNameOf(codes[j]));
            image->raycastTarget = false;
            el->SetSize({step * 0.95f, step * 1.4f});
            el->SetAnchor({0.0f, 1.0f});
            el->SetPivot({0.0f, 1.0f});
            // Place 0 belongs to the left button, so card j stands in place j + 1 and the right
            // button in place n + 1.
            el->SetLocalPosition({step * static_cast<float>(j + 1), 0.0f});
        }
        // The x comes to minus half the strip's width, which centres it: for a panel of 1000, step
        // 90 and 4 cards the strip is 540 and x is 230 - 500 = -270.
        centre->SetLocalPosition({(panel->size().x - step * (n + 2.0f)) / 2.0f - panel->size().x / 2.0f,
                                  centre->localPosition().y});
        if (GameObject* r = rightButton.Get()) r->SetLocalPosition({step * (n + 1.0f), 0.0f});
    }
    if (GameObject* l = leftButton.Get()) {
        l->SetLocalPosition({0.0f, 0.0f});
        l->SetActive(room.below);
    }
    if (GameObject* r = rightButton.Get()) r->SetActive(room.above);
}

// Leaves jokerMeld and jokerSlot as they are, because the button handlers read them right after
// calling this.
void Rack::HandleJokerPanelClose() {
    if (GameObject* panel = handleJokerPanel.Get()) panel->SetActive(false);
    // The meld's preview goes with the panel, so nothing of it outlives the hand.
    if (GameObject* centre = jokerCenterPanel.Get()) {
        for (int i = centre->childCount() - 1; i >= 0; --i) {
            GameObject* child = centre->GetChild(i);
            if (child->name().starts_with("HandleJokerElement")) engine::Destroy(child);
        }
    }
    tableArea.canTouchable = true;
}

namespace {

// The joker waiting for its end is still the human's to add this turn.
bool jokerChoiceStillValid(const Rack& rk, int slot, int meldIndex, bool front) {
    // The range test comes first, since the slot is used as an index on the next line.
    if (slot < 0 || slot >= lumora::kHandSlots) return false;
    if (rk.table.playerCards[lumora::kHumanPlayer][static_cast<size_t>(slot)] != lumora::kJoker) return false;
    if (rk.tableArea.shownTurn != lumora::kHumanPlayer || !rk.canThrowCard) return false;
    if (rk.table.countTheCards(lumora::kHumanPlayer) < 2) return false;
    // The room is worked out afresh from the table as it stands at the click, for the chosen end
    // only.
    const RunRoom room = runRoom(rk.table, meldIndex);
    return front ? room.below : room.above;
}

}  // namespace

// Closes the panel before any test, so the table is unlocked even when the choice no longer holds.
// The card object goes only after the move is accepted.
void Rack::onJokerButtonLeft() {
    HandleJokerPanelClose();
    const int m = jokerMeld;
    const int slot = jokerSlot;
    if (!jokerChoiceStillValid(*this, slot, m, true)) return;
    if (!AddHumanCard(lumora::kJoker, slot, m, lumora::JokerEnd::Front, 0.0f)) return;
    UpdateMiddleCardPosition();
    removeFromRack(this, RackCardOfSlot(slot), 0.0f);
    rackAdditions += 1;
    UpdateCardSets();
    UpdateMiddleCardPosition();
}

// The same steps as the left button, for the end above the run.
void Rack::onJokerButtonRight() {
    HandleJokerPanelClose();
    const int m = jokerMeld;
    const int slot = jokerSlot;
    if (!jokerChoiceStillValid(*this, slot, m, false)) return;
    if (!AddHumanCard(lumora::kJoker, slot, m, lumora::JokerEnd::Back, 0.0f)) return;
    UpdateMiddleCardPosition();
    removeFromRack(this, RackCardOfSlot(slot), 0.0f);
    rackAdditions += 1;
    UpdateCardSets();
    UpdateMiddleCardPosition();
}

// Each call is paired with one landing in givePlayerJoker, which lowers the count again.
void Rack::ExpectJokerFlight() {
    tableArea.jokersInFlight += 1;
    tableArea.canTouchable = false;
}

void Rack::givePlayerJoker(GameObject* jokerImage) {
    // The start point is read before the image is destroyed. Without an image the joker starts
    // from the score text, or from the origin if that is absent too.
    const Vec2 at = jokerImage ? jokerImage->position()
                               : (tableArea.totalScoreText ? tableArea.totalScoreText->gameObject()->position() : Vec2{});
    if (jokerImage) engine::Destroy(jokerImage);
    if (tableArea.jokersInFlight <= 0) return;  // this joker has already arrived
    tableArea.jokersInFlight -= 1;
    if (jokerSlotsAwaited.empty()) {
        lumora::log::error("givePlayerJoker: no joker of the hand is awaited");
        return;
    }
    // Slots are served in the order AddHumanCard queued them, one for each landing.
    const int slot = jokerSlotsAwaited.front();
    jokerSlotsAwaited.erase(jokerSlotsAwaited.begin());
    if (!ShowCardInHand(slot, at)) return;
    rackJokersTaken += 1;
    tableArea.UpdateTotalDeckCardsOnStartOfGame();
    // With the joker in hand the player's next step is a discard, so drawing is closed here and
    // the pile stops taking hits.
    canThrowCard = true;
    canPullCard = false;
    tableArea.SetDiscardPileReceivesHits(false);
    for (int r = 0; r < 3; ++r) SortLine(r);
    SortAllLines();
    SortCardLayers();
    // Input back first, so the reading below sees the joker.
    if (tableArea.jokersInFlight == 0) tableArea.canTouchable = true;
    UpdateCardSets();
}

// Sends an add move through ApplyHumanMove and shows its results. False means the move was
// refused, and then no slot is queued and nothing is shown. A meld of -1 names no particular meld.
bool Rack::AddHumanCard(int code, int slot, int meld, lumora::JokerEnd end, float delay) {
    lumora::Move move;
    move.type = lumora::MoveType::AddCard;
    move.seat = lumora::kHumanPlayer;
    move.card = static_cast<std::int8_t>(code);
    move.slot = static_cast<std::int8_t>(slot);
    move.meld = static_cast<std::int8_t>(meld);
    move.end = end;
    // A copy, not a reference: the move changes the hand, and the loop below needs the old one to
    // compare with.
    const lumora::Table::Hand before = table.playerCards[lumora::kHumanPlayer];
    lumora::Events events;
    if (!tableArea.ApplyHumanMove(move, events).ok) return false;
    // A joker taken back is in the hand at once; its card shows on the rack when its
    // flight lands (givePlayerJoker).
    const auto& held = table.playerCards[lumora::kHumanPlayer];
    // Only slots that turned into a joker count. If slot 4 held another card and now holds a
    // joker, 4 is queued; a joker that was already in slot 2 is not.
    for (int s = 0; s < lumora::kHandSlots; ++s) {
        if (held[static_cast<size_t>(s)] == lumora::kJoker &&
            before[static_cast<size_t>(s)] != lumora::kJoker)
            jokerSlotsAwaited.push_back(s);
    }
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].type == lumora::EventType::CardAdded)
            tableArea.ShowAddedCard(lumora::kHumanPlayer, events, i, delay);
    return true;
}
