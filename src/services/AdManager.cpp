/*
 * Runs the game's advertising on top of the installed ad provider, from consent to payment of the
 * reward. Consent leads to the SDK start, OnSdkInitialized then settles the ad units, and the
 * first requests follow after a short wait; from there the provider drives the flow through its
 * listener events. An interstitial due after a hand holds back the pressed button's action until
 * the ad closes or fails, while a rewarded ad pays only through an open double-points offer. The
 * start-up flags are set once and not cleared, so a repeated start-up call returns at once. Table
 * access goes through hooks or the table controller, and either may be absent.
 */
#include "services/AdManager.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "localization/LocalizationManager.h"
#include "localization/LearningTexts.h"
#include "log/Log.h"
#include "services/AnalyticsManager.h"
#include "services/HouseAds.h"
#include "services/InAppReviewManager.h"
#include "services/ServiceControllers.h"
#include "services/ServiceSettings.h"
#include "match/MatchFlow.h"

using lumora::services::Ads;
using lumora::services::Consent;
namespace lg = lumora::log;

namespace {
std::string describe(const std::exception& e) { return e.what(); }
}  // namespace

AdManager::AdManager() {
    const auto& settings = lumora::services::CurrentServiceSettings();
    adUnitId = settings.interstitialUnitAndroid;
    adUnitIdRewarded = settings.rewardedUnitAndroid;
    bannerAdUnitId = settings.bannerUnitAndroid;
}

// Repeats the clearing done in OnDestroy, so neither the static pointer nor the registry is left
// pointing at a dead object if OnDestroy did not run. The comparisons with `this` keep a newer
// instance's registration in place.
AdManager::~AdManager() {
    if (instance == this) instance = nullptr;
    auto& running = lumora::services::ServiceControllers::Running();
    if (running.ads == this) running.ads = nullptr;
}

void AdManager::Awake() {
    instance = this;
    // The flag is static and outlives a component, so a reward noted under an earlier instance
    // must not be paid by this one.
    isRewardedGive = false;
    // What the table calls: requests and shows between hands, the X2 offer and button,
    // and the debugger its trigger name opens.
    auto& running = lumora::services::ServiceControllers::Running();
    running.ads = this;
    running.Attach();
}

void AdManager::OnDestroy() {
    // The provider was given a raw `this` in InitMediation, so it has to be taken back before the
    // object goes. If InitMediation did not run, there is no listener of ours to remove.
    if (isMediationInit) Ads().SetListener(nullptr);
    if (instance == this) instance = nullptr;
    auto& running = lumora::services::ServiceControllers::Running();
    if (running.ads == this) {
        running.ads = nullptr;
        running.DetachIfIdle();
    }
}

// Show times and elapsed times must come from the same clock, so both are read through here.
// Replacing `clock` after an interstitial was shown would make the stored date meaningless.
double AdManager::now() const {
    return clock ? clock() : engine::Time::unscaledTime();
}

// --- start-up ----------------------------------------------------------------

void AdManager::InitCMP() {
    lg::info("Init CMP");
    if (isCMPInit) {
        lg::info("CMP already init.");
        return;
    }
    isCMPInit = true;
    // A failed consent step still leads on to the advertising start-up. The lambda holds a raw
    // `this`, so it may be called only while the component exists: directly from this method, or
    // in the callback after `self` was tested.
    auto failed = [this](const std::string& why) {
        lg::error("Consent step failed: " + why);
        InitAdProperties();
        AnalyticsManager::setAnalyticsEvent("error_OnConsentInfoUpdated2");
    };
    engine::Handle<AdManager> self(this);
    try {
        // The answer can come after the component is gone, hence the handle test first. An error
        // reported here is only logged, and the form step is still tried.
        Consent().UpdateConsentInfo([self, failed](const std::optional<std::string>& error) {
            if (!self) return;
            try {
                if (error) lg::warning("Consent information: " + *error);
                Consent().LoadAndShowFormIfRequired([self](const std::optional<std::string>& formError) {
                    if (!self) return;
                    if (formError) lg::warning("Consent form: " + *formError);
                    lg::info("Consent form init.");
                    self->InitAdProperties();
                });
                // If the service already allows ads, start-up need not wait for the form to be
                // closed. The form's callback then calls InitAdProperties a second time, and
                // IS_ADS_INIT makes that call return.
                if (Consent().CanRequestAds()) self->InitAdProperties();
            } catch (const std::exception& e) {
                failed(describe(e));
            }
        });
    } catch (const std::exception& e) {
        failed(describe(e));
    }
}

