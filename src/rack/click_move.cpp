// Click to move: a card pressed and let go without a drag is selected, raised and
// framed; the next click names its place and the card is carried there as a drag
// would carry it, so the drop's own code decides what happens (a rack place, a table
// meld, the discard area). A click on the deck or the pile draws (drawing.cpp).
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/Input.h"
#include "engine/Tween.h"
#include "rack/DraggableItem.h"
#include "rack/Rack.h"
#include "scene/Layout.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kSelectedRise = 36.0f;   // canvas px the selected card stands above its place
constexpr float kRiseSeconds = 0.12f;
constexpr float kCarryStep = 18.0f;      // canvas px between the carried moves inside the rack
constexpr float kFrameBar = 6.0f;
constexpr engine::Color kSelectionColour{1.0f, 0.84f, 0.2f, 1.0f};

bool contains(const GameObject* area, Vec2 p) {
    Vec2 c[4];
    area->WorldCorners(c);
    return std::min(c[0].x, c[2].x) <= p.x && p.x <= std::max(c[0].x, c[2].x) &&
           std::min(c[0].y, c[2].y) <= p.y && p.y <= std::max(c[0].y, c[2].y);
}

bool samePlace(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= 0.5f && std::abs(a.y - b.y) <= 0.5f; }

}  // namespace

std::optional<Vec2> Rack::PointInRow(int row, float x, float nearY) {
    for (int k = 0; k <= 60; ++k) {
        const float dy = static_cast<float>((k + 1) / 2) * 8.0f * (k % 2 ? 1.0f : -1.0f);
        const Vec2 p{x, nearY + dy};
        if (DraggableItem::RowUnderPointer(this, p) == row) return p;
    }
    return std::nullopt;
}

GameObject* Rack::MakeFrame(const std::string& name, GameObject* parent, engine::Color colour) {
    GameObject* frame = GameObject::Create(name, parent);
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
        GameObject* bar = GameObject::Create(std::string("Bar") + side, frame);
        auto* img = bar->AddComponent<engine::Image>();
        img->color = colour;
        img->raycastTarget = false;
    }
    frame->SetActive(false);
    return frame;
}

