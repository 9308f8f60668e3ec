#pragma once
// The leaderboard: silent sign-in at start, the stored points and the leaderboard kept
// in step (the higher wins), score reports, and the sign-in and leaderboard buttons.
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class MatchFlow;

class GameService : public engine::Component {
public:
    // One of the two is shown at a time: sign in, or open the leaderboard.
    // The table controller, given by the services scene (none: the services run alone).
    engine::PartHandle<MatchFlow> controller;
    engine::Handle<engine::GameObject> loginButton;
    engine::Handle<engine::GameObject> leaderBoardButton;
    std::string LEADERBOARDID;  // from the settings

    GameService();
    GameService(const GameService&) = delete;
    ~GameService() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Publishes a score when signed in; the result is ignored.
    void ReportScore(int score);
    void LoginLeaderboardButton();
    void OpenLeaderBoardScore();
    // The higher of the stored points and the leaderboard score wins.
    void AdjustStoreVariables();

    // False on a device the integrity check flagged: the leaderboard then does nothing.
    bool trusted() const { return trusted_; }

private:
    void signIn();
    void onSignedIn();
    void showButtons(bool signedIn);
    bool trusted_ = true;
};