void AdManager::InitAdProperties() {
    if (IS_ADS_INIT) return;
    // Set before the work starts, so an exception from InitMediation is logged once and not
    // retried by a later call.
    IS_ADS_INIT = true;
    try {
        InitMediation();
    } catch (const std::exception& e) {
        lg::error(std::string("error_InitAdProperties ") + e.what());
    }
}

void AdManager::InitMediation() {
    if (isMediationInit) return;
    isMediationInit = true;
    // The listener goes in before Initialize, so OnSdkInitialized reaches us even if the provider
    // answers during the call.
    Ads().SetListener(this);
    Ads().SetSdkKey(lumora::services::CurrentServiceSettings().sdkKey);
    Ads().Initialize();
}

void AdManager::OnSdkInitialized() {
    lg::info("Ad SDK initialised.");
    const auto& settings = lumora::services::CurrentServiceSettings();
    const bool android = engine::Device().IsAndroid();
    adUnitId = android ? settings.interstitialUnitAndroid : settings.interstitialUnitOther;
    adUnitIdRewarded = android ? settings.rewardedUnitAndroid : settings.rewardedUnitOther;
    bannerAdUnitId = android ? settings.bannerUnitAndroid : settings.bannerUnitOther;
    engine::StartCoroutine(this, firstRequestsAfterStart());
}

engine::Routine AdManager::firstRequestsAfterStart() {
    co_await engine::WaitForSecondsRealtime{4};
    RequestBanner();
    RequestInterstitial();
    RequestRewardedVideo();
}

// --- banner ------------------------------------------------------------------

void AdManager::RequestBanner() {
    // A request made before the SDK is up is dropped, not queued; whoever needs the ad has to ask
    // again.
    if (!Ads().IsInitialized()) return;
    Ads().CreateBanner(bannerAdUnitId);
}

void AdManager::OnBannerLoaded(const std::string&) {
    // Only the first load shows the banner and wires the ad button; later load events end here.
    if (isBannerLoaded) return;
    Ads().ShowBanner(bannerAdUnitId);
    isBannerLoaded = true;
    // With the banner up, its place on the table becomes the ad button.
    ShowAd();
}

void AdManager::ShowAd() {
    MatchFlow* gm = controller.Get();
    engine::Button* button = gm ? gm->frame.adButton.Get() : nullptr;
    if (button == nullptr) return;
    // One listener only, whatever was there before. A press asks for an interstitial
    // during a hand too, since the player asked for it.
    engine::Handle<AdManager> self(this);
    // The handler holds a handle and not a raw pointer, because the button belongs to the table
    // and may outlast this component.
    button->onClick = [self] {
        if (self) self->ShowInterstitial(Asker::AdButton);
    };
    // The place takes presses from now on (it lets them through while it is empty).
    if (auto* hit = button->gameObject()->GetComponent<engine::Image>()) hit->raycastTarget = true;
}

void AdManager::OnBannerLoadFailed(const std::string&, const std::string& error) {
    lg::warning("Banner loading failed.:" + error);
    // One retry per component. The flag is set before the new requests, so a second banner failure
    // stops at the warning instead of starting an endless chain of requests.
    if (isBannerRequestedAgain) return;
    isBannerRequestedAgain = true;
    RequestBanner();
    RequestInterstitial();
    RequestRewardedVideo();
}

// --- interstitial ------------------------------------------------------------

void AdManager::RequestInterstitial() {
    if (Ads().IsInterstitialReady(adUnitId)) {
        lg::info("Insterstitial already loaded");
        return;
    }
    if (Ads().IsInitialized()) Ads().LoadInterstitial(adUnitId);
}

