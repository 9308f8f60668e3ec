// The options pop-up on the whole scene: every control is pressed as a player would,
// and each change must be stored under its key and show at once; a new scene on the
// same store shows the same choices.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "LiveTable.h"
#include "SceneFixture.h"
#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "match/ScoreBoard.h"
#include "localization/OptionTexts.h"
#include "settings/StoredKeys.h"
#include "scene/AllCardsHolder.h"
#include "scene/Effects.h"
#include "scene/RackCardSize.h"
#include "shell/GameManager.h"
#include "shell/ShellScene.h"
#include "shell/TableScene.h"

using engine::GameObject;
using engine::Image;
namespace keys = lumora::settings::keys;

namespace {

constexpr engine::Color kTint{0.7411765f, 0.64705884f, 0.5176471f, 1.0f};

class OptionsPanel : public lumora::testing::SceneFixture {
protected:
    GameManager* Open() {
        lumora::shell::TableSceneOptions options;
        options.splash = false;
        options.dealAnimation = false;
        scene.random.Seed(21);
        scene.gm = lumora::shell::BuildGameScene(options);
        Step();
        GameObject* button = GameObject::FindGlobal("OptionsButton");
        EXPECT_NE(button, nullptr);
        backend().Click(button->position());
        Run(0.6);  // slid in
        EXPECT_TRUE(gm()->frame.popUpPanel->activeSelf());
        return gm();
    }
    void Press(const std::string& name) {
        GameObject* content = gm()->frame.popUpPanel->Find("Content");
        ASSERT_NE(content, nullptr);
        GameObject* target = content->FindDeep(name);
        ASSERT_NE(target, nullptr) << name;
        backend().Click(target->position());
    }
    // A press on the volume slider's left end: silence.
    void Mute() {
        GameObject* slider = gm()->frame.popUpPanel->FindDeep("volumeSlider");
        ASSERT_NE(slider, nullptr);
        engine::Vec2 corners[4];
        slider->WorldCorners(corners);
        backend().Click({corners[0].x, slider->position().y});
    }
    float markAlpha(const std::string& button) {
        GameObject* b = gm()->frame.popUpPanel->FindDeep(button);
        GameObject* mark = b ? b->Find("Selected") : nullptr;
        return mark ? mark->GetComponent<Image>()->color.a : -1.0f;
    }
};

struct Change {
    const char* button;
    std::function<void(engine::MemoryStore&, GameManager&)> check;
};

TEST_F(OptionsPanel, EveryControlStoresItsChoiceAndShowsItAtOnce) {
    GameManager* gm = Open();
    const Change changes[] = {
        {"3",
         [](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetInt(keys::GameLenght), 3);
             EXPECT_EQ(lumora::testing::LiveTable().finishNum, 3);
             EXPECT_EQ(g.match.buttonFor_3->color, kTint);
             EXPECT_EQ(g.match.buttonFor_5->color, engine::Color::White());
         }},
        {"Minimum_81",
         [](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetInt(keys::GameFinishCount), 81);
             EXPECT_EQ(g.match.gamePointList[2]->color, kTint);
             // The change applies to the next hand, and the pop-up says so.
             const GameObject* line = g.frame.popUpPanel->FindDeep("PanelWarning");
             const auto* text = line->GetComponent<engine::Text>();
             EXPECT_NE(text->text.find("81"), std::string::npos) << text->text;
             EXPECT_GT(text->color.a, 0.5f);
         }},
        {"Katlamali",
         [](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetString(keys::GameMode), "Katlamali");
             EXPECT_TRUE(lumora::testing::LiveTable().isKatlamali);
             EXPECT_EQ(g.match.katlamaliGO->color.a, 1.0f);
             EXPECT_EQ(g.match.katlamasizGO->color.a, 0.0f);
         }},
        {"FourColourDeck",
         [this](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetInt(keys::FourColourDeck), 1);
             EXPECT_TRUE(AllCardsHolder::instance->faceStyle().fourColour);
             EXPECT_EQ(markAlpha("FourColourDeck"), 1.0f);
             // The rack shows the new faces at once, as its own check expects.
             EXPECT_EQ(g.rack.CheckRackRecords(), "");
         }},
        {"LargeCards",
         [this](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetInt(keys::LargeCards), 1);
             EXPECT_TRUE(AllCardsHolder::instance->faceStyle().largeIndex);
             EXPECT_EQ(g.rack.playerCards->localScale().x, lumora::shell::kLargeCardScale);
             EXPECT_EQ(markAlpha("LargeCards"), 1.0f);
             EXPECT_EQ(g.rack.CheckRackRecords(), "");
         }},
        {"Motion",
         [this](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetInt(keys::Motion), lumora::settings::kMotionShort);
             EXPECT_FLOAT_EQ(g.playSpeedTurn, 0.5f);
             EXPECT_EQ(markAlpha("Motion"), 1.0f);
         }},
        {"FullScreen",
         [this](engine::MemoryStore& s, GameManager&) {
             // No window here: the choice is kept for the next start in one.
             EXPECT_EQ(s.GetInt(keys::FullScreen), 1);
             EXPECT_EQ(markAlpha("FullScreen"), 1.0f);
         }},
        {"LeftHanded",
         [](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetString(keys::HandOfPlayer), "LeftHanded");
             EXPECT_EQ(g.frame.leftHandedImg->color, engine::Color::White());
         }},
        {"BotsHard",
         [](engine::MemoryStore& s, GameManager& g) {
             EXPECT_EQ(s.GetString(keys::BotLevel), "hard");
             EXPECT_EQ(g.options.botLevelMarks[2]->color.a, 1.0f);
             EXPECT_EQ(g.options.botLevelMarks[1]->color.a, 0.0f);
             // The players at the table keep their level until the next deal.
             EXPECT_EQ(g.bots[1].options().level, lumora::BotLevel::Normal);
         }},
        {"LanguageButton",
         [](engine::MemoryStore& s, GameManager&) {
             EXPECT_EQ(s.GetString(keys::Language), Varnel::Localization::Language);
             EXPECT_EQ(LocalizationManager::instance->textList[13]->text,
                       LocalizationManager::Localize("textList_13"));
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.button);
        Press(c.button);
        Step();
        c.check(store(), *gm);
    }

    // The sound: the volume slider's left end turns it off.
    Mute();
    EXPECT_EQ(store().GetString(keys::Sound), "Off");
    EXPECT_EQ(platform().MasterVolume(), 0.0f);

    // The name: typed, confirmed with Enter, shown on the table.
    Press("inputField");
    backend().Type("Ayşe");
    backend().EditKey(engine::EditKey::Enter);
    EXPECT_EQ(store().GetString(keys::PlayerName), "Ayşe");
    EXPECT_EQ(gm->options.playerNameText->text, "Ayşe");

    // The speed: pressed at the slider's right end, the fastest.
    GameObject* slider = gm->frame.popUpPanel->FindDeep("gameSpeedSlider");
    backend().Click(slider->position() + engine::Vec2{slider->size().x / 2 - 1, 0});
    EXPECT_GT(store().GetFloat(keys::GameSpeed), 0.95f);
    EXPECT_LT(gm->playSpeedTurn, 0.5f);

    // Resume slides the pop-up away.
    Press("resumeOptions");
    Run(0.6);
    EXPECT_FALSE(gm->frame.popUpPanel->activeSelf());
}

