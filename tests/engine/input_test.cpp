// Pointer dispatch, keys and the interface components driven by input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Platform.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// Records every pointer event it gets, prefixed with its object's name.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler,
                  ICancelHandler {
    std::vector<std::string>* log = nullptr;
    void add(const char* what) { log->push_back(gameObject()->name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { add("down"); }
    void OnPointerUp(PointerEventData&) override { add("up"); }
    void OnPointerClick(PointerEventData&) override { add("click"); }
    void OnPointerEnter(PointerEventData&) override { add("enter"); }
    void OnPointerExit(PointerEventData&) override { add("exit"); }
    void OnBeginDrag(PointerEventData&) override { add("begin"); }
    void OnDrag(PointerEventData&) override { add("drag"); }
    void OnEndDrag(PointerEventData&) override { add("end"); }
    void OnDrop(PointerEventData&) override { add("drop"); }
    void OnCancel(PointerEventData&) override { add("cancel"); }
};

// The shape of the game's card drag: follows the pointer, stops receiving the
// pointer while held so the drop areas below see enter/exit.
struct DragCard : Component, IPointerDownHandler, IDragHandler, IPointerUpHandler {
    Vec2 grab;
    void OnPointerDown(PointerEventData& e) override {
        grab = gameObject()->position() - e.position;
        gameObject()->GetComponent<Image>()->raycastTarget = false;
    }
    void OnDrag(PointerEventData& e) override { gameObject()->SetPosition(e.position + grab); }
    void OnPointerUp(PointerEventData&) override {
        gameObject()->GetComponent<Image>()->raycastTarget = true;
    }
};

class InputTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
    std::vector<std::string> log;

    // An image of 100x100 centred at a canvas point, recording its events.
    GameObject* box(const std::string& name, Vec2 at, GameObject* parent = nullptr,
                    bool record = true) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<Image>();
        o->SetPosition(at);
        if (record) o->AddComponent<Recorder>()->log = &log;
        return o;
    }
};

TEST_F(InputTest, TopmostReceiverWinsAndNonReceiversAreSkipped) {
    GameObject* under = box("under", {500, 500});
    GameObject* over = box("over", {500, 500});
    EXPECT_EQ(Input::Raycast({500, 500}), over);  // later sibling is drawn above
    over->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(Input::Raycast({500, 500}), under);
    over->GetComponent<Image>()->raycastTarget = true;
    over->SetActive(false);
    EXPECT_EQ(Input::Raycast({500, 500}), under);
    over->SetActive(true);
    // A child is above its parent even when the parent is a later sibling of something.
    GameObject* child = box("child", {500, 500}, under);
    EXPECT_EQ(Input::Raycast({500, 500}), over);
    over->SetAsFirstSibling();
    EXPECT_EQ(Input::Raycast({500, 500}), child);
    // A text without its receive flag does not stop the pointer.
    GameObject* label = GameObject::Create("label");
    label->AddComponent<Text>()->text = "Evet";
    label->SetPosition({500, 500});
    EXPECT_EQ(Input::Raycast({500, 500}), child);
    EXPECT_EQ(Input::Raycast({700, 700}), nullptr);
}

TEST_F(InputTest, HitTestHonoursRotationAndScale) {
    GameObject* bar = box("bar", {960, 540}, nullptr, false);
    bar->SetSize({400, 20});
    EXPECT_TRUE(Input::Raycast({1100, 540}));
    EXPECT_FALSE(Input::Raycast({960, 660}));
    bar->SetLocalRotation(90);  // now tall and thin
    EXPECT_FALSE(Input::Raycast({1100, 540}));
    EXPECT_TRUE(Input::Raycast({960, 700}));
    bar->SetLocalScale(0.5f);  // half as tall
    EXPECT_FALSE(Input::Raycast({960, 700}));
    EXPECT_TRUE(Input::Raycast({960, 620}));
    // Scaled to nothing (a pop-in from zero) it covers no point, not every point.
    GameObject* below = box("below", {200, 200}, nullptr, false);
    below->SetAsFirstSibling();
    for (Vec2 scale : {Vec2{0, 0}, Vec2{0, 1}}) {
        bar->SetLocalScale(scale);
        EXPECT_EQ(Input::Raycast({960, 540}), nullptr);
        EXPECT_EQ(Input::Raycast({200, 200}), below);
    }
}

