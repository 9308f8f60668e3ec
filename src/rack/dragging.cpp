// Dragging a card on the rack: pick-up, sideways swaps, row changes, the row
// highlight, and the return of a released card to its place.
#include <algorithm>

#include "rack/Rack.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "rack/RackCard.h"
#include "rack/RackRules.h"
#include "scene/Layout.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kHighlightAlpha = lumora::layout::kRowHighlightAlpha;


// Position of the card in a row list: the last entry that stands for the card's slot.
int positionInRow(const Rack::CardRow& row, const GameObject* card) {
    if (!card) return -1;
    const int slot = Rack::FindIndexOnThePlayerCardList(card);
    for (int i = static_cast<int>(row.size()) - 1; i >= 0; --i) {
        const GameObject* o = row[static_cast<size_t>(i)].Get();
        if (o && Rack::FindIndexOnThePlayerCardList(o) == slot) return i;
    }
    return -1;
}

}  // namespace

void DraggableItem::Awake() { instance = this; }

void DraggableItem::Start() {
    instance = this;
    GameObject* card = gameObject();
    const float sx = rack() ? rack()->frame.scaleX : 1.0f;
    const float sy = rack() ? rack()->frame.scaleY : 1.0f;
    draggingThresholdRight = 0.55f * card->size().x * sx;
    draggingThresholdLeft = draggingThresholdRight;
    yValueOfAnimation = 0.7f * card->size().y * sy;
}

void DraggableItem::Update() {
    if (!throwCardArea || !handleArea) findAreas();
}

void DraggableItem::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DraggableItem::findAreas() {
    Rack* g = rack();
    if (!g) return;
    if (!throwCardArea) throwCardArea = g->throwCardArea;
    if (!handleArea) handleArea = g->handleScript;
}

void DraggableItem::OnPointerDown(engine::PointerEventData& e) {
    Rack* g = rack();
    if (!g) return;
    clickedWhileSelected_ = destinationPress_ = pulled_ = false;
    // While a card is selected a press on another card names where it goes (decided
    // at the release); a press on the selected card itself takes the selection off.
    if (GameObject* selected = g->selectedCard.Get()) {
        if (selected != gameObject()) {
            destinationPress_ = true;
            return;
        }
        clickedWhileSelected_ = true;
        g->Deselect();
    }
    // One card at a time: a press on another card while one is held changes nothing.
    if (g->draggingCard && g->draggingCard.Get() != gameObject()) return;
    cardBeingDrag = gameObject();
    pickUp(e);
}

void DraggableItem::OnPointerDownForPullingCard(engine::PointerEventData& e) {
    pulled_ = true;
    rack()->canThrowCard = true;
    rack()->canPullCard = false;
    if (Rack* g = rack()) g->tableArea.SetDiscardPileReceivesHits(false);
    pickUp(e);
}

void DraggableItem::pickUp(engine::PointerEventData& e) {
    Rack* g = rack();
    GameObject* card = gameObject();
    findAreas();
    engine::Image* hl = g->layerHighLight
                            ? g->layerHighLight->GetComponent<engine::Image>()
                            : nullptr;
    if (hl && !hl->gameObject()->activeSelf()) {
        GameObject* h = hl->gameObject();
        h->SetActive(true);
        engine::tween::Kill(h);
        h->SetPosition({h->position().x, card->position().y});
        hl->SetAlpha(0.0f);
    }
    // The place in the row is where the card goes back to; the lift is only visual.
    g->GetCurrentCardsPositionAndRotation(card);
    yLocForTween = card->localPosition().y;
    rowMove.Kill();
    card->SetPosition({e.position.x, e.position.y + yValueOfAnimation});
    g->draggingCard = card;
    FindTheNextAndPreviousCardsOnLineChange(g->LineOfCard(card));
    if (auto* image = card->GetComponent<engine::Image>()) image->raycastTarget = false;
    firstXLocation = e.position.x;
}

void DraggableItem::OnBeginDrag(engine::PointerEventData& e) {
    if (destinationPress_) {
        // Not a click after all: the selection is let go and this card is dragged.
        destinationPress_ = false;
        Rack* g = rack();
        if (!g) return;
        g->Deselect();
        if (g->draggingCard) return;
        cardBeingDrag = gameObject();
        pickUp(e);
    }
    firstXLocation = e.position.x;
}

