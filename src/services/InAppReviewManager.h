#pragma once
// Asks a player who has just won for a store rating, at most once per install, and
// runs the platform's review flow with the store page as the fallback.
#include <optional>
#include <string>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "services/Providers.h"

class MatchFlow;

class InAppReviewManager : public engine::Component {
public:
    InAppReviewManager() = default;
    InAppReviewManager(const InAppReviewManager&) = delete;

    // The rating check (after a capped interstitial, or when none was ready).
    void CheckForInAppReview();
    // The review flow; on any error the store page opens instead.
    void RequestReview();
    // Marks the rating as given and opens the store page (a setting; none: logged only).
    static void OpenStorePage();

    // The rate prompt (rate_prompt.cpp). The rating check reads and clears the table's
    // playerWonLastGame, which the hand end sets.
    bool isPlayerSaidRateLater = false;  // a scene value; nothing sets it
    // The table controller, given by the services scene (none: no rating check).
    engine::PartHandle<MatchFlow> controller;
    // The rate prompt's title, message and rate / later / reject button texts.
    std::string RB_Title;
    std::string RB_Message;
    std::string RB_Rate;
    std::string RB_Post;
    std::string RB_Reject;
    // Fills the five texts for the current language.
    void RatePromptDefaults();
    // Waits 0.3 s, then shows the rate prompt with those texts. The rating check runs
    // it here, not on the table: the check comes as the player presses next hand, and
    // the new hand's start stops the table's routines.
    engine::Routine ShowRatePrompt();
    // Shows the rate prompt with those texts now.
    void OpenRatePrompt();

private:
    std::optional<lumora::services::ReviewProvider::ReviewInfo> reviewInfo_;
};
