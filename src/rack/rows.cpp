// The rack's rows: the three rows of card objects, where each card
// stands on the arc, the drawing order, and the meld refresh after a change.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "rack/Rack.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "localization/LearningTexts.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "rack/RackCard.h"
#include "rack/RackRules.h"
#include "scene/AllCardsHolder.h"
#include "scene/Motion.h"
#include "scene/RackCardSize.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr float kRowTween = 0.3f;
constexpr float kDraggedRotateTween = 0.1f;

engine::Image* imageOf(GameObject* o) { return o ? o->GetComponent<engine::Image>() : nullptr; }

}  // namespace

Rack::CardRow* Rack::RowList(int line) {
    switch (line) {
        case 0:
            return &upperRow;
        case 1:
            return &middleRow;
        case 2:
            return &lowerRow;
        default:
            return nullptr;
    }
}

const Rack::CardRow* Rack::RowList(int line) const {
    // The cast only reuses the switch above, which modifies nothing; the pointer becomes const
    // again on return.
    return const_cast<Rack*>(this)->RowList(line);
}

// Returns x, y and a tilt in degrees for one arc point of the top row; callers subtract the row's
// height themselves. With fewer than two points there is no arc, and the origin with no tilt comes
// back.
std::array<float, 3> Rack::GetCardPosition(int order) const {
    if (curve_size <= 1) return {0.0f, 0.0f, 0.0f};
    order = lumora::rack::clampArcOrder(order, curve_size);
    const float x = curve_points_x[static_cast<size_t>(order)];
    const float y = curve_points_y[static_cast<size_t>(order)];
    float angle = 0.0f;
    // The tilt is the direction from the previous point to this one: a step of 10 right and 10 up
    // gives atan2(10, 10), or 45 degrees. Point 0 has no previous point and stays level.
    if (order > 0) {
        const float dy = y - curve_points_y[static_cast<size_t>(order - 1)];
        const float dx = x - curve_points_x[static_cast<size_t>(order - 1)];
        angle = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    }
    return {x, y, angle};
}

// Rebuilds the rows from the sibling order of the card group and puts the cards in place at once,
// without tweens. The lists are emptied before the parent is looked up, so with no group the rack
// ends with empty rows.
void Rack::SortCards() {
    distanceBetweenCards = cardSize >= 10 ? 7 : 10;
    upperRow.clear();
    middleRow.clear();
    lowerRow.clear();
    GameObject* parent = playerCards.Get();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* card = parent->GetChild(i);
        if (card->IsDestroyed() || !card->GetComponent<DraggableItem>()) continue;
        // The row follows the child index, not the line noted on the card: children 0 to 4 go to
        // row 0, 5 to 9 to row 1, the rest to row 2. A skipped child still uses up its index, so a
        // row can come out short.
        const int row = i < 5 ? 0 : i < 10 ? 1 : 2;
        RowList(row)->emplace_back(card);
        if (auto* rc = card->GetComponent<RackCard>()) rc->line = row;
    }
    const int d = distanceBetweenCards;
    for (int r = 0; r < 3; ++r) {
        CardRow& row = *RowList(r);
        const int n = static_cast<int>(row.size());
        for (int k = 0; k < n; ++k) {
            const auto pos = GetCardPosition(lumora::rack::rowArcIndex(k, n, d, curve_size));
            GameObject* card = row[static_cast<size_t>(k)].Get();
            // The rows share one arc; row r is the same curve moved down by r times
            // heightVariable.
            card->SetPosition({pos[0], pos[1] - static_cast<float>(r) * heightVariable});
            card->SetLocalRotation(pos[2]);
        }
    }
}

namespace {

// A glide from where a card stands to where it already is changes nothing on the
// screen: those are not made (a row re-laid after a swap moves two cards, not all).
constexpr float kAtPlace = 0.01f;

bool samePlace(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) <= kAtPlace && std::abs(a.y - b.y) <= kAtPlace; }

// The same glide asked for again before it has begun (its start not read yet):
// the waiting one is it.
bool unbegunTo(const engine::TweenHandle& t, bool sameTarget) {
    // Active but not playing means the tween is still waiting to start. Once it runs this is
    // false, and the callers replace it with a new one from where the card now stands.
    return sameTarget && t.IsActive() && !t.IsPlaying();
}

