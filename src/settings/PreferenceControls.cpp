/*
 * Builds the options panel's object tree in code and hands the finished controls to a GameManager.
 * Small file-local helpers each create one kind of element, and BuildPreferenceControls places
 * them from the layout constants and keeps the components it gets back in `gm`'s fields. Control
 * goes the other way through callbacks, which hold engine::Handle values and test Get() before
 * use. The callbacks pass no value on to the GameManager, so the fields of `gm` set here are its
 * way to the controls.
 */
#include "settings/PreferenceControls.h"

#include "engine/Sprite.h"
#include "engine/Store.h"
#include "settings/PlayerName.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"

namespace lumora::settings {

namespace {

// Layout of the options panel, in canvas units relative to the panel's centre.
namespace layout {
constexpr engine::Vec2 kPanelSize{900, 640};
constexpr engine::Vec2 kToggleSize{300, 90};
// The two buttons are 300 wide, so at -170 and 170 they cover -320..-20 and 20..320, with a gap of
// 40 between them.
constexpr engine::Vec2 kSoundOnPos{-170, 220};
constexpr engine::Vec2 kSoundOffPos{170, 220};
constexpr engine::Vec2 kMarkSize{36, 36};
// Counted from the button's centre, not the panel's, because the mark is a child of the button. It
// covers -138..-102, left of the button's label, which starts at -80.
constexpr engine::Vec2 kMarkOffset{-120, 0};
constexpr engine::Vec2 kFieldSize{640, 80};
constexpr engine::Vec2 kFieldPos{0, 90};
constexpr engine::Vec2 kNameLabelSize{640, 60};
constexpr engine::Vec2 kNameLabelPos{0, 0};
constexpr engine::Vec2 kSliderSize{520, 30};
// The track covers -200..320 and ends level with the name field's right edge. The speed label
// covers -400..-240, so changing either width can make them meet.
constexpr engine::Vec2 kSliderPos{60, -100};
constexpr engine::Vec2 kSliderHandleSize{40, 56};
constexpr engine::Vec2 kSpeedLabelSize{160, 60};
constexpr engine::Vec2 kSpeedLabelPos{-320, -100};
constexpr engine::Vec2 kCoinSize{640, 70};
constexpr engine::Vec2 kCoinPos{0, -220};
constexpr engine::Color kPanelColour{0.08f, 0.25f, 0.16f, 0.92f};
constexpr engine::Color kControlColour{0.93f, 0.90f, 0.82f, 1.0f};
constexpr engine::Color kMarkColour{0.20f, 0.70f, 0.30f, 1.0f};
constexpr engine::Color kSliderTrack{0.35f, 0.35f, 0.35f, 1.0f};
constexpr engine::Color kSliderFill{0.95f, 0.75f, 0.20f, 1.0f};
constexpr int kLabelFont = 34;
}  // namespace layout

engine::GameObject* box(const char* name, engine::GameObject* parent, engine::Vec2 pos,
                        engine::Vec2 size) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    obj->SetSize(size);
    obj->SetLocalPosition(pos);
    return obj;
}

engine::Text* label(const char* name, engine::GameObject* parent, engine::Vec2 pos,
                    engine::Vec2 size, engine::Color colour = engine::Color::Black()) {
    engine::Text* text = box(name, parent, pos, size)->AddComponent<engine::Text>();
    text->fontSize = layout::kLabelFont;
    text->color = colour;
    return text;
}

// Only the image that stands for a whole control passes true for `receivesPointer`. Marks, slider
// parts and the panel background pass false, so they take no pointer hits meant for a control.
engine::Image* image(engine::GameObject* obj, engine::Color colour, bool receivesPointer) {
    engine::Image* img = obj->AddComponent<engine::Image>();
    img->color = colour;
    img->raycastTarget = receivesPointer;
    return img;
}

// A sound button with its label and the mark that shows the current state.
engine::Image* soundToggle(const char* name, engine::GameObject* panel, engine::Vec2 pos,
                           void (GameManager::*action)(), GameManager& gm,
                           engine::Handle<engine::Text>& labelOut) {
    engine::GameObject* button = box(name, panel, pos, layout::kToggleSize);
    image(button, layout::kControlColour, true);
    // The callback can outlive the GameManager, so it captures a handle and not the reference.
    // Once the object is gone, Get() gives null and the click does nothing.
    engine::Handle<GameManager> owner(&gm);
    button->AddComponent<engine::Button>()->onClick = [owner, action] {
        if (GameManager* g = owner.Get()) (g->*action)();
    };
    labelOut = label("Label", button, {30, 0}, {220, 80});
    engine::GameObject* mark = box("Mark", button, layout::kMarkOffset, layout::kMarkSize);
    // Returns the mark's image, not the button's, because the mark is what the caller shows or
    // hides as the sound state changes.
    return image(mark, layout::kMarkColour, false);
}

}  // namespace

