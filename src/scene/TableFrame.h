#pragma once
// The frame around the table: the canvas and its scale, the rack's anchor, the
// pop-up panel, the ad image and the score board's place, the places the deal flies
// from, the handedness buttons, the fireworks, and the X2 offer's and the ad's buttons
// the services use. Plain handles that the scene builder fills and every component
// reads; the mirroring itself is the rack's (SetLeftHanded).
#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class FireworksSpawner;

class TableFrame {
public:
    TableFrame() = default;
    TableFrame(const TableFrame&) = delete;
    TableFrame& operator=(const TableFrame&) = delete;
    TableFrame(TableFrame&&) = delete;
    TableFrame& operator=(TableFrame&&) = delete;

    // --- The table built by code (src/shell/table.cpp) fills these (src/scene/frame.cpp).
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
    engine::Handle<engine::GameObject> referanceImg;  // its height is a layout unit
    engine::Handle<engine::GameObject> onStartAnimationPosition;  // where dealt cards start
    engine::Handle<engine::GameObject> onAnimationStartPosition;  // hidden when the deal ends

    void SetSiblingIndexOfPopUpPanel();
    bool IsLeftHanded() const;  // the stored choice

    // --- Effects: the fireworks of a won match.
    engine::Handle<FireworksSpawner> fireworksSpawner;

    void ResetFireworks();

    // --- Services on the table (src/services/): the calls go through the coordinator's
    //     `services`; the X2 offer's button and label, and the banner's place, which the
    //     advertising controller makes the ad button once the banner is up.
    engine::Handle<engine::GameObject> rewardedVideoButton;
    engine::Handle<engine::Text> rewardedVideoButtonText;
    engine::Handle<engine::Button> adButton;
};
