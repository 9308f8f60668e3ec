#include <gtest/gtest.h>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "localization/LearningTexts.h"
#include "app/modes/Autoplay.h"
#include "app/modes/PointerPlayer.h"
#include "app/modes/SceneCheck.h"
#include "app/modes/WatchPlayer.h"
#include "app/modes/WatchRun.h"
#include "engine/Input.h"
#include "services/ServicesScene.h"
#include "settings/StoredKeys.h"

namespace {

// The services on the real table scene, as the desktop game starts them.
class TableServices : public lumora::testing::SceneFixture {
protected:
    void start(const std::string& configUrl = "") {
        Build(11);
        lumora::services::DesktopServicesConfig config;
        config.canvas = gm()->frame.canvas ? gm()->frame.canvas.Get() : gm()->gameObject();
        config.controller = {gm(), &gm()->match};
        config.bannerPlace = gm()->frame.adImageTransform.Get();
        config.configUrl = configUrl;
        runtime = std::make_unique<lumora::services::DesktopServiceRuntime>(config);
    }
    void TearDown() override { runtime.reset(); }
    std::unique_ptr<lumora::services::DesktopServiceRuntime> runtime;
};

// On the right-handed table and on the mirrored one the banner takes a place of its own.
class TableServicesHanded : public TableServices, public ::testing::WithParamInterface<const char*> {};

TEST_P(TableServicesHanded, TheBannerCoversNoCardButtonOrLabel) {
    store().SetString(lumora::settings::keys::HandOfPlayer, GetParam());
    start();
    const bool mirrored = std::string(GetParam()) == "LeftHanded";
    ASSERT_EQ(gm()->tableArea.deck->position().x > 960.0f, mirrored)
        << "the deck is on the player's side";
    // The headless checks count the scene's objects between hands: advertising starting
    // in the middle of a match must not change that number.
    const int objects = lumora::match::countSceneObjects();
    Run(6.0);
    engine::GameObject* banner = runtime->providers().ads()->banner();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->activeInHierarchy());
    EXPECT_EQ(lumora::match::countSceneObjects(), objects);
    const auto covered = lumora::services::BannerOverlaps(banner);
    std::string names;
    for (const auto& n : covered) names += n + " ";
    EXPECT_TRUE(covered.empty()) << "the banner covers: " << names;
}

INSTANTIATE_TEST_SUITE_P(Hands, TableServicesHanded, ::testing::Values("RightHanded", "LeftHanded"));

// The banner's place is the ad button: it takes no press before the banner is up,
// and a press on the banner shows an interstitial, during a hand too.
TEST_F(TableServices, APressOnTheBannerShowsAnInterstitial) {
    start();
    auto& house = *runtime->providers().ads();
    engine::GameObject* place = gm()->frame.adImageTransform.Get();
    engine::Vec2 c[4];
    place->WorldCorners(c);
    const engine::Vec2 centre = (c[0] + c[2]) * 0.5f;
    backend().Click(centre);
    Step();
    EXPECT_EQ(house.interstitialPanel(), nullptr);
    EXPECT_NE(engine::Input::Raycast(centre).Get(), place) << "an empty place lets presses through";

    AdManager* ads = runtime->components().ads;
    ASSERT_TRUE(RunUntil([&] {
        return house.banner() && house.banner()->activeInHierarchy() &&
               house.IsInterstitialReady(ads->adUnitId);
    }, 20.0));
    ASSERT_FALSE(gm()->match.handOverShown);
    backend().Click(centre);
    Step();
    EXPECT_NE(house.interstitialPanel(), nullptr);
    EXPECT_TRUE(lumora::services::CloseServicePanel());
    Step();
    EXPECT_EQ(house.interstitialPanel(), nullptr);
    EXPECT_TRUE(lumora::services::BannerOverlaps(house.banner()).empty());
}

