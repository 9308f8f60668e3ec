/*
 * Asks the player a two-way question over the whole canvas and hands the answer to the caller's
 * actions. ShowAlert builds the panel when there is none, fills in the texts and actions and
 * switches it on; a button press or the back key then leads to Answer, which switches it off and
 * runs the chosen action. Whether an alert is open is recorded nowhere but in the panel object's
 * own active flag, and the two frame numbers keep one key press from serving two alerts.
 */
#include "scene/SceneAlert.h"

#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "log/Log.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;

namespace lumora::shell {

namespace A = lumora::layout::alert;

bool AlertPanel::shown() const {
    return gameObject()->activeSelf();
}

void AlertPanel::Update() {
    // The back key answers the alert, but not the very press that opened it.
    if (engine::Input::GetKeyUp(engine::Key::Back) && engine::Time::frameCount() != openedInFrame) {
        Answer(false);
    }
}

void AlertPanel::LateUpdate() {
    gameObject()->SetAsLastSibling();  // above the options pop-up, which rises every frame
}

// The first answer hides the panel, so if a button press and the back key arrive in the same
// frame, the second finds nothing shown and one action runs, not two.
void AlertPanel::Answer(bool positive) {
    if (!shown()) return;
    gameObject()->SetActive(false);
    closedInFrame = engine::Time::frameCount();
    // Taken out first: the action may show the next alert.
    auto action = positive ? std::move(onPositive) : std::move(onNegative);
    // Both are cleared, whichever was chosen: a moved-from std::function has no guaranteed
    // content, and the other would keep its captures alive until the next alert.
    onPositive = nullptr;
    onNegative = nullptr;
    if (action) action();
}

AlertPanel* SceneAlerts::build() {
    GameObject* root = engine::Engine::Current().Root();
    GameObject* overlay =
        MakeObject("Alert", root, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    AddImage(overlay, A::kBackdrop, true);  // and it keeps the pointer off the table
    GameObject* frame = MakeObject("AlertBox", overlay, {0, 0}, A::kBoxSize);
    AddImage(frame, A::kBox, true);
    auto* panel = overlay->AddComponent<AlertPanel>();
    panel->title = MakeText("Title", frame, {0, 130}, {760, 70}, "", 44, A::kInk);
    panel->title->style = engine::FontStyle::Bold;
    panel->message = MakeText("Message", frame, {0, 30}, {760, 120}, "", 34, A::kInk);

    // The buttons reach the panel through a handle, so a press after it is gone does nothing.
    engine::Handle<AlertPanel> handle(panel);
    auto button = [&](const char* name, float x, Color colour, bool positive) {
        GameObject* b = MakeObject(name, frame, {x, A::kButtonY}, A::kButtonSize);
        AddImage(b, colour, true);
        AddClick(b, [handle, positive] {
            if (AlertPanel* p = handle.Get()) p->Answer(positive);
        });
        return MakeText("Text", b, {0, 0}, A::kButtonSize, "", 36, Color::White());
    };
    panel->negativeLabel = button("NegativeButton", -A::kButtonX, A::kNegative, false);
    panel->positiveLabel = button("PositiveButton", A::kButtonX, A::kPositive, true);
    // Starts hidden because ShowAlert tests shown() right after building; left active, the very
    // first alert would be refused as already open.
    overlay->SetActive(false);
    return panel;
}

void SceneAlerts::ShowAlert(engine::Alert alert) {
    AlertPanel* panel = panel_.Get();
    if (!panel) {
        panel = build();
        panel_ = panel;
    }
    // One question at a time; and the key press that just closed an alert does not
    // open the next.
    if (panel->shown() || panel->closedInFrame == engine::Time::frameCount()) {
        // The refused alert is not queued, so neither of its actions will run.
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
