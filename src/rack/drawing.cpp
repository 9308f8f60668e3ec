// Drawing from the closed deck or the discard pile, and what a released rack card
// does: discard, add to a table meld, or go back to the rack.
#include <algorithm>
#include "rack/Rack.h"
#include "engine/Input.h"
#include "engine/Time.h"

#include "rules/MoveTrace.h"
#include "engine/Platform.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "scene/CardNumberHolder.h"
#include "scene/Motion.h"

using engine::GameObject;
using engine::Vec2;

namespace {


// The key is the message text itself, either a literal or a refusal from the rules. Without a rack
// the warning is dropped.
void warn(Rack* g, const char* key) {
    if (g) g->RackWarning(key);
}

// No rack counts as not opened, so callers need no check of their own.
bool humanOpened(const Rack* g) { return g && g->table.playerData_didOpenned[lumora::kHumanPlayer]; }

// Compares against two opposite corners with min and max, so it does not matter which of them is
// the lower left. Edges count as inside: with corners (100, 50) and (300, 200), the point (300,
// 120) is in and (301, 120) is out.
bool contains(const GameObject* area, Vec2 p) {
    Vec2 c[4];
    area->WorldCorners(c);
    return std::min(c[0].x, c[2].x) <= p.x && p.x <= std::max(c[0].x, c[2].x) &&
           std::min(c[0].y, c[2].y) <= p.y && p.y <= std::max(c[0].y, c[2].y);
}

}  // namespace

// ---- The drop of a rack card ----

void DraggableItem::OnPointerUp(engine::PointerEventData& e) {
    // The order of the checks decides the outcome: a click that names a destination, a drop before
    // drawing, the discard area, the table, and last the plain return to the row. The discard area
    // wins when both areas report the pointer.
    Rack* g = rack();
    if (g && destinationPress_) {
        // A click on this card while another is selected: that one comes here.
        destinationPress_ = false;
        // OnBeginDrag clears the flag when the press turns into a drag. If the release still
        // reports dragging, only the selection is dropped and no card moves.
        if (e.dragging) {
            g->Deselect();
        } else {
            g->MoveSelectedTo(e.position);
        }
        return;
    }
    // Empty when OnPointerDown refused the press because another card was held; the release then
    // does nothing.
    GameObject* card = cardBeingDrag.Get();
    if (!g || !card) return;
    findAreas();
    // The pile's own touch image lies over the discard area and takes the pointer
    // from it while the pile may be drawn from: a drop there is on the discard area.
    const bool overThrow = throwCardArea && (throwCardArea->isPointerInArea ||
                                             contains(throwCardArea->gameObject(), e.position));
    const bool overTable = handleArea && handleArea->isInHandleArea;

    if (throwCardArea && handleArea && !rack()->canThrowCard && (overThrow || overTable)) {
        // Must be clear before the delayed callback of SendBackToFirstLocation runs: that callback
        // leaves early while this card is still the held one, and the card would not take the
        // pointer again.
        g->draggingCard.Reset();
        SendBackToFirstLocation();
        // Back to the place the drag left it in, wherever it was let go.
        g->SortAllLines();
        g->SortCardLayers();
        warn(rack(), "Kart çekmeden açamazsınız!");
        return;
    }
    // A table joker on its way to the rack belongs to this turn: the discard waits for it.
    if (overThrow && rack()->canThrowCard && g->tableArea.jokersInFlight == 0) {
        // Applies to whichever card is dropped, not just the one taken from the pile: until the
        // hand is opened or the çift button is clicked, a discard after taking from the pile
        // undoes the taking.
        if (g->isCardPullFromCorner && !humanOpened(g) && !rack()->table.isClickedCiftButton) {
            rewindTakenDiscard();
        } else {
            discard();
        }
        return;
    }
    if (overTable && rack()->canThrowCard && !rack()->canPullCard && humanOpened(g)) {
        dropOnTable(e);
        return;
    }
    // Drops on the table by a player who has not opened also end here, as do drops on the discard
    // area while a joker is still in flight.
    g->draggingCard.Reset();
    SendBackToFirstLocation();
    g->HideMeldFrame();
    g->SortAllLines();
    g->SortCardLayers();
    // Pressed and let go without a drag: the card is selected for a click to move
    // (a second click on it has just taken the selection off).
    if (!e.dragging && !pulled_ && !clickedWhileSelected_) g->SelectCard(card);
    clickedWhileSelected_ = false;
}

