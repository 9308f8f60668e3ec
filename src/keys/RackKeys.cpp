/*
 * Plays the rack from the keyboard: arrow keys move a focus over cards, places and buttons, and
 * Enter or Space acts on it through the rack's own calls. Each frame the updater runs Frame, which
 * reads the keys, then matches the focus to the present layout and places the frame. Nothing
 * caches the layout: Lines builds it afresh, and refocus finds the stored focus in it again before
 * line_ and column_ are used as indexes. So any new action that changes the rack must be followed
 * by a refocus before those indexes are trusted.
 */
#include "keys/RackKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "rack/DraggableItem.h"

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::Vec2;

namespace {

constexpr engine::Color kFocusColour{0.3f, 0.85f, 1.0f, 1.0f};

// Reads the keys every frame, after the pointer's events.
class KeysUpdater : public engine::Component {
public:
    engine::PartHandle<RackKeys> owner;
    void Update() override {
        if (RackKeys* k = owner.Get()) k->Frame();
    }
};

// Null counts as not shown, so callers can pass a handle's Get() straight in.
bool shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// The centre is the midpoint of two opposite corners, which holds for a tilted object too. The
// size is the untilted one, scaled; the tilt goes separately in angle, so a frame turned by it
// fits a fanned card.
RackKeys::Target around(RackKeys::Target::Kind kind, GameObject* o, int row = -1) {
    RackKeys::Target t;
    t.kind = kind;
    t.object = o;
    t.row = row;
    Vec2 c[4];
    o->WorldCorners(c);
    t.centre = (c[0] + c[2]) * 0.5f;
    const Vec2 scale = o->lossyScale();
    t.size = {o->size().x * std::fabs(scale.x), o->size().y * std::fabs(scale.y)};
    t.angle = o->rotation();
    return t;
}

}  // namespace

// Needs rack.rackRoot to exist already: without it no updater is added and the keys are not read.
void RackKeys::Build() {
    if (GameObject* root = rack.rackRoot.Get()) root->AddComponent<KeysUpdater>()->owner = {&host, this};
}

// Builds the lines in screen order: table places, rows 0 to 2, buttons. A line with nothing in it
// is left out, so callers may take front() or index 0 of any line, but a line's index is not its
// row number; Target::row holds that.
std::vector<std::vector<RackKeys::Target>> RackKeys::Lines() const {
    std::vector<std::vector<Target>> lines;
    const bool holding = static_cast<bool>(rack.selectedCard);
    if (holding) {
        // The places a picked card may go off the rack: the melds (once opened) and
        // the discard area.
        std::vector<Target> table_;
        if (table.playerData_didOpenned[lumora::kHumanPlayer]) {
            for (size_t m = 0; m < tableArea.middleSmallCardObjects.size(); ++m) {
                // The box starts inside out so that the first corner sets all four sides; it then
                // grows to enclose every shown card of the meld.
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                GameObject* first = nullptr;
                for (const auto& h : tableArea.middleSmallCardObjects[m]) {
                    GameObject* o = h.Get();
                    if (!shown(o)) continue;
                    if (!first) first = o;
                    Vec2 c[4];
                    o->WorldCorners(c);
                    for (const Vec2& v : c) {
                        x0 = std::min(x0, v.x);
                        y0 = std::min(y0, v.y);
                        x1 = std::max(x1, v.x);
                        y1 = std::max(y1, v.y);
                    }
                }
                if (!first) continue;
                Target t;
                t.kind = Target::Meld;
                // The first shown card stands for the whole meld, and together with the meld's
                // index it lets same() recognise it in the next layout.
                t.object = first;
                t.row = static_cast<int>(m);
                t.centre = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
                t.size = {x1 - x0, y1 - y0};
                table_.push_back(t);
            }
        }
        // Unlike the melds, the discard area is offered whether or not the player has opened.
        if (ThrowCard* area = rack.throwCardArea.Get(); area && shown(area->gameObject()))
            table_.push_back(around(Target::Discard, area->gameObject()));
        if (!table_.empty()) lines.push_back(std::move(table_));
    }
    for (int r = 0; r < 3; ++r) {
        std::vector<Target> line;
        const Rack::CardRow* row = rack.RowList(r);
        for (const auto& h : *row)
            if (GameObject* card = h.Get(); shown(card)) line.push_back(around(Target::Card, card, r));
        // The place after the row's last card, for a picked card from elsewhere.
        const bool room = rack.GetLineSize(r) <= rack.cardSize;
        // No end place in the picked card's own row.
        if (holding && room && rack.LineOfCard(rack.selectedCard.Get()) != r) {
            Target end;
            end.kind = Target::RowEnd;
            end.row = r;
            end.size = {rack.rackCardSize.x * rack.frame.scaleX * 0.5f, rack.rackCardSize.y * rack.frame.scaleY};
            if (!line.empty()) {
                // Three quarters of a card sets the half-wide place edge to edge with the last
                // card: for a card 80 wide, the place is 40 wide and its centre lies 60 to the
                // right, so it spans 40 to 80 from the card's centre.
                end.centre = line.back().centre + Vec2{line.back().size.x * 0.75f, 0.0f};
                end.angle = line.back().angle;
            } else if (r < static_cast<int>(rack.positionOfLineHighlights.size()) &&
                       rack.positionOfLineHighlights[static_cast<size_t>(r)]) {
                end.centre = rack.positionOfLineHighlights[static_cast<size_t>(r)]->position();
            } else {
                // An empty row without a highlight has no position to offer, and its line holds
                // nothing yet, so the row is skipped.
                continue;
            }
            line.push_back(end);
        }
        if (!line.empty()) lines.push_back(std::move(line));
    }
    std::vector<Target> buttons;
    auto addButton = [&](GameObject* o) {
        if (!shown(o)) return;
        auto* b = o->GetComponent<engine::Button>();
        if (b && b->interactable) buttons.push_back(around(Target::Button, o));
    };
    if (shown(rack.handleJokerPanel.Get())) {
        addButton(rack.leftButton.Get());
        addButton(rack.rightButton.Get());
    }
    for (const auto* b : {rack.openButton.Get(), rack.seriDizButton.Get(), rack.ciftDizButton.Get(),
                          rack.isleButton.Get()})
        if (b) addButton(b->gameObject());
    // These pass the same test as the rack's own buttons, so hidden, disabled or null ones drop
    // out.
    if (moreButtons)
        for (GameObject* o : moreButtons()) addButton(o);
    std::sort(buttons.begin(), buttons.end(),
              [](const Target& a, const Target& b) {
                  // Left to right; one above the other, the upper first.
                  if (std::fabs(a.centre.x - b.centre.x) > 1.0f) return a.centre.x < b.centre.x;
                  return a.centre.y > b.centre.y;
              });
    if (!buttons.empty()) lines.push_back(std::move(buttons));
    return lines;
}