// Two one-hand matches watched on the table: the first interstitial after launch comes
// between the hands, the X2 offer at each match end, and the driver gets past them.
TEST_F(TableServices, AWatchedGameShowsInterstitialsOnlyBetweenHands) {
    store().SetInt(lumora::settings::keys::GameLenght, 1);
    start();
    WatchPlayer* watch = gm()->gameObject()->AddComponent<WatchPlayer>(*gm());
    watch->matchesToPlay = 2;
    auto& house = *runtime->providers().ads();
    int interstitials = 0;
    int offers = 0;
    bool wasOpen = false;
    bool offerWasUp = false;
    std::string problem;
    ASSERT_TRUE(RunUntil([&] {
        const bool open = house.interstitialPanel() != nullptr;
        if (open && !wasOpen) {
            ++interstitials;
            if (!gm()->match.handOverShown) problem = "an interstitial during a hand";
        }
        wasOpen = open;
        const bool offerUp =
            gm()->frame.rewardedVideoButton && gm()->frame.rewardedVideoButton->activeInHierarchy();
        if (offerUp && !offerWasUp) {
            ++offers;
            const auto covered = lumora::services::BannerOverlaps(house.banner());
            if (!covered.empty()) problem = "the banner covers " + covered.front() + " at the hand end";
        }
        offerWasUp = offerUp;
        return watch->done();
    }, 4000.0));
    EXPECT_EQ(problem, "");
    EXPECT_GE(interstitials, 1) << "the first one after launch is never capped";
    EXPECT_EQ(offers, 2) << "a rewarded ad is ready at each match end";
}

// The interstitial due at a hand end waits for the player to leave the result: it
// shows on the next-hand press, the hand starts when it is closed, and without a
// configuration the initial 181 s gap still holds.
class InterstitialAtTheHandEnd : public TableServices {
protected:
    // Ends the hand being played (seat `finisher` goes out) and lets the result show.
    void endHand(int finisher) {
        ASSERT_TRUE(RunUntil([&] { return !gm()->match.handOverShown; }, 30.0));
        gm()->match.OnFinishAction(finisher, 5, 0.7f);
        Run(5.0);
        ASSERT_TRUE(gm()->match.newHandButton->activeInHierarchy());
    }
    void pressNextHand() { gm()->match.newHandButton->GetComponent<engine::Button>()->onClick(); }
    lumora::services::HouseAdProvider& house() { return *runtime->providers().ads(); }
};

TEST_F(InterstitialAtTheHandEnd, ItShowsWhenThePlayerPressesNextHandNotOverTheResult) {
    store().SetInt(lumora::settings::keys::GameLenght, 5);
    start();  // no configuration address: the download fails
    ASSERT_TRUE(RunUntil(
        [&] { return house().IsInterstitialReady(runtime->components().ads->adUnitId); }, 20.0));

    endHand(1);
    EXPECT_EQ(house().interstitialPanel(), nullptr) << "the result and the board stay visible";
    EXPECT_FALSE(gm()->match.gameResultText->text.empty());
    pressNextHand();
    Step();
    ASSERT_NE(house().interstitialPanel(), nullptr);
    Run(2.0);
    EXPECT_TRUE(gm()->match.handOverShown) << "the next hand waits for the ad";
    pressNextHand();  // a second press under the ad does not start a second hand
    ASSERT_TRUE(lumora::services::CloseServicePanel());
    Step();
    EXPECT_EQ(house().interstitialPanel(), nullptr);
    EXPECT_FALSE(gm()->match.newHandButton->activeInHierarchy())
        << "the press takes effect on the close";
    EXPECT_EQ(lumora::testing::LiveTable().numOfPlayedGame, 2);

    // Within the initial gap: the next press starts the hand at once, with no ad.
    endHand(2);
    pressNextHand();
    Step();
    EXPECT_EQ(house().interstitialPanel(), nullptr);
    EXPECT_FALSE(gm()->match.newHandButton->activeInHierarchy());

    // Once the gap has passed an ad is due again, still only on the press.
    Run(185.0);
    endHand(3);
    EXPECT_EQ(house().interstitialPanel(), nullptr);
    pressNextHand();
    Step();
    EXPECT_NE(house().interstitialPanel(), nullptr);
}