TEST_F(InputTest, ClickSequenceAndEventsBubbleToNearestHandler) {
    GameObject* button = box("button", {300, 300});
    // The icon receives the pointer but handles nothing: events go to its parent.
    GameObject* icon = box("icon", {300, 300}, button, false);
    icon->SetSize({20, 20});
    backend.Click({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"button:enter", "button:down", "button:up",
                                             "button:click"}));
    EXPECT_EQ(Input::Selected(), button);
    // Pressing on nothing clears the selection.
    backend.Click({1500, 900});
    EXPECT_EQ(Input::Selected(), nullptr);
    EXPECT_EQ(log.back(), "button:exit");
}

TEST_F(InputTest, WholeDragWithEnterExitOverDropAreaAndUpAfterLeaving) {
    GameObject* area = box("area", {800, 300});
    area->SetSize({300, 300});
    GameObject* card = box("card", {200, 300}, nullptr, true);
    card->AddComponent<DragCard>();

    backend.PointerDown({200, 300});
    backend.Step();
    backend.PointerMove({205, 300});  // under the threshold: no drag yet
    backend.Step();
    // The card stopped receiving the pointer on down, so the pointer has left it.
    EXPECT_EQ(log, (std::vector<std::string>{"card:enter", "card:down", "card:exit"}));
    EXPECT_FALSE(Input::IsDragging());

    for (float x = 300; x <= 800; x += 100) {
        backend.PointerMove({x, 300});
        backend.Step();
    }
    EXPECT_TRUE(Input::IsDragging());
    // The card followed the pointer and the area saw the pointer arrive.
    EXPECT_NEAR(card->position().x, 800, 1e-3);
    auto count = [&](const std::string& e) { return std::count(log.begin(), log.end(), e); };
    EXPECT_EQ(count("card:begin"), 1);
    EXPECT_EQ(count("card:drag"), 6);
    EXPECT_EQ(count("card:exit"), 1);
    EXPECT_EQ(count("area:enter"), 1);

    // Leave the area, then release elsewhere: up still goes to the card, no click.
    backend.PointerMove({1500, 300});
    backend.Step();
    EXPECT_EQ(count("area:exit"), 1);
    log.clear();
    backend.PointerUp({1500, 300});
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"card:up", "card:end", "card:enter"}));
    EXPECT_FALSE(Input::PointerHeld());

    // Dropped on the area: the area gets the drop.
    log.clear();
    backend.Drag({1500, 300}, {800, 300}, 5);
    EXPECT_EQ(count("area:drop"), 1);
    EXPECT_EQ(count("card:click"), 0);
}

TEST_F(InputTest, ADragBeginsAtExactlyTheThreshold) {
    box("card", {300, 300});
    const float t = Input::DragThreshold();
    backend.PointerDown({300, 300});
    backend.Step();
    backend.PointerMove({300 + t * 0.99f, 300});
    backend.Step();
    EXPECT_FALSE(Input::IsDragging());
    backend.PointerMove({300 + t, 300});
    backend.Step();
    EXPECT_TRUE(Input::IsDragging());
    EXPECT_EQ(std::count(log.begin(), log.end(), "card:begin"), 1);
}

