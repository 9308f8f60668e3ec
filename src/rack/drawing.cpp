// Drawing from the closed deck or the discard pile, and what a released rack card
// does: discard, add to a table meld, or go back to the rack.
#include <algorithm>
#include "engine/Input.h"
#include "engine/Time.h"

#include "rules/MoveTrace.h"
#include "engine/Platform.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "shell/CardNumberHolder.h"
#include "shell/GameManager.h"
#include "shell/Motion.h"

using engine::GameObject;
using engine::Vec2;

namespace {


void warn(GameManager* g, const char* key) {
    if (g) g->rack.RackWarning(key);
}

bool humanOpened() { return GameManager::liveTable().playerData_didOpenned[lumora::kHumanPlayer]; }

bool contains(const GameObject* area, Vec2 p) {
    Vec2 c[4];
    area->WorldCorners(c);
    return std::min(c[0].x, c[2].x) <= p.x && p.x <= std::max(c[0].x, c[2].x) &&
           std::min(c[0].y, c[2].y) <= p.y && p.y <= std::max(c[0].y, c[2].y);
}

}  // namespace

// ---- The drop of a rack card ----

void DraggableItem::OnPointerUp(engine::PointerEventData& e) {
    GameManager* g = gm();
    GameObject* card = cardBeingDrag.Get();
    if (!g || !card) return;
    findAreas();
    // The pile's own touch image lies over the discard area and takes the pointer
    // from it while the pile may be drawn from: a drop there is on the discard area.
    const bool overThrow = throwCardArea && (throwCardArea->isPointerInArea ||
                                             contains(throwCardArea->gameObject(), e.position));
    const bool overTable = handleArea && handleArea->isInHandleArea;

    if (throwCardArea && handleArea && !gm()->rack.canThrowCard && (overThrow || overTable)) {
        g->rack.draggingCard.Reset();
        SendBackToFirstLocation();
        // Back to the place the drag left it in, wherever it was let go.
        g->rack.SortAllLines();
        g->rack.SortCardLayers();
        warn(gm(), "Kart çekmeden açamazsınız!");
        return;
    }
    // A table joker on its way to the rack belongs to this turn: the discard waits for it.
    if (overThrow && gm()->rack.canThrowCard && g->rack.jokersInFlight == 0) {
        if (g->rack.isCardPullFromCorner && !humanOpened() && !GameManager::liveTable().isClickedCiftButton) {
            rewindTakenDiscard();
        } else {
            discard();
        }
        return;
    }
    if (overTable && gm()->rack.canThrowCard && !gm()->rack.canPullCard && humanOpened()) {
        dropOnTable(e);
        return;
    }
    g->rack.draggingCard.Reset();
    SendBackToFirstLocation();
    g->rack.HideMeldFrame();
    g->rack.SortAllLines();
    g->rack.SortCardLayers();
}

void DraggableItem::rewindTakenDiscard() {
    GameManager* g = gm();
    GameObject* card = gameObject();
    warn(gm(), "Seri veya çift açmadan kart çekemezsiniz!");
    g->tableArea.CloseCardsThrowBG();
    g->rack.draggingCard.Reset();
    g->tableArea.SetDiscardPileReceivesHits(true);
    engine::tween::Kill(card);
    scaleTween_.Kill();
    engine::tween::Scale(card, 1.0f, 0.5f);
    SendBackToFirstLocation();
    g->rack.SortAllLines();

    GameObject* taken = g->rack.firstDropCard.Get();
    const int code = g->rack.FindCardNum(taken);
    bool returned = false;
    if (taken && code != lumora::kEmpty) {
        lumora::Move move;
        move.type = lumora::MoveType::ReturnDiscard;
        move.seat = lumora::kHumanPlayer;
        move.card = static_cast<std::int8_t>(code);
        move.slot = static_cast<std::int8_t>(Rack::FindIndexOnThePlayerCardList(taken));
        lumora::Events events;
        returned = g->ApplyHumanMove(move, events).ok;
    }
    g->rack.isCardPullFromCorner = false;
    g->rack.canThrowCard = false;
    g->rack.canPullCard = true;
    g->tableArea.OpenPullCardAnimation(true);
    if (!returned) {
        lumora::log::error("the taken discard is no longer on the rack");
        return;
    }
    GameObject* pile = g->rack.MakePilePicture(code);
    if (pile) pile->SetPosition(taken->position());
    DeleteCardFromPlayersList(gm(), taken);
    if (auto* item = taken->GetComponent<DraggableItem>()) item->SetEnabled(false);
    if (auto* image = taken->GetComponent<engine::Image>()) image->SetEnabled(false);
    g->rack.firstDropCard.Reset();
    g->rack.SortCardLayers();
    g->rack.UpdateCardSets();
    engine::Destroy(taken, 1.0f);
}

