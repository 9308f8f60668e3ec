#pragma once
// The shell's part of the table scene, built by code: the splash, the deal's markers,
// the turn markers, the fireworks, the highlight shown while a rack card is held, and
// the options pop-up with the button on the table that opens it.
#include <array>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class GameManager;

namespace lumora::shell {

inline constexpr int kInterfaceLabelCount = 27;  // "textList_0" .. "textList_26"
using InterfaceLabels = std::array<engine::Handle<engine::Text>, kInterfaceLabelCount>;

struct ShellSceneOptions {
    bool splash = true;          // the logo before the first deal of a launch
    bool animateOnStart = true;  // the opening card and the deal before every hand
};

// Builds the shell's objects under the controller's canvas (the canvas root when it has
// none) and wires them to `gm`: its start-up, effects and option fields. Call it after
// the table is built and before the first frame. Makes the LocalizationManager when
// there is none yet and gives it the fixed labels made here (the table's stay).
void BuildShellScene(GameManager& gm, const ShellSceneOptions& options = {});

// The options pop-up alone (BuildShellScene makes it): the match-length, opening-minimum
// and mode buttons, the sound toggle, the name field, the speed slider, the hand and
// language buttons, the cumulative points and resume. Returns the pop-up (hidden).
engine::GameObject* BuildOptionsPanel(GameManager& gm, engine::GameObject* canvas,
                                      InterfaceLabels& labels);

// Opens the options pop-up (the table's options button).
void OpenOptionsPanel(GameManager& gm);

}  // namespace lumora::shell