// A press that slides off a button and a drag that comes back over its own object
// are stopped by different guards; each case shows only one of them at work.
TEST_F(InputTest, NoClickAfterSlidingOffAButtonOrDraggingBackOntoTheObject) {
    // A plain button: it cannot be dragged, so only "still over it" stops the click.
    GameObject* button = GameObject::Create("button");
    button->AddComponent<Image>();
    button->SetPosition({300, 300});
    int clicks = 0;
    button->AddComponent<Button>()->onClick = [&] { ++clicks; };
    backend.PointerDown({300, 300});
    backend.Step();
    backend.PointerMove({600, 300});
    backend.Step();
    backend.PointerUp({600, 300});
    backend.Step();
    EXPECT_EQ(clicks, 0);
    backend.Click({300, 300});
    EXPECT_EQ(clicks, 1);  // the button does click

    // A draggable object dragged away and released back over itself: the pointer is
    // over it again, so only "a drag began" stops the click.
    box("card", {900, 300});
    log.clear();
    backend.PointerDown({900, 300});
    backend.Step();
    backend.PointerMove({1100, 300});
    backend.Step();
    backend.PointerMove({900, 300});
    backend.Step();
    backend.PointerUp({900, 300});
    backend.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "card:begin"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "card:click"), 0);
}

TEST_F(InputTest, CancelEndsPressWithoutUpOrClick) {
    box("b", {400, 400});
    backend.PointerDown({400, 400});
    backend.Step();
    backend.PointerMove({500, 400});
    backend.Step();
    backend.PointerCancel();
    backend.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:up"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:click"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:cancel"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:end"), 1);
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(InputTest, ObjectDestroyedDuringPressGetsNothingMore) {
    GameObject* b = box("b", {400, 400});
    backend.PointerDown({400, 400});
    backend.Step();
    Destroy(b);
    backend.PointerMove({500, 400});
    backend.Step();
    backend.PointerUp({500, 400});
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b:enter", "b:down"}));
}

// What the table's pause handler does: a card being dragged is dropped as if
// released, by handing its drag component a fresh pointer-up.
struct PauseProbe : Component {
    std::vector<bool> seen;         // pause reports, in order
    std::vector<bool> sawDragging;  // Input::IsDragging() when each arrived
    bool handledBeforeUpdate = false;
    Handle<GameObject> dragged;
    void OnPause(bool paused) {
        seen.push_back(paused);
        sawDragging.push_back(Input::IsDragging());
        if (paused && dragged) {
            PointerEventData fresh;
            fresh.position = Input::PointerPosition();
            dragged->GetComponent<Recorder>()->OnPointerUp(fresh);
        }
    }
    void Update() override { handledBeforeUpdate = !seen.empty(); }
};

TEST_F(InputTest, PauseIsHandledInTheFrameAndADragEndsOnlyThroughTheGame) {
    GameObject* card = box("card", {300, 300});
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
    probe->dragged = card;
    SetPauseHandler([probe](bool paused) { probe->OnPause(paused); });
    backend.Step();
    backend.PointerDown({300, 300});
    backend.Step();
    backend.PointerMove({400, 300});
    backend.Step();
    ASSERT_TRUE(Input::IsDragging());
    log.clear();

    NotifyPause(true);
    NotifyPause(true);  // focus lost and minimised: one pause
    EXPECT_TRUE(probe->seen.empty()) << "outside the frame";
    backend.Step();
    EXPECT_EQ(probe->seen, std::vector<bool>{true});
    EXPECT_EQ(probe->sawDragging, std::vector<bool>{true});
    EXPECT_TRUE(probe->handledBeforeUpdate);  // the input step comes before Update
    // Ended once, by the game; the engine only let go of the press.
    EXPECT_EQ(log, std::vector<std::string>{"card:up"});
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::IsDragging());

    // The release of that press, after coming back, goes nowhere.
    log.clear();
    backend.PointerUp({400, 300});
    NotifyPause(false);
    backend.Step();
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "card:up"), 0);

    // A handler that ends the gesture with a cancel instead: handled in the same step,
    // once, and nothing left over for the next frame.
    SetPauseHandler([](bool paused) {
        if (paused) Input::FeedPointerCancel();
    });
    backend.PointerDown({300, 300});
    backend.Step();
    backend.PointerMove({400, 300});
    backend.Step();
    log.clear();
    NotifyPause(true);
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"card:cancel", "card:end"}));
    EXPECT_FALSE(Input::PointerHeld());
    backend.Step();
    EXPECT_EQ(log.size(), 2u);
    NotifyPause(false);
    backend.Step();
    SetPauseHandler({});
}

