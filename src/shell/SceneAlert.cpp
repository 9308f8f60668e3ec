/*
 * Shows one modal question at a time over the scene, on a panel built at first need and used again
 * afterwards. ShowAlert fills the texts and both actions, activates the overlay and notes the
 * frame; a button or the back key then leads to Answer, which hides the overlay and runs the
 * chosen action. A request made while a question is open is logged and dropped, and neither of its
 * actions runs.
 */
#include "shell/SceneAlert.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "log/Log.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;

namespace lumora::shell {
namespace {

constexpr Vec2 kBoxSize{820, 380};
constexpr Vec2 kButtonSize{280, 86};
constexpr float kButtonY = -110;
// Buttons 280 wide at -170 and +170 leave a gap of 60 between them, and their outer edges at 310
// stay inside the box's half width of 410.
constexpr float kButtonX = 170;
constexpr Color kBackdrop{0, 0, 0, 0.55f};
constexpr Color kBox{0.96f, 0.94f, 0.89f, 1};
constexpr Color kInk{0.12f, 0.12f, 0.12f, 1};
constexpr Color kPositive{0.16f, 0.5f, 0.28f, 1};
constexpr Color kNegative{0.55f, 0.55f, 0.55f, 1};

GameObject* box(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSize(size);
    o->SetLocalPosition(pos);
    return o;
}

Text* label(const char* name, GameObject* parent, Vec2 pos, Vec2 size, int font, Color colour) {
    auto* t = box(name, parent, pos, size)->AddComponent<Text>();
    t->fontSize = font;
    t->color = colour;
    return t;
}

}  // namespace

// The overlay's active flag is the open state itself, so no second flag can disagree with it.
bool AlertPanel::shown() const {
    return gameObject()->activeSelf();
}

void AlertPanel::Update() {
    // The back key answers the alert, but not the very press that opened it.
    if (engine::Input::GetKeyUp(engine::Key::Back) && engine::Time::frameCount() != openedInFrame) {
        // Back counts as the negative answer and runs the same action as the negative button.
        Answer(false);
    }
}

void AlertPanel::LateUpdate() {
    gameObject()->SetAsLastSibling();  // above the options pop-up, which rises every frame
}

void AlertPanel::Answer(bool positive) {
    // A second answer, say a button and the back key in one frame, ends here, so one question runs
    // at most one action.
    if (!shown()) return;
    gameObject()->SetActive(false);
    closedInFrame = engine::Time::frameCount();
    // Taken out first: the action may show the next alert.
    auto action = positive ? std::move(onPositive) : std::move(onNegative);
    // Both are cleared: the one moved from has no guaranteed state, and the one not chosen would
    // keep its captured objects alive.
    onPositive = nullptr;
    onNegative = nullptr;
    if (action) action();
}

AlertPanel* SceneAlerts::build() {
    GameObject* root = engine::Engine::Current().Root();
    GameObject* overlay = box("Alert", root, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    auto* backdrop = overlay->AddComponent<Image>();
    backdrop->color = kBackdrop;  // and it keeps the pointer off the table
    GameObject* frame = box("AlertBox", overlay, {0, 0}, kBoxSize);
    frame->AddComponent<Image>()->color = kBox;
    // The panel sits on the overlay itself, so switching that one object off hides the box and
    // both buttons with it.
    auto* panel = overlay->AddComponent<AlertPanel>();
    panel->title = label("Title", frame, {0, 130}, {760, 70}, 44, kInk);
    panel->title->style = engine::FontStyle::Bold;
    panel->message = label("Message", frame, {0, 30}, {760, 120}, 34, kInk);

    // The click handlers hold a handle, not the raw pointer: a click after the panel is destroyed
    // finds null and does nothing.
    engine::Handle<AlertPanel> handle(panel);
    auto button = [&](const char* name, float x, Color colour, bool positive) {
        GameObject* b = box(name, frame, {x, kButtonY}, kButtonSize);
        b->AddComponent<Image>()->color = colour;
        b->AddComponent<engine::Button>()->onClick = [handle, positive] {
            if (AlertPanel* p = handle.Get()) p->Answer(positive);
        };
        return label("Text", b, {0, 0}, kButtonSize, 36, Color::White());
    };
    panel->negativeLabel = button("NegativeButton", -kButtonX, kNegative, false);
    panel->positiveLabel = button("PositiveButton", kButtonX, kPositive, true);
    // Hidden from the start, or shown() would make ShowAlert turn down the very first question.
    overlay->SetActive(false);
    return panel;
}

void SceneAlerts::ShowAlert(engine::Alert alert) {
    AlertPanel* panel = panel_.Get();
    // Null on the first call and after the old panel was destroyed; either way a new one is built.
    if (!panel) {
        panel = build();
        panel_ = panel;
    }
    // One question at a time; and the key press that just closed an alert does not
    // open the next.
    if (panel->shown() || panel->closedInFrame == engine::Time::frameCount()) {
        lumora::log::info("alert already open: " + alert.title);
        return;
    }
    panel->title->text = alert.title;
    panel->message->text = alert.message;
    panel->positiveLabel->text = alert.positiveLabel;
    panel->negativeLabel->text = alert.negativeLabel;
    panel->onPositive = std::move(alert.onPositive);
    panel->onNegative = std::move(alert.onNegative);
    panel->gameObject()->SetActive(true);
    panel->gameObject()->SetAsLastSibling();
    panel->openedInFrame = engine::Time::frameCount();
}

}  // namespace lumora::shell
