/*
 * Decides whether a win may lead to the rate prompt, and runs the review behind it. The check uses
 * up the win, records itself in storage and starts the prompt coroutine. The review request is a
 * separate entry: it gets review info from the provider, then launches the flow with it, and a
 * failure at either stage ends at the store page.
 */
#include "services/InAppReviewManager.h"

#include <exception>

#include "engine/Platform.h"
#include "engine/Store.h"
#include "log/Log.h"
#include "services/HouseAds.h"
#include "services/ServiceSettings.h"
#include "settings/StoredKeys.h"
#include "match/MatchFlow.h"

namespace lg = lumora::log;
namespace keys = lumora::settings::keys;
using lumora::services::Review;

void InAppReviewManager::CheckForInAppReview() {
    try {
        MatchFlow* gm = controller.Get();
        if (!gm || isPlayerSaidRateLater || !gm->playerWonLastGame) return;
        engine::KeyValueStore& store = engine::Storage();
        // The returns up to here change nothing, so a later check can still pass; once the key is
        // stored, checks stop here.
        if (store.HasKey(keys::IsInAppReviewCalled)) return;
        // 181 is the value before any configuration arrived: no rating without one.
        if (!HouseAds::instance || HouseAds::instance->INTER_Capping == 181) return;
        // The win and the stored key are settled before the coroutine starts, so a check made
        // during the prompt's wait starts no second one.
        gm->playerWonLastGame = false;
        store.SetInt(keys::IsInAppReviewCalled, 1);
        store.DeleteKey(keys::Rate);
        store.SetInt(keys::RateCounter, 2);
        lg::info("Rate panel opened.");
        engine::StartCoroutine(this, ShowRatePrompt());
    } catch (const std::exception& e) {
        lg::warning(std::string("Rating check failed: ") + e.what());
    }
}

void InAppReviewManager::RequestReview() {
    lg::info("Show native review panel.");
    // A reply may come after this component is gone, so both callbacks test a handle instead of
    // using this.
    engine::Handle<InAppReviewManager> self(this);
    Review().RequestReviewFlow([self](const std::string& error, std::optional<lumora::services::ReviewProvider::ReviewInfo> info) {
        if (!self) return;
        if (!error.empty() || !info) {
            // Missing info with an empty error is a failure too, logged as ERROR:NoReviewInfo.
            lg::warning("ERROR:" + (error.empty() ? std::string("NoReviewInfo") : error));
            OpenStorePage();
            return;
        }
        self->reviewInfo_ = info;
        Review().LaunchReviewFlow(*info, [self](const std::string& launchError) {
            if (!self) return;
            self->reviewInfo_.reset();
            if (!launchError.empty()) {
                OpenStorePage();
                lg::warning("ERROR:" + launchError);
            }
        });
    });
}

void InAppReviewManager::OpenStorePage() {
    engine::Storage().SetInt(keys::Rate, 1);
    const std::string& url = lumora::services::CurrentServiceSettings().storePageUrl;
    if (url.empty()) {
        lg::info("No store page configured");
        return;
    }
    if (!engine::Device().OpenURL(url)) lg::warning("The store page could not be opened");
}