TEST_F(InterstitialAtTheHandEnd, AtAMatchEndItWaitsForNewMatchBesideTheX2Offer) {
    store().SetInt(lumora::settings::keys::GameLenght, 1);
    start();
    ASSERT_TRUE(RunUntil(
        [&] { return house().IsInterstitialReady(runtime->components().ads->adUnitId); }, 20.0));
    ASSERT_TRUE(RunUntil([&] { return !gm()->match.handOverShown; }, 30.0));
    gm()->match.OnFinishAction(2, 5, 0.7f);
    Run(5.0);
    ASSERT_TRUE(gm()->match.newGameButton->activeInHierarchy());
    EXPECT_TRUE(gm()->frame.rewardedVideoButton->activeInHierarchy());
    EXPECT_EQ(house().interstitialPanel(), nullptr);
    gm()->match.newGameButton->GetComponent<engine::Button>()->onClick();
    Step();
    ASSERT_NE(house().interstitialPanel(), nullptr);
    EXPECT_TRUE(gm()->match.newGameButton->activeInHierarchy())
        << "the match ends only once the ad is closed";
    ASSERT_TRUE(lumora::services::CloseServicePanel());
    Step();
    EXPECT_FALSE(gm()->match.newGameButton->activeInHierarchy());
    EXPECT_FALSE(gm()->frame.rewardedVideoButton->activeInHierarchy());
}

// A capped interstitial runs the rating check as the player presses next hand; the
// prompt opens a moment later and is not lost to the new hand's start.
TEST_F(InterstitialAtTheHandEnd, TheRatePromptAfterACappedInterstitialSurvivesTheNextHandsStart) {
    engine::HttpResult ok;
    ok.ok = true;
    ok.status = 200;
    ok.body = R"({"INTER_Capping": 120})";
    platform().SetResponse("http://127.0.0.1:9/c.json", ok);
    store().SetInt(lumora::settings::keys::GameLenght, 5);
    start("http://127.0.0.1:9/c.json");
    ASSERT_TRUE(RunUntil(
        [&] {
            lumora::services::CloseServicePanel();  // the consent question
            return house().IsInterstitialReady(runtime->components().ads->adUnitId);
        },
        30.0));
    endHand(1);
    pressNextHand();
    Step();
    ASSERT_TRUE(lumora::services::CloseServicePanel()) << "the first interstitial is never capped";
    Step();

    endHand(0);  // the player wins this one
    ASSERT_TRUE(gm()->match.playerWonLastGame);
    pressNextHand();
    Run(1.0);
    EXPECT_NE(runtime->providers().ratePrompt().panel(), nullptr);
    EXPECT_EQ(house().interstitialPanel(), nullptr);
}

// The autoplay driver works through pointer events only: it answers the consent
// question by pressing the dialog's button before it touches the table.
TEST_F(TableServices, TheAutoplayDriverAnswersTheConsentDialogWithThePointer) {
    engine::HttpResult ok;
    ok.ok = true;
    ok.status = 200;
    ok.body = R"({"INTER_Capping": 0})";
    platform().SetResponse("http://127.0.0.1:9/c.json", ok);
    start("http://127.0.0.1:9/c.json");
    lumora::rack::AddPointerPlayer(*gm(), 1, 5, true);
    bool consentSeen = false;
    ASSERT_TRUE(RunUntil([&] {
        consentSeen |= runtime->providers().consent().dialog() != nullptr;
        return runtime->store().HasKey(lumora::services::desktop_keys::Consent);
    }, 30.0));
    EXPECT_TRUE(consentSeen);
    EXPECT_EQ(runtime->store().GetString(lumora::services::desktop_keys::Consent), "decline");
    EXPECT_TRUE(runtime->components().ads->IS_ADS_INIT);
}

// The watch driver takes the X2 offer on the matches its seed picks, watches the ad to
// its end and checks the match's points were added once more, exactly once.
TEST_F(TableServices, TheWatchDriverTakesTheX2OfferOnSomeMatchesAndChecksItPaysOnce) {
    store().SetInt(lumora::settings::keys::GameLenght, 1);
    start();
    WatchPlayer* watch = gm()->gameObject()->AddComponent<WatchPlayer>(*gm());
    watch->doublePointsSeed = 3;
    int picked = 0;
    for (int m = 0; m < 4; ++m) picked += watch->TakesDoublePoints(m);
    ASSERT_GT(picked, 0);
    ASSERT_LT(picked, 4) << "some matches, not all";
    watch->matchesToPlay = 4;
    const auto run = lumora::match::RunWatchedMatches(backend(), *gm(), *watch);
    EXPECT_EQ(run.failure, "");
    EXPECT_EQ(watch->doublePointsTaken, picked) << "an offer at every match end";
    EXPECT_EQ(watch->doublePointsPaid, picked);
}

