#pragma once
// The builders of the scene made by code: every part of the scene (table, shell,
// options, rack, score board, alerts, services) makes its objects with these, so an
// object of a kind is made one way. Positions are local to the parent's anchor
// point: children of the canvas use the bottom-left anchor (kCanvasAnchor) so their
// position is a canvas coordinate; children of other objects default to the
// parent's centre.
#include <functional>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"

namespace lumora::shell {

inline constexpr engine::Vec2 kCanvasAnchor{0.0f, 0.0f};
inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};

engine::GameObject* MakeObject(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                               engine::Vec2 size, engine::Vec2 anchor = kCentre);
// A coloured rectangle that lets the pointer through.
engine::Image* MakeImage(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                         engine::Vec2 size, engine::Color color, engine::Vec2 anchor = kCentre);
// A picture: `sprite` tinted by `color`, letting the pointer through.
engine::Image* MakePicture(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, engine::SpritePtr sprite, engine::Color color);
// An image on an object already made; `receivesPointer` makes it take presses.
engine::Image* AddImage(engine::GameObject* o, engine::Color color, bool receivesPointer);
// Calls `onClick` when the object (which needs an image that takes the pointer) is pressed.
engine::Button* AddClick(engine::GameObject* o, std::function<void()> onClick);
engine::Text* MakeText(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                       engine::Vec2 size, std::string text, int fontSize, engine::Color color,
                       engine::Vec2 anchor = kCentre);
// One line of text (it never wraps; a long one shrinks to fit), aligned in its box.
engine::Text* MakeLine(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                       engine::Vec2 size, int fontSize, engine::Color color,
                       engine::TextAlign align = engine::TextAlign::MiddleCenter,
                       engine::FontStyle style = engine::FontStyle::Normal);
// A rounded button with a centred label (child "Text").
engine::Button* MakeButton(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                           engine::Vec2 size, std::string label, std::function<void()> onClick,
                           engine::Vec2 anchor = kCentre);

// An action on `owner` that does nothing once the owner is gone (a button may
// outlive the component it calls).
template <typename Owner, typename Action>
std::function<void()> WhileAlive(Owner& owner, Action action) {
    engine::Handle<Owner> handle(&owner);
    return [handle, action] {
        if (Owner* o = handle.Get()) action(*o);
    };
}

// `action` for a control, run only while `host` (and so the parts of it the action
// reaches) is alive.
inline std::function<void()> WhileHostAlive(engine::Component& host, std::function<void()> action) {
    engine::Handle<engine::Component> alive(&host);
    return [alive, action = std::move(action)] {
        if (alive.Get() && action) action();
    };
}

// A plate behind a text (the deck's count, the match result line): shown at its
// alpha while the text is, following the text's own fade, so no plate stands alone
// where the text is hidden or empty.
class BackingPlate : public engine::Component {
public:
    engine::Handle<engine::Text> line;
    float alpha = 1.0f;
    void LateUpdate() override {
        auto* plate = gameObject()->GetComponent<engine::Image>();
        const engine::Text* t = line.Get();
        if (plate) plate->color.a = t && !t->text.empty() ? alpha * t->color.a : 0.0f;
    }
};

// The options pop-up's pieces, in its content's coordinates (layout::options): the
// pop-up and the preference controls in it are made of them.
// A choice: the button picture (white, so the option setters can tint it).
engine::GameObject* MakeChoiceButton(std::string name, engine::GameObject* parent, engine::Vec2 pos,
                                     engine::Vec2 size, std::function<void()> onClick);
// The label of a choice (child "Text"), clear of its rounded edge.
engine::Text* MakeChoiceLabel(engine::GameObject* choice, const std::string& text,
                              int fontSize = 34);
// The selection frame over a choice: shown opaque when chosen, clear otherwise.
engine::Image* MakeSelectionMark(engine::GameObject* choice);
// A row's caption, right-aligned left of the row's first choice.
engine::Text* MakeRowCaption(engine::GameObject* content, float row, const char* name);

}  // namespace lumora::shell