// Undoes the taking of a discard. Two cards can be involved: the one being held goes back to its
// row, while the one in firstDropCard leaves the hand for the pile. Afterwards the player may draw
// again.
void DraggableItem::rewindTakenDiscard() {
    Rack* g = rack();
    GameObject* card = gameObject();
    warn(rack(), "Seri veya çift açmadan kart çekemezsiniz!");
    g->tableArea.CloseCardsThrowBG();
    g->draggingCard.Reset();
    g->tableArea.SetDiscardPileReceivesHits(true);
    // The shrink to 0.6 started by OnDrag may still be running; it is stopped before the card is
    // scaled back to full size.
    engine::tween::Kill(card);
    scaleTween_.Kill();
    engine::tween::Scale(card, 1.0f, 0.5f);
    SendBackToFirstLocation();
    g->SortAllLines();

    GameObject* taken = g->firstDropCard.Get();
    // Read before anything is removed: DeleteCardFromPlayersList sets the card's code to kEmpty,
    // and the pile picture still needs the real one.
    const int code = g->FindCardNum(taken);
    bool returned = false;
    if (taken && code != lumora::kEmpty) {
        lumora::Move move;
        move.type = lumora::MoveType::ReturnDiscard;
        move.seat = lumora::kHumanPlayer;
        move.card = static_cast<std::int8_t>(code);
        move.slot = static_cast<std::int8_t>(Rack::FindIndexOnThePlayerCardList(taken));
        lumora::Events events;
        returned = g->tableArea.ApplyHumanMove(move, events).ok;
    }
    // The turn state goes back to drawing whatever the move answered; only the change of pictures
    // below depends on its success.
    g->isCardPullFromCorner = false;
    g->canThrowCard = false;
    g->canPullCard = true;
    g->tableArea.OpenPullCardAnimation(true);
    if (!returned) {
        lumora::log::error("the taken discard is no longer on the rack");
        return;
    }
    GameObject* pile = g->MakePilePicture(code);
    // MakePilePicture has already started the glide to the pile, so the picture is put at the
    // card's place at once for the glide to set out from there.
    if (pile) pile->SetPosition(taken->position());
    DeleteCardFromPlayersList(rack(), taken);
    // The object lives for another second, so dragging and drawing are switched off now; otherwise
    // it would be seen next to its pile picture and could be picked up.
    if (auto* item = taken->GetComponent<DraggableItem>()) item->SetEnabled(false);
    if (auto* image = taken->GetComponent<engine::Image>()) image->SetEnabled(false);
    g->firstDropCard.Reset();
    g->SortCardLayers();
    g->UpdateCardSets();
    engine::Destroy(taken, 1.0f);
}

