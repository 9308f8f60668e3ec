#include "scene/PreferenceControls.h"

#include "engine/Store.h"
#include "localization/OptionTexts.h"
#include "rules/bots/BotPlayer.h"
#include "settings/PlayerName.h"
#include "settings/StoredKeys.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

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

using shell::WhileHostAlive;

namespace {

// A slider from 0 to 1 in the row at `row`, its bar starting where the row's choices do.
engine::Slider* makeSlider(GameObject* content, const std::string& name, float row) {
    const float sliderX =
        options::kFirstChoiceX - options::kChoiceSize.x / 2 + options::kSliderSize.x / 2;
    GameObject* sliderObj = MakeObject(name, content, {sliderX, row}, options::kSliderSize);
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
    return slider;
}

}  // namespace

void WireNameField(engine::InputField& field, engine::Handle<engine::Text> hint,
                   engine::Component& host, Options& options) {
    engine::PartHandle<Options> owner(&host, &options);
    // Typed or pasted, a name never grows beyond what the name plate shows.
    field.characterLimit = kPlayerNameMaxChars;
    field.onValueChanged = [hint](const std::string& typed) {
        if (engine::Text* h = hint.Get()) h->gameObject()->SetActive(typed.empty());
    };
    field.onEndEdit = [owner](const std::string& typed) {
        // Touching the field and leaving it empty must not name an unnamed player ''
        // (the table then shows "Player" in the current language).
        if (typed.empty() && !engine::Storage().HasKey(keys::PlayerName)) return;
        if (Options* o = owner.Get()) o->SavePlayerName();
    };
    options.inputField = &field;
}

PreferenceLabels BuildPreferenceControls(GameObject* content, const PreferenceTargets& to) {
    Options& opts = to.options;
    PreferenceLabels labels;
    const float secondX = options::kWideChoiceX + options::kWideChoiceGap;

    // Sound: a volume slider, silent at its left end.
    lumora::LocalizeLabel(shell::MakeRowCaption(content, options::kRowSound, "VolumeCaption"),
                          lumora::optionText::Volume);
    engine::Slider* volume = makeSlider(content, "volumeSlider", options::kRowSound);
    engine::PartHandle<Options> volumeOwner(&to.host, &opts);
    volume->onValueChanged = [volumeOwner](float) {
        if (Options* o = volumeOwner.Get()) o->SetVolume();
    };
    opts.volumeSlider = volume;

    // Rack for the right or the left hand: the one not in use is dimmed.
    GameObject* right = MakeChoiceButton(
        "RightHanded", content, {options::kWideChoiceX, options::kRowHand},
        options::kWideChoiceSize, WhileHostAlive(to.host, to.setRightHanded));
    labels.rightHanded = MakeChoiceLabel(right, "", 30);
    to.frame.rightHandedImg = right->GetComponent<engine::Image>();
    GameObject* left = MakeChoiceButton(
        "LeftHanded", content, {secondX, options::kRowHand}, options::kWideChoiceSize,
        WhileHostAlive(to.host, to.setLeftHanded));
    labels.leftHanded = MakeChoiceLabel(left, "", 30);
    to.frame.leftHandedImg = left->GetComponent<engine::Image>();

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
    WireNameField(*input, hint, to.host, opts);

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
            WhileHostAlive(to.host, [&opts, level] { opts.SetBotLevel(level); }));
        *levels[k].label = MakeChoiceLabel(b, "", 26);
        opts.botLevelMarks[static_cast<std::size_t>(level)] = MakeSelectionMark(b);
    }
    opts.ShowBotLevel();

    // Game speed: 0 is the slowest setting, 1 the fastest.
    labels.gameSpeed = shell::MakeRowCaption(content, options::kRowSpeed, "SpeedCaption");
    engine::Slider* slider = makeSlider(content, "gameSpeedSlider", options::kRowSpeed);
    engine::PartHandle<Options> owner(&to.host, &opts);
    slider->onValueChanged = [owner](float) {
        if (Options* o = owner.Get()) o->SetGameSpeed();
    };
    opts.gameSpeedSlider = slider;
    return labels;
}

}  // namespace lumora::settings
