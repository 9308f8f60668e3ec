#pragma once
// The frame around the table: the canvas and its scale, the rack's anchor, the
// pop-up panel, the ad image and the score board's place, the human's card objects
// fading in, left-handed mirroring, the fireworks, and the X2 offer's and the ad's
// buttons the services use.
#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class GameManager;
class FireworksSpawner;

class TableFrame {
public:
    explicit TableFrame(GameManager& gm) : gm_(gm) {}
    TableFrame(const TableFrame&) = delete;
    TableFrame& operator=(const TableFrame&) = delete;
    TableFrame(TableFrame&&) = delete;
    TableFrame& operator=(TableFrame&&) = delete;

    // --- Table layout and card visuals: the table built by code, the rack arc,
    //     left-handed mirroring (src/shell/layout.cpp, src/shell/table.cpp).
    engine::Handle<engine::GameObject> canvas;
    engine::Handle<engine::GameObject> anchorPanel;
    float show_startY = 0.0f;
    engine::Handle<engine::GameObject> popUpPanel;
    engine::Handle<engine::GameObject> adImageTransform;
    engine::Handle<engine::GameObject> scoreBoardPlace;  // where the score board panel sits
    engine::Handle<engine::Image> leftHandedImg;
    engine::Handle<engine::Image> rightHandedImg;
    float scaleX = 1.0f;  // canvas scale
    float scaleY = 1.0f;
    float heightOfReferanceImg = 0.0f;

    void CreateCardSprites();
    void SetSiblingIndexOfAdImage();
    void SetSiblingIndexOfPopUpPanel();
    void SetHandOrientationOnStart();
    void SetLeftHanded();
    void SetRightHanded();
    void ChangeHand(bool isLeftHanded);
    bool IsLeftHanded() const;

    // --- Effects: fireworks, panels (src/shell/table_effects.cpp).
    engine::Handle<FireworksSpawner> fireworksSpawner;

    void ResetFireworks();

    // --- Services on the table (src/services/): the calls go through the controller's
    //     `services`; the X2 offer's button and label, and the banner's place, which the
    //     advertising controller makes the ad button once the banner is up.
    engine::Handle<engine::GameObject> rewardedVideoButton;
    engine::Handle<engine::Text> rewardedVideoButtonText;
    engine::Handle<engine::Button> adButton;

private:
    GameManager& gm_;
};