TEST_F(OptionsPanel, TheLanguageButtonRelabelsTheRackButtonsToo) {
    GameManager* g = Open();
    auto label = [](const engine::Handle<engine::Button>& b) {
        return b->gameObject()->GetChild(0)->GetComponent<engine::Text>()->text;
    };
    for (int press = 0; press < 5; ++press) {
        Press("LanguageButton");
        SCOPED_TRACE(Varnel::Localization::Language);
        EXPECT_EQ(label(g->rack.openButton), LocalizationManager::Localize("textList_17"));
        EXPECT_EQ(label(g->rack.seriDizButton), LocalizationManager::Localize("textList_18"));
        EXPECT_EQ(label(g->rack.isleButton), LocalizationManager::Localize("textList_20"));
    }
}

// The preference rows are made apart from the rest of the pop-up; their labels must
// still be among those the language choice relabels.
TEST_F(OptionsPanel, ThePreferenceLabelsFollowTheLanguage) {
    Open();
    const std::pair<const char*, const char*> labels[] = {
        {"VolumeCaption", lumora::optionText::Volume},
        {"FourColourDeck", lumora::optionText::FourColourDeck},
        {"LargeCards", lumora::optionText::LargeCards},
        {"Motion", lumora::optionText::MotionFull},
        {"FullScreen", lumora::optionText::FullScreen},
        {"RightHanded", "textList_2"}, {"LeftHanded", "textList_3"},
        {"Placeholder", "textList_1"}, {"SpeedCaption", "textList_21"}};
    GameObject* content = gm()->frame.popUpPanel->Find("Content");
    ASSERT_NE(content, nullptr);
    std::set<std::string> fourColours;  // the label in each language
    for (int press = 0; press < 5; ++press) {
        Press("LanguageButton");
        Step();
        SCOPED_TRACE(Varnel::Localization::Language);
        fourColours.insert(content->FindDeep("FourColourDeck")->Find("Text")->GetComponent<engine::Text>()->text);
        for (const auto& [name, key] : labels) {
            GameObject* o = content->FindDeep(name);
            ASSERT_NE(o, nullptr) << name;
            if (GameObject* label = o->Find("Text")) o = label;  // a button's label
            const auto* text = o->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr) << name;
            EXPECT_EQ(text->text, LocalizationManager::Localize(key)) << name;
            EXPECT_NE(text->text, "?") << name;
        }
    }
    EXPECT_EQ(fourColours.size(), 5u);
}

