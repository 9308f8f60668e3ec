#pragma once
// Asks a player who has just won for a store rating, at most once per install, and
// runs the platform's review flow with the store page as the fallback.
#include <optional>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "services/Providers.h"

class InAppReviewManager : public engine::Component {
public:
    static inline InAppReviewManager* instance = nullptr;

    InAppReviewManager() = default;
    InAppReviewManager(const InAppReviewManager&) = delete;
    ~InAppReviewManager() override;

    void Awake() override;
    void OnDestroy() override;

    // The rating check (after a capped interstitial, or when none was ready).
    void CheckForInAppReview();
    // The review flow; on any error the store page opens instead.
    void RequestReview();
    // Marks the rating as given and opens the store page (a setting; none: logged only).
    static void OpenStorePage();

private:
    // The prompt's 0.3 s wait runs here, not on the table: the check comes as the
    // player presses next hand, and the new hand's start stops the table's routines.
    engine::Routine openPromptSoon();
    std::optional<lumora::services::ReviewProvider::ReviewInfo> reviewInfo_;
};