void DraggableItem::discard() {
    GameManager* g = gm();
    GameObject* card = gameObject();
    const int code = g->rack.FindCardNum(card);
    if (code == lumora::kEmpty) {
        g->rack.draggingCard.Reset();
        SendBackToFirstLocation();
        g->rack.SortAllLines();
        return;
    }
    lumora::Move move;
    move.type = lumora::MoveType::Discard;
    move.seat = lumora::kHumanPlayer;
    move.card = static_cast<std::int8_t>(code);
    move.slot = static_cast<std::int8_t>(Rack::FindIndexOnThePlayerCardList(card));
    lumora::Events events;
    const lumora::MoveResult result = g->ApplyHumanMove(move, events);
    if (!result.ok) {
        if (!result.refusal.empty()) warn(gm(), result.refusal.c_str());
        g->rack.draggingCard.Reset();
        SendBackToFirstLocation();
        g->rack.SortAllLines();
        return;
    }
    g->tableArea.CloseCardsThrowBG();
    engine::Sound().Play(engine::sounds::Discard);
    g->rack.draggingCard.Reset();
    GameObject* pile = g->rack.MakePilePicture(code);
    if (pile) pile->SetPosition(card->position());
    destroyDragCard();
    for (const lumora::Event& e : events) {
        if (e.type != lumora::EventType::Penalty) continue;
        warn(gm(), "İşler kart attınız!!!");
        engine::Sound().Play(engine::sounds::Lose);
    }
    g->rack.UpdateCardSets();
    g->rack.canThrowCard = false;
    g->match.turnsPassed += 1;
    if (g->table.phase == lumora::Phase::HandOver) {
        // The last card, or the last discard of an empty deck.
        g->match.OnFinishAction(g->table.handEnd.finisher, g->table.handEnd.cardNum,
                                g->playSpeedTurn);
    } else {
        g->match.shownTurn = g->table.in_game_player_turn;
        g->match.InvokePlayBot();
    }
}

void DraggableItem::destroyDragCard() {
    GameObject* card = gameObject();
    DeleteCardFromPlayersList(gm(), card);
    SetEnabled(false);
    if (auto* image = card->GetComponent<engine::Image>()) image->SetEnabled(false);
    for (int i = 0; i < card->childCount(); ++i) card->GetChild(i)->SetActive(false);
    engine::tween::Kill(card);
    cardBeingDrag.Reset();
    engine::Destroy(card, 0.1f);
    FixTheRows();
}

GameObject* Rack::ChangeDropCardsImageOnDropTable(int code) {
    GameManager::pile().push_back(code);
    return MakePilePicture(code);
}

GameObject* Rack::MakePilePicture(int code) {
    GameObject* parent = gm_.tableArea.thrownCardImgParent.Get();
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
    pile->SetAsLastSibling();
    pile->SetLocalScale(0.6f);
    engine::tween::LocalMove(pile, {0.0f, 0.0f}, lumora::shell::MotionSeconds(1.0f));
    return pile;
}

// ---- Hover over the two drop areas ----

void ThrowCard::OnPointerEnter(engine::PointerEventData&) {
    isPointerInArea = true;
    GameManager* g = gm();
    if (!g) return;
    // The dragged card is drawn above the pile.
    GameObject* cards = g->rack.playerCards.Get();
    GameObject* pile = g->tableArea.thrownCardImgParent.Get();
    if (cards && pile && cards->parent() == pile->parent() &&
        cards->GetSiblingIndex() < pile->GetSiblingIndex()) {
        cards->SetSiblingIndex(pile->GetSiblingIndex());
    }
}

void ThrowCard::OnPointerExit(engine::PointerEventData&) {
    isPointerInArea = false;
    GameManager* g = gm();
    if (GameObject* card = g ? g->rack.draggingCard.Get() : nullptr; card && card->localScale().x != 1.0f)
        engine::tween::Scale(card, 1.0f, 0.6f);
}

void HandleScript::OnPointerEnter(engine::PointerEventData&) {
    isInHandleArea = true;
    canScaleCardObject = true;
    GameManager* g = gm();
    if (!g) return;
    GameObject* card = g->rack.draggingCard.Get();
    if (card && gm()->rack.canThrowCard && !gm()->rack.canPullCard && humanOpened()) {
        tween.Kill();
        tween = engine::tween::Scale(card, 0.24f, 0.6f);
        if (engine::Image* fade = middleFade.Get()) engine::tween::Fade(fade, 0.8f, 0.5f);
    } else {
        // A held card keeps its place in its row however far off the rack it is carried.
        if (!card)
            for (int r = 0; r < 3; ++r) g->rack.SortLine(r);
        g->rack.SortAllLines();
        g->rack.SortCardLayers();
        g->rack.UpdateCardSets();
    }
}