// Also runs later as the answer to holdDiscard. It therefore works on gameObject() and not on
// cardBeingDrag, which SendBackToFirstLocation has emptied 0.15 s after the card went back.
void DraggableItem::discard() {
    Rack* g = rack();
    GameObject* card = gameObject();
    const int code = g->FindCardNum(card);
    if (code == lumora::kEmpty) {
        g->draggingCard.Reset();
        SendBackToFirstLocation();
        g->SortAllLines();
        return;
    }
    // A discard that costs 51 points waits for the player's answer (when the warning is
    // on); the card goes back to its place meanwhile.
    const engine::Handle<DraggableItem> self(this);
    // A true result means the discard is being held. The callback keeps a handle instead of a
    // plain pointer, because the card may be gone by the time the answer comes.
    if (g->holdDiscard && g->holdDiscard(code, [self] {
            if (DraggableItem* item = self.Get()) item->discard();
        })) {
        g->draggingCard.Reset();
        SendBackToFirstLocation();
        g->SortAllLines();
        return;
    }
    lumora::Move move;
    move.type = lumora::MoveType::Discard;
    move.seat = lumora::kHumanPlayer;
    move.card = static_cast<std::int8_t>(code);
    move.slot = static_cast<std::int8_t>(Rack::FindIndexOnThePlayerCardList(card));
    lumora::Events events;
    const lumora::MoveResult result = g->tableArea.ApplyHumanMove(move, events);
    // A refused discard changes no turn flag: canThrowCard stays true, so the player can try
    // another card.
    if (!result.ok) {
        if (!result.refusal.empty()) warn(rack(), result.refusal.c_str());
        g->draggingCard.Reset();
        SendBackToFirstLocation();
        g->SortAllLines();
        return;
    }
    g->tableArea.CloseCardsThrowBG();
    engine::Sound().Play(engine::sounds::Discard);
    g->draggingCard.Reset();
    // Built before destroyDragCard, while the card still has a position for the picture to start
    // from.
    GameObject* pile = g->MakePilePicture(code);
    if (pile) pile->SetPosition(card->position());
    destroyDragCard();
    // A penalty does not take the discard back: the move has been applied, and the events only add
    // the warning and the sound.
    for (const lumora::Event& e : events) {
        if (e.type != lumora::EventType::Penalty) continue;
        warn(rack(), "İşler kart attınız!!!");
        engine::Sound().Play(engine::sounds::Lose);
    }
    g->UpdateCardSets();
    g->canThrowCard = false;
    // Called last, so the listener finds the rows, the pile and canThrowCard already settled.
    if (g->humanDiscarded) g->humanDiscarded();
}

// Takes the card out of its row first, then hides it. Destruction is delayed by 0.1 s, so the
// image and the children are turned off by hand and running tweens are stopped. FixTheRows then
// drops row entries whose object no longer exists.
void DraggableItem::destroyDragCard() {
    GameObject* card = gameObject();
    DeleteCardFromPlayersList(rack(), card);
    SetEnabled(false);
    if (auto* image = card->GetComponent<engine::Image>()) image->SetEnabled(false);
    for (int i = 0; i < card->childCount(); ++i) card->GetChild(i)->SetActive(false);
    engine::tween::Kill(card);
    cardBeingDrag.Reset();
    engine::Destroy(card, 0.1f);
    FixTheRows();
}

// Records the code in the table's pile as well as showing it. Where an applied move accounts for
// the card, as in discard, MakePilePicture is used alone so the code is not pushed here too.
GameObject* Rack::ChangeDropCardsImageOnDropTable(int code) {
    table.droppedCards.push_back(code);
    return MakePilePicture(code);
}

// Picture only: table.droppedCards is left alone. Returns null when the pile has no parent object,
// so callers check before placing it.
GameObject* Rack::MakePilePicture(int code) {
    GameObject* parent = tableArea.thrownCardImgParent.Get();
    if (!parent) return nullptr;
    GameObject* pile = GameObject::Create("DropCard_" + std::to_string(DraggableItem::p++), parent);
    pile->SetTag("Card_drop");
    auto* image = pile->AddComponent<engine::Image>();
    image->sprite = FindCardSprite(lumora::cardFileNameOf(code));
    image->raycastTarget = false;
    if (image->sprite) {
        image->SetNativeSize();
    } else {
        pile->SetSize(rackCardSize);
    }
    pile->AddComponent<CardNumberHolder>(code);
    // The last child is the top of the pile; PullCardFromThrownCards::afterTake relies on this to
    // find the card to remove.
    pile->SetAsLastSibling();
    pile->SetLocalScale(0.6f);
    engine::tween::LocalMove(pile, {0.0f, 0.0f}, lumora::shell::MotionSeconds(1.0f));
    return pile;
}

// ---- Hover over the two drop areas ----

