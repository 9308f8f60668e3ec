#pragma once
// The outside services the game's advertising, leaderboard, analytics and rating
// code talks to, each as a small interface of our own. The game's logic (consent,
// capping, rewards, synchronisation, the rating check) is written once against
// these; each platform supplies providers. Every callback runs on the main thread:
// a provider that works on another thread hands its results back first.
//
// Until a scene installs its providers, inert stand-ins answer: nothing loads,
// nobody signs in, events go nowhere.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora::services {

// --- advertising ---------------------------------------------------------

// Events of the ad-mediation service. Ad-unit ids name the ad each event is about.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnSdkInitialized() {}

    virtual void OnInterstitialLoaded(const std::string& /*unit*/) {}
    virtual void OnInterstitialLoadFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnInterstitialDisplayed(const std::string& /*unit*/) {}
    virtual void OnInterstitialClicked(const std::string& /*unit*/) {}
    virtual void OnInterstitialHidden(const std::string& /*unit*/) {}
    virtual void OnInterstitialDisplayFailed(const std::string& /*unit*/, const std::string& /*error*/) {}

    virtual void OnRewardedLoaded(const std::string& /*unit*/) {}
    virtual void OnRewardedLoadFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnRewardedDisplayed(const std::string& /*unit*/) {}
    virtual void OnRewardedClicked(const std::string& /*unit*/) {}
    virtual void OnRewardedRevenuePaid(const std::string& /*unit*/) {}
    virtual void OnRewardedHidden(const std::string& /*unit*/) {}
    virtual void OnRewardedDisplayFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnRewardReceived(const std::string& /*unit*/) {}

    virtual void OnBannerLoaded(const std::string& /*unit*/) {}
    virtual void OnBannerLoadFailed(const std::string& /*unit*/, const std::string& /*error*/) {}
    virtual void OnBannerClicked(const std::string& /*unit*/) {}
    virtual void OnBannerRevenuePaid(const std::string& /*unit*/) {}
    virtual void OnBannerExpanded(const std::string& /*unit*/) {}
    virtual void OnBannerCollapsed(const std::string& /*unit*/) {}
};

// The ad-mediation service: banner, interstitial and rewarded ads.
class AdMediation {
public:
    virtual ~AdMediation() = default;
    // Where events go (null: nowhere). The listener must outlive the subscription.
    virtual void SetListener(AdListener* listener) = 0;
    virtual void SetSdkKey(const std::string& key) = 0;
    // Answers later with OnSdkInitialized.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void LoadRewarded(const std::string& unit) = 0;
    virtual bool IsRewardedReady(const std::string& unit) const = 0;
    virtual void ShowRewarded(const std::string& unit) = 0;

    // A banner in the place the platform keeps for it (on the desktop the table's
    // top-centre ad place), hidden until ShowBanner.
    virtual void CreateBanner(const std::string& unit) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;

    // The service's own diagnostics screen; `appState` adds the game's side of it.
    virtual void ShowMediationDebugger(const std::vector<std::string>& appState) = 0;
};

// The user-consent service in front of advertising.
class ConsentProvider {
public:
    using Done = std::function<void(const std::optional<std::string>& error)>;
    virtual ~ConsentProvider() = default;
    // Brings the consent information up to date (default request parameters).
    virtual void UpdateConsentInfo(Done done) = 0;
    // Shows the consent form when one is required; `dismissed` runs when it closes
    // or at once when none was needed.
    virtual void LoadAndShowFormIfRequired(Done dismissed) = 0;
    virtual bool CanRequestAds() const = 0;
};

// --- games services ------------------------------------------------------

// A games-services client with one all-time leaderboard.
class GamesClient {
public:
    virtual ~GamesClient() = default;
    // Configure and activate the client (debug log on).
    virtual void Initialize() = 0;
    // Whether signing in needs the internet: the silent sign-in at start waits for a
    // connection only then (a board kept on this machine does not).
    virtual bool NeedsNetwork() const { return true; }
    virtual bool IsAuthenticated() const = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    // The player's own all-time public score; nothing when there is none or it failed.
    virtual void LoadPlayerScore(const std::string& leaderboardId,
                                 std::function<void(std::optional<long long> score)> done) = 0;
    virtual void ReportScore(long long score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
};

// --- analytics and messaging ----------------------------------------------

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    // Checks (and fixes) what the SDK needs; `done` tells whether it is usable and why not.
    virtual void CheckDependencies(std::function<void(bool available, const std::string& status)> done) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

class PushMessaging {
public:
    virtual ~PushMessaging() = default;
    virtual void SubscribeTokenReceived(std::function<void(const std::string& token)> handler) = 0;
};

// Flags devices whose games-services results cannot be trusted.
class DeviceIntegrity {
public:
    virtual ~DeviceIntegrity() = default;
    virtual bool IsFlagged() = 0;
};

// --- rating --------------------------------------------------------------

// The platform's in-app review flow. An empty error code means success.
class ReviewProvider {
public:
    struct ReviewInfo {
        int token = 0;
    };
    virtual ~ReviewProvider() = default;
    virtual void RequestReviewFlow(
        std::function<void(const std::string& error, std::optional<ReviewInfo> info)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info,
                                  std::function<void(const std::string& error)> done) = 0;
};

// The "do you like our game?" prompt. What its buttons do is the prompt's own business.
class RatePrompt {
public:
    struct Texts {
        std::string title;
        std::string message;
        std::string rate;
        std::string later;
        std::string reject;
    };
    virtual ~RatePrompt() = default;
    virtual void SetDefaults(const Texts& texts) = 0;
    virtual void Show() = 0;
};

// --- the installed set -----------------------------------------------------

struct ProviderSet {
    AdMediation* ads = nullptr;
    ConsentProvider* consent = nullptr;
    GamesClient* games = nullptr;
    AnalyticsBackend* analytics = nullptr;
    PushMessaging* push = nullptr;
    DeviceIntegrity* integrity = nullptr;
    ReviewProvider* review = nullptr;
    RatePrompt* ratePrompt = nullptr;
};

AdMediation& Ads();
ConsentProvider& Consent();
GamesClient& Games();
AnalyticsBackend& Analytics();
PushMessaging& Push();
DeviceIntegrity& Integrity();
ReviewProvider& Review();
RatePrompt& Prompt();

// Installs providers (null keeps the inert stand-in); the caller keeps ownership and
// calls ResetProviders() before destroying them.
void SetProviders(const ProviderSet& set);
void ResetProviders();
// Uninstalls `provider` wherever it is installed (a provider going away calls it).
void ForgetProvider(const void* provider);

}  // namespace lumora::services