// The card's row glide toward `target`: none when it is there already.
void glideTo(GameObject* card, DraggableItem* item, Vec2 target) {
    if (item && unbegunTo(item->rowMove, item->rowMoveTo == target)) return;
    // The old glide is killed before the place test: a card passing over its new target would
    // otherwise be taken as arrived while the old glide carried it on.
    if (item) item->rowMove.Kill();
    if (samePlace(card->position(), target)) return;
    engine::TweenHandle move = engine::tween::Move(card, target, lumora::shell::MotionSeconds(kRowTween));
    // The target is noted beside the handle so that the next call can recognise the same request.
    // A card without a DraggableItem keeps no handle, so its earlier glide can be neither
    // recognised nor killed here.
    if (item) {
        item->rowMove = move;
        item->rowMoveTo = target;
    }
}

// Works like glideTo, but the duration is part of the request too: a waiting 0.3 second turn is
// replaced when the card is picked up and the same angle is wanted in 0.1 seconds.
void turnTo(GameObject* card, DraggableItem* item, float angle, float seconds) {
    if (item && unbegunTo(item->rowRotate, item->rowRotateTo == angle && item->rowRotateSeconds == seconds))
        return;
    if (item) item->rowRotate.Kill();
    if (std::abs(card->localRotation() - angle) <= kAtPlace) return;
    engine::TweenHandle rotate = engine::tween::LocalRotate(card, angle, seconds);
    if (item) {
        item->rowRotate = rotate;
        item->rowRotateTo = angle;
        item->rowRotateSeconds = seconds;
    }
}

}  // namespace

// Lays out one row in the order its list already has; SortLine is the variant that first reorders
// the list by position. It ends by starting tweens, so the cards are not yet in place when it
// returns.
void Rack::SortLineOnEndOfDrag(int lineNum) {
    CardRow* row = RowList(lineNum);
    if (!row) return;
    // Dead handles must go before the count is taken: they would widen the layout by a gap, and
    // the loop below uses each card without a null test.
    std::erase_if(*row, [](const engine::Handle<GameObject>& h) { return !h; });
    const int n = static_cast<int>(row->size());
    const int d = lumora::rack::rowSpacing(n, cardSize);
    // The field is shared by the rows, so it holds the spacing of whichever row was laid out last;
    // after SortAllLines that is row 2.
    distanceBetweenCards = d;
    for (int k = 0; k < n; ++k) {
        GameObject* card = (*row)[static_cast<size_t>(k)].Get();
        const auto pos = GetCardPosition(lumora::rack::rowArcIndex(k, n, d, curve_size));
        const Vec2 target{pos[0], pos[1] - static_cast<float>(lineNum) * heightVariable};
        DraggableItem* item = card->GetComponent<DraggableItem>();
        if (card != draggingCard.Get()) {
            glideTo(card, item, target);
            turnTo(card, item, pos[2], kRowTween);
        } else {
            // The pointer holds it: only its tilt follows the place it will take.
            if (item) item->rowMove.Kill();
            turnTo(card, item, pos[2], kDraggedRotateTween);
            // Records the height of the row place waiting for the dragged card, since the card
            // itself is not moved here.
            cardBeingDragNewFirstY = target.y;
        }
    }
}

// Takes the row's order from where the cards stand on screen, then lays it out. Cards at x 10, 40
// and a newly dropped one at 25 become 10, 25, 40, which is how a drop between two neighbours
// finds its index.
void Rack::SortLine(int lineNum) {
    CardRow* row = RowList(lineNum);
    if (!row) return;
    // The comparison below dereferences both handles, so dead ones have to be removed before
    // sorting.
    std::erase_if(*row, [](const engine::Handle<GameObject>& h) { return !h; });
    // Stable, so cards with equal x keep their present order instead of trading places.
    std::stable_sort(row->begin(), row->end(),
                     [](const engine::Handle<GameObject>& a, const engine::Handle<GameObject>& b) {
                         return a->position().x < b->position().x;
                     });
    SortLineOnEndOfDrag(lineNum);
}

