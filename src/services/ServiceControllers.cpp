/*
 * Forwards the table's service calls to whichever of the three controllers is present. Attaching
 * makes the table controller point at this set; detaching gives it the empty service object back,
 * but only after the last controller has cleared its pointer here.
 */
#include "services/ServiceControllers.h"

#include <utility>

#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/GameService.h"
#include "match/MatchFlow.h"

namespace lumora::services {

ServiceControllers& ServiceControllers::Running() {
    // Built on the first call and the same object afterwards, so controllers and scene share one
    // set of pointers.
    static ServiceControllers running;
    return running;
}

void ServiceControllers::Attach() {
    if (MatchFlow* gm = table.Get()) gm->services = this;
}

void ServiceControllers::DetachIfIdle() {
    if (ads || games || analytics) return;
    MatchFlow* gm = table.Get();
    // Acts only if the table still points at this set; services put there by someone else stay.
    if (gm && gm->services == this) gm->services = &TableServices::None();
}

void ServiceControllers::RequestInterstitial() {
    if (ads) ads->RequestInterstitial();
}

void ServiceControllers::InterstitialDueAtHandEnd() {
    if (ads) ads->InterstitialDue();
}

void ServiceControllers::ShowDueInterstitial(std::function<void()> proceed) {
    // Without advertising the continuation runs at once; dropping it would leave the caller
    // waiting for an ad that never comes.
    if (ads) ads->ShowDueInterstitial(std::move(proceed));
    else if (proceed) proceed();
}

void ServiceControllers::PreloadRewardedVideo() {
    if (ads) ads->RequestRewardedVideo();
}

bool ServiceControllers::IsRewardedVideoReady() { return ads && ads->IsRewardedVideoReady(); }

bool ServiceControllers::OfferDoublePoints() { return ads && ads->OfferDoublePoints(); }

void ServiceControllers::ShowRewardedVideo() {
    if (ads) ads->ShowRewardedVideo();
}

void ServiceControllers::ReportScore(int score) {
    if (games) games->ReportScore(score);
}

void ServiceControllers::LogAnalyticsEvent(const std::string& name) {
    if (analytics) AnalyticsManager::setAnalyticsEvent(name);
}

void ServiceControllers::OpenAdDebugger() {
    if (ads) ads->OpenMediationDebugger();
}

}  // namespace lumora::services