void ThrowCard::OnPointerEnter(engine::PointerEventData&) {
    // Set before the rack check, so the flag follows the pointer even without a rack.
    isPointerInArea = true;
    Rack* g = rack();
    if (!g) return;
    // The dragged card is drawn above the pile.
    GameObject* cards = g->playerCards.Get();
    GameObject* pile = g->tableArea.thrownCardImgParent.Get();
    // Sibling indices can be compared only under a common parent, hence the parent check first.
    if (cards && pile && cards->parent() == pile->parent() &&
        cards->GetSiblingIndex() < pile->GetSiblingIndex()) {
        cards->SetSiblingIndex(pile->GetSiblingIndex());
    }
}

void ThrowCard::OnPointerExit(engine::PointerEventData&) {
    isPointerInArea = false;
    Rack* g = rack();
    // OnDrag shrinks a card over this area to 0.6, and leaving brings it back to full size. After
    // a drop no card is held, so nothing is scaled.
    if (GameObject* card = g ? g->draggingCard.Get() : nullptr; card && card->localScale().x != 1.0f)
        engine::tween::Scale(card, 1.0f, 0.6f);
}

void HandleScript::OnPointerEnter(engine::PointerEventData&) {
    isInHandleArea = true;
    canScaleCardObject = true;
    Rack* g = rack();
    if (!g) return;
    GameObject* card = g->draggingCard.Get();
    // The same conditions under which OnPointerUp accepts a drop on the table, so the shrink and
    // the fade show only when a drop would be handled there.
    if (card && rack()->canThrowCard && !rack()->canPullCard && humanOpened(g)) {
        tween.Kill();
        tween = engine::tween::Scale(card, 0.24f, 0.6f);
        if (engine::Image* fade = middleFade.Get()) engine::tween::Fade(fade, 0.8f, 0.5f);
    } else {
        // A held card keeps its place in its row however far off the rack it is carried.
        if (!card)
            for (int r = 0; r < 3; ++r) g->SortLine(r);
        g->SortAllLines();
        g->SortCardLayers();
        g->UpdateCardSets();
    }
}

void HandleScript::OnPointerExit(engine::PointerEventData&) {
    isInHandleArea = false;
    canScaleCardObject = false;
    Rack* g = rack();
    if (!g) return;
    // Stops a shrink to 0.24 still under way, which would work against the scale back to 1.
    tween.Kill();
    if (GameObject* card = g->draggingCard.Get(); card && card->localScale().x != 1.0f)
        engine::tween::Scale(card, 1.0f, 0.6f);
    if (engine::Image* fade = middleFade.Get()) engine::tween::Fade(fade, 0.0f, 0.5f);
    g->HideMeldFrame();
}

// ---- The two draw sources ----

engine::Image* PullCardSource::image() const { return gameObject()->GetComponent<engine::Image>(); }

// Keeps the starting colour, because OnDrag paints the proxy opaque white; OnPointerUpComplete
// puts it back.
void PullCardSource::Awake() {
    if (engine::Image* img = image()) c = img->color;
}

void PullCardSource::Start() { firstPos = gameObject()->localPosition(); }

// Has two phases. Until a card is taken the proxy itself follows the pointer; after that the
// proxy, which received the press, passes each drag event on to the new rack card.
void PullCardSource::OnDrag(engine::PointerEventData& e) {
    if (!pressed_) return;
    GameObject* proxy = gameObject();
    if (DraggableItem* item = tempGoDragComponent.Get()) {
        proxy->SetPosition(e.position);
        item->OnDrag(e);
        return;
    }
    if (!rack()->canPullCard || isCardAdded) return;
    proxy->SetPosition(e.position);
    proxy->SetAsLastSibling();
    if (engine::Image* img = image()) img->color = {1, 1, 1, 1};
    // With upperLineY at 300 and a proxy 120 high, the card is taken once the proxy's y falls
    // below 360, even if the pointer is not over a row yet.
    Rack* g = rack();
    // Taken once it is low enough, or as soon as the pointer brings it over the rack's rows.
    if (g && (proxy->position().y < g->upperLineY + proxy->size().y * 0.5f ||
              DraggableItem::RowUnderPointer(rack(), e.position) >= 0)) {
        takeCard(e);
    }
}

