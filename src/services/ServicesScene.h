#pragma once
// Starting the services in a scene, the desktop providers they run on, and the help
// the game's drivers (watch and autoplay modes) need to get past the services' panels
// the way a player would: by pressing their buttons.
#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Store.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/GameService.h"
#include "services/HouseAds.h"
#include "services/InAppReviewManager.h"
#include "services/desktop/DesktopServices.h"
#include "services/desktop/HouseAdProvider.h"

namespace lumora::services {

// The desktop providers, installed while this lives. Their panels go on one layer
// ("ServicesLayer", full canvas) under `parent`, which the scene keeps above the table.
class DesktopProviders {
public:
    // `store` keeps the consent answer, the local leaderboard and the event counters;
    // `playerName` is the name the player signs in with.
    DesktopProviders(engine::GameObject* parent, engine::KeyValueStore& store,
                     std::function<std::string()> playerName);
    ~DesktopProviders();
    DesktopProviders(const DesktopProviders&) = delete;
    DesktopProviders& operator=(const DesktopProviders&) = delete;

    engine::GameObject* layer() const { return layer_.Get(); }
    HouseAdProvider* ads() const { return ads_.Get(); }
    ConsentDialog& consent() { return consent_; }
    LocalLeaderboard& leaderboard() { return games_; }
    LocalAnalytics& analytics() { return analytics_; }
    RatePromptPanel& ratePrompt() { return prompt_; }

private:
    engine::Handle<engine::GameObject> layer_;
    engine::Handle<HouseAdProvider> ads_;
    ConsentDialog consent_;
    LocalLeaderboard games_;
    LocalAnalytics analytics_;
    StorePageReview review_;
    RatePromptPanel prompt_;
};

struct ServiceComponents {
    AdManager* ads = nullptr;
    GameService* games = nullptr;
    AnalyticsManager* analytics = nullptr;
    InAppReviewManager* review = nullptr;
    HouseAds* houseAds = nullptr;
};

// Creates the service components on `host`; the configuration download (of
// `configUrl`, empty: none) starts at once and, when it ends, starts advertising.
ServiceComponents StartServices(engine::GameObject* host, const std::string& configUrl);

// The canvas point of the button a player presses to get past the open service panel
// (a finished rewarded ad's close button, an interstitial's, the consent dialog's
// decline, the rate prompt's later, the leaderboard's and debugger's close). Nothing
// when no panel is open, or while a rewarded ad is still counting down.
std::optional<engine::Vec2> ServicePanelPress();
// Whether any of those panels is open (a driver waits while one is).
bool ServicePanelOpen();

}  // namespace lumora::services