struct KeyWatcher : Component {
    int backDowns = 0, backUps = 0, homeDowns = 0;
    void Update() override {
        backDowns += Input::GetKeyDown(Key::Back);
        backUps += Input::GetKeyUp(Key::Back);
        homeDowns += Input::GetKeyDown(Key::Home);
    }
};

TEST_F(InputTest, BackAndHomeKeysLastOneFrame) {
    auto* w = GameObject::Create("w")->AddComponent<KeyWatcher>();
    backend.Step();
    backend.PressBack();
    backend.PressHome();
    backend.Step();
    EXPECT_EQ(w->backDowns, 1);
    EXPECT_EQ(w->backUps, 1);
    EXPECT_EQ(w->homeDowns, 1);
    EXPECT_FALSE(Input::GetKey(Key::Back));
}

TEST_F(InputTest, ButtonSliderAndInputField) {
    int clicks = 0;
    GameObject* bo = box("button", {200, 200}, nullptr, false);
    auto* button = bo->AddComponent<Button>();
    button->onClick = [&] { ++clicks; };
    backend.Click({200, 200});
    button->interactable = false;
    backend.Click({200, 200});
    EXPECT_EQ(clicks, 1);

    GameObject* so = box("slider", {960, 540}, nullptr, false);
    so->SetSize({400, 40});
    GameObject* handle = GameObject::Create("handle", so);
    auto* slider = so->AddComponent<Slider>();
    slider->handle = handle;
    std::vector<float> values;
    slider->onValueChanged = [&](float v) { values.push_back(v); };
    backend.Drag({860, 540}, {1300, 540}, 2);  // 0.25, then past the end
    ASSERT_GE(values.size(), 2u);
    EXPECT_NEAR(values.front(), 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_NEAR(handle->position().x, 1160, 1e-3);
    slider->SetValueWithoutNotify(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);

    GameObject* fo = box("field", {960, 200}, nullptr, false);
    fo->SetSize({400, 60});
    GameObject* label = GameObject::Create("label", fo);
    auto* field = fo->AddComponent<InputField>();
    field->textComponent = label->AddComponent<Text>();
    field->characterLimit = 6;
    std::string ended;
    field->onEndEdit = [&](const std::string& s) { ended = s; };
    backend.Type("ignored");  // not selected yet
    EXPECT_EQ(field->text(), "");
    backend.Click({960, 200});
    EXPECT_TRUE(field->isFocused());
    backend.Type("Işık");
    backend.EditKey(EditKey::Backspace);  // removes a two-byte letter whole
    EXPECT_EQ(field->text(), "Işı");
    backend.EditKey(EditKey::LineStart);
    backend.Type("Çağ\n");  // only three fit, the line break is dropped
    EXPECT_EQ(field->text(), "ÇağIşı");
    EXPECT_EQ(label->GetComponent<Text>()->text, "ÇağIşı");
    backend.EditKey(EditKey::Enter);
    EXPECT_EQ(ended, "ÇağIşı");
    EXPECT_FALSE(field->isFocused());
}

// Select-all, as a text field is used: the next text typed replaces everything,
// Backspace clears it, a caret key keeps the text; its mark shows meanwhile. Control
// characters never enter the text.
TEST_F(InputTest, SelectAllInAFieldIsReplacedByTheNextTyping) {
    GameObject* fo = box("field", {960, 200}, nullptr, false);
    fo->SetSize({400, 60});
    auto* field = fo->AddComponent<InputField>();
    GameObject* mark = GameObject::Create("selection", fo);
    mark->SetActive(false);
    field->selectionMark = mark;
    backend.Click({960, 200});
    backend.Type(
        "Ayşe\tK\x01"
        "ara");
    EXPECT_EQ(field->text(), "AyşeKara");

    backend.EditKey(EditKey::SelectAll);
    EXPECT_TRUE(field->allSelected());
    EXPECT_TRUE(mark->activeSelf());
    backend.Type("Deniz");
    EXPECT_EQ(field->text(), "Deniz");
    EXPECT_FALSE(mark->activeSelf());

    backend.EditKey(EditKey::SelectAll);
    backend.EditKey(EditKey::Backspace);
    EXPECT_EQ(field->text(), "");

    backend.Type("Ece");
    backend.EditKey(EditKey::SelectAll);
    backend.EditKey(EditKey::LineStart);  // no longer selected; the caret at the start
    backend.Type("C");
    EXPECT_EQ(field->text(), "CEce");
    EXPECT_FALSE(mark->activeSelf());

    // With a limit, typing over a selection has the whole room again.
    field->characterLimit = 4;
    backend.EditKey(EditKey::SelectAll);
    backend.Type("Şükrüye");
    EXPECT_EQ(field->text(), "Şükr");
}

// A press on the slider's handle grabs it where it stands, on any part of it (at 0
// its left half lies beyond the bar); the drag then moves it by the pointer's way.
TEST_F(InputTest, APressOnTheSliderHandleGrabsIt) {
    GameObject* so = box("slider", {960, 540}, nullptr, false);
    so->SetSize({400, 20});
    GameObject* handle = box("handle", {0, 0}, so, false);
    handle->SetSize({40, 60});
    handle->SetLocalPosition({0, 0});
    auto* slider = so->AddComponent<Slider>();
    slider->handle = handle;
    slider->UpdateVisuals();
    ASSERT_NEAR(handle->position().x, 760, 1e-3);

    // Left half of the knob, above the bar: held, not moved.
    backend.PointerDown({745, 560});
    backend.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    backend.PointerMove({845, 560});
    backend.Step();
    backend.PointerUp({845, 560});
    backend.Step();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4);

    // Grabbed off its centre, it does not jump by the offset.
    backend.Drag({870, 540}, {970, 540}, 4);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4);
    // A press on the bar away from the knob still sets the value there.
    backend.Click({1060, 540});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
}

}  // namespace

