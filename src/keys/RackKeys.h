#pragma once
// Keyboard play on the rack. The arrows move a focus (a frame) over the lines of
// things the player can reach: the table melds and the discard area while a card is
// picked up, the rack's three rows of cards (with the place after a row's last card),
// and the rack's buttons. Enter or Space picks the focused card up or puts the picked
// card down at the focused place; D draws from the deck, P takes the top discard,
// Escape puts the picked card back. Picking up and putting down are the rack's click
// to move (Rack::SelectCard, Rack::MoveSelectedTo), so a key does what a click does.
#include <functional>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "rack/Rack.h"
#include "rules/Table.h"
#include "table/TableArea.h"

class RackKeys {
public:
    // `host` is the coordinator component the updater runs on.
    RackKeys(engine::Component& host, lumora::Table& table, TableArea& tableArea, Rack& rack)
        : host(host), table(table), tableArea(tableArea), rack(rack) {}
    engine::Component& host;
    lumora::Table& table;
    TableArea& tableArea;
    Rack& rack;
    RackKeys(const RackKeys&) = delete;
    RackKeys& operator=(const RackKeys&) = delete;

    // What the focus can stand on.
    struct Target {
        enum Kind { Card, RowEnd, Button, Discard, Meld } kind = Card;
        engine::Handle<engine::GameObject> object;  // the card, the button, the area
        int row = -1;                               // RowEnd: its row; Meld: its index
        engine::Vec2 centre{};
        engine::Vec2 size{};
        float angle = 0.0f;
        bool same(const Target& o) const {
            return kind == o.kind && object == o.object && row == o.row;
        }
    };

    // True while something over the table takes the player's attention (a question, a
    // panel): the keys leave the rack alone. Set by the coordinator.
    std::function<bool()> blocked;

    // Buttons of the components above the rack that the focus reaches with the rack's
    // own (the hint button). Set by the coordinator.
    std::function<std::vector<engine::GameObject*>()> moreButtons;

    // The updater that reads the keys every frame (the focus frame is made once the
    // rack's cards are).
    void Build();
    // Per frame: the keys of this frame, then the frame follows the focus.
    void Frame();
    // The lines the focus moves over now, top to bottom, each left to right.
    std::vector<std::vector<Target>> Lines() const;
    // The focused thing (shown once a play key was pressed); none before.
    const Target* Focused() const { return hasFocus_ ? &focus_ : nullptr; }
    engine::Handle<engine::GameObject> focusFrame;

    // True once when the last Escape put a picked card back: that press asks nothing
    // more (the shell's quit question skips it).
    bool ConsumeBack() {
        const bool used = backUsed_;
        backUsed_ = false;
        return used;
    }

    // The key actions (what the keys call).
    void MoveFocus(int dx, int dy);
    void Activate();

private:
    void refocus(const std::vector<std::vector<Target>>& lines);
    // What Enter does on `t` with `selected` picked up (or none).
    void putDown(const Target& t, engine::GameObject* selected);
    void placeFrame();
    Target focus_;
    bool hasFocus_ = false;
    bool pointerInUse_ = false;
    bool backUsed_ = false;  // the pointer pressed since the last key: no frame
    int line_ = 0;
    int column_ = 0;
};