// Keeps the list order instead of sorting by x, so cards caught in mid-glide do not change places.
void Rack::SortAllLines() {
    for (int r = 0; r < 3; ++r) SortLineOnEndOfDrag(r);
}

// Moving the cards to the end one by one leaves them in row order, with the last card of row 2
// drawn on top. This also rewrites the sibling order that SortCards reads: after rows of 6, 4 and
// 4 cards, the sixth card of row 0 has child index 5, and SortCards would put it in row 1.
void Rack::SortCardLayers() {
    for (int r = 0; r < 3; ++r) {
        for (auto& h : *RowList(r)) {
            if (GameObject* card = h.Get()) card->SetAsLastSibling();
        }
    }
}

// Counts handles, including those of destroyed cards that no layout has erased yet. An unknown
// line counts as 0.
int Rack::GetLineSize(int lineNumber) const {
    const CardRow* row = RowList(lineNumber);
    return row ? static_cast<int>(row->size()) : 0;
}

int Rack::LineOfCard(const GameObject* card) const {
    const auto* rc = card ? card->GetComponent<RackCard>() : nullptr;
    return rc ? rc->line : -1;
}

// Moves a card between row lists and lays out both rows. Within its own row it only re-sorts by x.
// The card must already stand where it was dropped, because SortLine reads its position to find
// its index.
void Rack::MoveCardToNewLine(GameObject* currentCard, int selectedLine) {
    if (!currentCard || !RowList(selectedLine)) return;
    const int current = LineOfCard(currentCard);
    if (current == selectedLine) {
        SortLine(selectedLine);
        SortCardLayers();
        return;
    }
    // A row holding exactly cardSize cards still accepts one more; above that the card goes back.
    // The return place is the one saved by GetCurrentCardsPositionAndRotation, so that must have
    // been called for this same card. Its line and list stay unchanged.
    if (GetLineSize(selectedLine) > cardSize) {
        SendCardsFirstPosAndRot(currentCard);
        return;
    }
    // The old line was read into current above, because this call overwrites it.
    SetNewLineForThisCard(currentCard, selectedLine);
    if (CardRow* old = RowList(current)) {
        const engine::Handle<GameObject> h(currentCard);
        // Without this the card would be listed in two rows, and both layouts would pull it to
        // their own place. An old row left empty needs no layout.
        std::erase(*old, h);
        if (!old->empty()) SortLine(current);
    }
    // Appending at the end is enough, as SortLine then moves the card to its index by x.
    RowList(selectedLine)->emplace_back(currentCard);
    SortLine(selectedLine);
    SortCardLayers();
}

void Rack::SetNewLineForThisCard(GameObject* currentCard, int selectedLine) {
    if (auto* rc = currentCard ? currentCard->GetComponent<RackCard>() : nullptr) rc->line = selectedLine;
}

int Rack::FindIndexOnThePlayerCardList(const GameObject* go) {
    const auto* rc = go ? go->GetComponent<RackCard>() : nullptr;
    return rc ? rc->slot : -1;
}

// Reads the code noted on the card object, not the hand in the table. A null card or one without a
// RackCard reads as kEmpty.
int Rack::FindCardNum(const GameObject* go) const {
    const auto* rc = go ? go->GetComponent<RackCard>() : nullptr;
    return rc ? rc->code : lumora::kEmpty;
}

// Returns the first match in row order. A code can occur twice in the deck, so the card found need
// not be a particular copy; use the slot to tell copies apart.
GameObject* Rack::FindCardFromList(const CardRow& list, int search_card) const {
    for (const auto& h : list) {
        if (GameObject* card = h.Get(); card && FindCardNum(card) == search_card) return card;
    }
    lumora::log::info(std::to_string(search_card) + " null geldi.");
    return nullptr;
}

// Each handle gives one entry, a dead one as kEmpty, so index k in the result matches index k in
// the row. The caller gets a copy; the member list is overwritten by the next call.
std::vector<int> Rack::ConvertPlayerListToInt(const CardRow& list) {
    tempList.clear();
    for (const auto& h : list) tempList.push_back(FindCardNum(h.Get()));
    return tempList;
}