void DraggableItem::OnDrag(engine::PointerEventData& e) {
    Rack* g = rack();
    GameObject* card = cardBeingDrag.Get();
    if (!g || !card || destinationPress_) return;
    findAreas();
    card->SetPosition({e.position.x, e.position.y + yValueOfAnimation});

    const bool overThrow = throwCardArea && throwCardArea->isPointerInArea;
    const bool overTable = handleArea && handleArea->isInHandleArea;
    if (overThrow && rack()->canThrowCard) {
        if (!scaleTween_.IsActive()) scaleTween_ = engine::tween::Scale(card, 0.6f, 0.5f);
    } else if (overTable && rack()->canThrowCard && !rack()->canPullCard &&
               rack()->table.playerData_didOpenned[lumora::kHumanPlayer]) {
        tableHighlight(e.position);
    }

    // Swaps and row changes only while the pointer is in the rack's rows: a card
    // carried off the rack (to the pile, to the table) leaves the order as it was.
    const int target = RowUnderPointer(rack(), e.position);
    if (target < 0) return;
    // No swaps while the card is over the table (it is being added there).
    if (handleArea && !handleArea->isInHandleArea) swapSideways(e.position.x);

    const int row = g->LineOfCard(card);
    if (row < 0 || target == row) return;
    const bool movingUp = target < row;
    const int neighbour = movingUp ? row - 1 : row + 1;
    if (g->GetLineSize(neighbour) > g->cardSize) {
        // A full row in between is jumped when the pointer is already two rows away.
        if (row == 2 && target == 0) {
            enterRow(0);
        } else if (row == 0 && target == 2) {
            enterRow(2);
        }
        return;
    }
    moveRowHighlight(neighbour, movingUp);
    enterRow(neighbour);
}

int DraggableItem::RowUnderPointer(Rack* g, Vec2 p) {
    if (!g) return -1;
    const float upperY = lumora::rack::arcYAt(g->curve_points_x.data(), g->curve_points_y.data(),
                                              g->curve_size, p.x);
    // A row is drawn when it shows a card other than the one held.
    auto shown = [g](int r) {
        const Rack::CardRow* row = g->RowList(r);
        return std::any_of(row->begin(), row->end(), [g](const engine::Handle<GameObject>& h) {
            return h && h.Get() != g->draggingCard.Get();
        });
    };
    return lumora::rack::rackRowAt(p.y, upperY, g->heightVariable,
                                   g->rackCardSize.y * g->frame.scaleY, shown(1), shown(2));
}

void DraggableItem::swapSideways(float x) {
    Rack* g = rack();
    GameObject* card = cardBeingDrag.Get();
    const int rowNumber = g->LineOfCard(card);
    const Rack::CardRow* row = g->RowList(rowNumber);
    if (!row) return;
    const int i = positionInRow(*row, card);
    const int n = static_cast<int>(row->size());
    if (i < 0) return;
    // The partners are the card's neighbours in the row as it stands now (a layout
    // by x may have moved the card since the links were read).
    FindTheNextAndPreviousCardsOnLineChange(rowNumber);
    // The places of the row layout, not where the neighbours are gliding meanwhile.
    const int d = lumora::rack::rowSpacing(n, g->cardSize);
    auto place = [&](int k) { return g->GetCardPosition(lumora::rack::rowArcIndex(k, n, d, g->curve_size))[0]; };
    const bool hasLeft = i > 0 && !IsFirstCardOnTheLine();
    const bool hasRight = i < n - 1 && !IsLastCardOnTheLine();
    const int side = lumora::rack::sideSwap(x, firstXLocation, draggingThresholdRight, place(i), hasLeft,
                                            hasLeft ? place(i - 1) : 0.0f, hasRight,
                                            hasRight ? place(i + 1) : 0.0f);
    if (side == 0) return;
    if (side > 0) {
        SwapCardsRight();
    } else {
        SwapCardsLeft();
    }
    firstXLocation = x;
    g->UpdateCardSets();
}

