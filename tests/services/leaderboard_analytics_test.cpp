/*
 * Exercises a score board service, an analytics component and the table's services pointer against
 * scripted providers, with no real network or store. The tests set the platform and provider flags
 * first, then let backend.Step() run the component's Start, or call Start directly, and read the
 * outcome from provider counters, log lines, stored keys and button states. The flags have to be
 * in place before that first step, because the silent sign-in is decided there. The last test uses
 * the plain fixture and follows gm->services as controllers come and go.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "settings/StoredKeys.h"

namespace keys = lumora::settings::keys;

namespace {

class Leaderboard : public ServicesTest {
protected:
    // The base SetUp has to run first, since gm and host are used straight after it. The service
    // is only added here; its Start waits for the first step, which leaves each test room to set
    // its flags.
    void SetUp() override {
        ServicesTest::SetUp();
        gm->options.coinText = engine::GameObject::Create("CoinText")->AddComponent<engine::Text>();
        service = host->AddComponent<GameService>();
        service->controller = {gm, &gm->match};
        service->loginButton = engine::GameObject::Create("LoginButton");
        service->leaderBoardButton = engine::GameObject::Create("LeaderboardButton");
    }
    // Goes through SaveMyPrefs because the stored form is enciphered, then loads so that the total
    // in memory and the stored one agree.
    void localPoints(int points) {
        gm->options.SaveMyPrefs(std::to_string(points));
        gm->options.LoadMyPrefs();
    }
    GameService* service = nullptr;
};

// After a silent sign-in the higher of the stored points and the board score wins.
TEST_F(Leaderboard, SynchronisationAfterSignIn) {
    struct Row {
        int local;
        std::optional<long long> board;
        int localAfter;
        std::vector<long long> reported;
    };
    // The board's 800 beats 500 and is taken over without a report; 900 beats 800, so it stays and
    // is reported; equal values cause neither. The last row's 5,000,000,000 does not fit an int
    // and ends at 2147483647, the largest one.
    const Row rows[] = {
        {500, 800, 800, {}},
        {900, 800, 900, {900}},
        {800, 800, 800, {}},
        {300, std::nullopt, 300, {}},  // no score arrives: nothing to compare, nothing changes
        {10, 5'000'000'000LL, 2147483647, {}},  // more than the stored points can hold
    };
    platform.reachable = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.local);
        localPoints(row.local);
        // The row without a board score expects its label unchanged at 300, so the label must not
        // still hold the 800 of the row before.
        gm->options.coinText->text = std::to_string(row.local);
        // A fresh object drops the scores reported in earlier rows, which would otherwise add to
        // this row's list.
        providers.games = scripted::Games{};
        providers.games.boardScore = row.board;
        service->Start();
        // Loading again makes the total come from the store, so a result changed only in memory
        // would not pass.
        gm->options.LoadMyPrefs();
        EXPECT_EQ(gm->options.newTotalCoin, row.localAfter) << "stored enciphered and read back";
        EXPECT_EQ(gm->options.coinText->text, std::to_string(row.localAfter));
        EXPECT_EQ(providers.games.reported, row.reported);
    }
    EXPECT_TRUE(loggedLine("Login Sucess"));
    EXPECT_TRUE(loggedLine("Player Score:800"));
    EXPECT_EQ(store.GetString(keys::SignedIn), "true");
    EXPECT_FALSE(service->loginButton->activeSelf());
    EXPECT_TRUE(service->leaderBoardButton->activeSelf());
    EXPECT_NE(store.GetString(keys::TotalScore), "800") << "never stored in the clear";
}

TEST_F(Leaderboard, NoInternetAtStartMeansNoSilentSignInButTheButtonStillWorks) {
    platform.reachable = false;
    // The test rests on this default: a board that needs no network would sign in even while
    // offline.
    ASSERT_TRUE(providers.games.needsNetwork);
    backend.Step();  // Start
    EXPECT_EQ(providers.games.authenticateCalls, 0);
    EXPECT_TRUE(service->loginButton->activeSelf());
    EXPECT_FALSE(service->leaderBoardButton->activeSelf());
    service->OpenLeaderBoardScore();
    EXPECT_TRUE(loggedLine("Cannot show leaderboard: not authenticated"));
    service->ReportScore(50);
    EXPECT_TRUE(providers.games.reported.empty()) << "not signed in: nothing reported";

    // The platform is still unreachable, yet the press signs in and opens the board in one go. The
    // second press raises only the shown count, from 1 to 2.
    service->LoginLeaderboardButton();
    EXPECT_EQ(providers.games.authenticateCalls, 1);
    EXPECT_EQ(providers.games.shown, 1);
    EXPECT_TRUE(service->leaderBoardButton->activeSelf());
    service->LoginLeaderboardButton();
    EXPECT_EQ(providers.games.authenticateCalls, 1) << "already signed in: straight to the board";
    EXPECT_EQ(providers.games.shown, 2);
}

// A board that needs no network (the desktop's own) signs in silently while offline.
TEST_F(Leaderboard, ABoardThatNeedsNoNetworkSignsInSilentlyOffline) {
    platform.reachable = false;
    providers.games.needsNetwork = false;
    providers.games.boardScore = 40;
    // With 25 stored against 40 on the board, a total of 40 can only come from the
    // synchronisation.
    localPoints(25);
    backend.Step();  // Start
    EXPECT_EQ(providers.games.authenticateCalls, 1);
    EXPECT_FALSE(service->loginButton->activeSelf());
    EXPECT_TRUE(service->leaderBoardButton->activeSelf());
    EXPECT_EQ(gm->options.newTotalCoin, 40) << "and the synchronisation ran";
}

TEST_F(Leaderboard, AFailedSignInShowsTheSignInButton) {
    platform.reachable = true;
    providers.games.signInSucceeds = false;
    backend.Step();
    EXPECT_TRUE(loggedLine("Login failed"));
    EXPECT_TRUE(service->loginButton->activeSelf());
    // A failed sign-in leaves the key absent rather than storing a negative value.
    EXPECT_FALSE(store.HasKey(keys::SignedIn));
}

TEST_F(Leaderboard, AFlaggedDeviceGetsNoLeaderboard) {
    platform.reachable = true;
    // Set before the step so that the silent sign-in sees it. The network is reachable, so the
    // flag alone keeps both Start and the button press from authenticating.
    providers.analytics.flagged = true;
    backend.Step();
    service->LoginLeaderboardButton();
    service->ReportScore(10);
    EXPECT_EQ(providers.games.authenticateCalls, 0);
    EXPECT_EQ(providers.games.shown, 0);
}

TEST_F(Leaderboard, AnalyticsEventsAreLoggedAndSentAndTheTokenHandlerSubscribed) {
    auto* analytics = host->AddComponent<AnalyticsManager>();
    backend.Step();
    EXPECT_TRUE(analytics->isTokenSubscribed);
    EXPECT_TRUE(providers.analytics.subscribed);
    AnalyticsManager::setAnalyticsEvent("event_game_win");
    EXPECT_TRUE(loggedLine("event_game_win"));
    EXPECT_EQ(providers.analytics.events, std::vector<std::string>{"event_game_win"});

    providers.analytics.available = false;
    // The first manager left this true, so it is cleared by hand; staying false then shows that
    // the second one did not subscribe.
    providers.analytics.subscribed = false;
    host->AddComponent<AnalyticsManager>();
    backend.Step();
    EXPECT_FALSE(providers.analytics.subscribed);
    EXPECT_TRUE(loggedContaining("MissingDependency"));
}

// The table's calls reach the controllers while any of them exists; a call for one
// that is gone does what the table does without it, and once the last goes the table
// is back on "no such service".
TEST_F(ServicesTest, TheTableReachesTheControllersWhileAnyExists) {
    ASSERT_EQ(gm->services, &TableServices::None());
    engine::GameObject* analyticsHost = engine::GameObject::Create("Analytics");
    analyticsHost->AddComponent<AnalyticsManager>();
    engine::GameObject* adsHost = engine::GameObject::Create("Ads");
    adsHost->AddComponent<AdManager>();
    // No step has run yet: adding the components is enough to move the pointer off None().
    EXPECT_NE(gm->services, &TableServices::None());
    gm->services->LogAnalyticsEvent("event_game_win");
    EXPECT_EQ(providers.analytics.events, std::vector<std::string>{"event_game_win"});

    engine::Destroy(adsHost);
    // Destruction takes effect during the step, so the pointer is looked at only afterwards.
    backend.Step();
    ASSERT_NE(gm->services, &TableServices::None()) << "analytics is still there";
    bool proceeded = false;
    // The callback has to run inside the call, as no step follows before the check.
    gm->services->ShowDueInterstitial([&] { proceeded = true; });
    EXPECT_TRUE(proceeded) << "no advertising: the button's action runs at once";
    EXPECT_FALSE(gm->services->OfferDoublePoints());

    engine::Destroy(analyticsHost);
    backend.Step();
    EXPECT_EQ(gm->services, &TableServices::None());
    // The pointer stays callable with no controller left; the event goes nowhere and the count
    // stays at 1.
    gm->services->LogAnalyticsEvent("event_game_lost");
    EXPECT_EQ(providers.analytics.events.size(), 1u);
}

}  // namespace
