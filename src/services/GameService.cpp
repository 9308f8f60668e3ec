/*
 * Signs the player in to the games service and keeps the stored points and the leaderboard in
 * step. Start checks the device, initialises the service and tries a silent sign-in; the login
 * button offers the same by hand. Both ways meet in onSignedIn, which compares the two totals and
 * switches the buttons. Answers arrive through callbacks that hold a handle to the component and
 * give up if it is gone.
 */
#include "services/GameService.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/Platform.h"
#include "engine/Store.h"
#include "log/Log.h"
#include "services/Providers.h"
#include "services/ServiceControllers.h"
#include "services/ServiceSettings.h"
#include "settings/StoredKeys.h"
#include "match/MatchFlow.h"

namespace lg = lumora::log;
using lumora::services::Games;

GameService::GameService() : LEADERBOARDID(lumora::services::CurrentServiceSettings().leaderboardId) {}

GameService::~GameService() {
    auto& running = lumora::services::ServiceControllers::Running();
    if (running.games == this) running.games = nullptr;
}

void GameService::Awake() {
    // UpdateCoins reports every change of the cumulative points through this.
    auto& running = lumora::services::ServiceControllers::Running();
    running.games = this;
    running.Attach();
}

void GameService::OnDestroy() {
    auto& running = lumora::services::ServiceControllers::Running();
    if (running.games == this) {
        running.games = nullptr;
        running.DetachIfIdle();
    }
}

void GameService::Start() {
    // Decided once, here. The score and leaderboard calls test the result before they touch the
    // games service.
    trusted_ = !lumora::services::Integrity().IsFlagged();
    if (!trusted_) {
        lg::warning("Device integrity check failed: the leaderboard is off on this device");
        showButtons(false);
        return;
    }
    try {
        Games().Initialize();
    } catch (const std::exception& e) {
        lg::warning(std::string("Games services start-up failed: ") + e.what());
        return;
    }
    // A provider that needs no network may sign in offline; for the others the attempt is skipped
    // without a connection.
    if (!Games().NeedsNetwork() || engine::Net().InternetReachable()) {
        signIn();
    } else {
        lg::info("No internet: no silent sign-in");
        showButtons(false);
    }
}

// Both buttons are set from one value, so they cannot both be switched on. A missing button is
// skipped.
void GameService::showButtons(bool signedIn) {
    if (engine::GameObject* login = loginButton.Get()) login->SetActive(!signedIn);
    if (engine::GameObject* board = leaderBoardButton.Get()) board->SetActive(signedIn);
}

void GameService::signIn() {
    engine::Handle<GameService> self(this);
    Games().Authenticate([self](bool success) {
        if (!self) return;
        if (success) {
            self->onSignedIn();
        } else {
            lg::info("Login failed");
            self->showButtons(false);
        }
    });
}

// The comparison needs an authenticated player, so this may run only after a successful sign-in.
// The score it asks for may arrive after the buttons have changed.
void GameService::onSignedIn() {
    AdjustStoreVariables();
    lg::info("Login Sucess");
    showButtons(true);
    engine::Storage().SetString(lumora::settings::keys::SignedIn, "true");
}

void GameService::ReportScore(int score) {
    // A score that cannot be sent is dropped, not queued. The stored total makes up for it:
    // AdjustStoreVariables reports it at a later sign-in if it is above the board's.
    if (!trusted_ || !Games().IsAuthenticated()) return;
    try {
        Games().ReportScore(score, LEADERBOARDID, [](bool) {});
    } catch (const std::exception& e) {
        lg::warning(std::string("Score report failed: ") + e.what());
    }
}

void GameService::AdjustStoreVariables() {
    if (!trusted_ || !Games().IsAuthenticated()) return;
    engine::Handle<GameService> self(this);
    try {
        Games().LoadPlayerScore(LEADERBOARDID, [self](std::optional<long long> score) {
            if (!self) return;
            MatchFlow* gm = self->controller.Get();
            if (!gm) return;
            // No score (none yet, or the request failed): nothing to compare, so the
            // stored points and the board stay as they are.
            if (!score) {
                lg::info("Player Score: none");
                return;
            }
            // The stored points are read again when the answer arrives, since they may have
            // changed while the request was under way.
            gm->options.LoadMyPrefs();
            // A score the stored points cannot hold is taken as the largest they can.
            const long long board =
                std::clamp<long long>(*score, 0, std::numeric_limits<int>::max());
            const long long local = gm->options.newTotalCoin;
            lg::info("Player Score:" + std::to_string(board));
            lg::info("COIN:" + std::to_string(local));
            // With 500 stored and 800 on the board, 800 is saved here; with 900 stored, 900 is
            // reported; equal totals change nothing.
            if (local < board) {
                // Points earned on another device come back to this one.
                const std::string text = std::to_string(board);
                gm->options.SaveMyPrefs(text);
                if (engine::Text* label = gm->options.coinText.Get()) label->text = text;
                // Loading again after the save brings the options' fields in line with what was
                // just stored.
                gm->options.LoadMyPrefs();
            } else if (board < local) {
                self->ReportScore(static_cast<int>(local));
            }
        });
    } catch (const std::exception& e) {
        lg::warning(std::string("Leaderboard score request failed: ") + e.what());
    }
}

void GameService::LoginLeaderboardButton() {
    if (!trusted_) return;
    if (Games().IsAuthenticated()) {
        Games().ShowLeaderboard(LEADERBOARDID);
        return;
    }
    engine::Handle<GameService> self(this);
    // Unlike the silent sign-in, a failure here leaves the buttons as they are, and a success goes
    // straight on to the leaderboard the player asked for.
    Games().Authenticate([self](bool success) {
        if (!self) return;
        if (!success) {
            lg::info("Login failed");
            return;
        }
        self->onSignedIn();
        Games().ShowLeaderboard(self->LEADERBOARDID);
    });
}

void GameService::OpenLeaderBoardScore() {
    if (!trusted_) return;
    // No sign-in is attempted from here; that is left to LoginLeaderboardButton.
    if (!Games().IsAuthenticated()) {
        lg::info("Cannot show leaderboard: not authenticated");
        return;
    }
    Games().ShowLeaderboard(LEADERBOARDID);
}