void RackKeys::refocus(const std::vector<std::vector<Target>>& lines) {
    if (!hasFocus_) return;
    // The same thing again (it may have moved), or what is now nearest to where it was.
    float best = std::numeric_limits<float>::max();
    int bl = -1, bc = -1;
    for (size_t l = 0; l < lines.size(); ++l)
        for (size_t c = 0; c < lines[l].size(); ++c) {
            const Target& t = lines[l][c];
            // An exact match scores -1, below any distance, so it wins however far the thing has
            // moved. A row's end has no object and is matched by its kind and row.
            const float d = t.same(focus_) ? -1.0f : (t.centre - focus_.centre).Length();
            if (d < best) {
                best = d;
                bl = static_cast<int>(l);
                bc = static_cast<int>(c);
            }
        }
    // Nothing at all is left to stand on, so the focus is dropped.
    if (bl < 0) {
        hasFocus_ = false;
        return;
    }
    line_ = bl;
    column_ = bc;
    focus_ = lines[static_cast<size_t>(bl)][static_cast<size_t>(bc)];
}

// With no focus yet, the call only creates one and the direction is ignored, which is why Frame
// can pass 0, 0 for Enter.
void RackKeys::MoveFocus(int dx, int dy) {
    const auto lines = Lines();
    if (lines.empty()) return;
    if (!hasFocus_) {
        // The first key shows the focus on the rack's first card.
        hasFocus_ = true;
        line_ = 0;
        for (size_t l = 0; l < lines.size(); ++l)
            if (lines[l].front().kind == Target::Card) {
                line_ = static_cast<int>(l);
                break;
            }
        column_ = 0;
        focus_ = lines[static_cast<size_t>(line_)][0];
        return;
    }
    refocus(lines);
    if (!hasFocus_) return;
    if (dy != 0) {
        // Clamped, so the focus stops at the top and bottom lines instead of wrapping round.
        const int l = std::clamp(line_ + dy, 0, static_cast<int>(lines.size()) - 1);
        if (l != line_) {
            // The nearest along the new line.
            const auto& line = lines[static_cast<size_t>(l)];
            // Compares x positions, not column numbers, because lines differ in length and
            // spacing; on a tie the one further left is kept.
            size_t best = 0;
            for (size_t c = 1; c < line.size(); ++c)
                if (std::fabs(line[c].centre.x - focus_.centre.x) < std::fabs(line[best].centre.x - focus_.centre.x))
                    best = c;
            line_ = l;
            column_ = static_cast<int>(best);
        }
    }
    if (dx != 0) {
        // At least 1, since Lines returns no empty line; the clamp's upper bound is therefore
        // never below 0.
        const int n = static_cast<int>(lines[static_cast<size_t>(line_)].size());
        column_ = std::clamp(column_ + dx, 0, n - 1);
    }
    focus_ = lines[static_cast<size_t>(line_)][static_cast<size_t>(column_)];
}