void DraggableItem::moveRowHighlight(int newRow, bool movingUp) {
    Rack* g = rack();
    engine::Image* hl = g->layerHighLight
                            ? g->layerHighLight->GetComponent<engine::Image>()
                            : nullptr;
    if (!hl || !hl->gameObject()->activeSelf() || newRow < 0 || newRow > 2 ||
        newRow >= static_cast<int>(g->positionOfLineHighlights.size()) ||
        !g->positionOfLineHighlights[static_cast<size_t>(newRow)])
        return;
    GameObject* h = hl->gameObject();
    const Vec2 place = g->positionOfLineHighlights[static_cast<size_t>(newRow)]->position();
    engine::tween::Kill(h);
    if (hl->color.a > 0.0f) {
        engine::Handle<engine::Image> handle(hl);
        engine::tween::Fade(hl, 0.0f, movingUp ? 0.1f : 0.05f).OnComplete([handle, place] {
            engine::Image* img = handle.Get();
            if (!img || !img->gameObject()->activeSelf()) return;
            img->gameObject()->SetPosition(place);
            engine::tween::Fade(img, kHighlightAlpha, 0.1f);
        });
    } else {
        h->SetPosition(place);
        engine::tween::Fade(hl, kHighlightAlpha, movingUp ? 0.1f : 0.05f);
    }
}

void DraggableItem::enterRow(int row) {
    Rack* g = rack();
    GameObject* card = gameObject();
    // ChangeLine leaves the row the card is in laid out in list order.
    ChangeLine(row);
    const int now = g->LineOfCard(card);
    FindTheNextAndPreviousCardsOnLineChange(now);
    yLocForTween = card->localPosition().y;
    g->UpdateCardSets();
}

bool DraggableItem::IsFirstCardOnTheLine() const {
    Rack* g = rack();
    GameObject* card = cardBeingDrag.Get();
    if (!g || !card) return false;
    const Rack::CardRow* row = g->RowList(g->LineOfCard(card));
    return row && positionInRow(*row, card) == 0;
}

bool DraggableItem::IsLastCardOnTheLine() const {
    Rack* g = rack();
    GameObject* card = cardBeingDrag.Get();
    if (!g || !card) return false;
    if (!card->GetComponent<RackCard>()) return true;
    const Rack::CardRow* row = g->RowList(g->LineOfCard(card));
    return row && positionInRow(*row, card) == static_cast<int>(row->size()) - 1;
}

void DraggableItem::SwapCardsLeft() {
    Rack* g = rack();
    FindTheLineListAndReAssingList(g->LineOfCard(gameObject()), Swap::SwapLeft);
    yLocForTween = gameObject()->localPosition().y;
    g->SortCardLayers();
}

void DraggableItem::SwapCardsRight() {
    Rack* g = rack();
    FindTheLineListAndReAssingList(g->LineOfCard(gameObject()), Swap::SwapRight);
    yLocForTween = gameObject()->localPosition().y;
    g->SortCardLayers();
}

void DraggableItem::FindTheLineListAndReAssingList(int rowNumber, Swap direction) {
    Rack* g = rack();
    GameObject* card = cardBeingDrag.Get();
    GameObject* partner =
        direction == Swap::SwapLeft ? previousCardObject.Get() : nextCardObject.Get();
    Rack::CardRow* row = g ? g->RowList(rowNumber) : nullptr;
    if (!row || !card || !partner) return;
    const int a = positionInRow(*row, partner);
    const int b = positionInRow(*row, card);
    if (a < 0 || b < 0) return;  // the partner has left this row meanwhile
    std::swap((*row)[static_cast<size_t>(a)], (*row)[static_cast<size_t>(b)]);
    g->SortLineOnEndOfDrag(rowNumber);
    const int i = positionInRow(*row, card);
    const int n = static_cast<int>(row->size());
    previousCardObject = i > 0 ? (*row)[static_cast<size_t>(i - 1)] : engine::Handle<GameObject>();
    nextCardObject = i < n - 1 ? (*row)[static_cast<size_t>(i + 1)] : engine::Handle<GameObject>();
}

