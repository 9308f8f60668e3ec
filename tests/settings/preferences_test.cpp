#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "scene/LanguageControls.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "log/Log.h"
#include "settings/PlayerName.h"
#include "scene/PreferenceControls.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"

namespace keys = lumora::settings::keys;

namespace {

// Encrypt("0") with the default cipher inputs, computed with the openssl command
// line (see cipher_test.cpp).
constexpr char kEncipheredZero[] = "Qe2/naFLpNjFux4rDIjylQ==";

class RecordingAudio : public engine::Audio {
  public:
    void Play(std::string_view) override {}
    void SetMasterVolume(float volume) override { volumes.push_back(volume); }
    float MasterVolume() const override { return volumes.empty() ? 1.0f : volumes.back(); }
    std::vector<float> volumes;
};

// A table controller with the options' preference controls (as the options pop-up
// builds them) on a headless scene, an empty store, and recording sound and log.
class Preferences : public ::testing::Test {
  protected:
    void SetUp() override {
        Varnel::Localization::Language = "tr";
        engine::SetStorage(&store);
        engine::PlatformServices services;
        services.audio = &audio;
        device.language = "tr";
        services.device = &device;
        engine::SetPlatform(services);
        previousSink =
            lumora::log::setSink([this](lumora::log::Level level, std::string_view line) {
                logged.push_back({level, std::string(line)});
            });
        gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The table's name label, which a stored name is written to (the table makes it).
        gm->options.playerNameText =
            engine::GameObject::Create("playerNameText")->AddComponent<engine::Text>();
        labels = lumora::settings::BuildPreferenceControls(nullptr, gm->PreferenceWiring());
    }
    void TearDown() override {
        lumora::log::setSink(previousSink);
        engine::ResetPlatform();
        engine::SetStorage(nullptr);
    }

    bool loggedWarning() const {
        for (const auto& [level, line] : logged)
            if (level == lumora::log::Level::Warning) return true;
        return false;
    }
    float alphaOf(const engine::Handle<engine::Image>& image) const { return image->color.a; }

