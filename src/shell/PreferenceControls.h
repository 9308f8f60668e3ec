#pragma once
#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class GameManager;

namespace lumora::settings {

// The labels of the preference controls that the language choice relabels
// (their places in LocalizationManager::textList are given by the label keys).
struct PreferenceLabels {
    engine::Handle<engine::Text> soundOn;      // "textList_14"
    engine::Handle<engine::Text> soundOff;     // "textList_15"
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
// pop-up's content, laid out by layout::options): the sound toggle, the hand of the
// rack, the name field, the computer players' level and the speed slider with its
// caption; and wires them to `gm`: its scene fields are set and the controls call
// OpenSound, CloseSound, SetRightHanded, SetLeftHanded, SavePlayerName, SetBotLevel
// and SetGameSpeed.
PreferenceLabels BuildPreferenceControls(engine::GameObject* content, GameManager& gm);

// Wires the player-name field as every scene uses it: `hint` shows while the field is
// empty, and confirming the field (or leaving it) stores the name through
// SavePlayerName, except that leaving it empty before any name was stored names
// nobody, so the player stays unnamed. `gm.options.inputField` becomes `field`.
void WireNameField(engine::InputField& field, engine::Handle<engine::Text> hint, GameManager& gm);

}  // namespace lumora::settings