// Turns the press on a draw source into a drag of a real rack card: apply the move, show the card,
// lay out the rows, then start the drag on the card's own DraggableItem.
void PullCardSource::takeCard(engine::PointerEventData& e) {
    Rack* g = rack();
    g->Deselect();  // the card drawn is the one in hand now
    // The card goes to the first free slot of the hand.
    const int slot = g->FirstFreeSlot();
    const int code = takeCode();
    // Nothing has been marked as taken yet, so a refused draw leaves the proxy in hand and a later
    // drag event may try again.
    if (code == lumora::kEmpty) return;
    isCardAdded = true;
    engine::Sound().Play(engine::sounds::CardFlip);
    if (engine::Image* img = image()) img->SetAlpha(0.0f);
    // The pile's touch image would otherwise keep the pointer from the discard area beneath it.
    g->tableArea.SetDiscardPileReceivesHits(false);
    GameObject* card = g->ShowCardInHand(slot, e.position);
    if (!card) return;
    afterTake(card);
    for (int r = 0; r < 3; ++r) g->SortLine(r);
    g->SortAllLines();
    g->SortCardLayers();
    gameObject()->SetLocalRotation(0.0f);
    // Ends the card's glide at once, because pickUp reads its position as the place in the row to
    // return to.
    engine::tween::Complete(card);
    auto* item = card->GetComponent<DraggableItem>();
    tempGo = card;
    tempGoDragComponent = item;
    // OnPointerDownForPullingCard does not set this, unlike OnPointerDown, and without it the
    // item's OnDrag and OnPointerUp would do nothing.
    item->cardBeingDrag = card;
    g->draggingCard = card;
    if (auto* img = card->GetComponent<engine::Image>()) {
        img->SetAlpha(0.0f);
        engine::tween::Fade(img, 1.0f, 0.1f);
    }
    item->OnBeginDrag(e);
    // Here the turn passes from drawing to discarding: canPullCard goes off and canThrowCard on.
    // It also sets pulled_, which keeps the release from selecting the card.
    item->OnPointerDownForPullingCard(e);
    g->UpdateCardSets();
}

// Puts the proxy back at rest: home position, full size, original colour but invisible, and able
// to take the next press. Alpha is set after the colour, which would overwrite it.
void PullCardSource::OnPointerUpComplete() {
    GameObject* proxy = gameObject();
    engine::tween::Kill(proxy);
    proxy->SetLocalPosition(firstPos);
    proxy->SetLocalScale(1.0f);
    proxy->SetLocalRotation(0.0f);
    if (engine::Image* img = image()) {
        img->color = c;
        img->SetAlpha(0.0f);
        img->raycastTarget = true;
    }
}

// Ends the drag on the rack card, if one was taken, and forgets it, so the next press starts
// without an item. With no card taken it only clears the handles.
void PullCardSource::handOver(engine::PointerEventData& e, bool cancelled) {
    if (DraggableItem* item = tempGoDragComponent.Get()) {
        if (cancelled) {
            item->OnCancel(e);
        } else {
            item->OnPointerUp(e);
        }
    }
    tempGo.Reset();
    tempGoDragComponent.Reset();
}

// Draws on a press released without dragging. The result is true only if this click took a card,
// and both OnPointerUp methods pass it to handOver as the cancelled flag.
bool PullCardSource::takeOnClick(engine::PointerEventData& e) {
    Rack* g = rack();
    if (e.dragging || isCardAdded || !g || !g->canPullCard) return false;
    takeCard(e);
    // The card taken is handed back as a cancelled drag: it goes to its row without
    // asking the drop areas under the deck or the pile.
    return isCardAdded;
}

// Cancelling does not undo a draw: a card already taken stays in the hand and goes to its row, and
// only the proxy is reset.
void PullCardSource::OnCancel(engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    GameObject* proxy = gameObject();
    proxy->SetSiblingIndex(firstSiblingIndex);
    OnPointerUpComplete();
    if (Rack* g = rack()) g->SortAllLines();
    handOver(e, true);
}

