#pragma once
// Starting the services in a scene, the desktop providers they run on, and the help
// the game's drivers (watch and autoplay modes) need to get past the services' panels
// the way a player would: by pressing their buttons.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "scene/Layout.h"

namespace lumora::services {

// The desktop providers, installed while this lives. Their panels go on one layer
// ("ServicesLayer", full canvas) on the canvas root, kept above everything else.
class DesktopProviders {
public:
    // `store` keeps the consent answer, the local leaderboard and the event counters;
    // `playerName` is the name the player signs in with.
    DesktopProviders(engine::KeyValueStore& store, std::function<std::string()> playerName);
    ~DesktopProviders();
    DesktopProviders(const DesktopProviders&) = delete;
    DesktopProviders& operator=(const DesktopProviders&) = delete;

    engine::GameObject* layer() const { return layer_.Get(); }
    HouseAdProvider* ads() const { return ads_.Get(); }
    ConsentDialog& consent() { return consent_; }
    LocalLeaderboard& leaderboard() { return games_; }
    LocalAnalytics& analytics() { return analytics_; }
    RatePromptPanel& ratePrompt() { return prompt_; }
    // The rating controller the prompt's rate button asks for the review flow (none:
    // the button only closes the prompt).
    void setReview(InAppReviewManager* review) { rateReview_ = review; }

private:
    engine::Handle<engine::GameObject> layer_;
    engine::Handle<HouseAdProvider> ads_;
    ConsentDialog consent_;
    LocalLeaderboard games_;
    LocalAnalytics analytics_;
    StorePageReview review_;
    RatePromptPanel prompt_;
    engine::Handle<InAppReviewManager> rateReview_;
};

struct ServiceComponents {
    AdManager* ads = nullptr;
    GameService* games = nullptr;
    AnalyticsManager* analytics = nullptr;
    InAppReviewManager* review = nullptr;
    HouseAds* houseAds = nullptr;
};

// Everything the desktop game needs of the services, in one piece: the providers with
// their own store, and the components on an object of the canvas.
struct DesktopServicesConfig {
    engine::GameObject* canvas = nullptr;       // the scene: the components go on it
    engine::PartHandle<MatchFlow> controller;          // the table they serve; none: they run alone
    engine::GameObject* bannerPlace = nullptr;  // the table's place for the banner
    std::filesystem::path dataFolder;           // "services.json" there; empty: memory only
    std::string configUrl;                      // empty: the build's setting
    // Centre of the sign-in / leaderboard button (one shows at a time), canvas
    // coordinates; no buttons without a canvas.
    engine::Vec2 leaderboardButtonPos = lumora::layout::kLeaderboardButtonPos;
    engine::Vec2 leaderboardButtonSize = lumora::layout::kLeaderboardButtonSize;
};

class DesktopServiceRuntime {
public:
    static constexpr const char* kStoreFile = "services.json";
    explicit DesktopServiceRuntime(const DesktopServicesConfig& config);
    ~DesktopServiceRuntime();
    DesktopServiceRuntime(const DesktopServiceRuntime&) = delete;
    DesktopServiceRuntime& operator=(const DesktopServiceRuntime&) = delete;

    DesktopProviders& providers() { return *providers_; }
    const ServiceComponents& components() const { return components_; }
    engine::KeyValueStore& store() { return *store_; }

private:
    void buildLeaderboardButtons(const DesktopServicesConfig& config);
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<DesktopProviders> providers_;
    ServiceComponents components_;
};

// Creates the service components on `host`; the configuration download (of
// `configUrl`, empty: none) starts at once and, when it ends, starts advertising.
// They serve `controller`'s table (none: they run alone).
ServiceComponents StartServices(engine::GameObject* host, const std::string& configUrl,
                                engine::PartHandle<MatchFlow> controller = {});

// The canvas point of the button a player presses to get past the open service panel
// (a finished rewarded ad's close button, an interstitial's, the consent dialog's
// decline, the rate prompt's later, the leaderboard's and debugger's close). Nothing
// when no panel is open, or while a rewarded ad is still counting down.
std::optional<engine::Vec2> ServicePanelPress();
// Whether any of those panels is open (a driver waits while one is).
bool ServicePanelOpen();
// Presses that button (its click, as the watch driver presses the table's buttons);
// false when there is nothing to press yet.
bool CloseServicePanel();

// The names of the active cards, buttons and labels of the scene whose rectangles meet
// the banner's (empty: it covers nothing). Canvas coordinates: the canvas is letterboxed
// into the window as a whole, so what holds here holds at every window size.
std::vector<std::string> BannerOverlaps(const engine::GameObject* banner);

}  // namespace lumora::services
