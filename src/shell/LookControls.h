#pragma once
// The options of how the cards look and move, and full screen: a column of four
// buttons in the options pop-up. Each press stores its choice and shows it at once: the
// faces are swapped in the whole scene, the rack's cards grow or shrink in place, the
// animation times change from the next animation on, the window goes full screen.
#include "engine/GameObject.h"

class GameManager;

namespace lumora::shell {

// Builds the column under `content` (the pop-up's content) and wires it to `gm`.
void BuildLookControls(engine::GameObject* content, GameManager& gm);

// Shows the stored four-colour and large-cards choices on the cards: the faces and
// the rack's card size. For a press, and for a scene whose options were changed in
// the store.
void ApplyStoredCardLook(GameManager& gm);

}  // namespace lumora::shell