TEST_F(OptionsPanel, ChoicesSurviveARestart) {
    Open();
    Press("7");
    Press("Minimum_101");
    Press("Katlamali");
    Mute();
    Press("FourColourDeck");
    Press("LargeCards");
    Press("Motion");
    Press("Motion");  // off
    Press("FullScreen");

    // A new launch on the same stored settings.
    engine::MemoryStore saved = store();
    scene.backend.engine().Reset();
    static_cast<engine::MemoryStore&>(store()) = saved;
    GameManager* gm = Open();
    EXPECT_EQ(lumora::testing::LiveTable().finishNum, 7);
    EXPECT_EQ(gm->match.buttonFor_7->color, kTint);
    EXPECT_EQ(gm->match.gamePointList[3]->color, kTint);
    EXPECT_EQ(lumora::testing::LiveTable().minTotalOpen, 101);
    EXPECT_EQ(gm->match.katlamaliGO->color.a, 1.0f);
    EXPECT_EQ(gm->options.volumeSlider->value(), 0.0f);
    EXPECT_EQ(platform().MasterVolume(), 0.0f);
    // How the cards look and move.
    EXPECT_EQ(AllCardsHolder::instance->faceStyle(), (art::FaceStyle{true, true}));
    EXPECT_EQ(gm->rack.playerCards->localScale().x, lumora::shell::kLargeCardScale);
    EXPECT_EQ(gm->rack.CheckRackRecords(), "");
    EXPECT_FLOAT_EQ(gm->playSpeedTurn, 0.1f);
    Step();
    for (const char* on : {"FourColourDeck", "LargeCards", "Motion", "FullScreen"})
        EXPECT_EQ(markAlpha(on), 1.0f) << on;
}

