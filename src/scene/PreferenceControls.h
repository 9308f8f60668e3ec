#pragma once
#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

#include <functional>

#include "scene/TableFrame.h"
#include "settings/Options.h"

namespace lumora::settings {

// The labels of the preference controls that the language choice relabels
// (their places in LocalizationManager::textList are given by the label keys).
struct PreferenceLabels {
    // The sound was two buttons, "textList_14" and "textList_15"; the volume slider in
    // their place has its own caption, so these stay empty.
    engine::Handle<engine::Text> soundOn;
    engine::Handle<engine::Text> soundOff;
    engine::Handle<engine::Text> rightHanded;  // "textList_2"
    engine::Handle<engine::Text> leftHanded;   // "textList_3"
    engine::Handle<engine::Text> nameHint;     // "textList_1"
    engine::Handle<engine::Text> gameSpeed;    // "textList_21"
    engine::Handle<engine::Text> botLevel;     // "textList_23", the row's caption
    engine::Handle<engine::Text> botEasy;      // "textList_24"
    engine::Handle<engine::Text> botNormal;    // "textList_25"
    engine::Handle<engine::Text> botHard;      // "textList_26"
};

// Builds the player's preference rows of the options pop-up under `content` (the
// pop-up's content, laid out by layout::options): the volume slider, the hand of the
// rack, the name field, the computer players' level and the speed slider with its
// caption; and wires them to `to`: the options' and the frame's handles are set and
// the controls call SetVolume, SavePlayerName, SetBotLevel, SetGameSpeed and the two
// handedness calls. (The column of
// how the cards look and move is the coordinator's, shell/LookControls.)
// Nothing is called once `to.host` is gone.
struct PreferenceTargets {
    engine::Component& host;  // the coordinator the options and the frame live in
    Options& options;
    TableFrame& frame;
    std::function<void()> setRightHanded;  // the rack's mirroring
    std::function<void()> setLeftHanded;
};
PreferenceLabels BuildPreferenceControls(engine::GameObject* content, const PreferenceTargets& to);

// Wires the player-name field as every scene uses it: `hint` shows while the field is
// empty, and confirming the field (or leaving it) stores the name through
// SavePlayerName, except that leaving it empty before any name was stored names
// nobody, so the player stays unnamed. `options.inputField` becomes `field`.
void WireNameField(engine::InputField& field, engine::Handle<engine::Text> hint,
                   engine::Component& host, Options& options);

}  // namespace lumora::settings