// The closed deck.

void PullCardFromDeckScript::OnPointerDown(engine::PointerEventData&) {
    Rack* g = rack();
    if (!g || !g->tableArea.isGameStarted) return;
    if (!rack()->canPullCard || rack()->tableArea.shownTurn != lumora::kHumanPlayer) {
        warn(rack(), rack()->canThrowCard ? "Kart atmalısınız!" : "Sıra sizde değil!");
        return;
    }
    if (g->draggingCard) return;
    pressed_ = true;
    isCardAdded = false;
    GameObject* proxy = gameObject();
    // A glide home from an earlier press may still be running, and its final callback would reset
    // the proxy in the middle of this drag.
    engine::tween::Kill(proxy);
    // Remembered because OnDrag moves the proxy to the front; the release and the cancel restore
    // it.
    firstSiblingIndex = proxy->GetSiblingIndex();
    if (engine::Image* img = image()) {
        img->SetAlpha(1.0f);
        // While held the proxy lets the pointer through to the areas under it.
        img->raycastTarget = false;
    }
}

// The rules choose the card, and its code is read from the Drawn event. An empty deck, a refused
// move or a missing event gives kEmpty, which takeCard treats as no draw.
int PullCardFromDeckScript::takeCode() {
    if (rack()->table.getNumOfCardsInMainDeck() <= 0) return lumora::kEmpty;
    lumora::Move move;
    move.type = lumora::MoveType::DrawFromDeck;
    move.seat = lumora::kHumanPlayer;
    lumora::Events events;
    if (!rack()->tableArea.ApplyHumanMove(move, events).ok) return lumora::kEmpty;
    for (const lumora::Event& e : events)
        if (e.type == lumora::EventType::Drawn) return e.card;
    return lumora::kEmpty;
}

void PullCardFromDeckScript::afterTake(GameObject*) {
    Rack* g = rack();
    g->tableArea.OpenCardsThrowBG(true);
    g->tableArea.UpdateTotalDeckCardsOnStartOfGame();
}

void PullCardFromDeckScript::OnPointerUp(engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    // Must come before isCardAdded is tested, since a click draws its card here and sets that
    // flag.
    const bool clicked = takeOnClick(e);
    GameObject* proxy = gameObject();
    Rack* g = rack();
    if (isCardAdded) {
        proxy->SetSiblingIndex(firstSiblingIndex);
        OnPointerUpComplete();
        if (g) g->SortAllLines();
    } else {
        proxy->SetSiblingIndex(firstSiblingIndex);
        engine::Handle<PullCardFromDeckScript> self(this);
        const Vec2 home =
            g && g->tableArea.deck ? g->tableArea.deck->position() : proxy->position();
        // The move and the scaling start together and the fade follows the longer one, so the
        // proxy is reset after 0.5 + 0.4 = 0.9 s. The handle covers a proxy destroyed in the
        // meantime.
        auto seq = engine::tween::NewSequence(proxy);
        seq.Append(engine::tween::Move(proxy, home, 0.5f))
            .Join(engine::tween::Scale(proxy, 0.7f, 0.2f))
            .Append(engine::tween::Fade(image(), 0.0f, 0.4f))
            .AppendCallback([self] {
                if (PullCardFromDeckScript* s = self.Get()) s->OnPointerUpComplete();
            });
    }
    handOver(e, clicked);
}

// The discard pile.