// Must be the first child made on a card, because UpdateCardSets takes child 0 as the dye. It
// starts hidden and ignores raycasts so that it does not catch the pointer in place of the card.
void Rack::MarkCardsForDye(GameObject* card) {
    GameObject* dye = GameObject::Create("SetImage", card);
    dye->SetSize(card->size());
    auto* image = dye->AddComponent<engine::Image>();
    image->sprite = setSprite;
    image->raycastTarget = false;
    dye->SetActive(false);
}

// Must be made after the dye, since UpdateCardSets takes the last child as this icon.
void Rack::MarkForIsCard(GameObject* card) {
    GameObject* icon = GameObject::Create("IsleImg", card);
    auto* image = icon->AddComponent<engine::Image>();
    image->sprite = isleIconSprite ? isleIconSprite : engine::Sprites().Find("AddOnMark");
    image->raycastTarget = false;
    if (image->sprite) {
        image->SetNativeSize();
    } else {
        icon->SetSize({card->size().x * 0.3f, card->size().x * 0.3f});
    }
    // Top right corner of the card.
    const Vec2 s = card->size();
    // Needs the icon's final size, set just above. For a 100 by 140 card without a sprite the icon
    // is 30 by 30 and its centre lands at (35, 55), flush with both edges.
    icon->SetLocalPosition({s.x * 0.5f - icon->size().x * 0.5f, s.y * 0.5f - icon->size().y * 0.5f});
    icon->SetAsLastSibling();
    icon->SetActive(false);
}

namespace {

// The table melds as the reading takes them.
const lumora::FixedList<lumora::TableMeld, lumora::kMaxTableMelds>& readingMelds(
    const lumora::Table& table) {
    return table.middleCardSetList;
}

}  // namespace

// Reads the three rows into one shared reading, then shows the result on the cards and in the
// score text. Call it after the rows and the hand have both been updated, since it uses the row
// order as well as the table's hand.
void Rack::UpdateCardSets() {
    // While the rack takes no input (an opening in flight) the last reading stands.
    if (!tableArea.canTouchable) {
        WriteRackPoints();
        return;
    }
    // Reset once here and not per row, because the same reading is passed on from row to row and
    // WriteRackPoints uses it afterwards.
    rackReading = lumora::RackReading{};
    const auto melds = readingMelds(table);
    int held = 0;
    // Counted from the table's hand, not from the row objects, so a held card that no row shows
    // still counts.
    for (int code : table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)])
        if (code != lumora::kEmpty) ++held;
    std::vector<lumora::CardDisplay> display;
    for (int r = 0; r < 3; ++r) {
        CardRow& row = *RowList(r);
        std::erase_if(row, [](const engine::Handle<GameObject>& h) { return !h; });
        lumora::CardList codes;
        std::vector<int> slots;
        codes.reserve(row.size());
        slots.reserve(row.size());
        // codes and slots run parallel to the row, which is why dead handles were erased first:
        // display[k] below is applied to row[k].
        for (const auto& h : row) {
            codes.push_back(FindCardNum(h.Get()));
            slots.push_back(FindIndexOnThePlayerCardList(h.Get()));
        }
        lumora::readRackRow(rackReading, codes, slots, table.isClickedCiftButton, melds, held,
                            &display);
        for (size_t k = 0; k < row.size() && k < display.size(); ++k) {
            GameObject* card = row[k].Get();
            // The two overlays are made the first time a card is read. Their order matters, as
            // they are found again by child index.
            if (card->childCount() == 0) {
                MarkCardsForDye(card);
                MarkForIsCard(card);
            }
            GameObject* dye = card->GetChild(0);
            const lumora::CardDisplay& d = display[k];
            dye->SetActive(d.dyeVisible);
            // Besides keeping the former colour, this test protects the lookup: kKeepTint is -1
            // and would index far outside the tints.
            if (d.dyeVisible && d.tintIndex != lumora::CardDisplay::kKeepTint) {
                const lumora::Tint& t = lumora::kSeriesTints[static_cast<size_t>(d.tintIndex)];
                if (auto* image = imageOf(dye)) image->color = {t.r, t.g, t.b, t.a};
            }
            // With a single child the last one would be the dye itself, so the icon is switched
            // only when there are at least two.
            if (card->childCount() > 1) card->GetChild(card->childCount() - 1)->SetActive(d.addOnIcon);
        }
    }
    WriteRackPoints();
}

