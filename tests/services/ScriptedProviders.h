/*
 * These doubles answer the game from public fields that a test sets, and keep counts or lists of
 * what was asked. Ads and Consent hold each outcome back until the test calls a Fire, Complete or
 * Dismiss method, while Games, Analytics and Review run their callbacks before the call returns.
 * Set owns one of each, installs their addresses as the current providers and resets them when it
 * is destroyed. It therefore has to exist before the tested code looks for a provider and outlive
 * that code's use of it.
 */
#pragma once
// Scriptable stand-ins for the outside services: they record what the game asks and
// let a test deliver each event (loaded, failed, shown, hidden, reward, sign-in ...)
// when it chooses.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/Providers.h"

namespace scripted {

using lumora::services::AdListener;

// Loading is recorded but makes nothing ready. A rewarded ad becomes ready through
// FireRewardedLoaded, an interstitial when the test sets its flag. The ad unit names passed in are
// ignored.
class Ads : public lumora::services::AdMediation {
public:
    // Not owned. It must be set before any Fire method runs, since they all call through it.
    AdListener* listener = nullptr;
    bool initialized = false;
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::string sdkKey;
    // Holds the calls in the order they came, so a test can check sequence as well as number.
    // Setters and the ready queries leave no entry.
    std::vector<std::string> calls;  // "Initialize", "LoadInterstitial", "ShowRewarded", ...

    void SetListener(AdListener* l) override { listener = l; }
    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    // Asking does not finish the start-up: initialized stays as it is until FireInitialized, so a
    // test can look at the time in between.
    void Initialize() override { calls.push_back("Initialize"); }
    bool IsInitialized() const override { return initialized; }
    void LoadInterstitial(const std::string&) override { calls.push_back("LoadInterstitial"); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string&) override {
        calls.push_back("ShowInterstitial");
        // Showing uses the ad up, so the game has to load another before the next one is ready.
        interstitialReady = false;
    }
    void LoadRewarded(const std::string&) override { calls.push_back("LoadRewarded"); }
    bool IsRewardedReady(const std::string&) const override { return rewardedReady; }
    void ShowRewarded(const std::string&) override {
        calls.push_back("ShowRewarded");
        rewardedReady = false;
    }
    void CreateBanner(const std::string&) override { calls.push_back("CreateBanner"); }
    void ShowBanner(const std::string&) override { calls.push_back("ShowBanner"); }
    void ShowMediationDebugger(const std::vector<std::string>& state) override {
        calls.push_back("ShowMediationDebugger");
        debuggerState = state;
    }
    std::vector<std::string> debuggerState;

    // Adds 1 for each exact match: after Initialize, LoadRewarded, LoadRewarded, the count for
    // LoadRewarded is 2. A name never called gives 0.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    // Events, as the SDK would deliver them.
    void FireInitialized() {
        // The flag changes first, so a listener that asks IsInitialized from inside the event
        // already gets true.
        initialized = true;
        listener->OnSdkInitialized();
    }
    void FireBannerLoaded() { listener->OnBannerLoaded("banner"); }
    void FireBannerLoadFailed(const std::string& why) { listener->OnBannerLoadFailed("banner", why); }
    void FireInterstitialHidden() { listener->OnInterstitialHidden("inter"); }
    void FireRewardedLoaded() {
        // Set before the event, so a listener may show the ad straight from its callback.
        rewardedReady = true;
        listener->OnRewardedLoaded("rewarded");
    }
    void FireRewardedLoadFailed(const std::string& why) { listener->OnRewardedLoadFailed("rewarded", why); }
    // The reward and the closing of the ad are separate events, so a test can deliver them in
    // either order or leave the reward out.
    void FireReward() { listener->OnRewardReceived("rewarded"); }
    void FireRewardedHidden() { listener->OnRewardedHidden("rewarded"); }
    void FireRewardedDisplayFailed() { listener->OnRewardedDisplayFailed("rewarded", "broken"); }
};

// Keeps the latest callback of each kind, so a second request replaces the first. Completing a
// step does not touch canRequestAds, which the test sets itself.
class Consent : public lumora::services::ConsentProvider {
public:
    Done updateDone;
    Done formDismissed;
    bool canRequestAds = false;
    bool formThrows = false;
    int updates = 0;