TEST_F(OptionsPanel, LengthsShorterThanTheHandsPlayedAreGreyedOutAndTakeNoPress) {
    GameManager* gm = Open();
    backend().PressBack();
    Run(0.6);
    lumora::testing::LiveTable().numOfPlayedGame = 3;  // in the third hand of the match
    lumora::shell::OpenOptionsPanel(*gm);
    Run(0.6);
    const auto* one =
        gm->match.buttonFor_1->gameObject()->Find("Text")->GetComponent<engine::Text>();
    EXPECT_LT(one->color.a, 0.5f);
    Press("1");
    EXPECT_EQ(store().GetInt(keys::GameLenght), 5);
    EXPECT_EQ(lumora::testing::LiveTable().finishNum, 5);
    Press("3");  // the current hand becomes the last
    EXPECT_EQ(store().GetInt(keys::GameLenght), 3);
    EXPECT_EQ(gm->match.buttonFor_3->color, kTint);
}

TEST_F(OptionsPanel, TheBackKeyClosesItWithoutAskingToQuitAndKeepsATypedName) {
    GameManager* gm = Open();
    Press("inputField");
    backend().Type("Deniz");  // no Enter: the back key closes the pop-up
    backend().PressBack();
    EXPECT_EQ(store().GetString(keys::PlayerName), "Deniz");
    Run(0.6);
    EXPECT_FALSE(gm->frame.popUpPanel->activeSelf());
    EXPECT_TRUE(platform().shownAlerts.empty());
}

// No name typed yet: the table, the turn glow behind the label and the score board
// call the player "Player" in the current language, and nothing is stored for it.
TEST_F(OptionsPanel, AnUnnamedPlayerIsCalledPlayerInTheLanguageUntilANameIsSaved) {
    GameManager* gm = Open();
    const std::string first = gm->options.playerNameText->text;
    EXPECT_EQ(first, LocalizationManager::DefaultPlayerName());
    EXPECT_FALSE(first.empty());
    Press("LanguageButton");
    Step();
    EXPECT_EQ(gm->options.playerNameText->text, LocalizationManager::DefaultPlayerName());
    EXPECT_NE(gm->options.playerNameText->text, first) << "follows the language";
    Press("resumeOptions");
    Run(0.6);

    gm->match.OnFinishAction(-1, -1, 0.0f);
    ASSERT_TRUE(RunUntil([gm] { return gm->match.newHandButton->activeInHierarchy(); }, 10.0));
    const auto* board = gm->frame.scoreBoardPlace->GetComponent<ScoreBoardScript>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->playerName->text, gm->options.playerNameText->text);
    EXPECT_FALSE(store().HasKey(keys::PlayerName));

    // A saved name is the player's own, in every language.
    gm->options.inputField->SetText("Ayşe");
    gm->options.SavePlayerName();
    LocalizationManager::instance->SelectLanguage();
    Step();
    EXPECT_EQ(gm->options.playerNameText->text, "Ayşe");
}

// Pressing into the name field and away without typing is no new name: a stored
// name stays (the field shows it), and an unnamed player stays unnamed.
TEST_F(OptionsPanel, TouchingTheNameFieldWithoutTypingKeepsTheName) {
    for (const char* stored : {static_cast<const char*>(nullptr), "Ayşe"}) {
        SCOPED_TRACE(stored ? stored : "no name yet");
        scene.backend.engine().Reset();
        store().DeleteKey(keys::PlayerName);
        if (stored) store().SetString(keys::PlayerName, stored);
        GameManager* gm = Open();
        EXPECT_EQ(gm->options.inputField->text(), stored ? stored : "");
        Press("inputField");
        Press("resumeOptions");  // the field loses the selection: its edit ends
        Run(0.6);
        EXPECT_EQ(store().HasKey(keys::PlayerName), stored != nullptr);
        EXPECT_EQ(store().GetString(keys::PlayerName), stored ? stored : "");
        EXPECT_EQ(gm->options.playerNameText->text, stored ? stored : LocalizationManager::DefaultPlayerName());
    }
}

