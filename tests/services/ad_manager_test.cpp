/*
 * Checks AdManager on a headless scene where the ad SDK, consent, analytics and rating prompt are
 * scripted: a test fires their events by hand and reads back the calls recorded in providers. Time
 * has two sources, the frames run by backend and the fixture's own now for the interstitial gap,
 * so each can be set apart from the other. The table's side is a set of callbacks writing into
 * fixture fields, which the reward tests compare. Apart from the startup tests, a test calls
 * started() before it expects an ad call, because load requests made before the SDK is up are
 * dropped.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/Input.h"
#include "localization/LearningTexts.h"
#include "services/ServiceSettings.h"

namespace {

class Advertising : public ServicesTest {
protected:
    // The base SetUp has to run first: it creates host and gm, which the components and the
    // controller built here depend on.
    void SetUp() override {
        ServicesTest::SetUp();
        ads = host->AddComponent<AdManager>();
        ads->controller = {gm, &gm->match};
        // Running frames does not move now, so the age of the last interstitial is exactly what a
        // test writes into lastInterstitialDate.
        ads->clock = [this] { return now; };
        review = host->AddComponent<InAppReviewManager>();
        review->controller = {gm, &gm->match};
        ads->review = review;
        // The table's side of the double-points reward.
        ads->table.earnedPoints = [this] { return earned; };
        // A paid reward leaves one entry here with the amount, so a double payment shows as a
        // second entry and not as a larger sum.
        ads->table.updateCoins = [this](int c) { credited.push_back(c); };
        ads->table.showCoinsGained = [this](const std::string& s) { coinsLabel = s; };
        ads->table.placeEndButtons = [this](bool offer) { buttonsBesideOffer = offer; };
        engine::GameObject* button = engine::GameObject::Create("RewardedVideoButton");
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        gm->frame.rewardedVideoButton = button;
        gm->frame.rewardedVideoButtonText =
            engine::GameObject::Create("Label", button)->AddComponent<engine::Text>();
        // Starts hidden, so that finding it active later proves OfferDoublePoints switched it on.
        button->SetActive(false);
    }

    // Advertising started and the SDK up, as after a normal launch.
    void started() {
        // The 4.1 s run past the four-second wait for the first requests. Clearing the calls
        // afterwards drops Initialize and those requests, so a test counts only what it caused
        // itself.
        ads->InitAdProperties();
        providers.ads.FireInitialized();
        backend.Run(4.1);
        providers.ads.calls.clear();
    }

    // Owned by the host object like review, so backend's Reset in TearDown ends both and nothing
    // is deleted here.
    AdManager* ads = nullptr;
    InAppReviewManager* review = nullptr;
    // Seconds on the clock handed to AdManager. It starts well above zero so that a test can place
    // the last interstitial some hundred seconds in the past.
    double now = 1000.0;
    int earned = 0;
    std::vector<int> credited;
    std::string coinsLabel;
    // The last argument given to placeEndButtons: true while the end buttons make room for the
    // offer, false once it is gone.
    bool buttonsBesideOffer = false;
};

// The whole launch path is walked by hand instead of through started(), since the order and timing
// of the first calls are what is being tested.
TEST_F(Advertising, ConsentThenMediationStartOnceAndTheFirstRequestsWaitFourSeconds) {
    ads->InitCMP();
    ads->InitCMP();
    EXPECT_TRUE(loggedLine("CMP already init."));
    EXPECT_EQ(providers.consent.updates, 1);

    // With this set, the end of the consent update alone starts advertising; dismissing the form
    // then comes as a second start, and Initialize must still be counted once.
    providers.consent.canRequestAds = true;
    providers.consent.CompleteUpdate();
    EXPECT_TRUE(ads->IS_ADS_INIT) << "ads may be requested: start at once";
    providers.consent.DismissForm();  // the second start is a no-op
    EXPECT_TRUE(loggedLine("Consent form init."));
    EXPECT_EQ(providers.ads.count("Initialize"), 1);
    EXPECT_EQ(providers.ads.sdkKey, lumora::services::CurrentServiceSettings().sdkKey);

    providers.ads.FireInitialized();
    EXPECT_EQ(ads->adUnitId, lumora::services::CurrentServiceSettings().interstitialUnitOther)
        << "a desktop build uses the other platforms' units";
    // 3.9 s stay below the four-second wait and the further 0.2 s bring the total to 4.1, so the
    // two checks bracket the delay from both sides.
    backend.Run(3.9);
    EXPECT_EQ(providers.ads.count("CreateBanner"), 0);
    backend.Run(0.2);
    EXPECT_EQ(providers.ads.calls, (std::vector<std::string>{"Initialize", "CreateBanner",
                                                             "LoadInterstitial", "LoadRewarded"}));
    for (const auto& line : logged) {
        EXPECT_EQ(line.find(providers.ads.sdkKey), std::string::npos) << "the SDK key is never logged";
        EXPECT_EQ(line.find(ads->adUnitId), std::string::npos) << "nor are the ad units";
    }
}

// The update is completed with an error while formThrows is set, and players must still get ads:
// one Initialize, plus a single event naming the step.
TEST_F(Advertising, AFailingConsentStepStartsAdsAndSendsTheErrorEvent) {
    providers.consent.formThrows = true;
    ads->InitCMP();
    providers.consent.CompleteUpdate(std::string("network"));
    EXPECT_TRUE(ads->IS_ADS_INIT);
    EXPECT_EQ(providers.ads.count("Initialize"), 1);
    EXPECT_EQ(providers.analytics.events, std::vector<std::string>{"error_OnConsentInfoUpdated2"});
}

// Early requests are dropped and not queued: after started() has cleared the calls, the only entry
// is the one preload made afterwards.
TEST_F(Advertising, LoadRequestsBeforeTheSdkHasStartedAreIgnored) {
    ads->RequestInterstitial();
    ads->RequestRewardedVideo();
    ads->RequestBanner();
    gm->services->PreloadRewardedVideo();
    EXPECT_TRUE(providers.ads.calls.empty());
    started();
    gm->services->PreloadRewardedVideo();  // the rules' call when a match's last hand starts
    EXPECT_EQ(providers.ads.calls, std::vector<std::string>{"LoadRewarded"});
}

// The first failure sends the whole set of three requests again, not just the banner. The second
// leaves the list at three, so a lasting lack of ads cannot cause endless requests.
TEST_F(Advertising, ABannerFailureIsRetriedOnceThenOnlyLogged) {
    started();
    providers.ads.FireBannerLoadFailed("no fill");
    EXPECT_TRUE(loggedLine("Banner loading failed.:no fill"));
    EXPECT_EQ(providers.ads.calls, (std::vector<std::string>{"CreateBanner", "LoadInterstitial", "LoadRewarded"}));
    providers.ads.FireBannerLoadFailed("no fill");
    EXPECT_EQ(providers.ads.calls.size(), 3u);

    providers.ads.FireBannerLoaded();
    providers.ads.FireBannerLoaded();
    EXPECT_EQ(providers.ads.count("ShowBanner"), 1) << "shown the first time it loads only";
}

// Capping: the gap since the last interstitial, by the configuration's INTER_Capping;
// without a configuration, by its initial 181 s.
TEST_F(Advertising, InterstitialCapping) {
    // One call of ShowInterstitial with its gap and configuration. The limit is inclusive: with
    // 180, a gap of 179.9 s is refused and one of exactly 180 s shows.
    struct Row {
        int capping;          // -2: no configuration was read
        bool shownBefore;     // an interstitial was already shown since launch
        double secondsSince;  // since that one
        bool shows;
    };
    // The -2 rows must stay last. They empty varnelGamesInfo, and a row with a real capping after
    // them would write through an empty optional.
    const Row rows[] = {
        {180, true, 100, false}, {180, true, 179.9, false}, {180, true, 180, true},
        {180, true, 500, true},  {-1, true, 1, true},       {180, false, 0, true},
        {0, true, 0, true},      {-2, true, 1, false},      {-2, true, 180.9, false},
        {-2, true, 181, true},   {-2, false, 0, true},
    };
    // Creates the HouseAds that HouseAds::instance refers to in the loop; the 0 itself is replaced
    // by each row.
    configured(0);
    started();
    for (const Row& row : rows) {
        SCOPED_TRACE("capping " + std::to_string(row.capping) + ", " + std::to_string(row.secondsSince) + " s");
        if (row.capping == -2) HouseAds::instance->varnelGamesInfo.reset();
        else HouseAds::instance->varnelGamesInfo->INTER_Capping = row.capping;
        ads->isInterstitialShown = row.shownBefore;
        // With now at 1000, a gap of 179.9 s puts the last interstitial at 820.1. For rows with
        // shownBefore false the date must not matter, which is why {180, false, 0} shows.
        ads->lastInterstitialDate = now - row.secondsSince;
        // Set for each row so that an ad is on hand and only the capping can refuse it.
        providers.ads.interstitialReady = true;
        providers.ads.calls.clear();
        logged.clear();
        EXPECT_EQ(ads->ShowInterstitial(), row.shows);
        EXPECT_EQ(providers.ads.count("ShowInterstitial"), row.shows ? 1 : 0);
        EXPECT_EQ(loggedLine("Interstitial capping daha dolmadi."), !row.shows);
        // A shown ad restarts the gap from now; without that the next one would be measured from
        // the older date.
        if (row.shows) {
            EXPECT_EQ(ads->lastInterstitialDate, now);
            EXPECT_TRUE(ads->isInterstitialShown);
        }
    }
}

// The gap is 10 s of the required 180, so the ready ad is held back and the rating prompt takes
// its place. It appears only after some frames, hence the 0.35 s run before the check.
TEST_F(Advertising, ACappedOrMissingInterstitialRunsTheRatingCheck) {
    configured(180);
    started();
    gm->match.playerWonLastGame = true;
    ads->isInterstitialShown = true;
    ads->lastInterstitialDate = now - 10;
    providers.ads.interstitialReady = true;
    ads->ShowInterstitial();
    backend.Run(0.35);
    EXPECT_EQ(providers.prompt.shown, 1);
    EXPECT_EQ(providers.ads.count("ShowInterstitial"), 0);
}

TEST_F(Advertising, NoInterstitialDuringADrag) {
    // An empty handler is enough: having IDragHandler on the card is what lets a pointer move
    // become a drag.
    struct Draggable : engine::Component, engine::IDragHandler {
        void OnDrag(engine::PointerEventData&) override {}
    };
    engine::GameObject* card = engine::GameObject::Create("Card_0");
    card->SetSize({200, 300});
    card->AddComponent<engine::Image>();
    card->AddComponent<Draggable>();
    started();
    providers.ads.interstitialReady = true;
    backend.PointerDown({960, 540});
    backend.Step();
    backend.PointerMove({1100, 600});
    backend.Step();
    // Without this check the zero count below could pass for the wrong reason, with no drag under
    // way at all.
    ASSERT_TRUE(engine::Input::IsDragging());
    ads->ShowInterstitial();
    EXPECT_EQ(providers.ads.count("ShowInterstitial"), 0);
    // The frame after the release lets the drag end before the second attempt, which must then
    // show the same ready ad.
    backend.PointerUp({1100, 600});
    backend.Step();
    ads->ShowInterstitial();
    EXPECT_EQ(providers.ads.count("ShowInterstitial"), 1);
}

// The check depends on the buttons being there: InterstitialCapping sets neither of them and still
// gets its ads. Here both exist, and only the next-hand button's active state changes between the
// two attempts.
TEST_F(Advertising, InterstitialsOnlyWhileTheNextHandButtonIsUp) {
    started();
    gm->match.newHandButton = engine::GameObject::Create("NewHandButton");
    gm->match.newGameButton = engine::GameObject::Create("NewGameButton");
    gm->match.newGameButton->SetActive(false);
    providers.ads.interstitialReady = true;
    gm->match.newHandButton->SetActive(false);  // the next hand is being played
    ads->ShowInterstitial();
    EXPECT_EQ(providers.ads.count("ShowInterstitial"), 0);
    gm->match.newHandButton->SetActive(true);
    ads->ShowInterstitial();
    EXPECT_EQ(providers.ads.count("ShowInterstitial"), 1);
}

// Closing the ad asks for exactly one new load. Once an ad is ready a further request is only
// logged, so the count stays at one.
TEST_F(Advertising, AClosedInterstitialIsReloaded) {
    started();
    providers.ads.FireInterstitialHidden();
    EXPECT_EQ(providers.ads.count("LoadInterstitial"), 1);
    providers.ads.interstitialReady = true;
    ads->RequestInterstitial();
    EXPECT_TRUE(loggedLine("Insterstitial already loaded"));
    EXPECT_EQ(providers.ads.count("LoadInterstitial"), 1);
}

// The double-points offer: each row is the event sequence after the offer is shown.
TEST_F(Advertising, DoublePointsRewardIsPaidOnlyWhenWatchedAndAtMostOncePerOffer) {
    // Besides the three events named below, "panel gone" hides the button without withdrawing the
    // offer. Any other text falls through to the withdrawal, so a misspelt event would act as
    // "leave".
    struct Row {
        const char* name;
        std::vector<std::string> events;  // reward, hidden, leave (the panel is left)
        int credits;
    };
    // A reward event alone pays nothing visible at once; the rows vary what happens between it and
    // the hidden event. A repeated pair must find the offer already used.
    const std::vector<Row> rows = {
        {"watched to the end", {"reward", "hidden"}, 1},
        {"closed early", {"hidden"}, 0},
        {"reward event twice", {"reward", "reward", "hidden"}, 1},
        {"hidden twice", {"reward", "hidden", "hidden"}, 1},
        {"reward, hidden, reward, hidden", {"reward", "hidden", "reward", "hidden"}, 1},
        {"reward after the panel was left", {"leave", "reward", "hidden"}, 0},
        {"the end panel went away while the ad was up", {"reward", "panel gone", "hidden"}, 0},
    };
    started();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        credited.clear();
        // Preset to the undoubled label, so a row without a credit proves that the label was left
        // alone.
        coinsLabel = "+40";
        earned = 40;
        providers.ads.FireRewardedLoaded();
        ASSERT_TRUE(ads->OfferDoublePoints());
        EXPECT_TRUE(gm->frame.rewardedVideoButton->activeSelf());
        EXPECT_EQ(gm->frame.rewardedVideoButtonText->text, "X2 ?")
            << "the text of PUAN (no tables here)";
        EXPECT_TRUE(buttonsBesideOffer);
        ads->ShowRewardedVideo();
        // Cleared after the ad is shown, so the LoadRewarded count below covers this row's events
        // only.
        providers.ads.calls.clear();
        for (const auto& e : row.events) {
            if (e == "reward") providers.ads.FireReward();
            else if (e == "hidden") providers.ads.FireRewardedHidden();
            else if (e == "panel gone") gm->frame.rewardedVideoButton->SetActive(false);
            else ads->WithdrawDoublePoints();
        }
        // Payment is checked after a few frames. With 40 earned, the credit is another 40 while
        // the label shows the doubled 80.
        backend.Run(0.3);
        EXPECT_EQ(credited, std::vector<int>(row.credits, 40));
        EXPECT_EQ(coinsLabel, row.credits ? lumora::learning::EarnedLabel(80) : "+40");
        EXPECT_GE(providers.ads.count("LoadRewarded"), 1) << "the next rewarded ad is loaded";
        if (row.credits) {
            EXPECT_FALSE(gm->frame.rewardedVideoButton->activeSelf());
            EXPECT_FALSE(buttonsBesideOffer);
        }
        // Closes an offer that an unpaid row may have left open, so that it cannot be paid in the
        // next row.
        ads->WithdrawDoublePoints();
    }
}

// A table without an X2 button of its own (another platform's scene, say): the offer's
// own state alone must pay the reward exactly once.
TEST_F(Advertising, WithoutAnOfferButtonTheRewardPaysOnce) {
    struct Row {
        const char* name;
        std::vector<std::string> events;
        int credits;
    };
    const std::vector<Row> rows = {
        {"watched to the end", {"reward", "hidden"}, 1},
        {"reward, hidden, reward, hidden", {"reward", "hidden", "reward", "hidden"}, 1},
        {"reward event twice", {"reward", "reward", "hidden"}, 1},
        {"closed early", {"hidden"}, 0},
    };
    // Destroyed while the reference still leads to it, then both references are emptied, so the
    // table has no button whose state could stop a second payment.
    engine::Destroy(gm->frame.rewardedVideoButton.Get());
    gm->frame.rewardedVideoButton.Reset();
    gm->frame.rewardedVideoButtonText.Reset();
    started();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        credited.clear();
        earned = 25;
        providers.ads.FireRewardedLoaded();
        ASSERT_TRUE(ads->OfferDoublePoints());
        ads->ShowRewardedVideo();
        ASSERT_EQ(providers.ads.count("ShowRewarded"), 1) << "the offer is open without a button";
        // Cleared only after the count above, which keeps that ShowRewarded count at one per row.
        providers.ads.calls.clear();
        for (const auto& e : row.events) {
            if (e == "reward")
                providers.ads.FireReward();
            else
                providers.ads.FireRewardedHidden();
        }
        backend.Run(0.3);
        EXPECT_EQ(credited, std::vector<int>(row.credits, 25));
        // With 25 earned, "reward, hidden, reward, hidden" credits 25 once and closes the offer,
        // while an early close credits nothing and leaves it open.
        EXPECT_EQ(ads->doublePointsOffered(), row.credits == 0) << "closed early: still on offer";
        ads->WithdrawDoublePoints();
    }
}

TEST_F(Advertising, NoOfferWithoutARewardedAdAndALoadFailureWithdrawsIt) {
    // Advertising has started and a rewarded ad was requested, but no loaded event was fired, so
    // there is nothing to offer and showing does nothing.
    started();
    EXPECT_FALSE(ads->OfferDoublePoints());
    EXPECT_FALSE(gm->frame.rewardedVideoButton->activeSelf());
    ads->ShowRewardedVideo();
    EXPECT_EQ(providers.ads.count("ShowRewarded"), 0);

    providers.ads.FireRewardedLoaded();
    ASSERT_TRUE(ads->OfferDoublePoints());
    providers.ads.FireRewardedLoadFailed("no fill");
    EXPECT_TRUE(loggedLine("OnRewardedAdLoadFailedEvent::no fill"));
    EXPECT_FALSE(gm->frame.rewardedVideoButton->activeSelf());
    EXPECT_FALSE(buttonsBesideOffer);

    // A failed display requests the next ad. The count of exactly one also shows that the load
    // failure above did not send a request at once.
    providers.ads.FireRewardedDisplayFailed();
    EXPECT_EQ(providers.ads.count("LoadRewarded"), 1);
}

// Saving the trigger name in the options is the way in. The state handed to the debugger may say
// that a key is set but must not contain the key.
TEST_F(Advertising, TheDebuggerTriggerNameOpensTheDebuggerWithoutSecrets) {
    started();
    engine::InputField* field = engine::GameObject::Create("Name")->AddComponent<engine::InputField>();
    gm->options.inputField = field;
    field->SetText(Options::AdDebuggerName);
    gm->options.SavePlayerName();
    ASSERT_EQ(providers.ads.count("ShowMediationDebugger"), 1);
    bool keyLine = false;
    for (const auto& line : providers.ads.debuggerState) {
        EXPECT_EQ(line.find(lumora::services::CurrentServiceSettings().sdkKey), std::string::npos);
        // rfind from position 0 matches only at the start of the line, so this is a prefix test.
        keyLine |= line.rfind("SDK key: set", 0) == 0;
    }
    EXPECT_TRUE(keyLine);
}

}  // namespace