    void UpdateConsentInfo(Done done) override {
        ++updates;
        updateDone = std::move(done);
    }
    void LoadAndShowFormIfRequired(Done dismissed) override {
        // Throws before the callback is stored, so there is no new form to dismiss afterwards.
        if (formThrows) throw std::runtime_error("consent form unavailable");
        formDismissed = std::move(dismissed);
    }
    bool CanRequestAds() const override { return canRequestAds; }

    // Needs an earlier UpdateConsentInfo, which supplies the callback. Called without an argument,
    // it reports no error.
    void CompleteUpdate(std::optional<std::string> error = std::nullopt) { updateDone(error); }
    void DismissForm(std::optional<std::string> error = std::nullopt) { formDismissed(error); }
};

class Games : public lumora::services::GamesClient {
public:
    bool authenticated = false;
    bool signInSucceeds = true;
    bool needsNetwork = true;
    std::optional<long long> boardScore;
    int authenticateCalls = 0;
    int shown = 0;
    std::vector<long long> reported;

    void Initialize() override {}
    bool NeedsNetwork() const override { return needsNetwork; }
    bool IsAuthenticated() const override { return authenticated; }
    void Authenticate(std::function<void(bool)> done) override {
        ++authenticateCalls;
        // Updated before the callback, so code run from it sees the new state. A failed sign-in
        // also clears an earlier success.
        authenticated = signInSucceeds;
        done(signInSucceeds);
    }
    void LoadPlayerScore(const std::string&, std::function<void(std::optional<long long>)> done) override {
        // An empty boardScore, the default, is passed on as it is and stands for no score.
        done(boardScore);
    }
    void ReportScore(long long score, const std::string&, std::function<void(bool)> done) override {
        reported.push_back(score);
        done(true);
    }
    void ShowLeaderboard(const std::string&) override { ++shown; }
};

// One object plays three roles, and Set hands it out under each of them.
class Analytics : public lumora::services::AnalyticsBackend,
                  public lumora::services::PushMessaging,
                  public lumora::services::DeviceIntegrity {
public:
    std::vector<std::string> events;
    bool flagged = false;
    bool available = true;
    bool subscribed = false;
    void CheckDependencies(std::function<void(bool, const std::string&)> done) override {
        done(available, available ? "Available" : "MissingDependency");
    }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    // Notes the subscription and drops the callback, so no token ever arrives.
    void SubscribeTokenReceived(std::function<void(const std::string&)>) override { subscribed = true; }
    bool IsFlagged() override { return flagged; }
};

class Review : public lumora::services::ReviewProvider {
public:
    std::string requestError;
    std::string launchError;
    int launches = 0;
    void RequestReviewFlow(std::function<void(const std::string&, std::optional<ReviewInfo>)> done) override {
        // An empty requestError means success and comes with a review info. Otherwise the error is
        // passed on without one.
        if (requestError.empty()) done("", ReviewInfo{7});
        else done(requestError, std::nullopt);
    }
    void LaunchReviewFlow(const ReviewInfo&, std::function<void(const std::string&)> done) override {
        // Counts the attempt even when launchError makes it fail.
        ++launches;
        done(launchError);
    }
};

class Prompt : public lumora::services::RatePrompt {
public:
    Texts texts;
    int shown = 0;
    void SetDefaults(const Texts& t) override { texts = t; }
    void Show() override { ++shown; }
};

// All of them, installed while this lives.
struct Set {
    Ads ads;
    Consent consent;
    Games games;
    Analytics analytics;
    Review review;
    Prompt prompt;
    Set() {
        lumora::services::ProviderSet set;
        set.ads = &ads;
        set.consent = &consent;
        set.games = &games;
        set.analytics = &analytics;
        // The same object goes in three times, so flags and events set through one role are seen
        // by all.
        set.push = &analytics;
        set.integrity = &analytics;
        set.review = &review;
        set.ratePrompt = &prompt;
        lumora::services::SetProviders(set);
    }
    // The destructor body runs before the members are destroyed, so the providers are reset while
    // the doubles still exist.
    ~Set() { lumora::services::ResetProviders(); }
};

}  // namespace scripted
