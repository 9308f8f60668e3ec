#pragma once
// Advertising: the consent step, the mediation start-up, the banner, interstitials
// between hands with their capping, and the rewarded video that doubles the points
// of a match. The ad service itself is whatever provider is installed (Providers.h).
#include <functional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/Providers.h"

class MatchFlow;
class InAppReviewManager;

class AdManager : public engine::Component, public lumora::services::AdListener {
public:
    static inline AdManager* instance = nullptr;

    // Ad units of the interstitial, rewarded and banner ads. They start as the Android
    // values; the platform's are chosen once the SDK has started.
    std::string adUnitId;
    std::string adUnitIdRewarded;
    std::string bannerAdUnitId;

    bool isCMPInit = false;               // the consent step has been started
    bool IS_ADS_INIT = false;             // advertising start-up has been entered
    bool isMediationInit = false;         // the SDK's initialisation has been requested
    bool isBannerLoaded = false;          // the banner has been loaded and shown once
    bool isBannerRequestedAgain = false;  // the one retry after a banner failure is used
    bool isInterstitialShown = false;     // an interstitial was shown since launch
    double lastInterstitialDate = 0.0;    // `clock` reading when it was shown
    bool isRewardedLoaded = false;        // a rewarded ad finished loading at least once
    static inline bool isRewardedGive = false;  // the current rewarded ad granted its reward

    // The double-points button on the end-of-match panel and its label; unset, the
    // table controller's are used.
    engine::Handle<engine::GameObject> rewardedVideoButton;
    engine::Handle<engine::Text> rewardedVideoButtonText;

    // What the reward needs from the table: the points the player earned in the match
    // just ended, crediting points, the "+N" label, and placing the three end-of-hand
    // buttons (offer shown: beside the double-points button). Unset ones go to the
    // table controller (player1_earned, UpdateCoins, coinGainedText, MoveHandEndButtons).
    struct TableHooks {
        std::function<int()> earnedPoints;
        std::function<void(int)> updateCoins;
        std::function<void(const std::string&)> showCoinsGained;
        std::function<void(bool offerShown)> placeEndButtons;
    };
    TableHooks table;
    // The table controller, given by the services scene (none: the services run alone).
    engine::PartHandle<MatchFlow> controller;

    // The rating controller whose check runs when an interstitial is capped or none is
    // ready (none: no check).
    engine::Handle<InAppReviewManager> review;

    // Seconds on the clock interstitial gaps are measured with. Real (unscaled) time by
    // default, so the virtual clock of the headless modes and tests applies too.
    std::function<double()> clock;

    AdManager();
    AdManager(const AdManager&) = delete;
    ~AdManager() override;

    void Awake() override;
    void OnDestroy() override;

    // Consent step, then the SDK; each runs once per launch.
    void InitCMP();
    void InitAdProperties();
    void InitMediation();

    void RequestBanner();
    void RequestInterstitial();
    // Who wants the interstitial: the table between hands, or the player pressing the
    // ad button (then it may come during a hand too).
    enum class Asker { Table, AdButton };
    // Shows an interstitial unless capped or none is ready (then the rating check runs);
    // true when one went up. Without a configuration the gap is the initial 181 s.
    bool ShowInterstitial(Asker asker = Asker::Table);
    // A hand has ended: an interstitial is due, for when the player leaves the result.
    void InterstitialDue();
    // The player pressed next hand or new match: the due interstitial (if any, and not
    // capped) shows, and `proceed` runs when it is closed; at once when none shows.
    void ShowDueInterstitial(std::function<void()> proceed);
    bool interstitialDue() const { return interstitialDue_; }
    void RequestRewardedVideo();
    void ShowRewardedVideo();
    bool IsRewardedVideoReady() const;
    void OpenMediationDebugger();
    // Run when the banner shows: the banner's place on the table (the table
    // controller's adButton) becomes the ad button, pressable from now on.
    void ShowAd();

    // The end of a match: when a rewarded ad is ready, labels and shows the
    // double-points button and moves the end-of-hand buttons aside. Returns whether the
    // offer is shown. The reward is paid at most once per offer.
    bool OfferDoublePoints();
    // The end-of-match panel was left (next match): a reward arriving later pays nothing.
    void WithdrawDoublePoints();
    bool doublePointsOffered() const { return offerOpen_; }

    // The game's side of the advertising state, as the debugger lists it.
    std::vector<std::string> StateLines() const;

    // --- events of the ad service -------------------------------------------
    void OnSdkInitialized() override;
    void OnInterstitialLoaded(const std::string& unit) override;
    void OnInterstitialLoadFailed(const std::string& unit, const std::string& error) override;
    void OnInterstitialHidden(const std::string& unit) override;
    void OnInterstitialDisplayFailed(const std::string& unit, const std::string& error) override;
    void OnRewardedLoaded(const std::string& unit) override;
    void OnRewardedLoadFailed(const std::string& unit, const std::string& error) override;
    void OnRewardedHidden(const std::string& unit) override;
    void OnRewardedDisplayFailed(const std::string& unit, const std::string& error) override;
    void OnRewardReceived(const std::string& unit) override;
    void OnBannerLoaded(const std::string& unit) override;
    void OnBannerLoadFailed(const std::string& unit, const std::string& error) override;

private:
    double now() const;
    void runRatingCheck();
    bool betweenHands() const;
    void hideOffer();
    engine::Routine firstRequestsAfterStart();
    engine::Routine creditSecondTime(int earned);
    engine::Routine reloadRewardedNextFrame();
    engine::GameObject* offerButton() const;
    engine::Text* offerLabel() const;
    int earnedPoints() const;
    void creditCoins(int coins) const;
    void showCoinsGained(const std::string& text) const;
    void placeEndButtons(bool offerShown) const;
    void runAfterInterstitial();
    bool offerOpen_ = false;  // the double-points offer of this match can still pay
    bool interstitialDue_ = false;             // a hand ended since the last due one
    std::function<void()> afterInterstitial_;  // the pressed button's action, while the ad is up
};