void Rack::PlaceFrame(GameObject* frame, Vec2 centre, Vec2 size, float angle, const GameObject* above) {
    if (!frame || frame->childCount() != 4) return;
    size = size + Vec2{kFrameBar * 2.0f, kFrameBar * 2.0f};
    frame->SetPosition(centre);
    frame->SetRotation(angle);
    const Vec2 sizes[4] = {{size.x, kFrameBar}, {size.x, kFrameBar}, {kFrameBar, size.y}, {kFrameBar, size.y}};
    const Vec2 places[4] = {{0, size.y * 0.5f}, {0, -size.y * 0.5f}, {-size.x * 0.5f, 0}, {size.x * 0.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        GameObject* bar = frame->GetChild(i);
        bar->SetSize(sizes[i]);
        bar->SetLocalPosition(places[i]);
    }
    frame->SetActive(true);
    // Just above the rack's cards, under what is opened over the table.
    if (above && above->parent() == frame->parent()) {
        const int at = above->GetSiblingIndex();
        if (frame->GetSiblingIndex() != at + 1) frame->SetSiblingIndex(frame->GetSiblingIndex() < at ? at : at + 1);
    } else {
        frame->SetAsLastSibling();
    }
}

void Rack::SelectCard(GameObject* card) {
    Deselect();
    if (!card || LineOfCard(card) < 0) return;
    selectedCard = card;
    selectedRaised_ = {std::numeric_limits<float>::quiet_NaN(), 0.0f};
    keepSelectionShown();
}

void Rack::Deselect() {
    GameObject* card = selectedCard.Get();
    selectedCard.Reset();
    if (GameObject* f = selectionFrame.Get()) f->SetActive(false);
    // Back down to its place in the row.
    if (card && LineOfCard(card) >= 0 && draggingCard.Get() != card) SortLineOnEndOfDrag(LineOfCard(card));
}

void Rack::keepSelectionShown() {
    GameObject* card = selectedCard.Get();
    GameObject* f = selectionFrame.Get();
    if (card && (LineOfCard(card) < 0 || !card->activeInHierarchy())) {
        // The card has left the rack (discarded, laid, the hand is over).
        selectedCard.Reset();
        card = nullptr;
    }
    if (!card || draggingCard.Get() == card) {
        if (f) f->SetActive(false);
        return;
    }
    auto* item = card->GetComponent<DraggableItem>();
    // Raised above its place; a new layout of its row glides it to a new place first.
    if (item && !item->rowMove.IsActive() && !samePlace(card->position(), selectedRaised_)) {
        selectedRaised_ = card->position() + Vec2{0.0f, kSelectedRise * frame.scaleY};
        item->rowMove = engine::tween::Move(card, selectedRaised_, kRiseSeconds);
        item->rowMoveTo = selectedRaised_;
    }
    if (!f && playerCards && playerCards->parent()) {
        f = MakeFrame("SelectionFrame", playerCards->parent(), kSelectionColour);
        selectionFrame = f;
    }
    if (!f) return;
    Vec2 c[4];
    card->WorldCorners(c);
    const Vec2 scale = card->lossyScale();
    PlaceFrame(f, {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f},
               {card->size().x * std::fabs(scale.x), card->size().y * std::fabs(scale.y)}, card->rotation(),
               playerCards.Get());
}

bool Rack::MoveSelectedTo(Vec2 point) {
    GameObject* card = selectedCard.Get();
    if (!card || draggingCard || LineOfCard(card) < 0) return false;
    auto* item = card->GetComponent<DraggableItem>();
    if (!item) return false;
    const int own = LineOfCard(card);
    // Picked up where it stands in its row, not where it is raised to.
    Deselect();
    const Vec2 rest = item->rowMove.IsActive() ? item->rowMoveTo : card->position();
    const Vec2 from = PointInRow(own, rest.x, rest.y).value_or(rest);
    std::vector<Vec2> via;
    // A place in the rack is reached along the card's own row first, then into the
    // row named, as a hand drags it; any other place in one move off the rack.
    if (DraggableItem::RowUnderPointer(this, point) >= 0) {
        if (const auto along = PointInRow(own, point.x, from.y)) via.push_back(*along);
    }
    item->CarryTo(from, via, point);
    return true;
}

void Rack::ClickOnPlace(Vec2 point) {
    if (selectedCard) MoveSelectedTo(point);
}

bool Rack::DrawByClick(bool fromPile) {
    PullCardSource* source = fromPile ? static_cast<PullCardSource*>(pullCardFromThrownCards.Get())
                                      : static_cast<PullCardSource*>(pullCardDFromDeckScript.Get());
    if (!source || draggingCard || engine::Input::PointerHeld()) return false;
    const bool could = canPullCard;
    engine::PointerEventData e;
    e.position = e.pressPosition = source->gameObject()->position();
    if (auto* deck = dynamic_cast<PullCardFromDeckScript*>(source)) {
        deck->OnPointerDown(e);
        deck->OnPointerUp(e);
    } else if (auto* pile = dynamic_cast<PullCardFromThrownCards*>(source)) {
        pile->OnPointerDown(e);
        pile->OnPointerUp(e);
    }
    return could && !canPullCard;
}

void DraggableItem::CarryTo(Vec2 from, const std::vector<Vec2>& via, Vec2 to) {
    Rack* g = rack();
    GameObject* card = gameObject();
    if (!g || !card) return;
    findAreas();
    // The drop areas answer for the carried points; the pointer's own hover comes back after.
    const bool throwWas = throwCardArea && throwCardArea->isPointerInArea;
    const bool tableWas = handleArea && handleArea->isInHandleArea;
    auto areasAt = [this](Vec2 q) {
        if (ThrowCard* t = throwCardArea.Get()) t->isPointerInArea = contains(t->gameObject(), q);
        if (HandleScript* h = handleArea.Get()) h->isInHandleArea = contains(h->gameObject(), q);
    };
    engine::PointerEventData e;
    e.position = e.pressPosition = from;
    areasAt(from);
    clickedWhileSelected_ = destinationPress_ = pulled_ = false;
    cardBeingDrag = card;
    pickUp(e);
    e.dragging = true;
    bool begun = false;
    auto moveTo = [&](Vec2 q) {
        e.delta = q - e.position;
        e.position = q;
        areasAt(q);
        if (!begun) {
            begun = true;
            OnBeginDrag(e);
        }
        OnDrag(e);
    };
    std::vector<Vec2> legs = via;
    legs.push_back(to);
    Vec2 last = from;
    for (const Vec2& q : legs) {
        // Small moves inside the rack, as the swaps and row changes expect; one move
        // to a place off the rack.
        const bool inRack = RowUnderPointer(g, q) >= 0;
        const float length = (q - last).Length();
        const int steps = inRack ? std::max(1, static_cast<int>(std::ceil(length / kCarryStep))) : 1;
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            moveTo({last.x + (q.x - last.x) * t, last.y + (q.y - last.y) * t});
        }
        last = q;
    }
    OnPointerUp(e);
    if (ThrowCard* t = throwCardArea.Get()) t->isPointerInArea = throwWas;
    if (HandleScript* h = handleArea.Get()) h->isInHandleArea = tableWas;
}
