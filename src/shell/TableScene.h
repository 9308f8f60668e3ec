#pragma once
// The whole table scene, built by code: felt, deck, discard area, the three
// computer seats, the table area for melds, the labels, the rack's anchor, the
// warning line, the score board with the hand-end buttons.
class GameManager;

namespace lumora::shell {

struct TableSceneOptions {
    // Start the first hand when the scene starts (off: a test calls
    // StartSequence::AfterStartAnimation itself).
    bool startFirstHand = true;
    // The opening card and the deal before every hand (BuildGameScene).
    bool dealAnimation = true;
    // The logo before the first deal (BuildGameScene).
    bool splash = true;
};

// Builds the table under the canvas root of the current engine and returns its
// controller.
GameManager* BuildTableScene(const TableSceneOptions& options = {});

// The game's whole scene: the table, then the shell's part (start sequence,
// effects, the options pop-up), then the rack's objects on top of them.
GameManager* BuildGameScene(const TableSceneOptions& options = {});

}  // namespace lumora::shell