void HandleScript::OnPointerExit(engine::PointerEventData&) {
    isInHandleArea = false;
    canScaleCardObject = false;
    GameManager* g = gm();
    if (!g) return;
    tween.Kill();
    if (GameObject* card = g->rack.draggingCard.Get(); card && card->localScale().x != 1.0f)
        engine::tween::Scale(card, 1.0f, 0.6f);
    if (engine::Image* fade = middleFade.Get()) engine::tween::Fade(fade, 0.0f, 0.5f);
    g->rack.HideMeldFrame();
}

// ---- The two draw sources ----

engine::Image* PullCardSource::image() const { return gameObject()->GetComponent<engine::Image>(); }

void PullCardSource::Awake() {
    if (engine::Image* img = image()) c = img->color;
}

void PullCardSource::Start() { firstPos = gameObject()->localPosition(); }

void PullCardSource::OnDrag(engine::PointerEventData& e) {
    if (!pressed_) return;
    GameObject* proxy = gameObject();
    if (DraggableItem* item = tempGoDragComponent.Get()) {
        proxy->SetPosition(e.position);
        item->OnDrag(e);
        return;
    }
    if (!gm()->rack.canPullCard || isCardAdded) return;
    proxy->SetPosition(e.position);
    proxy->SetAsLastSibling();
    if (engine::Image* img = image()) img->color = {1, 1, 1, 1};
    GameManager* g = gm();
    // Taken once it is low enough, or as soon as the pointer brings it over the rack's rows.
    if (g && (proxy->position().y < g->rack.upperLineY + proxy->size().y * 0.5f ||
              DraggableItem::RowUnderPointer(gm(), e.position) >= 0)) {
        takeCard(e);
    }
}

void PullCardSource::takeCard(engine::PointerEventData& e) {
    GameManager* g = gm();
    // The card goes to the first free slot of the hand.
    const int slot = g->rack.FirstFreeSlot();
    const int code = takeCode();
    if (code == lumora::kEmpty) return;
    isCardAdded = true;
    engine::Sound().Play(engine::sounds::CardFlip);
    if (engine::Image* img = image()) img->SetAlpha(0.0f);
    g->tableArea.SetDiscardPileReceivesHits(false);
    GameObject* card = g->rack.ShowCardInHand(slot, e.position);
    if (!card) return;
    afterTake(card);
    for (int r = 0; r < 3; ++r) g->rack.SortLine(r);
    g->rack.SortAllLines();
    g->rack.SortCardLayers();
    gameObject()->SetLocalRotation(0.0f);
    engine::tween::Complete(card);
    auto* item = card->GetComponent<DraggableItem>();
    tempGo = card;
    tempGoDragComponent = item;
    item->cardBeingDrag = card;
    g->rack.draggingCard = card;
    if (auto* img = card->GetComponent<engine::Image>()) {
        img->SetAlpha(0.0f);
        engine::tween::Fade(img, 1.0f, 0.1f);
    }
    item->OnBeginDrag(e);
    item->OnPointerDownForPullingCard(e);
    g->rack.UpdateCardSets();
}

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

void PullCardSource::OnCancel(engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    GameObject* proxy = gameObject();
    proxy->SetSiblingIndex(firstSiblingIndex);
    OnPointerUpComplete();
    if (GameManager* g = gm()) g->rack.SortAllLines();
    handOver(e, true);
}

// The closed deck.

void PullCardFromDeckScript::OnPointerDown(engine::PointerEventData&) {
    GameManager* g = gm();
    if (!g || !g->match.isGameStarted) return;
    if (!gm()->rack.canPullCard || gm()->match.shownTurn != lumora::kHumanPlayer) {
        warn(gm(), gm()->rack.canThrowCard ? "Kart atmalısınız!" : "Sıra sizde değil!");
        return;
    }
    if (g->rack.draggingCard) return;
    pressed_ = true;
    isCardAdded = false;
    GameObject* proxy = gameObject();
    engine::tween::Kill(proxy);
    firstSiblingIndex = proxy->GetSiblingIndex();
    if (engine::Image* img = image()) {
        img->SetAlpha(1.0f);
        // While held the proxy lets the pointer through to the areas under it.
        img->raycastTarget = false;
    }
}

