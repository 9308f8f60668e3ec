#pragma once
// The two-button alert drawn in the game's own window, for desktops: it shows over a
// full-screen table, looks like the rest of the game, never blocks the frame loop
// (so closing the window or SIGTERM still end the game at once), and needs nothing
// from the window system. The back key answers it with the negative button, as on
// a phone.
#include <functional>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Platform.h"

namespace lumora::shell {

class AlertPanel : public engine::Component {
public:
    engine::Handle<engine::Text> title;
    engine::Handle<engine::Text> message;
    engine::Handle<engine::Text> positiveLabel;
    engine::Handle<engine::Text> negativeLabel;
    std::function<void()> onPositive;
    std::function<void()> onNegative;

    void Update() override;
    void LateUpdate() override;
    // Closes the alert, then runs the chosen button's action.
    void Answer(bool positive);
    bool shown() const;
    long long openedInFrame = -1;
    long long closedInFrame = -1;
};

class SceneAlerts final : public engine::Dialogs {
public:
    // A second alert while one is open is dropped (the open one still waits).
    void ShowAlert(engine::Alert alert) override;
    // The alert's object (made on first use); null before.
    AlertPanel* panel() const { return panel_.Get(); }

private:
    AlertPanel* build();
    engine::Handle<AlertPanel> panel_;
};

}  // namespace lumora::shell
