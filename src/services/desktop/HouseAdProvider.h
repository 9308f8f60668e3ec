#pragma once
// The desktop's advertising: the maker's own ("house") ads, drawn by the game. A banner
// strip, a full-screen interstitial with a close button, a rewarded panel that pays
// only when watched to the end of its countdown, and the debugger panel. Its panels
// live under the object this component sits on, which the scene keeps on top.
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "services/Providers.h"

namespace lumora::services {

class HouseAdProvider : public engine::Component, public AdMediation {
public:
    // Where the banner strip goes, in canvas coordinates: centre and size. The scene
    // sets it from its layout to a place no card or button ever uses.
    engine::Vec2 bannerCentre{960, 45};
    engine::Vec2 bannerSize{728, 90};
    // Or a place the table keeps for it: the banner then fills that object's rectangle.
    engine::Handle<engine::GameObject> bannerPlace;
    float loadSeconds = 0.5f;     // a house ad "loads" this long (game time)
    float rewardSeconds = 5.0f;   // a rewarded ad must stay open this long to pay

    HouseAdProvider() = default;
    HouseAdProvider(const HouseAdProvider&) = delete;

    void Update() override;
    // Keeps the panels' layer above everything the table brings forward.
    void LateUpdate() override;
    void OnDestroy() override;

    void SetListener(AdListener* listener) override { listener_ = listener; }
    void SetSdkKey(const std::string& key) override { keySet_ = !key.empty(); }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override;
    void ShowInterstitial(const std::string& unit) override;

    void LoadRewarded(const std::string& unit) override;
    bool IsRewardedReady(const std::string& unit) const override;
    void ShowRewarded(const std::string& unit) override;

    void CreateBanner(const std::string& unit) override;
    void ShowBanner(const std::string& unit) override;

    void ShowMediationDebugger(const std::vector<std::string>& appState) override;

    // Builds the banner strip, hidden, ahead of its first request, so the scene's
    // objects do not change in number when advertising starts in the middle of a match.
    void PrepareBanner();

    // --- what a player (or a driver) sees -----------------------------------------
    engine::GameObject* banner() const { return banner_.Get(); }
    engine::GameObject* interstitialPanel() const { return interstitial_.Get(); }
    engine::GameObject* rewardedPanel() const { return rewarded_.Get(); }
    engine::GameObject* debuggerPanel() const { return debugger_.Get(); }
    // Seconds left before the open rewarded ad pays (0 once it has).
    float rewardSecondsLeft() const { return rewarded_ ? std::max(0.0f, rewardLeft_) : 0.0f; }
    bool rewardPaid() const { return rewardPaid_; }

private:
    void closeInterstitial();
    void closeRewarded();
    AdListener* listener_ = nullptr;
    bool keySet_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    std::string interstitialUnit_;  // ready ad's unit, empty when none is ready
    std::string rewardedUnit_;
    bool interstitialLoading_ = false;
    bool rewardedLoading_ = false;
    std::string bannerUnit_;
    engine::Handle<engine::GameObject> banner_;
    engine::Handle<engine::GameObject> interstitial_;
    engine::Handle<engine::GameObject> rewarded_;
    engine::Handle<engine::GameObject> debugger_;
    engine::Handle<engine::Text> countdown_;
    std::string showingRewardedUnit_;
    std::string showingInterstitialUnit_;
    float rewardLeft_ = 0.0f;
    bool rewardPaid_ = false;
};

}  // namespace lumora::services