void DraggableItem::ChangeLine(int row) {
    Rack* g = rack();
    const int before = g->LineOfCard(gameObject());
    g->MoveCardToNewLine(gameObject(), row);
    // A move, or a "move" within the row, lays out that row already; a refused
    // move leaves the card where it was, to be laid out with its row.
    if (before != row && g->LineOfCard(gameObject()) == before) g->SortLine(before);
}

void DraggableItem::FindTheNextAndPreviousCardsOnLineChange(int rowNumber) {
    Rack* g = rack();
    const Rack::CardRow* row = g ? g->RowList(rowNumber) : nullptr;
    if (!row) return;
    const int n = static_cast<int>(row->size());
    if (n < 2) return;
    const int i = positionInRow(*row, gameObject());
    if (i < 0) return;
    previousCardObject = i > 0 ? (*row)[static_cast<size_t>(i - 1)] : engine::Handle<GameObject>();
    nextCardObject = i < n - 1 ? (*row)[static_cast<size_t>(i + 1)] : engine::Handle<GameObject>();
}

void DraggableItem::SendBackToFirstLocation() {
    GameObject* card = gameObject();
    temp = card;
    scaleTween_.Kill();
    engine::tween::Scale(card, 1.0f, 0.2f);
    // The row layout that follows glides the card to its place; once there it takes
    // the pointer again.
    engine::Handle<DraggableItem> self(this);
    engine::tween::DelayedCall(
        0.15f,
        [self] {
            DraggableItem* item = self.Get();
            if (!item) return;
            Rack* g = item->rack();
            if (g && g->draggingCard.Get() == item->gameObject()) return;  // picked up again
            if (auto* image = item->gameObject()->GetComponent<engine::Image>())
                image->raycastTarget = true;
            item->cardBeingDrag.Reset();
            item->previousCardObject.Reset();
            item->nextCardObject.Reset();
        },
        card);
}

void DraggableItem::OnCancel(engine::PointerEventData&) {
    Rack* g = rack();
    destinationPress_ = false;
    if (!g || !cardBeingDrag) return;
    if (g->draggingCard.Get() == gameObject()) g->draggingCard.Reset();
    SendBackToFirstLocation();
    g->HideMeldFrame();
    g->SortAllLines();
    g->SortCardLayers();
}

void DraggableItem::DeleteCardFromPlayersList(Rack* g, GameObject* card) {
    if (!g || !card) return;
    auto* rc = card->GetComponent<RackCard>();
    if (!rc || rc->slot < 0 || rc->slot >= lumora::kHandSlots) return;
    const int row = rc->line;
    // The table's move has taken the card out of the hand already; the slot may hold a
    // joker taken back by now (a full hand gets it in the slot its card left).
    rc->code = lumora::kEmpty;
    rc->line = -1;
    if (Rack::CardRow* list = g->RowList(row)) {
        const engine::Handle<GameObject> h(card);
        std::erase(*list, h);
        g->SortLine(row);
    }
    if (g->draggingCard.Get() == card) g->draggingCard.Reset();
}

void DraggableItem::FixTheRows() {
    Rack* g = rack();
    if (!g) return;
    static const char* kMessages[] = {"Upper Row'da bir hata fixlendi..",
                                      "Middle Row'da bir hata fixlendi..",
                                      "Lower Row'da bir hata fixlendi.."};
    for (int r = 0; r < 3; ++r) {
        Rack::CardRow* row = g->RowList(r);
        const size_t before = row->size();
        std::erase_if(*row, [](const engine::Handle<GameObject>& h) { return !h; });
        for (size_t k = row->size(); k < before; ++k) lumora::log::warning(kMessages[r]);
    }
}

void Rack::RackFrame() {
    keepSelectionShown();
    if (engine::Input::PointerHeld()) return;
    // A card still held with no pointer down lost its release somewhere: back it goes.
    if (GameObject* card = draggingCard.Get()) {
        lumora::log::warning("a rack card was left held without a pointer; it goes back");
        draggingCard.Reset();
        if (auto* item = card->GetComponent<DraggableItem>()) item->SendBackToFirstLocation();
        HideMeldFrame();
        SortAllLines();
        SortCardLayers();
    }
}