TEST_F(TableServices, TheWatchDriverFailsTheRunWhenTheX2RewardPaysTwice) {
    store().SetInt(lumora::settings::keys::GameLenght, 1);
    start();
    runtime->components().ads->table.updateCoins = [this](int coins) {
        gm()->match.UpdateCoins(2 * coins);
    };
    WatchPlayer* watch = gm()->gameObject()->AddComponent<WatchPlayer>(*gm());
    watch->doublePointsSeed = 3;
    watch->matchesToPlay = 4;
    const auto run = lumora::match::RunWatchedMatches(backend(), *gm(), *watch);
    EXPECT_NE(run.failure.find("X2"), std::string::npos) << run.failure;
    EXPECT_EQ(watch->doublePointsPaid, 0);
}

TEST_F(TableServices, TheX2OfferDoublesTheMatchPointsWhenWatched) {
    store().SetInt(lumora::settings::keys::GameLenght, 1);
    start();
    WatchPlayer* watch = gm()->gameObject()->AddComponent<WatchPlayer>(*gm());
    watch->matchesToPlay = 1;
    auto offerUp = [&] {
        return gm()->frame.rewardedVideoButton &&
               gm()->frame.rewardedVideoButton->activeInHierarchy();
    };
    ASSERT_TRUE(RunUntil(offerUp, 4000.0));
    Run(0.5);  // the match's points are credited
    const int before = gm()->options.newTotalCoin;
    const int earned = gm()->match.player1_earned;
    ASSERT_GT(earned, 0);
    EXPECT_EQ(gm()->frame.rewardedVideoButtonText->text.rfind("X2 ", 0), 0u);
    while (lumora::services::CloseServicePanel()) Step();  // an interstitial may be up first
    gm()->frame.rewardedVideoButton->GetComponent<engine::Button>()->onClick();
    auto& house = *runtime->providers().ads();
    ASSERT_NE(house.rewardedPanel(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return house.rewardPaid(); }, 10.0));
    lumora::services::CloseServicePanel();  // unless the watch driver already has
    Step();
    EXPECT_EQ(house.rewardedPanel(), nullptr);
    Run(0.5);
    EXPECT_EQ(gm()->options.newTotalCoin, before + earned);
    EXPECT_EQ(gm()->match.coinGainedText->text, lumora::learning::EarnedLabel(2 * earned));
    EXPECT_FALSE(offerUp());
    gm()->options.LoadMyPrefs();
    EXPECT_EQ(gm()->options.newTotalCoin, before + earned) << "stored";
}


// A press on the X2 offer by the person watching, while the driver plays on: the
// driver waits for the ad like a player would, and the points double once.
TEST_F(TableServices, AManualX2PressDuringAWatchedRunPaysOnce) {
    store().SetInt(lumora::settings::keys::GameLenght, 1);
    start();
    WatchPlayer* watch = gm()->gameObject()->AddComponent<WatchPlayer>(*gm());
    watch->matchesToPlay = 3;  // the driver goes on to a new match after this one
    auto offerUp = [&] {
        return gm()->frame.rewardedVideoButton &&
               gm()->frame.rewardedVideoButton->activeInHierarchy();
    };
    ASSERT_TRUE(RunUntil(offerUp, 4000.0));
    while (lumora::services::CloseServicePanel()) Step();  // an interstitial may be up first
    Run(0.5);
    const int before = gm()->options.newTotalCoin;
    const int earned = gm()->match.player1_earned;
    const int matches = watch->matchesFinished;
    ASSERT_GT(earned, 0);
    gm()->frame.rewardedVideoButton->GetComponent<engine::Button>()->onClick();
    auto& house = *runtime->providers().ads();
    ASSERT_NE(house.rewardedPanel(), nullptr);
    // Longer than the ad and the driver's pause together: it closes the paid ad and
    // presses on to the next match.
    ASSERT_TRUE(RunUntil(
        [&] {
            return watch->matchesFinished > matches &&
                   !gm()->match.newGameButton->activeInHierarchy();
        },
        60.0));
    Run(1.0);
    EXPECT_EQ(house.rewardedPanel(), nullptr);
    EXPECT_EQ(gm()->options.newTotalCoin, before + earned);
    EXPECT_EQ(watch->failure, "");
}

}  // namespace
