/*
 * Plays the desktop services as a player would, with the real house ads, consent dialog, local
 * leaderboard, event counts and rate prompt on a headless canvas. start() builds a
 * DesktopServiceRuntime, frames let its delayed steps happen, and clicks go to the panels it
 * opens. Two stores are involved: settings holds the game's own values in memory, while the
 * runtime keeps its data on disk in folder. A relaunch is therefore played by resetting the
 * runtime and calling start() again with the same folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "localization/LearningTexts.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "log/Log.h"
#include "services/ServiceSettings.h"
#include "services/ServicesScene.h"
#include "services/desktop/PanelKit.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"

namespace fs = std::filesystem;
using lumora::services::DesktopServiceRuntime;
using lumora::services::ServicePanelPress;

namespace {

// The canned reply is registered under this exact text, so start() must be given the same address
// for the reply to be found.
constexpr char kConfigUrl[] = "http://127.0.0.1:9/c.json";

// The desktop providers on a headless scene: what a player of the desktop game sees.
class DesktopServices : public ::testing::Test {
protected:
    void SetUp() override {
        Varnel::Localization::Language = "en";
        engine::SetStorage(&settings);
        platform.Install();
        previousSink = lumora::log::setSink([this](lumora::log::Level, std::string_view line) {
            logged.emplace_back(line);
        });
        // The test's name keeps tests from sharing data. A later run can arrive at the same path,
        // so leftovers are deleted before the start.
        folder = fs::temp_directory_path() /
                 ("lumora-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        gm = engine::GameObject::Create("Canvas")->AddComponent<GameManager>();
        canvas = gm->gameObject();
        canvas->SetSize({1920, 1080});
    }
    void TearDown() override {
        // The runtime goes before the scene that its components and panels live in, and before its
        // folder is deleted. The log sink captures this fixture, so it is put back before the
        // fixture ends.
        runtime.reset();
        backend.engine().Reset();
        lumora::log::setSink(previousSink);
        engine::SetStorage(nullptr);
        fs::remove_all(folder);
    }

    // Can be called again for a second launch. It reads gm and canvas as they are now, so a test
    // that reset the scene must replace both first. ads and the table callbacks are renewed
    // because the runtime brings new components.
    void start(const std::string& url = "", engine::GameObject* bannerPlace = nullptr) {
        lumora::services::DesktopServicesConfig config;
        config.canvas = canvas;
        config.controller = {gm, &gm->match};
        config.bannerPlace = bannerPlace;
        config.dataFolder = folder;
        config.configUrl = url;
        runtime = std::make_unique<DesktopServiceRuntime>(config);
        ads = runtime->components().ads;
        ads->table.earnedPoints = [] { return 30; };
        ads->table.updateCoins = [this](int c) { credited.push_back(c); };
        ads->table.showCoinsGained = [this](const std::string& s) { coinsLabel = s; };
    }
    // A configuration that reads: the consent step runs before the ads.
    void serveConfiguration() {
        // Has to be called before start() with the same address, so the reply is in place when the
        // download begins.
        engine::HttpResult ok;
        ok.ok = true;
        ok.status = 200;
        ok.body = R"({"INTER_Capping": 120})";
        platform.SetResponse(kConfigUrl, ok);
    }
    // Presses the button a player would press to get past the open panel.
    bool pressThrough() {
        // No point is returned when there is no panel, or while a rewarded ad is still counting
        // down; the result is then false and nothing is clicked.
        auto point = ServicePanelPress();
        if (!point) return false;
        backend.Click(*point);
        return true;
    }
    // Valid only between start() and the reset of the runtime.
    lumora::services::HouseAdProvider& house() { return *runtime->providers().ads(); }

    // Declared first and so destroyed last, after the members that refer to objects in its scene.
    engine::HeadlessBackend backend;
    engine::MemoryStore settings;
    engine::HeadlessPlatform platform;
    lumora::log::Sink previousSink;
    std::vector<std::string> logged;
    fs::path folder;
    GameManager* gm = nullptr;
    engine::GameObject* canvas = nullptr;
    std::unique_ptr<DesktopServiceRuntime> runtime;
    // Belongs to the current runtime's components and dangles after runtime.reset() until start()
    // sets it again.
    AdManager* ads = nullptr;
    std::vector<int> credited;
    std::string coinsLabel;
};

TEST_F(DesktopServices, HouseBannerAndInterstitialWithoutAConfiguration) {
    engine::GameObject* place = engine::GameObject::Create("AdImage", canvas);
    place->SetAnchor({0, 0});
    place->SetLocalPosition({960, 1050});
    place->SetSize({728, 60});
    start("", place);
    // Long enough for the four-second wait before the first ad requests and for the house ads to
    // load.
    backend.Run(5.0);
    ASSERT_TRUE(ads->IS_ADS_INIT);
    EXPECT_FALSE(ads->isCMPInit) << "no configuration: no consent step";
    engine::GameObject* banner = house().banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    engine::Vec2 corners[4];
    banner->WorldCorners(corners);
    // The place is 728 by 60 around (960, 1050): its left edge is 960 - 364 = 596 and its top edge
    // 1050 + 30 = 1080.
    EXPECT_NEAR(corners[0].x, 596, 0.5);
    EXPECT_NEAR(corners[2].y, 1080, 0.5) << "the banner fills the table's place for it";
    EXPECT_EQ(engine::Input::Raycast({960, 1050}), nullptr) << "the banner takes no presses";
    EXPECT_TRUE(lumora::services::BannerOverlaps(banner).empty());
    // What the overlap check finds: an active button or labelled text under the strip.
    engine::GameObject* under = engine::GameObject::Create("SeatName", canvas);
    under->SetAnchor({0, 0});
    under->SetLocalPosition({700, 1030});
    // The label covers y from 1010 to 1050 and the banner starts at 1020, so they share a strip 30
    // high.
    under->SetSize({200, 40});
    under->AddComponent<engine::Text>()->text = "Bot";
    EXPECT_EQ(lumora::services::BannerOverlaps(banner), std::vector<std::string>{"SeatName"});
    under->SetActive(false);
    EXPECT_TRUE(lumora::services::BannerOverlaps(banner).empty());

    // A press on the table while the interstitial is up does not reach the table.
    int tablePresses = 0;
    engine::GameObject* tableButton = engine::GameObject::Create("TableButton", canvas);
    tableButton->SetAnchor({0, 0});
    tableButton->SetLocalPosition({300, 300});
    tableButton->AddComponent<engine::Image>();
    // The counter tells whether a press got through. The same point is clicked with the panel up
    // and again after it closes, so the zero is known to come from the panel and not from a missed
    // button.
    tableButton->AddComponent<engine::Button>()->onClick = [&] { ++tablePresses; };
    ads->ShowInterstitial();
    ASSERT_NE(house().interstitialPanel(), nullptr);
    backend.Click({300, 300});
    EXPECT_EQ(tablePresses, 0);
    EXPECT_TRUE(lumora::services::ServicePanelOpen());
    ASSERT_TRUE(pressThrough());
    EXPECT_EQ(house().interstitialPanel(), nullptr);
    EXPECT_FALSE(lumora::services::ServicePanelOpen());
    // The next house ad is not ready at once after the close, so some frames pass before it is
    // checked.
    backend.Run(0.6);
    EXPECT_TRUE(house().IsInterstitialReady(ads->adUnitId)) << "reloaded after the close";
    backend.Click({300, 300});
    EXPECT_EQ(tablePresses, 1);

    // The watch driver's way: the close button's own click.
    ads->isInterstitialShown = false;
    // The flag was cleared because an interstitial has just been shown; otherwise the gap of 181 s
    // used without a configuration would hold this one back.
    ads->ShowInterstitial();
    ASSERT_NE(house().interstitialPanel(), nullptr);
    EXPECT_TRUE(lumora::services::CloseServicePanel());
    EXPECT_EQ(house().interstitialPanel(), nullptr);
    // With no panel left to close, the call reports false.
    EXPECT_FALSE(lumora::services::CloseServicePanel());
}

TEST_F(DesktopServices, RewardedPanelPaysOnlyWhenWatchedToTheEnd) {
    engine::GameObject* x2 = engine::GameObject::Create("RewardedVideoButton", canvas);
    x2->AddComponent<engine::Image>();
    x2->AddComponent<engine::Button>();
    gm->frame.rewardedVideoButton = x2;
    gm->frame.rewardedVideoButtonText =
        engine::GameObject::Create("Text", x2)->AddComponent<engine::Text>();
    x2->SetActive(false);
    start();
    // Passes the start delay, so a rewarded ad is loaded and the offer below can be made.
    backend.Run(5.0);

    // Closed early: the close button is there from the start, and pays nothing.
    ASSERT_TRUE(ads->OfferDoublePoints());
    ads->ShowRewardedVideo();
    ASSERT_NE(house().rewardedPanel(), nullptr);
    backend.Run(2.0);
    // More than 2.5 s remain after 2 s, and 5.1 s are enough further down, so the countdown lasts
    // between 4.5 and 5.1 s.
    EXPECT_GT(house().rewardSecondsLeft(), 2.5f);
    EXPECT_FALSE(ServicePanelPress()) << "a driver watches to the end";
    // Clicked by its name because ServicePanelPress gives no point during the countdown.
    backend.Click(house().rewardedPanel()->FindDeep(lumora::services::panel::kCloseButtonName)->position());
    backend.Run(0.5);
    EXPECT_EQ(house().rewardedPanel(), nullptr);
    EXPECT_TRUE(credited.empty());
    EXPECT_TRUE(x2->activeSelf()) << "the offer stays for another try";

    // Watched: the countdown ends, the close button pays once.
    backend.Run(0.6);
    ads->ShowRewardedVideo();
    // The countdown starts afresh with the second showing; the 2 s watched before do not count
    // towards it.
    backend.Run(5.1);
    // The reward is earned before the panel closes, but the coins are checked only after the
    // close: 30 credited and a label for 60.
    EXPECT_TRUE(house().rewardPaid());
    ASSERT_TRUE(pressThrough());
    backend.Run(0.3);
    EXPECT_EQ(credited, std::vector<int>{30});
    EXPECT_EQ(coinsLabel, lumora::learning::EarnedLabel(60));
    EXPECT_FALSE(x2->activeSelf());
    ads->ShowRewardedVideo();
    EXPECT_EQ(house().rewardedPanel(), nullptr) << "no second offer in the same match";
}

TEST_F(DesktopServices, ConsentIsAskedOnceAndRemembered) {
    serveConfiguration();
    start(kConfigUrl);
    // Enough frames for the canned configuration to be read and the dialog to open.
    backend.Run(1.0);
    ASSERT_TRUE(ads->isCMPInit);
    ASSERT_NE(runtime->providers().consent().dialog(), nullptr);
    EXPECT_FALSE(ads->IS_ADS_INIT) << "advertising waits for the answer";
    ASSERT_TRUE(pressThrough());  // a driver declines
    EXPECT_TRUE(ads->IS_ADS_INIT);
    // The answer is read from the runtime's own store, not from settings; that store is what the
    // next launch opens.
    EXPECT_EQ(runtime->store().GetString(lumora::services::desktop_keys::Consent), "decline");
    // The four-second wait begins only with the answer, so the banner needs a further run.
    backend.Run(5.0);
    EXPECT_TRUE(house().banner() && house().banner()->activeSelf()) << "house ads are not personalised";

    // The next launch: the answer is on disk, nothing is asked.
    runtime.reset();
    backend.engine().Reset();
    // Reset removed the old canvas and GameManager. start() hands both to the new runtime, so they
    // are created again first.
    gm = engine::GameObject::Create("Canvas")->AddComponent<GameManager>();
    canvas = gm->gameObject();
    start(kConfigUrl);
    backend.Run(1.0);
    EXPECT_EQ(runtime->providers().consent().dialog(), nullptr);
    EXPECT_TRUE(ads->IS_ADS_INIT);
}

TEST_F(DesktopServices, LocalLeaderboardKeepsEachNamesBestAndShowsTheTopTen) {
    start();
    auto& board = runtime->providers().leaderboard();
    for (int i = 0; i < 12; ++i) {
        // The board takes the name at sign-in, so each change of the stored name is followed by
        // Authenticate.
        settings.SetString(lumora::settings::keys::PlayerName, "P" + std::to_string(i));
        board.Authenticate(nullptr);
        // Scores run from 0 for P0 to 1100 for P11. P0 is the exception to the next remark, as 10
        // beats its 0, but it stays below the top ten either way.
        board.ReportScore(100 * i, "", nullptr);
        board.ReportScore(10, "", nullptr);  // lower than the best: kept out
    }
    settings.SetString(lumora::settings::keys::PlayerName, "");
    board.Authenticate(nullptr);
    EXPECT_EQ(board.signedInAs(), "Player") << "no name yet";
    settings.SetString(lumora::settings::keys::PlayerName, "P5");
    board.Authenticate(nullptr);
    std::optional<long long> mine;
    board.LoadPlayerScore("", [&](std::optional<long long> s) { mine = s; });
    // P5 reported 5 times 100, and the later 10 did not replace it.
    EXPECT_EQ(mine, 500);

    const auto best = board.Best(10);
    ASSERT_EQ(best.size(), 10u);
    EXPECT_EQ(best.front().name, "P11");
    // Ten names counted down from P11 end at P2, which leaves P1 and P0 out.
    EXPECT_EQ(best.back().name, "P2");
    board.ShowLeaderboard("");
    ASSERT_NE(board.screen(), nullptr);
    EXPECT_NE(board.screen()->FindDeep("Row_10"), nullptr);
    EXPECT_EQ(board.screen()->FindDeep("Row_11"), nullptr);
    // P11 stands in row 1, so P5 is in row 7.
    EXPECT_EQ(board.screen()->Find("Row_7/Name")->GetComponent<engine::Text>()->style,
              engine::FontStyle::Bold) << "the signed-in player's row stands out";
    ASSERT_TRUE(pressThrough());
    EXPECT_EQ(board.screen(), nullptr);

    // On disk, for the next launch.
    runtime.reset();
    // A new runtime on the same folder must find 1100, P11's score, without any new report.
    start();
    EXPECT_EQ(runtime->providers().leaderboard().Best(1).front().score, 1100);
    EXPECT_TRUE(fs::exists(folder / DesktopServiceRuntime::kStoreFile));
}

// A store that is only the interface: the board must not rely on how a store keeps
// its values.
class ForwardingStore final : public engine::KeyValueStore {
public:
    // Public so that a test can put values in directly; the overrides do nothing but pass calls on
    // to it.
    engine::MemoryStore inner;
    bool HasKey(const std::string& k) const override { return inner.HasKey(k); }
    int GetInt(const std::string& k, int d) const override { return inner.GetInt(k, d); }
    float GetFloat(const std::string& k, float d) const override { return inner.GetFloat(k, d); }
    std::string GetString(const std::string& k, const std::string& d) const override {
        return inner.GetString(k, d);
    }
    void SetInt(const std::string& k, int v) override { inner.SetInt(k, v); }
    void SetFloat(const std::string& k, float v) override { inner.SetFloat(k, v); }
    void SetString(const std::string& k, const std::string& v) override { inner.SetString(k, v); }
    void DeleteKey(const std::string& k) override { inner.DeleteKey(k); }
    void DeleteAll() override { inner.DeleteAll(); }
    std::vector<std::string> KeysWithPrefix(const std::string& p) const override {
        return inner.KeysWithPrefix(p);
    }
};

TEST_F(DesktopServices, TheBoardReadsItsEntriesFromAnyStoreAndSkipsValuesThatAreNoScore) {
    ForwardingStore store;
    store.inner.SetInt("Score/Ayşe", 700);
    store.inner.SetFloat("Score/Kemal", 900.0f);  // a whole number written by hand
    store.inner.SetString("Score/Broken", "lots");
    store.inner.SetFloat("Score/Half", 1.5f);
    // The largest number in the store, but under another prefix: an event count must not appear as
    // a score.
    store.inner.SetInt("Event/event_game_win", 5000);
    lumora::services::LocalLeaderboard board(store, nullptr, [] { return std::string("Ayşe"); });
    const auto best = board.Best(10);
    // Only 700 and the whole-number float 900 are scores; the text and 1.5 are skipped without
    // spoiling the rest.
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[0].name, "Kemal");
    EXPECT_EQ(best[0].score, 900);
    EXPECT_EQ(best[1].name, "Ayşe");
}

// The board keeps a name as the game shows it: signed in with a name longer than the
// plate, the entry is the first 24 characters; names cut from a hand-edited file
// that then read the same are one entry, with the better score.
TEST_F(DesktopServices, TheBoardKeepsNamesToWhatThePlateShows) {
    engine::MemoryStore store;
    // Both keys below go on after these 24 characters, so they read the same once cut.
    const std::string kept(24, 'n');
    store.SetInt("Score/" + kept + "-old", 400);
    store.SetInt("Score/" + kept + "-new", 650);
    lumora::services::LocalLeaderboard board(store, nullptr, [] { return std::string(5000, 'n'); });
    board.Authenticate(nullptr);
    board.ReportScore(500, "", nullptr);
    // The 5000-character name is cut before it is written: the report lands under the 24-character
    // key.
    EXPECT_EQ(store.GetInt("Score/" + kept), 500);
    const auto best = board.Best(10);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].name, kept);
    // Three stored entries, 400, 650 and 500, read as one name, and the best of them is shown.
    EXPECT_EQ(best[0].score, 650);
}

// A player who never typed a name keeps one entry whatever the language, shown by the
// word the table shows for the unnamed player.
TEST_F(DesktopServices, TheUnnamedPlayersEntryIsOneAndReadsPlayerInTheLanguage) {
    start();
    auto& board = runtime->providers().leaderboard();
    board.Authenticate(nullptr);
    board.ReportScore(300, "", nullptr);
    // The language changes between two sign-ins. An entry kept under the displayed word would give
    // two rows here instead of one with the better score.
    Varnel::Localization::Language = "tr";
    board.Authenticate(nullptr);
    board.ReportScore(450, "", nullptr);
    ASSERT_EQ(board.Best(10).size(), 1u);
    EXPECT_EQ(board.Best(10).front().score, 450);
    board.ShowLeaderboard("");
    ASSERT_NE(board.screen(), nullptr);
    EXPECT_EQ(board.screen()->Find("Row_1/Name")->GetComponent<engine::Text>()->text,
              LocalizationManager::DefaultPlayerName());
    EXPECT_EQ(LocalizationManager::DefaultPlayerName(), "Oyuncu");
    // The substitute word is for display only and must not be saved as if the player had typed it.
    EXPECT_FALSE(settings.HasKey(lumora::settings::keys::PlayerName));
}

// A stored count at the edge of the int range stays there; a negative one counts afresh.
TEST_F(DesktopServices, EventCountsNeitherWrapNorGoNegative) {
    engine::MemoryStore store;
    lumora::services::LocalAnalytics analytics(store);
    const int max = std::numeric_limits<int>::max();
    // Two events follow each stored value. From max - 1 the first reaches max and the second stays
    // there; from -7 counting restarts at zero and gives 2.
    const struct {
        int stored;
        int afterTwo;
    } rows[] = {{max - 1, max}, {max, max}, {-7, 2}, {0, 2}};
    for (const auto& row : rows) {
        // Written past the analytics object, which lives through all rows, so its count has to
        // follow the store and not a value remembered from the row before.
        store.SetInt("Event/event_game_win", row.stored);
        analytics.LogEvent("event_game_win");
        analytics.LogEvent("event_game_win");
        EXPECT_EQ(analytics.Count("event_game_win"), row.afterTwo) << row.stored;
        EXPECT_EQ(store.GetInt("Event/event_game_win"), row.afterTwo) << row.stored;
    }
}

TEST_F(DesktopServices, AnalyticsCountsEventsAndPushAndIntegrityOnlySaySo) {
    start();
    // Lets the services start, which is when the push and integrity lines are logged.
    backend.Step();
    AnalyticsManager::setAnalyticsEvent("event_game_win");
    AnalyticsManager::setAnalyticsEvent("event_game_win");
    AnalyticsManager::setAnalyticsEvent("event_game_lost");
    auto& analytics = runtime->providers().analytics();
    EXPECT_EQ(analytics.Count("event_game_win"), 2);
    EXPECT_EQ(analytics.Count("event_game_lost"), 1);
    // Counts the log lines containing the text, so the checks below also fail if a notice is
    // repeated.
    auto count = [&](const std::string& text) {
        return std::count_if(logged.begin(), logged.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("Push messaging is Android-only"), 1);
    EXPECT_EQ(count("Device integrity check is Android-only"), 1);
}

TEST_F(DesktopServices, RatePromptPanelInTheLanguageAndItsRateButtonOpensTheStorePage) {
    start();
    // These settings are shared by the whole process, so the address is cleared again at the end
    // for the tests that follow.
    lumora::services::CurrentServiceSettings().storePageUrl = "https://store.example/lumora";
    // Changed after the services started but before the prompt opens, so the panel has to take its
    // words when it is built.
    Varnel::Localization::Language = "de";
    InAppReviewManager* review = runtime->components().review;
    engine::StartCoroutine(review, review->ShowRatePrompt());
    // The coroutine does not open the panel at once, so frames are run before it is looked up.
    backend.Run(0.4);
    auto& prompt = runtime->providers().ratePrompt();
    ASSERT_NE(prompt.panel(), nullptr);
    EXPECT_EQ(prompt.panel()->Find("RejectButton/Label")->GetComponent<engine::Text>()->text, "Keine");
    backend.Click(prompt.panel()->Find("RateButton")->position());
    EXPECT_EQ(prompt.panel(), nullptr);
    // The headless platform records the address instead of opening a browser.
    EXPECT_EQ(platform.openedUrls, std::vector<std::string>{"https://store.example/lumora"});
    // The press on the rate button is also kept in the game's settings.
    EXPECT_EQ(settings.GetInt(lumora::settings::keys::Rate), 1);
    lumora::services::CurrentServiceSettings().storePageUrl.clear();
}

}  // namespace

namespace {

// The board of this machine needs no network: an offline player is signed in at start
// and the leaderboard button takes the sign-in button's place.
TEST_F(DesktopServices, OfflineThePlayerIsSignedInAtStartAndTheLeaderboardButtonOpensTheBoard) {
    // Set before start(), like the name, because the sign-in happens on the services' first frame.
    platform.reachable = false;
    settings.SetString(lumora::settings::keys::PlayerName, "Ayşe");
    start();
    engine::GameObject* login = engine::GameObject::FindGlobal("LoginButton");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->Find("Label")->GetComponent<engine::Text>()->text, "★ Sign in");
    EXPECT_EQ(login->Find("LoginHint")->GetComponent<engine::Text>()->text,
              "You can record your score by logging in.");
    backend.Step();  // the services start
    auto& leaderboard = runtime->providers().leaderboard();
    EXPECT_EQ(leaderboard.signedInAs(), "Ayşe");
    // Stored as text, not as a number or a flag, so it is read with GetString.
    EXPECT_EQ(settings.GetString(lumora::settings::keys::SignedIn), "true");
    EXPECT_FALSE(login->activeSelf()) << "the sign-in button and its hint go";
    engine::GameObject* board = engine::GameObject::FindGlobal("LeaderboardButton");
    ASSERT_NE(board, nullptr);
    Varnel::Localization::Language = "de";
    // The labels follow a language change on the next frame, including the hint under the sign-in
    // button that is already hidden.
    backend.Step();
    EXPECT_EQ(board->Find("Label")->GetComponent<engine::Text>()->text, "★ Bestenliste");
    EXPECT_EQ(login->Find("LoginHint")->GetComponent<engine::Text>()->text,
              "Loggen Sie sich ein und registrieren Sie Ihre Punkteanzahl.");
    // The click lands on the leaderboard button itself, which shows that it is active and opens
    // the board while the network is unreachable.
    backend.Click(board->position());
    EXPECT_NE(leaderboard.screen(), nullptr);
}

}  // namespace