int PullCardFromDeckScript::takeCode() {
    if (GameManager::liveTable().getNumOfCardsInMainDeck() <= 0) return lumora::kEmpty;
    lumora::Move move;
    move.type = lumora::MoveType::DrawFromDeck;
    move.seat = lumora::kHumanPlayer;
    lumora::Events events;
    if (!gm()->ApplyHumanMove(move, events).ok) return lumora::kEmpty;
    for (const lumora::Event& e : events)
        if (e.type == lumora::EventType::Drawn) return e.card;
    return lumora::kEmpty;
}

void PullCardFromDeckScript::afterTake(GameObject*) {
    GameManager* g = gm();
    g->tableArea.OpenCardsThrowBG(true);
    g->match.UpdateTotalDeckCardsOnStartOfGame();
}

void PullCardFromDeckScript::OnPointerUp(engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    GameObject* proxy = gameObject();
    GameManager* g = gm();
    if (isCardAdded) {
        proxy->SetSiblingIndex(firstSiblingIndex);
        OnPointerUpComplete();
        if (g) g->rack.SortAllLines();
    } else {
        proxy->SetSiblingIndex(firstSiblingIndex);
        engine::Handle<PullCardFromDeckScript> self(this);
        const Vec2 home =
            g && g->tableArea.deck ? g->tableArea.deck->position() : proxy->position();
        auto seq = engine::tween::NewSequence(proxy);
        seq.Append(engine::tween::Move(proxy, home, 0.5f))
            .Join(engine::tween::Scale(proxy, 0.7f, 0.2f))
            .Append(engine::tween::Fade(image(), 0.0f, 0.4f))
            .AppendCallback([self] {
                if (PullCardFromDeckScript* s = self.Get()) s->OnPointerUpComplete();
            });
    }
    handOver(e, false);
}

// The discard pile.

void PullCardFromThrownCards::OnPointerDown(engine::PointerEventData&) {
    GameManager* g = gm();
    if (!g || !g->match.isGameStarted) return;
    const bool mayTake = gm()->rack.canPullCard &&
                         gm()->match.shownTurn == lumora::kHumanPlayer &&
                         !GameManager::pile().empty();
    if (!mayTake) {
        if (!gm()->rack.canThrowCard) {
            warn(gm(), "Sıra sizde değil!");
        } else {
            warn(gm(), "Kart atmalısınız!");
            g->tableArea.OpenCardsThrowBG(true);
        }
        return;
    }
    if (g->rack.draggingCard) return;
    pressed_ = true;
    isCardAdded = false;
    GameObject* proxy = gameObject();
    engine::tween::Kill(proxy);
    proxy->SetLocalScale(1.0f);
    firstSiblingIndex = proxy->GetSiblingIndex();
    if (engine::Image* img = image()) {
        img->SetAlpha(1.0f);
        img->sprite = g->rack.FindCardSprite(lumora::cardFileNameOf(GameManager::pile().back()));
        img->raycastTarget = false;
    }
    if (engine::Button* b = isleBtn.Get()) b->interactable = false;
}

int PullCardFromThrownCards::takeCode() {
    if (GameManager::pile().empty()) return lumora::kEmpty;
    lumora::Move move;
    move.type = lumora::MoveType::TakeDiscard;
    move.seat = lumora::kHumanPlayer;
    lumora::Events events;
    if (!gm()->ApplyHumanMove(move, events).ok) return lumora::kEmpty;
    for (const lumora::Event& e : events)
        if (e.type == lumora::EventType::TookDiscard) return e.card;
    return lumora::kEmpty;
}

void PullCardFromThrownCards::afterTake(GameObject* card) {
    GameManager* g = gm();
    g->rack.firstDropCard = card;
    g->rack.isCardPullFromCorner = true;
    g->tableArea.OpenCardsThrowBG(true);
    GameObject* pile = g->tableArea.thrownCardImgParent.Get();
    if (pile && pile->childCount() > 0) {
        GameObject* top = pile->GetChild(pile->childCount() - 1);
        top->SetName(top->name() + "_taken");
        if (auto* img = top->GetComponent<engine::Image>()) engine::tween::Fade(img, 0.0f, 0.6f);
        engine::Destroy(top, 0.6f);
        // Out of the pile at once, so the next top is the card below it.
        top->SetParent(pile->parent());
    }
}

void PullCardFromThrownCards::OnPointerUp(engine::PointerEventData& e) {
    if (!pressed_) return;
    pressed_ = false;
    GameObject* proxy = gameObject();
    GameManager* g = gm();
    if (!isCardAdded && gm()->rack.canPullCard) {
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
        if (engine::Image* img = image()) img->raycastTarget = false;
        if (g) g->rack.SortAllLines();
    }
    if (engine::Button* b = isleBtn.Get()) b->interactable = true;
    handOver(e, false);
}