// The checks run in order: hand in progress, dragged card, gap, readiness. The first two refusals
// return without the rating check. True means the provider was asked to show the ad; its end is
// reported later by OnInterstitialHidden or OnInterstitialDisplayFailed.
bool AdManager::ShowInterstitial(Asker asker) {
    // The table's ads only between hands: the next-hand or new-match button is up. A
    // player who already pressed it is playing again. A full-screen ad never lands on a
    // dragged card, whoever asked.
    if (asker == Asker::Table && !betweenHands()) {
        lg::info("Interstitial skipped: a hand is being played.");
        return false;
    }
    if (engine::Input::IsDragging()) {
        lg::info("Interstitial skipped: a card is being dragged.");
        return false;
    }
    // Without a configuration the initial gap holds: a failed download must not mean
    // an ad at every hand.
    HouseAds* house = HouseAds::instance;
    // The holder may exist while its download is still running or after it failed; varnelGamesInfo
    // is filled only once the configuration has been parsed.
    const bool configured = house && house->varnelGamesInfo;
    const int capping = configured ? house->varnelGamesInfo->INTER_Capping
                                   : HouseAds::VarnelGamesInfo{}.INTER_Capping;
    if (!configured)
        lg::info("No advertising configuration: the initial interstitial gap applies.");
    // A gap of -1 switches capping off, and the first interstitial since launch has no earlier one
    // to be measured from. Elapsed time is cut to whole seconds: with a gap of 181 and an ad shown
    // at 100.0, a request at 280.9 counts 180 and is refused, while one at 281.0 counts 181 and
    // passes.
    if (capping != -1 && isInterstitialShown) {
        const double elapsed = now() - lastInterstitialDate;
        const long long s = static_cast<long long>(std::trunc(elapsed));
        lg::info("Interstitial second diff:" + std::to_string(s));
        if (s < capping) {
            lg::info("Interstitial capping daha dolmadi.");
            runRatingCheck();
            return false;
        }
    }
    try {
        if (Ads().IsInterstitialReady(adUnitId)) {
            // The gap is counted from the opening of the ad, so the time the player spends on it
            // is part of the gap.
            lastInterstitialDate = now();
            isInterstitialShown = true;
            Ads().ShowInterstitial(adUnitId);
            return true;
        }
        runRatingCheck();
    } catch (const std::exception& e) {
        lg::warning(std::string("ShowInterstitial catch 2 ") + e.what());
    }
    return false;
}

// A flag and not a count: several hands ended before the next press still lead to one ad.
void AdManager::InterstitialDue() {
    interstitialDue_ = true;
}

void AdManager::ShowDueInterstitial(std::function<void()> proceed) {
    // The ad for an earlier press is still up: this press is not the player's.
    if (afterInterstitial_) return;
    if (!interstitialDue_) {
        if (proceed) proceed();
        return;
    }
    // Cleared before the attempt, so an ad refused by the gap or not ready is used up and does not
    // carry over to the next press.
    interstitialDue_ = false;
    // The action must be parked before ShowInterstitial is called, because the provider may report
    // the end of the ad during that call. When no ad goes up, no event will come, so the action is
    // run here.
    afterInterstitial_ = std::move(proceed);
    if (!ShowInterstitial(Asker::Table)) runAfterInterstitial();
}

void AdManager::runAfterInterstitial() {
    // The member is emptied before the action runs. The action may then call ShowDueInterstitial
    // again without being turned away, and a second closing event finds nothing to run twice.
    if (auto next = std::exchange(afterInterstitial_, nullptr)) next();
}

bool AdManager::betweenHands() const {
    MatchFlow* gm = controller.Get();
    if (!gm || (!gm->newHandButton && !gm->newGameButton))
        return true;  // no table to ask
    // A missing button counts as not shown, so a table with only one of the two is judged by that
    // one.
    auto shown = [](const engine::Handle<engine::GameObject>& b) { return b && b->activeInHierarchy(); };
    return shown(gm->newHandButton) || shown(gm->newGameButton);
}

