// The start sequence, the frame step's keys and the pause handler on the whole scene
// (table and shell), headless with virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "localization/LocalizationManager.h"
#include "log/Log.h"
#include "rack/DraggableItem.h"
#include "services/desktop/PanelKit.h"
#include "settings/StoredKeys.h"
#include "scene/Effects.h"
#include "shell/GameManager.h"
#include "scene/SceneAlert.h"
#include "shell/ShellScene.h"
#include "shell/TableScene.h"

using engine::GameObject;

namespace {

// Opening card 1.1 s, deal 28 x 0.11 s, slide 0.5 s.
constexpr double kDealSeconds = 1.1 + 28 * 0.11 + 0.5;
// Splash: 28 frames 0.04 s apart after 0.01 s, then 1 s and a 2 s fade.
constexpr double kSplashSeconds = 0.01 + 27 * 0.04 + 3.0;

class Startup : public lumora::testing::SceneFixture {
protected:
    void SetUp() override {
        previousSink_ = lumora::log::setSink(
            [this](lumora::log::Level, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override { lumora::log::setSink(previousSink_); }

    // splashPlayed: the logo has already played in this launch.
    GameManager* BuildWithShell(uint64_t seed, lumora::shell::ShellSceneOptions options,
                                bool splashPlayed = false) {
        scene.random.Seed(seed);
        scene.gm = lumora::shell::BuildTableScene();
        if (scene.services) scene.gm->services = scene.services;
        scene.gm->startup.splashScreen = !splashPlayed;
        lumora::shell::BuildShellScene(*scene.gm, options);
        Step();
        return scene.gm;
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : logged) {
            if (l == line) return true;
        }
        return false;
    }

    std::vector<std::string> logged;

private:
    lumora::log::Sink previousSink_;
};

struct StartCase {
    bool splash;
    bool animate;
    double startsAfter;  // seconds of game time until the match starts
};

class StartSequence : public Startup, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSequence, TheMatchStartsExactlyOnceWhenTheSplashAndTheDealAreDone) {
    const StartCase c = GetParam();
    GameManager* gm = BuildWithShell(11, {c.splash, c.animate});
    ASSERT_NE(gm, nullptr);
    if (c.startsAfter > 0) {
        Run(c.startsAfter - 0.2);
        EXPECT_FALSE(gm->tableArea.isGameStarted);
        EXPECT_EQ(lumora::testing::LiveTable().numOfPlayedGame, 0);
    }
    Run(0.4);
    EXPECT_TRUE(gm->tableArea.isGameStarted);
    EXPECT_EQ(lumora::testing::LiveTable().numOfPlayedGame, 1);
    EXPECT_TRUE(gm->startup.isGameServicesLoaded);
    // Nothing else asks for a second start later on.
    Run(15);
    EXPECT_EQ(lumora::testing::LiveTable().numOfPlayedGame, 1);
    EXPECT_FALSE(gm->startup.isGameStartSequenceRunning);
    EXPECT_FALSE(gm->frame.onAnimationStartPosition->activeSelf());
    if (!c.animate) {
        EXPECT_TRUE(GameObject::FindGameObjectsWithTag("AnimationCards").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(SplashAndDeal, StartSequence,
                         ::testing::Values(StartCase{false, false, 0},
                                           StartCase{false, true, kDealSeconds},
                                           StartCase{true, false, kSplashSeconds},
                                           StartCase{true, true, kSplashSeconds + kDealSeconds}));

// A splash that is skipped (already shown in this launch, a narrow screen, no frames)
// ends at once and asks for the start, and the creation step may ask too; whichever
// of the two runs first, the match starts exactly once.
TEST_F(Startup, ASkippedSplashAndTheCreationStepStartTheMatchOnce) {
    struct Case {
        const char* name;
        bool splashPlayed;
        int screenWidth;
        bool splashBeforeTable;  // its start runs before the creation step
        bool animate;
    };
    const Case cases[] = {
        {"splash already shown", true, 1920, false, false},
        {"narrow screen, with the deal", false, LogoAnimator::kNarrowScreen, false, true},
        {"a splash without frames made first", false, 1920, true, false},
        {"a splash without frames made first, with the deal", false, 1920, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().engine().Reset();
        logged.clear();
        backend().engine().SetScreenSize(c.screenWidth, 720);
        if (c.splashBeforeTable) GameObject::Create("EarlySplash")->AddComponent<LogoAnimator>();
        GameManager* gm = BuildWithShell(11, {!c.splashBeforeTable, c.animate}, c.splashPlayed);
        ASSERT_NE(gm, nullptr);
        Run(c.animate ? kDealSeconds + 0.4 : 0.4);
        EXPECT_TRUE(gm->tableArea.isGameStarted);
        Run(15);
        EXPECT_EQ(lumora::testing::LiveTable().numOfPlayedGame, 1);
        EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                                [](const std::string& l) { return l.rfind("hand ", 0) == 0; }),
                  1);
        EXPECT_FALSE(gm->startup.isGameStartSequenceRunning);
    }
}

TEST_F(Startup, TheSplashCoversWhatIsMadeAfterIt) {
    scene.random.Seed(11);
    lumora::shell::TableSceneOptions options;
    options.splash = true;
    scene.gm = lumora::shell::BuildGameScene(options);  // the rack comes after the shell
    GameObject* canvas = scene.gm->frame.canvas.Get();
    GameObject::Create("LeaderboardButton", canvas);  // as the services add theirs
    Step();
    GameObject* splash = canvas->Find("Splash");
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->activeSelf());
    EXPECT_EQ(splash->GetSiblingIndex(), canvas->childCount() - 1);
}

TEST_F(Startup, TheDealGivesEachSeatItsCardsFannedTowardIt) {
    GameManager* gm = BuildWithShell(4, {false, true});
    Run(1.2);  // the opening card is done: the deal is running
    EXPECT_FALSE(gm->tableArea.canTouchable);
    const auto dealt = GameObject::FindGameObjectsWithTag("AnimationCards");
    EXPECT_EQ(dealt.size(), 28u);
    Run(kDealSeconds - 1.2 - 0.3);  // every card has landed, the piles are sliding
    const GameObject* groups[4] = {};
    for (size_t p = 0; p < 4; ++p) groups[p] = gm->tableArea.seats[p].animCards.Get();
    const int counts[4] = {8, 8, 6, 6};
    // Each seat's cards turn 3 degrees further than the one before; the side seats
    // lie across.
    const float lastAngle[4] = {21, 90 + 21, 15, -90 + 15};
    for (int s = 0; s < 4; ++s) {
        ASSERT_NE(groups[s], nullptr);
        ASSERT_EQ(groups[s]->childCount(), counts[s]) << s;
        const GameObject* last = groups[s]->GetChild(counts[s] - 1);
        float angle = last->rotation();
        if (angle > 180) angle -= 360;
        EXPECT_NEAR(angle, lastAngle[s], 0.5f) << s;
    }
    // The first card of the player lands where the player's cards are shown.
    const engine::Vec2 target = gm->rack.positionOfLineHighlights.front()->position();
    const engine::Vec2 before = groups[0]->GetChild(0)->position();
    EXPECT_NEAR(before.x, target.x, 1.0f);
}

TEST_F(Startup, BackKeyClosesAnOpenServicePanelWithoutAskingToQuit) {
    BuildWithShell(2, {false, false});
    // A leaderboard screen as the services show it: a layer with its close button.
    GameObject* board = GameObject::Create("LeaderboardScreen");
    GameObject* close = GameObject::Create(lumora::services::panel::kCloseButtonName, board);
    close->AddComponent<engine::Button>()->onClick = [board] { engine::Destroy(board); };
    backend().PressBack();
    Step();
    EXPECT_TRUE(platform().shownAlerts.empty());
    EXPECT_FALSE(GameObject::FindGlobal("LeaderboardScreen"));
    // With it gone, the back key asks again.
    backend().PressBack();
    EXPECT_EQ(platform().shownAlerts.size(), 1u);
}

TEST_F(Startup, BackKeyAsksBeforeQuittingAndClosesThePopUpFirst) {
    GameManager* gm = BuildWithShell(2, {false, false});
    auto& dialogs = platform();

    // Pop-up open: the back key sends it away and asks nothing.
    lumora::shell::OpenOptionsPanel(*gm);
    Run(0.6);
    backend().PressBack();
    EXPECT_TRUE(dialogs.shownAlerts.empty());
    Run(0.6);
    EXPECT_FALSE(gm->frame.popUpPanel->activeSelf());

    // "Hayır" keeps the game going.
    dialogs.alertAnswer = engine::HeadlessPlatform::AlertAnswer::Negative;
    backend().PressBack();
    ASSERT_EQ(dialogs.shownAlerts.size(), 1u);
    const engine::Alert& alert = dialogs.shownAlerts[0];
    EXPECT_EQ(alert.title, "Lumora");
    EXPECT_EQ(alert.message,
              LocalizationManager::Localize("Çıkış yapmak istediğinize emin misiniz?"));
    EXPECT_EQ(alert.positiveLabel, LocalizationManager::Localize("Evet"));
    EXPECT_EQ(alert.negativeLabel, LocalizationManager::Localize("Hayır"));
    EXPECT_TRUE(Logged("dismiss listener"));
    EXPECT_FALSE(backend().engine().quitRequested());

    // "Evet" quits.
    dialogs.alertAnswer = engine::HeadlessPlatform::AlertAnswer::Positive;
    backend().PressBack();
    EXPECT_EQ(dialogs.shownAlerts.size(), 2u);
    EXPECT_TRUE(backend().engine().quitRequested());
}

// Escape with a card picked up (by click or by key) puts it back and asks nothing; the
// next Escape asks to quit.
TEST_F(Startup, BackKeyWithACardPickedUpPutsItBackWithoutAskingToQuit) {
    GameManager* gm = BuildWithShell(2, {false, false});
    if (!gm->rack.rackRoot) gm->rack.BuildRack();
    gm->keys.Build();
    ASSERT_TRUE(RunUntil([&] { return gm->tableArea.isGameStarted && gm->rack.GetLineSize(0) > 0; }, 30.0));
    GameObject* card = (*gm->rack.RowList(0))[0].Get();
    gm->rack.SelectCard(card);
    Step();
    backend().PressBack();
    Step();
    EXPECT_TRUE(platform().shownAlerts.empty());
    EXPECT_EQ(gm->rack.selectedCard.Get(), nullptr);
    platform().alertAnswer = engine::HeadlessPlatform::AlertAnswer::Negative;
    backend().PressBack();
    EXPECT_EQ(platform().shownAlerts.size(), 1u);
}

// A card the player holds: the pause handler releases it through its DraggableItem.
TEST_F(Startup, PausingReleasesTheHeldCardAndTheDrawGestureAndResumingChangesNothing) {
    GameManager* gm = BuildWithShell(3, {false, false});
    ASSERT_TRUE(gm->tableArea.isGameStarted);
    GameObject* card = GameObject::Create("Card_3");
    card->SetSize({120, 168});
    card->SetPosition({300, 300});
    card->AddComponent<engine::Image>();
    card->AddComponent<DraggableItem>()->controller = {gm, &gm->rack};  // as the rack wires it
    card->SetAsLastSibling();
    GameObject* proxy = GameObject::Create("DeckProxy");
    proxy->SetLocalPosition({500, 100});
    proxy->AddComponent<engine::Image>();
    auto* draw = proxy->AddComponent<PullCardFromDeckScript>();
    draw->controller = {gm, &gm->rack};
    gm->rack.pullCardDFromDeckScript = draw;
    Step();  // the draw source records its resting place

    backend().PointerDown({300, 300});
    Step();
    for (int k = 1; k <= 5; ++k) {
        backend().PointerMove({300 + 20.0f * k, 300});
        Step();
    }
    EXPECT_TRUE(gm->rack.layerHighLight->activeSelf());  // a rack card is held
    gm->rack.draggingCard = card;
    proxy->SetLocalPosition({520, 40});  // mid-draw

    engine::NotifyPause(true);
    Step();
    EXPECT_TRUE(Logged("GAMEPAUSED"));
    EXPECT_TRUE(Logged("DraggingCard:Card_3 pointer up çalıştı."));
    EXPECT_EQ(proxy->localPosition(), (engine::Vec2{500, 100}));
    EXPECT_FALSE(engine::Input::PointerHeld());
    Step();
    EXPECT_FALSE(gm->rack.layerHighLight->activeSelf());

    const int turn = gm->tableArea.shownTurn;
    const int played = lumora::testing::LiveTable().numOfPlayedGame;
    logged.clear();
    engine::NotifyPause(false);
    Run(0.5);
    EXPECT_FALSE(Logged("GAMEPAUSED"));
    EXPECT_EQ(lumora::testing::LiveTable().numOfPlayedGame, played);
    EXPECT_EQ(gm->tableArea.shownTurn, turn);

    // The home key pauses the same way.
    backend().PressHome();
    EXPECT_TRUE(Logged("GAMEPAUSED"));
}

struct PermissionCase {
    bool android;
    const char* os;
    bool requested;
    bool stored;
    const char* line;  // a line that must be logged ("" for none)
};

// The platform's permission dialog: what it was asked for.
struct Permissions : TableServices {
    std::vector<std::string> asked;
    bool RequestRuntimePermission(const std::string& p) override {
        asked.push_back(p);
        return true;
    }
};

class NotificationPermission : public Startup,
                               public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(NotificationPermission, AskedOnceOnNewerAndroidOnlyAndNeverOnTheDesktop) {
    const PermissionCase c = GetParam();
    platform().android = c.android;
    platform().operatingSystem = c.os;
    Permissions permissions;
    std::vector<std::string>& asked = permissions.asked;
    scene.services = &permissions;
    BuildWithShell(1, {false, false});
    gm()->services = &TableServices::None();

    EXPECT_EQ(!asked.empty(), c.requested);
    if (c.requested) {
        EXPECT_EQ(asked[0], "android.permission.POST_NOTIFICATIONS");
    }
    EXPECT_EQ(store().HasKey(lumora::settings::keys::NotificationsNativePopup), c.stored);
    if (*c.line) {
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, NotificationPermission,
    ::testing::Values(
        PermissionCase{true, "Android OS 13 / API-33 (TQ3A)", true, true,
                       "Android bildirimleri için izin isteği gönderildi."},
        PermissionCase{true, "Android OS 12 / API-31 (SP1A)", false, true,
                       "Bildirimler izni için android sürümü yeterli değil."},
        PermissionCase{true, "Android 13/API-33", false, true, "Android Version alınamadı"},
        PermissionCase{true, "Android/API-33", false, false, ""},
        PermissionCase{true, "Android OS beta / API-34", false, true, "Android Version:beta"},
        PermissionCase{false, "Linux 6.1 / x86_64", false, false,
                       "notification permission: not asked on this platform"}));

TEST_F(Startup, TheMarkerStopsTheStepOnceItIsStored) {
    platform().android = true;
    platform().operatingSystem = "Android OS 14 / API-34";
    store().SetInt(lumora::settings::keys::NotificationsNativePopup, 1);
    Permissions permissions;
    scene.services = &permissions;
    BuildWithShell(1, {false, false});
    gm()->services = &TableServices::None();
    EXPECT_TRUE(permissions.asked.empty());
}

}  // namespace

namespace {

TEST_F(Startup, TheInWindowAlertAnswersTheBackKeyAndItsButtons) {
    lumora::shell::SceneAlerts alerts;
    engine::SetPlatform({&scene.random, &platform(), &platform(), &alerts, &platform()});
    BuildWithShell(6, {false, false});

    backend().PressBack();
    lumora::shell::AlertPanel* panel = alerts.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->shown());
    EXPECT_EQ(panel->title->text, "Lumora");

    // Back again answers "Hayır" and opens nothing new.
    backend().PressBack();
    EXPECT_FALSE(panel->shown());
    EXPECT_TRUE(Logged("dismiss listener"));
    Run(0.2);
    EXPECT_FALSE(panel->shown());
    EXPECT_FALSE(backend().engine().quitRequested());

    // "Evet" quits.
    backend().PressBack();
    ASSERT_TRUE(panel->shown());
    const GameObject* yes = panel->gameObject()->FindDeep("PositiveButton");
    ASSERT_NE(yes, nullptr);
    backend().Click(yes->position());
    EXPECT_FALSE(panel->shown());
    EXPECT_TRUE(backend().engine().quitRequested());
    engine::SetPlatform({&scene.random, &platform(), &platform(), &platform(), &platform()});
}

}  // namespace
