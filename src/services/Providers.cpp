/*
 * Holds the installed set of outside services and answers for each empty slot with an inert
 * object. Callers go through the accessors, which choose between the two on each call, so they
 * need no null checks of their own. The set stores plain pointers and owns nothing: a provider has
 * to be taken out by a reset or by its own address before it is destroyed.
 */
#include "services/Providers.h"

namespace lumora::services {
namespace {

// Stand-ins for a scene without providers: nothing loads, nobody signs in.
class InertAds final : public AdMediation {
public:
    void SetListener(AdListener*) override {}
    void SetSdkKey(const std::string&) override {}
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewarded(const std::string&) override {}
    bool IsRewardedReady(const std::string&) const override { return false; }
    void ShowRewarded(const std::string&) override {}
    void CreateBanner(const std::string&) override {}
    void ShowBanner(const std::string&) override {}
    void ShowMediationDebugger(const std::vector<std::string>&) override {}
};

// Both steps report no error and run their callback before returning, so a caller's consent chain
// completes; the refusal shows only in CanRequestAds, which stays false.
class InertConsent final : public ConsentProvider {
public:
    void UpdateConsentInfo(Done done) override {
        if (done) done(std::nullopt);
    }
    void LoadAndShowFormIfRequired(Done dismissed) override {
        if (dismissed) dismissed(std::nullopt);
    }
    bool CanRequestAds() const override { return false; }
};

// Requests with a callback are answered at once with failure or no score, so a caller waiting for
// the reply is not left hanging.
class InertGames final : public GamesClient {
public:
    void Initialize() override {}
    bool IsAuthenticated() const override { return false; }
    void Authenticate(std::function<void(bool)> done) override {
        if (done) done(false);
    }
    void LoadPlayerScore(const std::string&, std::function<void(std::optional<long long>)> done) override {
        if (done) done(std::nullopt);
    }
    void ReportScore(long long, const std::string&, std::function<void(bool)> done) override {
        if (done) done(false);
    }
    void ShowLeaderboard(const std::string&) override {}
};

// The dependency check fails with a reason, which lets the caller tell an absent provider from one
// that is still starting.
class InertAnalytics final : public AnalyticsBackend {
public:
    void CheckDependencies(std::function<void(bool, const std::string&)> done) override {
        if (done) done(false, "no analytics provider");
    }
    void LogEvent(const std::string&) override {}
};

class InertPush final : public PushMessaging {
public:
    void SubscribeTokenReceived(std::function<void(const std::string&)>) override {}
};

class InertIntegrity final : public DeviceIntegrity {
public:
    bool IsFlagged() override { return false; }
};

// Reports an error code instead of success. InAppReviewManager::RequestReview therefore goes
// straight to its store page when no review provider is installed.
class InertReview final : public ReviewProvider {
public:
    void RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)> done) override {
        if (done) done("NotSupported", std::nullopt);
    }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(const std::string&)> done) override {
        if (done) done("NotSupported");
    }
};

class InertPrompt final : public RatePrompt {
public:
    void SetDefaults(const Texts&) override {}
    void Show() override {}
};

InertAds inertAds;
InertConsent inertConsent;
InertGames inertGames;
InertAnalytics inertAnalytics;
InertPush inertPush;
InertIntegrity inertIntegrity;
InertReview inertReview;
InertPrompt inertPrompt;

// One set for the whole process, with all slots null at first, so the accessors work before any
// scene has called SetProviders.
ProviderSet installed;

}  // namespace

// Each slot is judged alone, so real and inert services can be mixed. The reference names whatever
// is installed at the time of the call; one kept across SetProviders or ResetProviders would still
// name the old provider.
AdMediation& Ads() { return installed.ads ? *installed.ads : inertAds; }
ConsentProvider& Consent() { return installed.consent ? *installed.consent : inertConsent; }
GamesClient& Games() { return installed.games ? *installed.games : inertGames; }
AnalyticsBackend& Analytics() { return installed.analytics ? *installed.analytics : inertAnalytics; }
PushMessaging& Push() { return installed.push ? *installed.push : inertPush; }
DeviceIntegrity& Integrity() { return installed.integrity ? *installed.integrity : inertIntegrity; }
ReviewProvider& Review() { return installed.review ? *installed.review : inertReview; }
RatePrompt& Prompt() { return installed.ratePrompt ? *installed.ratePrompt : inertPrompt; }

// Replaces the whole set and merges nothing: installing a set that holds only ads also empties the
// review slot, and Review() then answers NotSupported.
void SetProviders(const ProviderSet& set) { installed = set; }
void ResetProviders() { installed = {}; }

void ForgetProvider(const void* provider) {
    // Takes the slot by reference to clear the stored pointer itself. All eight slots are tried
    // because one object may fill several, as the desktop analytics object fills analytics, push
    // and integrity.
    auto forget = [provider](auto*& slot) {
        if (slot && static_cast<const void*>(slot) == provider) slot = nullptr;
    };
    forget(installed.ads);
    forget(installed.consent);
    forget(installed.games);
    forget(installed.analytics);
    forget(installed.push);
    forget(installed.integrity);
    forget(installed.review);
    forget(installed.ratePrompt);
}

}  // namespace lumora::services
