#pragma once
// The whole table scene, built by code: felt, deck, discard area, the three
// computer seats, the table area for melds, the labels, the rack's anchor, the
// warning line, the buttons of the hand end and the options the match uses.
class GameManager;

namespace lumora::shell {

struct TableSceneOptions {
    // Start the first hand when the scene starts (off: a test calls
    // GameManager::AfterStartAnimation itself).
    bool startFirstHand = true;
};

// Builds the scene under the canvas root of the current engine and returns its
// controller (also GameManager::instance, registered as the rules' TableView).
GameManager* BuildTableScene(const TableSceneOptions& options = {});

}  // namespace lumora::shell
