#pragma once
#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class GameManager;

namespace lumora::settings {

// The labels of the preference controls that the language choice relabels
// (their places in LocalizationManager::textList are given by the label keys).
struct PreferenceLabels {
    engine::Handle<engine::Text> nameHint;   // "textList_1"
    engine::Handle<engine::Text> soundOn;    // "textList_14"
    engine::Handle<engine::Text> soundOff;   // "textList_15"
    engine::Handle<engine::Text> gameSpeed;  // "textList_21"
};

// Builds the sound toggle, the name field and label, the speed slider and the
// points label under `parent` (an options panel of its own until the table
// scene places them) and wires them to `gm`: its scene fields are set and the
// controls call OpenSound, CloseSound, SavePlayerName and SetGameSpeed.
PreferenceLabels BuildPreferenceControls(engine::GameObject* parent, GameManager& gm);

// Wires the player-name field as every scene uses it: `hint` shows while the field is
// empty, and confirming the field (or leaving it) stores the name through
// SavePlayerName, except that leaving it empty before any name was stored names
// nobody, so the player stays unnamed. `gm.inputField` becomes `field`.
void WireNameField(engine::InputField& field, engine::Handle<engine::Text> hint, GameManager& gm);

}  // namespace lumora::settings
