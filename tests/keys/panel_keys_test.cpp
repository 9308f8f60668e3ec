// The keyboard over what is open above the table: the focus walks the options pop-up's
// controls as drawn, Enter presses, Left and Right move a slider, and the rack's own
// keys leave the rack alone meanwhile.
#include <cmath>

#include "SceneFixture.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "shell/GameManager.h"
#include "shell/TableScene.h"

namespace lumora::testing {
namespace {

using engine::GameObject;
using engine::Key;

class PanelKeysPlay : public SceneFixture {
protected:
    GameManager* Open() {
        lumora::shell::TableSceneOptions options;
        options.splash = false;
        options.dealAnimation = false;
        scene.random.Seed(21);
        scene.gm = lumora::shell::BuildGameScene(options);
        Step();
        GameObject* button = GameObject::FindGlobal("OptionsButton");
        EXPECT_NE(button, nullptr);
        backend().Click(button->position());
        Run(0.6);  // slid in
        EXPECT_TRUE(gm()->frame.popUpPanel->activeSelf());
        return gm();
    }
    void Press(Key k) {
        engine::Input::FeedKeyDown(k);
        engine::Input::FeedKeyUp(k);
        Step();
    }
    std::string FocusedName() const {
        const GameObject* f = scene.gm->panelKeys.Focused();
        return f ? f->name() : "";
    }
    // Presses the arrows a player would, towards where `name` stands, until the focus
    // is on it (at most 30 presses).
    bool WalkTo(const std::string& name) {
        for (int i = 0; i < 30 && FocusedName() != name; ++i) {
            const PanelKeys::Target* at = nullptr;
            const PanelKeys::Target* to = nullptr;
            const auto targets = scene.gm->panelKeys.Targets();
            for (const PanelKeys::Target& t : targets) {
                if (t.object->name() == name) to = &t;
                if (t.object.Get() == scene.gm->panelKeys.Focused()) at = &t;
            }
            if (!to || !at) return false;
            // The gaps between the two boxes: a row apart goes up or down first.
            const engine::Vec2 d = to->centre - at->centre;
            const float gapY = std::fabs(d.y) - (to->size.y + at->size.y) / 2;
            if (gapY > 0) Press(d.y > 0 ? Key::Up : Key::Down);
            else Press(d.x > 0 ? Key::Right : Key::Left);
        }
        return FocusedName() == name;
    }
};

TEST_F(PanelKeysPlay, TheFocusWalksThePopUpAndEnterPressesWhatItStandsOn) {
    Open();
    EXPECT_EQ(gm()->panelKeys.Focused(), nullptr) << "no focus before a key";
    Press(Key::Enter);  // the first key only shows the focus
    ASSERT_NE(gm()->panelKeys.Focused(), nullptr);
    const GameObject* frame = GameObject::FindGlobal("PanelFocusFrame");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->activeInHierarchy()) << "the focus is drawn";
    // Every control it reaches is one a click reaches: nothing of the table below.
    for (const PanelKeys::Target& t : gm()->panelKeys.Targets())
        EXPECT_TRUE(t.object->IsChildOf(gm()->frame.popUpPanel.Get())) << t.object->name();

    // The computer players' row: Enter on HARD stores the level.
    ASSERT_TRUE(WalkTo("BotsNormal"));
    Press(Key::Right);
    EXPECT_EQ(FocusedName(), "BotsHard");
    Press(Key::Enter);
    EXPECT_EQ(engine::Storage().GetString("BotLevel"), "hard");

    // A slider takes Left and Right as its own.
    ASSERT_TRUE(WalkTo("volumeSlider"));
    auto* volume = GameObject::FindGlobal("volumeSlider")->GetComponent<engine::Slider>();
    const float before = volume->value();
    Press(Key::Right);
    EXPECT_GT(volume->value(), before);
    EXPECT_EQ(FocusedName(), "volumeSlider");

    // Down to the resume button and Enter: the pop-up slides away, the keys go back to
    // the rack.
    // The name field: Enter gives it the typing, as a click does.
    ASSERT_TRUE(WalkTo("inputField"));
    Press(Key::Enter);
    EXPECT_EQ(engine::Input::Selected().Get(), GameObject::FindGlobal("inputField").Get());
    engine::Input::SetSelected(nullptr);  // the typing done

    ASSERT_TRUE(WalkTo("resumeOptions"));
    Press(Key::Enter);
    Run(0.8);
    EXPECT_FALSE(gm()->frame.popUpPanel->activeInHierarchy());
    EXPECT_EQ(gm()->panelKeys.Focused(), nullptr);
    EXPECT_FALSE(frame->activeInHierarchy());
}

}  // namespace
}  // namespace lumora::testing