    engine::HeadlessBackend backend;
    engine::MemoryStore store;
    RecordingAudio audio;
    engine::HeadlessPlatform device;  // only its device answers are installed
    lumora::log::Sink previousSink;
    std::vector<std::pair<lumora::log::Level, std::string>> logged;
    GameManager* gm = nullptr;
    lumora::settings::PreferenceLabels labels;
};

TEST_F(Preferences, SoundAtStartFollowsTheStoredSetting) {
    struct Case {
        const char* stored;  // nullptr: first start
        const char* afterwards;
        bool on;
    };
    const Case cases[] = {{nullptr, "On", true},
                          {"On", "On", true},
                          {"Off", "Off", false},
                          {"garbled", "garbled", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        store.DeleteAll();
        if (c.stored) store.SetString(keys::Sound, c.stored);
        gm->options.SetAudioOnStartOfTheGame();
        EXPECT_EQ(store.GetString(keys::Sound), c.afterwards);
        EXPECT_EQ(gm->options.volumeSlider->value(), c.on ? 0.5f : 0.0f);
        ASSERT_FALSE(audio.volumes.empty());
        EXPECT_EQ(audio.volumes.back(), c.on ? 0.5f : 0.0f);
        EXPECT_FALSE(store.HasKey(keys::Volume));  // the first volume is not written
    }
}

TEST_F(Preferences, TheSoundSwitchKeepsItsMeaningBesideTheVolume) {
    gm->options.CloseSound();
    EXPECT_EQ(store.GetString(keys::Sound), "Off");
    EXPECT_EQ(gm->options.volumeSlider->value(), 0.0f);
    EXPECT_EQ(audio.volumes.back(), 0.0f);

    gm->options.OpenSound();
    EXPECT_EQ(store.GetString(keys::Sound), "On");
    EXPECT_EQ(gm->options.volumeSlider->value(), 0.5f);
    EXPECT_EQ(audio.volumes.back(), 0.5f);  // half volume, not full
}

// The slider sets the volume; at its left end the sound is off, and turning it on
// again (the slider or the stored "On") brings back the last volume.
TEST_F(Preferences, TheVolumeSliderSetsTheVolumeAndSilenceIsSoundOff) {
    struct Step {
        float slider;
        const char* sound;
        float volume;        // the master volume afterwards
        float storedVolume;  // the "Volume" key afterwards
    };
    const Step steps[] = {{0.8f, "On", 0.8f, 0.8f},
                          {0.0f, "Off", 0.0f, 0.8f},
                          {0.3f, "On", 0.3f, 0.3f},
                          {1.0f, "On", 1.0f, 1.0f}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.slider);
        gm->options.volumeSlider->SetValueWithoutNotify(st.slider);
        gm->options.SetVolume();
        EXPECT_EQ(store.GetString(keys::Sound), st.sound);
        EXPECT_FLOAT_EQ(audio.volumes.back(), st.volume);
        EXPECT_FLOAT_EQ(store.GetFloat(keys::Volume), st.storedVolume);
    }
    gm->options.volumeSlider->SetValueWithoutNotify(0.0f);
    gm->options.SetVolume();
    // The next start with the sound off shows silence, and turning it on the last volume.
    gm->options.SetAudioOnStartOfTheGame();
    EXPECT_EQ(audio.volumes.back(), 0.0f);
    gm->options.OpenSound();
    EXPECT_FLOAT_EQ(audio.volumes.back(), 1.0f);
    EXPECT_FLOAT_EQ(gm->options.volumeSlider->value(), 1.0f);
}

TEST_F(Preferences, GameSpeedSetsThePlaySpeedsAndIsStored) {
        struct Case {
        float v, openHand, turn, smallMove;
    };
    const Case cases[] = {
        {0.0f, 0.3f, 1.0f, 0.5f}, {1.0f, 0.15f, 0.45f, 0.25f}, {0.5f, 0.225f, 0.725f, 0.375f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        gm->options.gameSpeedSlider->SetValueWithoutNotify(c.v);
        gm->options.SetGameSpeed();
        EXPECT_FLOAT_EQ(gm->playSpeedOpenHand, c.openHand);
        EXPECT_FLOAT_EQ(gm->playSpeedTurn, c.turn);
        EXPECT_FLOAT_EQ(gm->playSpeedFromCornerToBot, c.turn);
        EXPECT_FLOAT_EQ(gm->playSpeedSmallCardMove, c.smallMove);
        EXPECT_FLOAT_EQ(store.GetFloat(keys::GameSpeed), c.v);
    }
}

// Shortened animations halve every play time and with them off each is a tenth; at the
// full level the times are exactly the speed option's.
TEST_F(Preferences, TheMotionOptionScalesThePlaySpeeds) {
    struct Case {
        int level;
        float scale;
    };
    const Case cases[] = {{lumora::settings::kMotionShort, 0.5f},
                          {lumora::settings::kMotionOff, 0.1f},
                          {lumora::settings::kMotionFull, 1.0f}};
    gm->options.gameSpeedSlider->SetValueWithoutNotify(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        gm->options.SetMotion(c.level);
        EXPECT_EQ(store.GetInt(keys::Motion), c.level);
        EXPECT_FLOAT_EQ(gm->playSpeedOpenHand, 0.225f * c.scale);
        EXPECT_FLOAT_EQ(gm->playSpeedTurn, 0.725f * c.scale);
        EXPECT_FLOAT_EQ(gm->playSpeedFromCornerToBot, 0.725f * c.scale);
        EXPECT_FLOAT_EQ(gm->playSpeedSmallCardMove, 0.375f * c.scale);
    }
    EXPECT_EQ(gm->playSpeedTurn, 0.725f);  // the same float, not a near one
    store.SetInt(keys::Motion, 7);         // an unknown level reads as full
    EXPECT_EQ(Options::Motion(), lumora::settings::kMotionFull);
}

TEST_F(Preferences, HandSetupPutsTheStoredSpeedOnTheSlider) {
    gm->options.RestoreGameSpeed();  // nothing stored: slowest
    EXPECT_FLOAT_EQ(gm->options.gameSpeedSlider->value(), 0.0f);
    EXPECT_TRUE(store.HasKey(keys::GameSpeed));
    EXPECT_FLOAT_EQ(gm->playSpeedTurn, 1.0f);

    store.SetFloat(keys::GameSpeed, 1.0f);
    gm->options.RestoreGameSpeed();
    EXPECT_FLOAT_EQ(gm->options.gameSpeedSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(gm->playSpeedTurn, 0.45f);
}

TEST_F(Preferences, PlayerNameIsStoredAsTypedAndOnlyTheExactTriggerOpensTheAdDebugger) {
    // The advertising controller: saving the trigger name opens its debugger.
    struct Debugger : TableServices {
        int opened = 0;
        void OpenAdDebugger() override { ++opened; }
    } ads;
    int& opened = ads.opened;
    gm->services = &ads;
    struct Case {
        const char* typed;
        int opens;
    };
    const Case cases[] = {
        {"Qorbitza", 1}, {"qorbitza", 0}, {"Qorbitza ", 0}, {"  Ayşe  ", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        opened = 0;
        gm->options.inputField->SetText(c.typed);
        gm->options.SavePlayerName();
        EXPECT_TRUE(store.HasKey(keys::PlayerName));
        EXPECT_EQ(store.GetString(keys::PlayerName), c.typed);
        EXPECT_EQ(gm->options.playerNameText->text, c.typed);
        EXPECT_EQ(opened, c.opens);
    }
    // Without an advertising controller the trigger name is just a name.
    gm->services = &TableServices::None();
    gm->options.inputField->SetText("Qorbitza");
    gm->options.SavePlayerName();
    EXPECT_EQ(store.GetString(keys::PlayerName), "Qorbitza");

    // A scene without the name field has nothing to save: the stored name stays.
    engine::Destroy(gm->options.inputField->gameObject());
    gm->options.SavePlayerName();
    EXPECT_EQ(store.GetString(keys::PlayerName), "Qorbitza");
}

// Counted in characters, cut between them, line breaks and other control
// characters left out.
TEST(PlayerName, IsCutToWhatThePlateShows) {
    using lumora::settings::LimitPlayerName;
    static_assert(lumora::settings::kPlayerNameMaxChars == 24);
    struct Case {
        std::string name, kept;
    };
    std::string turkish, emoji;
    for (int i = 0; i < 30; ++i) turkish += "ş", emoji += "\xF0\x9F\x83\x8F";  // 🃏
    const Case cases[] = {
        {"", ""},
        {"Ayşe", "Ayşe"},
        {std::string(24, 'a'), std::string(24, 'a')},
        {std::string(25, 'a'), std::string(24, 'a')},
        {turkish, turkish.substr(0, 48)},
        {emoji, emoji.substr(0, 96)},
        {"Ay\nşe\tK\x7F", "AyşeK"},
        {std::string(23, 'a') + "ğğ", std::string(23, 'a') + "ğ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        EXPECT_EQ(LimitPlayerName(c.name), c.kept);
    }
}

TEST_F(Preferences, CheckPlayerNameKeepsTheSceneTextUntilANameIsStored) {
    gm->options.playerNameText->text = "Oyuncu";
    gm->options.CheckPlayerName();
    EXPECT_EQ(gm->options.playerNameText->text, "Oyuncu");
    store.SetString(keys::PlayerName, "");
    gm->options.CheckPlayerName();
    EXPECT_EQ(gm->options.playerNameText->text, "");
}

TEST_F(Preferences, FirstLoadStoresTheEncipheredZero) {
    gm->options.newTotalCoin = 42;
    gm->options.LoadMyPrefs();
    EXPECT_EQ(gm->options.totalCoinOfPlayer, "0");
    EXPECT_EQ(gm->options.newTotalCoin, 42);  // left alone on a first start
    EXPECT_EQ(store.GetString(keys::TotalScore), kEncipheredZero);

    gm->options.SaveMyPrefs("1250");
    gm->options.LoadMyPrefs();
    EXPECT_EQ(gm->options.totalCoinOfPlayer, "1250");
    EXPECT_EQ(gm->options.newTotalCoin, 1250);
    gm->options.SaveMyPrefs("-300");
    gm->options.LoadMyPrefs();
    EXPECT_EQ(gm->options.newTotalCoin, -300);
}

TEST_F(Preferences, UnreadableTotalScoreCountsZeroAndIsKeptUntilTheNextSave) {
    const std::string garbage[] = {
        "not base64!",
        "AAAA",                               // Base64, but not a whole cipher block
        Options::Encrypt("12a"),          // deciphers, not a number
        Options::Encrypt(""),             // deciphers to nothing
        Options::Encrypt("99999999999"),  // beyond a 32-bit int
        Options::Encrypt("+-5"),          // two signs
        Options::Encrypt("-+5"),
        Options::Encrypt(" 5"),           // not only digits
    };
    for (const std::string& stored : garbage) {
        SCOPED_TRACE(stored);
        store.SetString(keys::TotalScore, stored);
        gm->options.newTotalCoin = 77;
        logged.clear();
        gm->options.LoadMyPrefs();
        EXPECT_EQ(gm->options.newTotalCoin, 0);
        EXPECT_EQ(gm->options.totalCoinOfPlayer, "0");
        EXPECT_EQ(store.GetString(keys::TotalScore), stored);
        EXPECT_TRUE(loggedWarning());
    }
    gm->options.SaveMyPrefs("5");
    gm->options.LoadMyPrefs();
    EXPECT_EQ(gm->options.newTotalCoin, 5);
}

TEST_F(Preferences, AFailingCipherNeverOverwritesTheStoredScore) {
    gm->options.SaveMyPrefs("900");
    const std::string good = store.GetString(keys::TotalScore);
    const std::string savedIv = Options::VIKey;
    Options::VIKey = "too short";
    gm->options.SaveMyPrefs("901");
    Options::VIKey = savedIv;
    EXPECT_EQ(store.GetString(keys::TotalScore), good);
    EXPECT_EQ(Options::Decrypt(good), "900");
}

TEST_F(Preferences, FirstStartWritesOnlyItsDefaults) {
    device.language = "de";
    gm->options.SetAudioOnStartOfTheGame();
    gm->options.LoadMyPrefs();
    engine::GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();

    EXPECT_EQ(store.GetString(keys::Sound), "On");
    EXPECT_EQ(store.GetString(keys::TotalScore), kEncipheredZero);
    EXPECT_EQ(store.GetString(keys::Language), "de");
    EXPECT_FALSE(store.HasKey(keys::PlayerName));
    EXPECT_FALSE(store.HasKey(keys::GameFinishCount));
    EXPECT_EQ(store.values().size(), 3u);
}

TEST_F(Preferences, ControlsOnTheSceneCallTheirHandlers) {
    backend.Step();
    // The volume slider: silent at its left end, loud at its right.
    engine::GameObject* volume = gm->options.volumeSlider->gameObject();
    engine::Vec2 ends[4];
    volume->WorldCorners(ends);
    backend.Click({ends[0].x, volume->position().y});
    EXPECT_EQ(store.GetString(keys::Sound), "Off");
    backend.Click({ends[1].x - 1.0f, volume->position().y});
    EXPECT_EQ(store.GetString(keys::Sound), "On");
    EXPECT_GT(store.GetFloat(keys::Volume), 0.95f);

    // Confirming the empty field of an unnamed player names nobody.
    backend.Click(gm->options.inputField->gameObject()->position());
    backend.EditKey(engine::EditKey::Enter);
    EXPECT_FALSE(store.HasKey(keys::PlayerName));
    backend.Click(gm->options.inputField->gameObject()->position());
    backend.Type("Kemal");
    EXPECT_FALSE(labels.nameHint->gameObject()->activeSelf());
    backend.EditKey(engine::EditKey::Enter);
    EXPECT_EQ(store.GetString(keys::PlayerName), "Kemal");
    EXPECT_EQ(gm->options.playerNameText->text, "Kemal");

    // Pressing the slider's right end selects the fastest speed.
    engine::GameObject* slider = gm->options.gameSpeedSlider->gameObject();
    engine::Vec2 corners[4];
    slider->WorldCorners(corners);
    backend.Click({corners[1].x - 1.0f, slider->position().y});
    EXPECT_GT(store.GetFloat(keys::GameSpeed), 0.95f);
    EXPECT_LT(gm->playSpeedTurn, 0.5f);
}

}  // namespace
