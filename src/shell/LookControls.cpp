#include "shell/LookControls.h"

#include "engine/Components.h"
#include "engine/WindowMode.h"
#include "localization/OptionTexts.h"
#include "settings/Options.h"
#include "settings/StoredKeys.h"
#include "scene/AllCardsHolder.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"
#include "scene/RackCardSize.h"
#include "scene/SceneKit.h"

namespace lumora::shell {

namespace {

namespace options = lumora::layout::options;
namespace settings = lumora::settings;
using engine::GameObject;

const char* motionText(int level) {
    if (level == settings::kMotionShort) return lumora::optionText::MotionShort;
    if (level == settings::kMotionOff) return lumora::optionText::MotionOff;
    return lumora::optionText::MotionFull;
}

bool fullScreenNow() {
    return engine::HasWindowMode() ? engine::IsFullscreen() : Options::FullScreen();
}

// Keeps the column showing what is stored: the frames of the options that are on,
// and the animation button's label. Full screen can change by a key too.
class LookMarks : public engine::Component {
  public:
    engine::Handle<engine::Image> fourColour, largeCards, motion, fullScreen;
    engine::Handle<lumora::LocalizedLabel> motionLabel;

    void LateUpdate() override {
        show(fourColour, Options::FourColourDeck());
        show(largeCards, Options::LargeCards());
        const int level = Options::Motion();
        show(motion, level != settings::kMotionFull);
        if (lumora::LocalizedLabel* l = motionLabel.Get()) l->key = motionText(level);
        show(fullScreen, fullScreenNow());
    }

  private:
    static void show(const engine::Handle<engine::Image>& mark, bool on) {
        // As the other choices of the pop-up show theirs: a white frame.
        if (engine::Image* img = mark.Get()) img->color = {1, 1, 1, on ? 1.0f : 0.0f};
    }
};

GameObject* lookButton(const char* name, GameObject* content, int row, GameManager& gm,
                       void (*press)(GameManager&), const char* text,
                       engine::Handle<engine::Image>& mark) {
    GameObject* b = MakeChoiceButton(name, content, {options::kLookColumnX, options::kLookRows[row]},
                                     options::kLookChoiceSize, WhileAlive(gm, press));
    lumora::LocalizeLabel(MakeChoiceLabel(b, "", 28), text);
    mark = MakeSelectionMark(b);
    return b;
}

// Gives the rack's card group the stored scale and lays the rows out again: the cards
// keep their places on the canvas while the group changes, then glide to the rows'.
void applyRackCardScale(GameManager& gm) {
    engine::GameObject* group = gm.rack.playerCards.Get();
    if (!group) return;
    const float k = StoredRackCardScale();
    if (group->localScale().x == k && group->localScale().y == k) return;
    std::vector<std::pair<engine::GameObject*, engine::Vec2>> at;
    for (int i = 0; i < group->childCount(); ++i)
        at.emplace_back(group->GetChild(i), group->GetChild(i)->position());
    group->SetLocalScale(k);
    for (auto& [card, p] : at) card->SetPosition(p);
    gm.rack.SortAllLines();
    gm.rack.SortCardLayers();
}

}  // namespace

void ApplyStoredCardLook(GameManager& gm) {
    if (AllCardsHolder* holder = AllCardsHolder::instance)
        holder->SetFaceStyle({Options::FourColourDeck(), Options::LargeCards()});
    applyRackCardScale(gm);
}

void BuildLookControls(GameObject* content, GameManager& gm) {
    // The marks keep to the store from an object of their own (a scene may build the
    // controls with no pop-up around them).
    auto* marks = MakeObject("LookColumn", content, {0, 0}, {0, 0})->AddComponent<LookMarks>();
    lookButton("FourColourDeck", content, 0, gm,
               [](GameManager& g) {
                   Options::SetFourColourDeck(!Options::FourColourDeck());
                   ApplyStoredCardLook(g);
               },
               lumora::optionText::FourColourDeck, marks->fourColour);
    lookButton("LargeCards", content, 1, gm,
               [](GameManager& g) {
                   Options::SetLargeCards(!Options::LargeCards());
                   ApplyStoredCardLook(g);
               },
               lumora::optionText::LargeCards, marks->largeCards);
    GameObject* motion = lookButton(
        "Motion", content, 2, gm,
        [](GameManager& g) { g.options.SetMotion((Options::Motion() + 1) % (settings::kMotionOff + 1)); },
        motionText(Options::Motion()), marks->motion);
    if (GameObject* label = motion->Find("Text"))
        marks->motionLabel = label->GetComponent<lumora::LocalizedLabel>();
    lookButton("FullScreen", content, 3, gm,
               [](GameManager&) {
                   const bool on = !fullScreenNow();
                   // The window tells the store once it has changed; with no window to
                   // change the choice is only kept.
                   if (engine::HasWindowMode()) {
                       engine::SetFullscreen(on);
                   } else {
                       Options::SetFullScreen(on);
                   }
               },
               lumora::optionText::FullScreen, marks->fullScreen);
    marks->LateUpdate();
}

}  // namespace lumora::shell