void AdManager::runRatingCheck() {
    if (InAppReviewManager* check = review.Get()) check->CheckForInAppReview();
}

void AdManager::OnInterstitialLoaded(const std::string&) {}

void AdManager::OnInterstitialLoadFailed(const std::string&, const std::string& error) {
    lg::info("Interstitial load failed: " + error);
}

// The next ad is requested before the game moves on. After an ad opened from the ad button no
// action is parked, and the second call does nothing.
void AdManager::OnInterstitialHidden(const std::string&) {
    RequestInterstitial();
    runAfterInterstitial();
}

// A failed display has to release the parked action too, or the player's press would be left
// without effect.
void AdManager::OnInterstitialDisplayFailed(const std::string&, const std::string& error) {
    lg::info("Interstitial display failed: " + error);
    runAfterInterstitial();
}

// --- rewarded video and the double points ---------------------------------------

void AdManager::RequestRewardedVideo() {
    if (Ads().IsInitialized()) Ads().LoadRewarded(adUnitIdRewarded);
}

bool AdManager::IsRewardedVideoReady() const { return Ads().IsRewardedReady(adUnitIdRewarded); }

void AdManager::ShowRewardedVideo() {
    // The offer is open while its button is on screen, whoever showed it.
    if (engine::GameObject* button = offerButton(); button && button->activeInHierarchy()) offerOpen_ = true;
    if (!offerOpen_) {
        lg::info("Rewarded video: no double-points offer open.");
        return;
    }
    Ads().ShowRewarded(adUnitIdRewarded);
}

bool AdManager::OfferDoublePoints() {
    if (!IsRewardedVideoReady()) {
        offerOpen_ = false;
        return false;
    }
    offerOpen_ = true;
    // A reward left over from an earlier ad must not pay for this new offer.
    isRewardedGive = false;
    if (engine::Text* label = offerLabel()) label->text = "X2 " + LocalizationManager::Localize("PUAN");
    if (engine::GameObject* button = offerButton()) button->SetActive(true);
    placeEndButtons(true);
    return true;
}

void AdManager::WithdrawDoublePoints() {
    if (offerOpen_) lg::info("Double-points offer withdrawn.");
    offerOpen_ = false;
    // Hiding the button matters as much as clearing the flag, since ShowRewardedVideo reopens the
    // offer whenever it finds the button on screen.
    if (engine::GameObject* button = offerButton()) button->SetActive(false);
}

// Leaves offerOpen_ alone; both callers clear it first.
void AdManager::hideOffer() {
    if (engine::GameObject* button = offerButton()) button->SetActive(false);
    placeEndButtons(false);
}

// The component's own button wins over the table's. The result may be null, and callers test for
// that.
engine::GameObject* AdManager::offerButton() const {
    if (rewardedVideoButton) return rewardedVideoButton.Get();
    return controller ? controller->frame.rewardedVideoButton.Get() : nullptr;
}

engine::Text* AdManager::offerLabel() const {
    if (rewardedVideoButtonText) return rewardedVideoButtonText.Get();
    return controller ? controller->frame.rewardedVideoButtonText.Get() : nullptr;
}

// This helper and the three after it try the hook first, then the controller. With neither, the
// points are 0 and the others do nothing.
int AdManager::earnedPoints() const {
    if (table.earnedPoints) return table.earnedPoints();
    return controller ? controller->player1_earned : 0;
}

void AdManager::creditCoins(int coins) const {
    if (table.updateCoins) table.updateCoins(coins);
    else if (controller)
        controller->UpdateCoins(coins);
}

void AdManager::showCoinsGained(const std::string& text) const {
    if (table.showCoinsGained) table.showCoinsGained(text);
    else if (controller && controller->coinGainedText)
        controller->coinGainedText->text = text;
}

void AdManager::placeEndButtons(bool offerShown) const {
    if (table.placeEndButtons) table.placeEndButtons(offerShown);
    else if (controller) controller->MoveHandEndButtons(offerShown);
}

// Only notes the reward; the payment waits for OnRewardedHidden.
void AdManager::OnRewardReceived(const std::string&) { isRewardedGive = true; }

