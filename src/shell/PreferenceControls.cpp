#include "shell/PreferenceControls.h"

#include "engine/Store.h"
#include "rules/bots/BotPlayer.h"
#include "settings/PlayerName.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"
#include "shell/SceneKit.h"

namespace lumora::settings {

namespace options = lumora::layout::options;
using engine::GameObject;
using engine::Vec2;
using shell::AddImage;
using shell::MakeChoiceButton;
using shell::MakeChoiceLabel;
using shell::MakeLine;
using shell::MakeObject;
using shell::MakeSelectionMark;
using shell::WhileAlive;

void WireNameField(engine::InputField& field, engine::Handle<engine::Text> hint, GameManager& gm) {
    engine::Handle<GameManager> owner(&gm);
    // Typed or pasted, a name never grows beyond what the name plate shows.
    field.characterLimit = kPlayerNameMaxChars;
    field.onValueChanged = [hint](const std::string& typed) {
        if (engine::Text* h = hint.Get()) h->gameObject()->SetActive(typed.empty());
    };
    field.onEndEdit = [owner](const std::string& typed) {
        // Touching the field and leaving it empty must not name an unnamed player ''
        // (the table then shows "Player" in the current language).
        if (typed.empty() && !engine::Storage().HasKey(keys::PlayerName)) return;
        if (GameManager* g = owner.Get()) g->options.SavePlayerName();
    };
    gm.options.inputField = &field;
}

PreferenceLabels BuildPreferenceControls(GameObject* content, GameManager& gm) {
    PreferenceLabels labels;
    const float secondX = options::kWideChoiceX + options::kWideChoiceGap;

    // Sound: the frame shows which one is on.
    GameObject* soundOn = MakeChoiceButton(
        "SoundOn", content, {options::kWideChoiceX, options::kRowSound}, options::kWideChoiceSize,
        WhileAlive(gm, [](GameManager& g) { g.options.OpenSound(); }));
    labels.soundOn = MakeChoiceLabel(soundOn, "", 30);
    gm.options.audioOpenGO = MakeSelectionMark(soundOn);
    GameObject* soundOff = MakeChoiceButton(
        "SoundOff", content, {secondX, options::kRowSound}, options::kWideChoiceSize,
        WhileAlive(gm, [](GameManager& g) { g.options.CloseSound(); }));
    labels.soundOff = MakeChoiceLabel(soundOff, "", 30);
    gm.options.audioClosedGO = MakeSelectionMark(soundOff);

    // Rack for the right or the left hand: the one not in use is dimmed.
    GameObject* right = MakeChoiceButton(
        "RightHanded", content, {options::kWideChoiceX, options::kRowHand},
        options::kWideChoiceSize, WhileAlive(gm, [](GameManager& g) { g.frame.SetRightHanded(); }));
    labels.rightHanded = MakeChoiceLabel(right, "", 30);
    gm.frame.rightHandedImg = right->GetComponent<engine::Image>();
    GameObject* left = MakeChoiceButton(
        "LeftHanded", content, {secondX, options::kRowHand}, options::kWideChoiceSize,
        WhileAlive(gm, [](GameManager& g) { g.frame.SetLeftHanded(); }));
    labels.leftHanded = MakeChoiceLabel(left, "", 30);
    gm.frame.leftHandedImg = left->GetComponent<engine::Image>();

    // Player name: stored when the field is confirmed or loses focus.
    const float fieldX =
        options::kFirstChoiceX - options::kChoiceSize.x / 2 + options::kFieldSize.x / 2;
    GameObject* field =
        MakeObject("inputField", content, {fieldX, options::kRowName}, options::kFieldSize);
    AddImage(field, options::kControl, true);
    auto* input = field->AddComponent<engine::InputField>();
    // Select-all shows as a highlight behind the text.
    GameObject* selection =
        MakeObject("Selection", field, {0, 0}, options::kFieldSize - Vec2{16, 16});
    AddImage(selection, {0.55f, 0.75f, 1.0f, 0.55f}, false);
    selection->SetActive(false);
    input->selectionMark = selection;
    // A name longer than the box shows its end, where the typing is, at full size.
    engine::Text* typed = MakeLine("Text", field, {10, 0}, options::kFieldSize - Vec2{30, 0}, 32,
                                   options::kControlText, engine::TextAlign::MiddleLeft);
    typed->shrinkToFit = false;
    typed->overflow = engine::TextOverflow::KeepEnd;
    input->textComponent = typed;
    engine::Text* hint = MakeLine("Placeholder", field, {10, 0}, options::kFieldSize - Vec2{30, 0},
                                  30, {0.45f, 0.45f, 0.45f, 1}, engine::TextAlign::MiddleLeft);
    labels.nameHint = hint;
    WireNameField(*input, hint, gm);

    // The computer players' level: the frame shows the stored one; a change applies
    // from the next hand.
    labels.botLevel = shell::MakeRowCaption(content, options::kRowBots, "BotLevelCaption");
    const struct {
        const char* name;
        BotLevel level;
        engine::Handle<engine::Text>* label;
    } levels[] = {{"BotsEasy", BotLevel::Easy, &labels.botEasy},
                  {"BotsNormal", BotLevel::Normal, &labels.botNormal},
                  {"BotsHard", BotLevel::Hard, &labels.botHard}};
    for (int k = 0; k < 3; ++k) {
        const BotLevel level = levels[k].level;
        GameObject* b = MakeChoiceButton(
            levels[k].name, content, {options::kFirstChoiceX + options::kChoiceGap * k, options::kRowBots},
            options::kChoiceSize,
            WhileAlive(gm, [level](GameManager& g) { g.options.SetBotLevel(level); }));
        *levels[k].label = MakeChoiceLabel(b, "", 26);
        gm.options.botLevelMarks[static_cast<std::size_t>(level)] = MakeSelectionMark(b);
    }
    gm.options.ShowBotLevel();

    // Game speed: 0 is the slowest setting, 1 the fastest.
    labels.gameSpeed = shell::MakeRowCaption(content, options::kRowSpeed, "SpeedCaption");
    const float sliderX =
        options::kFirstChoiceX - options::kChoiceSize.x / 2 + options::kSliderSize.x / 2;
    GameObject* sliderObj =
        MakeObject("gameSpeedSlider", content, {sliderX, options::kRowSpeed}, options::kSliderSize);
    AddImage(sliderObj, options::kSliderTrack, true);
    // The bar is thinner than the knob: a press anywhere in the knob's height along
    // the bar, or on the knob standing out past either end, reaches the slider.
    GameObject* hitArea = MakeObject(
        "HitArea", sliderObj, {0, 0},
        {options::kSliderSize.x + options::kSliderHandleSize.x, options::kSliderHandleSize.y});
    AddImage(hitArea, engine::Color{0, 0, 0, 0}, true);
    GameObject* fill = MakeObject("Fill", sliderObj, {0, 0}, options::kSliderSize);
    AddImage(fill, options::kSliderFill, false);
    GameObject* handle = MakeObject("Handle", sliderObj, {0, 0}, options::kSliderHandleSize);
    AddImage(handle, options::kCaption, true);
    auto* slider = sliderObj->AddComponent<engine::Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    slider->fill = fill;
    slider->handle = handle;
    slider->UpdateVisuals();
    engine::Handle<GameManager> owner(&gm);
    slider->onValueChanged = [owner](float) {
        if (GameManager* g = owner.Get()) g->options.SetGameSpeed();
    };
    gm.options.gameSpeedSlider = slider;
    return labels;
}

}  // namespace lumora::settings