// Shows one of two labels: the points left in hand once the human has opened or
// isClickedCiftButton is set, otherwise the reading's seriCount against minTotalOpen. With
// isClickedCiftButton set the points double, so 40 shows as 80.
void Rack::WriteRackPoints() {
    engine::Text* text = tableArea.totalScoreText.Get();
    if (!text) return;
    if (table.playerData_didOpenned[lumora::kHumanPlayer] || table.isClickedCiftButton) {
        int points = table.getPunishmentPoint(lumora::kHumanPlayer);
        if (table.isClickedCiftButton) points *= 2;
        text->text = lumora::learning::InHandLabel(points);
    } else {
        text->text = lumora::learning::ToOpenLabel(rackReading.seriCount, table.minTotalOpen);
    }
}

// There is one saved place for the whole rack, so a second call replaces the first card's values.
void Rack::GetCurrentCardsPositionAndRotation(GameObject* currentCard) {
    if (!currentCard) return;
    currentCardsFirstPosition = currentCard->position();
    currentCardsFirstRotation = currentCard->localRotation();
}

void Rack::SendCardsFirstPosAndRot(GameObject* currentCard) {
    if (!currentCard) return;
    currentCard->SetPosition(currentCardsFirstPosition);
    currentCard->SetLocalRotation(currentCardsFirstRotation);
    SortCardLayers();
}

// Builds the object for a hand slot but adds it to no row: ShowCardInHand does that itself, and
// SortCards collects cards from the group. The group is made on first need, and the stored scale
// is read only then.
GameObject* Rack::CreateRackCardObject(int slot) {
    if (!playerCards) {
        GameObject* group = GameObject::Create("Player_Cards", frame.canvas.Get());
        if (GameObject* anchor = frame.anchorPanel.Get())
            group->SetPosition(anchor->position());
        if (const float k = lumora::shell::StoredRackCardScale(); k != 1.0f) group->SetLocalScale(k);
        playerCards = group;
    }
    // CheckRackRecords compares this name with the card's slot, so the two must keep the same
    // form.
    GameObject* card = GameObject::Create("Card_" + std::to_string(slot), playerCards.Get());
    card->SetTag("Draggable");
    auto* image = card->AddComponent<engine::Image>();
    const int code = slot >= 0 && slot < lumora::kHandSlots ? table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)][static_cast<size_t>(slot)]
                                                            : lumora::kEmpty;
    // An empty slot is passed as an empty name on purpose: cardFileNameOf(-1) would give "karo_0"
    // instead. No sprite then means the card takes rackCardSize.
    image->sprite = FindCardSprite(code == lumora::kEmpty ? std::string() : lumora::cardFileNameOf(code));
    if (image->sprite) {
        image->SetNativeSize();
    } else {
        card->SetSize(rackCardSize);
    }
    card->AddComponent<RackCard>(slot, code);
    card->AddComponent<DraggableItem>()->controller = {&host, this};
    return card;
}

// Asks the card holder first and the general sprites second. CheckRackRecords compares sprites
// found through this same path, so a card's face should be set through it too.
engine::SpritePtr Rack::FindCardSprite(const std::string& cardFileName) const {
    if (cardFileName.empty()) return nullptr;
    if (AllCardsHolder* holder = AllCardsHolder::instance)
        if (engine::SpritePtr face = holder->Card(cardFileName)) return face;
    return engine::Sprites().Find(cardFileName);
}

int Rack::FirstFreeSlot() const {
    const auto& held = table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)];
    for (int s = 0; s < lumora::kHandSlots; ++s)
        if (held[static_cast<size_t>(s)] == lumora::kEmpty) return s;
    return -1;
}