void PullCardFromThrownCards::OnPointerDown(engine::PointerEventData&) {
    Rack* g = rack();
    if (!g || !g->tableArea.isGameStarted) return;
    const bool mayTake = rack()->canPullCard &&
                         rack()->tableArea.shownTurn == lumora::kHumanPlayer &&
                         !rack()->table.droppedCards.empty();
    if (!mayTake) {
        if (!rack()->canThrowCard) {
            warn(rack(), "Sıra sizde değil!");
        } else {
            warn(rack(), "Kart atmalısınız!");
            g->tableArea.OpenCardsThrowBG(true);
        }
        return;
    }
    if (g->draggingCard) return;
    pressed_ = true;
    isCardAdded = false;
    GameObject* proxy = gameObject();
    engine::tween::Kill(proxy);
    // The glide home shrinks the proxy to 0.7, and a press that interrupts it would otherwise
    // start with a small card.
    proxy->SetLocalScale(1.0f);
    firstSiblingIndex = proxy->GetSiblingIndex();
    if (engine::Image* img = image()) {
        img->SetAlpha(1.0f);
        // The proxy shows the top of the pile; mayTake has already ruled out an empty list, so
        // back() is valid.
        img->sprite = g->FindCardSprite(lumora::cardFileNameOf(rack()->table.droppedCards.back()));
        img->raycastTarget = false;
    }
    if (engine::Button* b = isleBtn.Get()) b->interactable = false;
}

int PullCardFromThrownCards::takeCode() {
    if (rack()->table.droppedCards.empty()) return lumora::kEmpty;
    lumora::Move move;
    move.type = lumora::MoveType::TakeDiscard;
    move.seat = lumora::kHumanPlayer;
    lumora::Events events;
    if (!rack()->tableArea.ApplyHumanMove(move, events).ok) return lumora::kEmpty;
    for (const lumora::Event& e : events)
        if (e.type == lumora::EventType::TookDiscard) return e.card;
    return lumora::kEmpty;
}

// Marks the card as taken from the pile. OnPointerUp checks isCardPullFromCorner to decide whether
// a discard must be rewound, and rewindTakenDiscard finds the card to return in firstDropCard.
void PullCardFromThrownCards::afterTake(GameObject* card) {
    Rack* g = rack();
    g->firstDropCard = card;
    g->isCardPullFromCorner = true;
    g->tableArea.OpenCardsThrowBG(true);
    GameObject* pile = g->tableArea.thrownCardImgParent.Get();
    if (pile && pile->childCount() > 0) {
        GameObject* top = pile->GetChild(pile->childCount() - 1);
        top->SetName(top->name() + "_taken");
        if (auto* img = top->GetComponent<engine::Image>()) engine::tween::Fade(img, 0.0f, 0.6f);
        // The delay matches the 0.6 s fade, so the picture is destroyed once it is invisible.
        engine::Destroy(top, 0.6f);
        // Out of the pile at once, so the next top is the card below it.
        top->SetParent(pile->parent());
    }
}

void PullCardFromThrownCards::OnPointerUp(engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    const bool clicked = takeOnClick(e);
    GameObject* proxy = gameObject();
    Rack* g = rack();
    // Glides home only if nothing was drawn and drawing is still allowed; otherwise the proxy is
    // reset at once.
    if (!isCardAdded && rack()->canPullCard) {
        engine::Handle<PullCardFromThrownCards> self(this);
        const Vec2 home = g && g->tableArea.thrownCardImgParent
                              ? g->tableArea.thrownCardImgParent->position()
                              : proxy->position();
        auto seq = engine::tween::NewSequence(proxy);
        seq.Append(engine::tween::Move(proxy, home, 0.5f))
            .Join(engine::tween::Scale(proxy, 0.7f, 0.2f))
            .Append(engine::tween::Fade(image(), 0.0f, 0.4f))
            .AppendCallback([self] {
                if (PullCardFromThrownCards* s = self.Get()) s->OnPointerUpComplete();
            });
    } else {
        proxy->SetSiblingIndex(firstSiblingIndex);
        OnPointerUpComplete();
        // OnPointerUpComplete has just let the proxy take hits again; after a draw the pile has to
        // leave the pointer to the discard area.
        if (engine::Image* img = image()) img->raycastTarget = false;
        if (g) g->SortAllLines();
    }
    if (engine::Button* b = isleBtn.Get()) b->interactable = true;
    // Comes last because the card's release can end in rewindTakenDiscard, which opens the pile to
    // hits again; the resets above must not follow that.
    handOver(e, clicked);
}