// A name is at most what the name plate shows, in characters: typed, pasted, or
// read from a stored file written by hand.
TEST_F(OptionsPanel, ANameIsKeptToWhatItsPlateShows) {
    const std::string longName = "Şükrü Çağlayangil Öztürkoğlu";  // 28 characters
    const std::string kept = "Şükrü Çağlayangil Öztürk";          // its first 24
    GameManager* gm = Open();
    Press("inputField");
    backend().Type(longName);
    EXPECT_EQ(gm->options.inputField->text(), kept);
    backend().EditKey(engine::EditKey::Enter);
    EXPECT_EQ(store().GetString(keys::PlayerName), kept);
    EXPECT_EQ(gm->options.playerNameText->text, kept);

    // Select-all and a paste of 900 KB: the field replaces everything and keeps 24.
    Press("inputField");
    backend().EditKey(engine::EditKey::SelectAll);
    ASSERT_TRUE(gm->options.inputField->selectionMark);
    EXPECT_TRUE(gm->options.inputField->selectionMark->activeSelf());
    backend().Type(std::string(900 * 1024, 'x'));
    EXPECT_EQ(gm->options.inputField->text(), std::string(24, 'x'));
    EXPECT_FALSE(gm->options.inputField->selectionMark->activeSelf());
    backend().EditKey(engine::EditKey::Enter);

    // A stored name of 100,000 characters, two bytes each, is read as its first 24.
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += "ğ";
    scene.backend.engine().Reset();
    store().SetString(keys::PlayerName, huge);
    gm = Open();
    std::string first24;
    for (int i = 0; i < 24; ++i) first24 += "ğ";
    EXPECT_EQ(gm->options.inputField->text(), first24);
    gm->options.CheckPlayerName();
    EXPECT_EQ(gm->options.playerNameText->text, first24);
}

// A name saved empty names nobody: the plate says "Player" in the current language,
// as for a player who never typed one.
TEST_F(OptionsPanel, AnEmptyNameShowsPlayerOnThePlate) {
    store().SetString(keys::PlayerName, "Ayşe");
    GameManager* gm = Open();
    Press("inputField");
    backend().EditKey(engine::EditKey::SelectAll);
    backend().EditKey(engine::EditKey::Backspace);
    backend().EditKey(engine::EditKey::Enter);
    EXPECT_EQ(store().GetString(keys::PlayerName), "");
    Step();
    EXPECT_EQ(gm->options.playerNameText->text, LocalizationManager::DefaultPlayerName());
    const std::string before = gm->options.playerNameText->text;
    Press("LanguageButton");
    Step();
    EXPECT_EQ(gm->options.playerNameText->text, LocalizationManager::DefaultPlayerName());
    EXPECT_NE(gm->options.playerNameText->text, before);
}

// The speed slider as a hand uses it: its knob stands out past the bar's left end at
// the slowest setting and above and below the bar; a press anywhere on the knob
// grabs it, and a press beside the bar in the knob's height sets the value there.
TEST_F(OptionsPanel, TheSpeedKnobAndBarTakeAPressAnywhere) {
    GameManager* gm = Open();
    engine::Slider* slider = gm->options.gameSpeedSlider.Get();
    GameObject* bar = slider->gameObject();
    GameObject* knob = bar->FindDeep("Handle");
    slider->SetValue(0.0f);
    const engine::Vec2 k = knob->position();
    const engine::Vec2 ks = knob->size();
    const float left = bar->position().x - bar->size().x / 2;
    ASSERT_NEAR(k.x, left, 0.5f);

    // The knob's left half, high above the bar: grabbed, then dragged a quarter on.
    const engine::Vec2 grab{k.x - ks.x * 0.3f, k.y + ks.y * 0.4f};
    backend().Drag(grab, grab + engine::Vec2{bar->size().x / 4, 0}, 6);
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    EXPECT_NEAR(store().GetFloat(keys::GameSpeed), 0.25f, 0.01f);

    // Above the bar, away from the knob: the value under the pointer.
    backend().Click({left + bar->size().x * 0.8f, bar->position().y + ks.y * 0.4f});
    EXPECT_NEAR(slider->value(), 0.8f, 0.01f);
}

}  // namespace