void WireNameField(engine::InputField& field, engine::Handle<engine::Text> hint, GameManager& gm) {
    engine::Handle<GameManager> owner(&gm);
    // Typed or pasted, a name never grows beyond what the name plate shows.
    field.characterLimit = kPlayerNameMaxChars;
    // Runs on changes only, so the hint's first state is whatever the caller gave it.
    field.onValueChanged = [hint](const std::string& typed) {
        if (engine::Text* h = hint.Get()) h->gameObject()->SetActive(typed.empty());
    };
    field.onEndEdit = [owner](const std::string& typed) {
        // Touching the field and leaving it empty must not name an unnamed player ''
        // (the table then shows "Player" in the current language).
        if (typed.empty() && !engine::Storage().HasKey(keys::PlayerName)) return;
        // Once a name is stored, clearing the field does get here, and the empty name replaces the
        // stored one.
        if (GameManager* g = owner.Get()) g->SavePlayerName();
    };
    // SavePlayerName gets no text from the callback; it reads the field through this member.
    gm.inputField = &field;
}

PreferenceLabels BuildPreferenceControls(engine::GameObject* parent, GameManager& gm) {
    PreferenceLabels labels;
    engine::Handle<GameManager> owner(&gm);

    engine::GameObject* panel = box("PreferencesPanel", parent, {0, 0}, layout::kPanelSize);
    image(panel, layout::kPanelColour, false);

    gm.audioOpenGO = soundToggle("SoundOnButton", panel, layout::kSoundOnPos,
                                 &GameManager::OpenSound, gm, labels.soundOn);
    // Both marks were created with the name "Mark"; renaming them lets each be told apart by its
    // object name.
    gm.audioOpenGO->gameObject()->SetName("audioOpenGO");
    gm.audioClosedGO = soundToggle("SoundOffButton", panel, layout::kSoundOffPos,
                                   &GameManager::CloseSound, gm, labels.soundOff);
    gm.audioClosedGO->gameObject()->SetName("audioClosedGO");

    // Name entry: the hint label shows while the field is empty.
    engine::GameObject* field = box("inputField", panel, layout::kFieldPos, layout::kFieldSize);
    image(field, layout::kControlColour, true);
    engine::InputField* input = field->AddComponent<engine::InputField>();
    input->textComponent = label("Text", field, {0, 0}, layout::kFieldSize);
    labels.nameHint = label("Placeholder", field, {0, 0}, layout::kFieldSize,
                            engine::Color{0.4f, 0.4f, 0.4f, 1.0f});
    // The handle is copied into the callback, so `labels.nameHint` must be filled before this
    // call.
    WireNameField(*input, labels.nameHint, gm);
    gm.playerNameText = label("playerNameText", panel, layout::kNameLabelPos,
                              layout::kNameLabelSize, engine::Color::White());

    // Game speed: 0 is the slowest setting, 1 the fastest.
    engine::GameObject* sliderObj =
        box("gameSpeedSlider", panel, layout::kSliderPos, layout::kSliderSize);
    image(sliderObj, layout::kSliderTrack, true);
    engine::GameObject* fill = box("Fill", sliderObj, {0, 0}, layout::kSliderSize);
    image(fill, layout::kSliderFill, false);
    engine::GameObject* handle = box("Handle", sliderObj, {0, 0}, layout::kSliderHandleSize);
    image(handle, layout::kControlColour, false);
    engine::Slider* slider = sliderObj->AddComponent<engine::Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    slider->fill = fill;
    slider->handle = handle;
    // Called after the range and both parts are set, so that it has everything it needs to lay
    // them out.
    slider->UpdateVisuals();
    // Attached after the set-up, so no step above can trigger SetGameSpeed, which would store the
    // slider's starting value over the player's speed.
    slider->onValueChanged = [owner](float) {
        if (GameManager* g = owner.Get()) g->SetGameSpeed();
    };
    gm.gameSpeedSlider = slider;
    labels.gameSpeed = label("SpeedLabel", panel, layout::kSpeedLabelPos, layout::kSpeedLabelSize,
                             engine::Color::White());

    gm.coinText =
        label("coinText", panel, layout::kCoinPos, layout::kCoinSize, engine::Color::White());
    return labels;
}

}  // namespace lumora::settings