void AdManager::OnRewardedHidden(const std::string&) {
    lg::info("Rewarded ad full screen content closed.");
    if (isRewardedGive) {
        isRewardedGive = false;
        // The end-of-match panel may have been left while the ad was up.
        engine::GameObject* button = offerButton();
        // A hidden button closes the offer, but a missing one does not, so the reward can still be
        // paid through the hooks alone.
        if (offerOpen_ && button && !button->activeInHierarchy()) offerOpen_ = false;
        if (offerOpen_) {
            // One payment per offer, however many reward events arrive.
            offerOpen_ = false;
            hideOffer();
            // The points are read now and passed by value, so a change during the coroutine's wait
            // cannot alter the payment.
            engine::StartCoroutine(this, creditSecondTime(earnedPoints()));
        } else {
            lg::info("Reward arrived after the offer was left: nothing paid.");
        }
    }
    engine::StartCoroutine(this, reloadRewardedNextFrame());
}

// Credits the points once but labels them doubled: for 120 earned, 120 is credited and the label
// is made for 240. The two agree only if the match has already credited the first 120 itself.
engine::Routine AdManager::creditSecondTime(int earned) {
    co_await engine::WaitForSecondsRealtime{0.2};
    creditCoins(earned);
    showCoinsGained(lumora::learning::EarnedLabel(2 * earned));
}

engine::Routine AdManager::reloadRewardedNextFrame() {
    // The wait moves the new request out of the provider's own closing callback.
    co_await engine::NextFrame{};
    RequestRewardedVideo();
}

void AdManager::OnRewardedLoaded(const std::string&) { isRewardedLoaded = true; }

void AdManager::OnRewardedLoadFailed(const std::string&, const std::string& error) {
    lg::info("OnRewardedAdLoadFailedEvent::" + error);
    // Without an ad there is nothing to offer, so an open offer ends and the end-of-hand buttons
    // go back to their usual places.
    offerOpen_ = false;
    hideOffer();
}

void AdManager::OnRewardedDisplayFailed(const std::string&, const std::string& error) {
    lg::warning("Rewarded ad display failed: " + error);
    // The offer stays open here, so the player can press again once the new ad has loaded.
    RequestRewardedVideo();
}

// --- debugger ------------------------------------------------------------------

std::vector<std::string> AdManager::StateLines() const {
    auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    std::vector<std::string> lines{
        "Consent step started: " + yes(isCMPInit),
        "Advertising started: " + yes(IS_ADS_INIT),
        "SDK initialisation requested: " + yes(isMediationInit),
        "SDK initialised: " + yes(Ads().IsInitialized()),
        "SDK key: " + lumora::services::Masked(lumora::services::CurrentServiceSettings().sdkKey),
        "Banner shown: " + yes(isBannerLoaded) + ", retry used: " + yes(isBannerRequestedAgain),
        "Interstitial ready: " + yes(Ads().IsInterstitialReady(adUnitId)) +
            ", shown since launch: " + yes(isInterstitialShown),
        "Rewarded ready: " + yes(IsRewardedVideoReady()) + ", loaded once: " + yes(isRewardedLoaded),
        "Double-points offer open: " + yes(offerOpen_),
    };
    // Before the first show the stored date is only its initial zero, and the difference would say
    // nothing.
    if (isInterstitialShown) {
        lines.push_back("Seconds since the last interstitial: " +
                        std::to_string(static_cast<long long>(now() - lastInterstitialDate)));
    }
    if (HouseAds* house = HouseAds::instance) {
        // Parsed content means read; a finished download without it means failed; neither means it
        // is still on its way.
        lines.push_back("Configuration: " + std::string(house->varnelGamesInfo ? "read" :
                                                        house->isInfoLoaded ? "failed" : "loading"));
        if (house->varnelGamesInfo)
            lines.push_back("Interstitial gap: " + std::to_string(house->varnelGamesInfo->INTER_Capping) + " s");
    }
    return lines;
}

void AdManager::OpenMediationDebugger() {
    lg::info("Opening the mediation debugger.");
    Ads().ShowMediationDebugger(StateLines());
}