// The table must already hold a card in this slot, otherwise an error is logged and nullptr
// returned. The card joins the end of its row but stays at worldPosition until that row is laid
// out.
GameObject* Rack::ShowCardInHand(int slot, Vec2 worldPosition) {
    if (slot < 0 || slot >= lumora::kHandSlots ||
        table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)][static_cast<size_t>(slot)] == lumora::kEmpty) {
        lumora::log::error("ShowCardInHand: slot " + std::to_string(slot) + " holds no card");
        return nullptr;
    }
    GameObject* card = CreateRackCardObject(slot);
    card->SetPosition(worldPosition);
    // Takes the first of the upper two rows with fewer than cardSize cards; the last row takes the
    // overflow without a limit.
    const int row = GetLineSize(0) < cardSize ? 0 : GetLineSize(1) < cardSize ? 1 : 2;
    RowList(row)->emplace_back(card);
    card->GetComponent<RackCard>()->line = row;
    return card;
}

// Compares the row objects with the table's hand and returns the first mismatch as text, or an
// empty string when they agree. It changes nothing. The range test on the slot has to stay ahead
// of the lookups in held.
std::string Rack::CheckRackRecords() const {
    const auto& held = table.playerCards[static_cast<size_t>(lumora::kHumanPlayer)];
    std::set<int> slotsInRows;
    for (int r = 0; r < 3; ++r) {
        for (const auto& h : *RowList(r)) {
            const GameObject* card = h.Get();
            if (!card) continue;  // repaired by FixTheRows at the next change
            const auto* rc = card->GetComponent<RackCard>();
            if (!rc || rc->slot < 0 || rc->slot >= lumora::kHandSlots)
                return "row " + std::to_string(r) + " holds " + card->name();
            const int slot = rc->slot;
            if (card->name() != "Card_" + std::to_string(slot))
                return card->name() + " stands for slot " + std::to_string(slot);
            // insert reports false when the slot was already there, which catches one card listed
            // in two rows.
            if (!slotsInRows.insert(slot).second)
                return "slot " + std::to_string(slot) + " stands twice in the rows";
            if (held[static_cast<size_t>(slot)] == lumora::kEmpty)
                return card->name() + " is in row " + std::to_string(r) + " but its slot is empty";
            if (rc->code != held[static_cast<size_t>(slot)])
                return card->name() + " shows " + lumora::cardName(rc->code) + " but the hand holds " +
                       lumora::cardName(held[static_cast<size_t>(slot)]);
            if (rc->line != r)
                return card->name() + " is in row " + std::to_string(r) + " but notes row " +
                       std::to_string(rc->line);
            const auto* img = card->GetComponent<engine::Image>();
            const engine::SpritePtr face = FindCardSprite(lumora::cardFileNameOf(rc->code));
            // A face that cannot be found is not reported; only a missing image or a different
            // picture is.
            if (!img || (face && img->sprite != face))
                return card->name() + " does not show the picture of " + lumora::cardName(rc->code);
        }
    }
    // The reverse direction: held slots that no live row card stands for. A destroyed card skipped
    // above shows up here if the hand still holds its slot.
    for (int s = 0; s < lumora::kHandSlots; ++s) {
        if (held[static_cast<size_t>(s)] != lumora::kEmpty && !slotsInRows.contains(s))
            return "slot " + std::to_string(s) + " holds " + lumora::cardName(held[static_cast<size_t>(s)]) +
                   " but no row shows it";
    }
    return "";
}

// cardCount limits the slots looked at, not the cards made: 14 with one empty slot among them
// gives 13 objects. They start transparent and fade in over half a second, and no row lists them
// yet.
void Rack::CreateCardSprites(int cardCount) {
    for (int i = 0; i < cardCount && i < lumora::kHandSlots; ++i) {
        const auto& humanHand = table.playerCards[lumora::kHumanPlayer];
        if (humanHand[static_cast<size_t>(i)] == lumora::kEmpty) continue;
        GameObject* card = CreateRackCardObject(i);
        if (engine::Image* img = card->GetComponent<engine::Image>()) {
            img->color = engine::Color{1, 1, 1, 0};
            engine::tween::Fade(img, 1.0f, 0.5f);
        }
    }
}