// One pointer: a second press while the first is held reaches nothing.
namespace {
TEST_F(InputTest, ASecondPressWhileOneIsHeldIsIgnored) {
    box("a", {200, 200});
    box("b", {600, 600});
    backend.PointerDown({200, 200});
    backend.Step();
    backend.PointerDown({600, 600});
    backend.Step();
    backend.PointerUp({200, 200});
    backend.Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:down"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:down"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:up"), 1);
}
}  // namespace

// Clicks no object takes go to the game's receiver: on an area that only receives
// the pointer and on nothing, within the slop; not a click a handler took, not a press
// that wandered off, and not once the receiver is cleared.
namespace {
TEST_F(InputTest, AClickNoObjectTakesGoesToTheUnclaimedReceiver) {
    box("card", {300, 300});
    box("area", {700, 300}, nullptr, false);
    std::vector<Vec2> clicks;
    Input::SetUnclaimedClick([&](const PointerEventData& e) { clicks.push_back(e.position); });
    backend.Click({300, 300});
    EXPECT_TRUE(clicks.empty());
    backend.Click({700, 300});
    backend.Click({1500, 900});
    const float t = Input::DragThreshold();
    backend.PointerDown({1500, 500});
    backend.Step();
    backend.PointerMove({1500 + t * 0.5f, 500});
    backend.Step();
    backend.PointerUp({1500 + t * 0.5f, 500});
    backend.Step();
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0], (Vec2{700, 300}));
    EXPECT_EQ(clicks[2], (Vec2{1500 + t * 0.5f, 500}));
    backend.PointerDown({1500, 500});
    backend.Step();
    backend.PointerMove({1500 + t * 2.0f, 500});
    backend.Step();
    backend.PointerMove({1500, 500});
    backend.Step();
    backend.PointerUp({1500, 500});
    backend.Step();
    EXPECT_EQ(clicks.size(), 3u) << "a press that went past the slop is no click";
    Input::SetUnclaimedClick(nullptr);
    backend.Click({1500, 900});
    EXPECT_EQ(clicks.size(), 3u);
}
}  // namespace