void RackKeys::Activate() {
    refocus(Lines());
    if (!hasFocus_) return;
    const Target t = focus_;
    // Taken before putDown, which may clear rack.selectedCard; comparing the two afterwards shows
    // whether the card was put down. The new focus carries the card's new row, so the next refocus
    // matches it exactly and sets line_ and column_.
    GameObject* selected = rack.selectedCard.Get();
    putDown(t, selected);
    // The focus goes with a card put down in the rack.
    if (selected && !rack.selectedCard && rack.LineOfCard(selected) >= 0)
        focus_ = around(Target::Card, selected, rack.LineOfCard(selected));
}

void RackKeys::putDown(const Target& t, GameObject* selected) {
    switch (t.kind) {
        case Target::Card: {
            GameObject* card = t.object.Get();
            if (!card) return;
            if (!selected) {
                // No picking up by key while a card is being dragged.
                if (!rack.draggingCard) rack.SelectCard(card);
            } else if (selected == card) {
                rack.Deselect();
            } else {
                // Put down at the focused card's place in its row.
                const int row = rack.LineOfCard(card);
                // PointInRow may give no point; the focused card's centre is used then.
                const auto at = rack.PointInRow(row, t.centre.x, card->position().y);
                rack.MoveSelectedTo(at.value_or(t.centre));
            }
            return;
        }
        case Target::RowEnd:
            if (selected) rack.MoveSelectedTo(rack.PointInRow(t.row, t.centre.x, t.centre.y).value_or(t.centre));
            return;
        case Target::Discard:
        case Target::Meld:
            // The rack is given just a point, so the target's centre decides which meld or area
            // receives the card.
            if (selected) rack.MoveSelectedTo(t.centre);
            return;
        case Target::Button: {
            GameObject* o = t.object.Get();
            auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
            if (b && b->interactable) {
                engine::PointerEventData e;
                // Press and release share one position, so the event describes a click without
                // movement.
                e.position = e.pressPosition = t.centre;
                b->OnPointerClick(e);
            }
            return;
        }
    }
}

void RackKeys::placeFrame() {
    GameObject* f = focusFrame.Get();
    if (!hasFocus_ || pointerInUse_ || !tableArea.isGameStarted) {
        if (f) f->SetActive(false);
        return;
    }
    // Made once the rack's cards are, beside them.
    GameObject* cards = rack.playerCards.Get();
    if (!f && cards && cards->parent()) {
        f = Rack::MakeFrame("KeyFocusFrame", cards->parent(), kFocusColour);
        focusFrame = f;
    }
    if (!f) return;
    Rack::PlaceFrame(f, focus_.centre, focus_.size, focus_.angle, cards);
}

// The order matters: the checks that leave the rack alone come first, then the pointer, then the
// keys, and last the frame, so it shows the result of this frame's keys.
void RackKeys::Frame() {
    if (!tableArea.isGameStarted) {
        hasFocus_ = false;
        placeFrame();
        return;
    }
    const GameObject* popUp = rack.frame.popUpPanel.Get();
    if ((popUp && popUp->activeInHierarchy()) || (blocked && blocked())) {
        // Only the frame is hidden; the focus is kept and shows again when the panel closes.
        if (GameObject* f = focusFrame.Get()) f->SetActive(false);
        return;
    }
    // The pointer in use hides the frame; the next arrow shows it where it was.
    if (Input::PointerHeld()) pointerInUse_ = true;
    // Enter and Space count here as well as the arrows; D, P and Escape do not, so they work
    // without bringing the frame back.
    const bool arrow = Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::Right) ||
                       Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::Down) ||
                       Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space);
    if (arrow && pointerInUse_) {
        pointerInUse_ = false;
        // Without a focus there is no frame to bring back, so the key goes on and makes the first
        // focus below.
        if (hasFocus_) {
            refocus(Lines());
            placeFrame();
            return;  // this key only shows the frame again
        }
    }
    if (Input::GetKeyDown(Key::Left)) MoveFocus(-1, 0);
    if (Input::GetKeyDown(Key::Right)) MoveFocus(1, 0);
    if (Input::GetKeyDown(Key::Up)) MoveFocus(0, -1);
    if (Input::GetKeyDown(Key::Down)) MoveFocus(0, 1);
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) {
        if (!hasFocus_) {
            MoveFocus(0, 0);
        } else {
            Activate();
        }
    }
    if (Input::GetKeyDown(Key::D)) rack.DrawByClick(false);
    if (Input::GetKeyDown(Key::P)) rack.DrawByClick(true);
    if (Input::GetKeyDown(Key::Back)) {
        // Read before Deselect clears it. Each Escape handled here overwrites the flag, so one
        // with no card picked up also clears an earlier true that was not consumed.
        backUsed_ = static_cast<bool>(rack.selectedCard);
        if (backUsed_) rack.Deselect();
    }
    // Done even when no key was pressed, so the frame follows cards that move or vanish by other
    // means.
    refocus(Lines());
    placeFrame();
}
