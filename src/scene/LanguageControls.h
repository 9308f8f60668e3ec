#pragma once
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class LocalizationManager;

namespace lumora {

// Pictures of the language button, one per language index, made by code.
std::vector<engine::SpritePtr> MakeLanguageSprites();

// Creates the LocalizationManager (which chooses the language and builds the
// tables at once) and the language button under `parent`. The button cycles the
// language; its picture shows the current one.
LocalizationManager* BuildLanguageControls(engine::GameObject* parent);

// Gives the manager its fixed labels (index i shows "textList_" + i) and
// relabels them in the current language. Missing labels are created as plain
// texts in a column under `spareParent`, so the list is always complete until
// the table scene supplies every label.
void AssignInterfaceLabels(LocalizationManager& manager,
                           std::vector<engine::Handle<engine::Text>> labels,
                           engine::GameObject* spareParent);

}  // namespace lumora
