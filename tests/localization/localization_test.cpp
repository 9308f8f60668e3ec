#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveTable.h"
#include "log/Log.h"
#include "engine/Components.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "localization/LearningTexts.h"
#include "localization/OptionTexts.h"
#include "scene/LanguageControls.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "settings/StoredKeys.h"
#include "shell/GameManager.h"

namespace keys = lumora::settings::keys;

namespace {

// A headless scene with an empty store and a device language chosen per test.
class Localization : public ::testing::Test {
  protected:
    void SetUp() override {
        Varnel::Localization::Language = "tr";
        engine::SetStorage(&store);
        engine::PlatformServices services;
        device.language = "tr";
        services.device = &device;
        engine::SetPlatform(services);
    }
    void TearDown() override {
        engine::ResetPlatform();
        engine::SetStorage(nullptr);
    }

    // The manager with its language button and all 27 labels.
    LocalizationManager* start() {
        LocalizationManager* lm = lumora::BuildLanguageControls(nullptr);
        lumora::AssignInterfaceLabels(*lm, {}, nullptr);
        return lm;
    }
    std::string text(std::string_view language, std::string_view key) {
        Varnel::Localization::Language = std::string(language);
        return LocalizationManager::instance->GetLocalizedText(key);
    }

    engine::HeadlessBackend backend;
    engine::MemoryStore store;
    engine::HeadlessPlatform device;  // only its device answers are installed
};

std::vector<std::string> keysOf(const lumora::TextTable& table) {
    std::vector<std::string> out;
    for (const auto& entry : table.entries()) out.push_back(entry.first);
    return out;
}

TEST_F(Localization, AllFiveTablesHoldTheSameKeysInOrder) {
    LocalizationManager* lm = start();
    const std::vector<std::string> keys = keysOf(lm->trText);
    // The game's 55 rows, the options' own labels, then the learning texts, each key once.
    ASSERT_EQ(keys.size(), 55u + lumora::kOptionTextCount + lumora::kLearningRowCount);
    EXPECT_EQ(keys[55 + lumora::kOptionTextCount], lumora::kLearningRows[0].key);
    for (const lumora::TextTable* table : {&lm->enText, &lm->deText, &lm->esText, &lm->frText}) {
        EXPECT_EQ(keysOf(*table), keys);
    }
    // Message keys first, then the labels 0..26.
    EXPECT_EQ(keys.front(), "Çıkış yapmak istediğinize emin misiniz?");
    for (int i = 0; i < 27; ++i) EXPECT_EQ(keys[28 + i], "textList_" + std::to_string(i));
    // The options' own labels after them.
    for (size_t i = 0; i < lumora::kOptionTextCount; ++i)
        EXPECT_EQ(keys[55 + i], lumora::kOptionTextRows[i].key);
    // Turkish message keys map to themselves, except the pair mark.
    for (size_t i = 0; i < 28; ++i) {
        if (keys[i] != "Double") {
            EXPECT_EQ(*lm->trText.Find(keys[i]), keys[i]);
        }
    }
}

TEST_F(Localization, TextsThatAreEasyToGetWrong) {
    start();
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"tr", "Double", "Ç"},
        {"en", "Double", "P"},
        {"de", "Double", "D"},
        {"es", "Double", "P"},
        {"fr", "Double", "P"},
        {"fr", "KAYBETTİNİZ", " TU AS PERDU"},
        {"fr", "İşleyemezsiniz! Kartı atıp bitirebilirsiniz!",
         "Impossible!  Il faut jeter la carte!"},
        {"en", "ÇİFT\nDİZ", "ALIGN\nPAIRS"},
        {"tr", "textList_0", "YENI OYUN"},
        {"tr", "textList_19", "ÇİFTE\nGİT"},
        {"fr", "textList_22", "S'IDENTIFIER"},
        // Once wrong for a player: a card game's hand, doubling, the sound switch,
        // a tie, the quit question, and texts garbled or left in Turkish.
        {"en", "textList_8", "NEW HAND"},
        {"en", "textList_10", "DOUBLING"},
        {"en", "textList_11", "NO DOUBLING"},
        {"en", "textList_14", "SOUND ON"},
        {"en", "oyun-Katlamasız Oyun", "game-Game without Doubling"},
        {"de", "BERABERE", "UNENTSCHIEDEN"},
        {"de", "Çıkış yapmak istediğinize emin misiniz?",
         "Sind Sie sicher, dass Sie das Spiel beenden möchten?"},
        {"es", "textList_8", "NUEVA MANO"},
        {"es", "textList_15", "VOLUMEN SILENCIADO"},
        {"es", "İşler kart attınız!!!", "¡¡¡Has lanzado una carta que podías añadir a la mesa!!!"},
        {"it", "KAZANDINIZ", "YOU WIN"},  // any other code reads English
        {"", "Evet", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        EXPECT_EQ(text(c.language, c.key), c.expected);
    }
}

// The other four languages never show a letter only Turkish has (a dotted capital
// İ, a dotless ı, ş, ğ): such a letter means Turkish text or a Turkish keyboard
// slipped into that language's table.
TEST_F(Localization, NoOtherLanguageShowsTurkishLetters) {
    LocalizationManager* lm = start();
    const std::pair<const char*, const lumora::TextTable*> tables[] = {
        {"en", &lm->enText}, {"de", &lm->deText}, {"es", &lm->esText}, {"fr", &lm->frText}};
    for (const auto& [language, table] : tables) {
        for (const auto& [key, value] : table->entries()) {
            for (const char* letter : {"İ", "ı", "Ş", "ş", "Ğ", "ğ"}) {
                EXPECT_EQ(value.find(letter), std::string::npos)
                    << language << " " << key << ": \"" << value << "\"";
            }
        }
    }
}

TEST_F(Localization, LookUpIsExactAndAMissingKeyGivesAQuestionMark) {
    start();
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        // Two different messages that read alike; both are keys of their own.
        {"tr", "Sıra sizde değil!", "Sıra sizde değil!"},
        {"tr", "Sizin sıranız degil!", "Sizin sıranız degil!"},
        {"de", "Sıra sizde değil!", "Sie sind nicht dran!"},
        {"de", "Sizin sıranız degil!", "Sie sind nicht an der Reihe!"},
        // One letter off, dotted for dotless i, case, trailing space: not a key.
        {"tr", "Sira sizde değil!", "?"},
        {"tr", "Sıra sizde degil!", "?"},
        {"en", "Sıra sızde değil!", "?"},
        {"en", "evet", "?"},
        {"en", "Evet ", "?"},
        {"fr", "textList_27", "?"},
        {"fr", "textList_07", "?"},
        {"es", "", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.key);
        EXPECT_EQ(text(c.language, c.key), c.expected);
    }
    LocalizationManager::instance = nullptr;
    EXPECT_EQ(LocalizationManager::Localize("Evet"), "?");
}

TEST_F(Localization, KeyByValueFindsTheFirstKeyInTableOrder) {
    LocalizationManager* lm = start();
    // Two message keys share this English text; the earlier one wins.
    EXPECT_EQ(LocalizationManager::KeyByValue(lm->enText, "It's not your turn!"),
              "Sizin sıranız degil!");
    // "KAZANDINIZ" is both a message key and the text of a label.
    EXPECT_EQ(LocalizationManager::KeyByValue(lm->trText, "KAZANDINIZ"), "KAZANDINIZ");
    EXPECT_EQ(LocalizationManager::KeyByValue(lm->trText, "YENI OYUN"), "textList_0");
    EXPECT_EQ(LocalizationManager::KeyByValue(lm->enText, "it's not your turn!"), std::nullopt);
}

TEST_F(Localization, StartUpChoosesTheStoredLanguageThenTheDevice) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* device;
        const char* language;
        const char* storedAfter;  // nullptr: still nothing stored
        int index;
        const char* label0;
    };
    const Case cases[] = {
        {nullptr, "it", "en", nullptr, 1, "NEW GAME"},
        // A device that does not tell its language: English, and nothing stored.
        {nullptr, "", "en", nullptr, 1, "NEW GAME"},
        {nullptr, "de", "de", "de", 2, "NEUES SPIEL"},
        // Platforms differ in how they write the code: the case and a region do not matter.
        {nullptr, "DE", "de", "de", 2, "NEUES SPIEL"},
        {nullptr, "Fr-CA", "fr", "fr", 3, "NOUVEAU JEU"},
        // English is a recognised device language, so unlike Italian it is stored.
        {nullptr, "en", "en", "en", 1, "NEW GAME"},
        {nullptr, "tr", "tr", "tr", 0, "YENI OYUN"},
        {nullptr, "es", "es", "es", 4, "NUEVO JUEGO"},
        {nullptr, "fr", "fr", "fr", 3, "NOUVEAU JEU"},
        {"fr", "tr", "fr", "fr", 3, "NOUVEAU JEU"},
        // A stored value is taken as it is, neither checked nor rewritten.
        {"pt", "de", "pt", "pt", 1, "NEW GAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + "/" + c.device);
        backend.engine().Reset();
        store.DeleteAll();
        if (c.stored) store.SetString(keys::Language, c.stored);
        device.language = c.device;
        LocalizationManager* lm = start();
        EXPECT_EQ(LocalizationManager::instance, lm);
        EXPECT_EQ(Varnel::Localization::Language, c.language);
        EXPECT_EQ(store.HasKey(keys::Language), c.storedAfter != nullptr);
        if (c.storedAfter) {
            EXPECT_EQ(store.GetString(keys::Language), c.storedAfter);
        }
        EXPECT_EQ(lm->activeLanguageIndex, c.index);
        EXPECT_EQ(lm->textList[0]->text, c.label0);
        EXPECT_EQ(lm->languageSelector->sprite, lm->languageSprites[c.index]);
        EXPECT_EQ(store.values().size(), c.storedAfter ? 1u : 0u);
    }
}

TEST_F(Localization, TheLanguageButtonCyclesAndStoresEachChoice) {
    device.language = "es";
    LocalizationManager* lm = start();
    GameManager* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->rack.CiftDizBtnText = engine::GameObject::Create("CiftDiz")->AddComponent<engine::Text>();
    gm->ConnectTexts(*lm);  // as the table builder wires them
    engine::Image* highlight =
        engine::GameObject::Create("Highlight")->AddComponent<engine::Image>();
    highlight->color = {0.2f, 0.4f, 0.6f, 1.0f};
    lm->languageImages = {highlight};

    struct Step {
        const char* code;
        int index;
        const char* label17;
    };
    const Step cycle[] = {{"tr", 0, "AÇ"},     {"en", 1, "MELD"},    {"de", 2, "ÖFFNEN"},
                          {"fr", 3, "OUVRIR"}, {"es", 4, "ABRIR"}, {"tr", 0, "AÇ"}};
    for (const Step& s : cycle) {
        SCOPED_TRACE(s.code);
        lm->SelectLanguage();
        EXPECT_EQ(Varnel::Localization::Language, s.code);
        EXPECT_EQ(store.GetString(keys::Language), s.code);
        EXPECT_EQ(lm->activeLanguageIndex, s.index);
        EXPECT_EQ(lm->languageSelector->sprite, lm->languageSprites[s.index]);
        EXPECT_EQ(lm->textList[17]->text, s.label17);
        EXPECT_EQ(gm->rack.CiftDizBtnText->text, lm->GetLocalizedText("textList_19"));
    }
    EXPECT_EQ(highlight->color, engine::Color::Clear());

    // In pairs mode the arrange-pairs button shows its second label.
    lumora::testing::LiveTable().isClickedCiftButton = true;
    lm->ActivateLanguage();
    EXPECT_EQ(gm->rack.CiftDizBtnText->text, "ÇİFT\nDİZ");
}

TEST_F(Localization, PressingTheLanguageButtonOnTheSceneSelectsTheNextLanguage) {
    LocalizationManager* lm = start();
    backend.Step();
    backend.Click(lm->languageSelector->gameObject()->position());
    EXPECT_EQ(Varnel::Localization::Language, "en");
    EXPECT_EQ(lm->textList[8]->text, "NEW HAND");
}

TEST_F(Localization, RelabellingStopsQuietlyAtAMissingLabel) {
    device.language = "tr";
    LocalizationManager* lm = start();
    engine::Destroy(lm->textList[3]->gameObject());
    auto* spriteBefore = lm->languageSelector->sprite.get();
    Varnel::Localization::Language = "de";
    lm->ActivateLanguage();
    EXPECT_EQ(lm->activeLanguageIndex, 2);
    EXPECT_EQ(lm->textList[2]->text, "RECHTE HAND");
    EXPECT_EQ(lm->textList[4]->text, "JOKERİ EKLEMEK İSTEDİĞİNİZ YERİ SEÇİNİZ");  // not reached
    EXPECT_EQ(lm->languageSelector->sprite.get(), spriteBefore);
}

// The flags keep their names, order and size, differ from each other, and the Turkish
// one shows a white star and a hollow crescent with smoothed edges.
TEST_F(Localization, TheFiveFlagsAreDistinctAndTheTurkishOneHasItsStarAndCrescent) {
    const std::vector<engine::SpritePtr> flags = lumora::MakeLanguageSprites();
    const std::vector<std::string> names{"language_tr", "language_en", "language_de", "language_fr",
                                         "language_es"};
    ASSERT_EQ(flags.size(), names.size());
    for (size_t i = 0; i < flags.size(); ++i) {
        EXPECT_EQ(flags[i]->name(), names[i]);
        EXPECT_EQ(flags[i]->width(), 96);
        EXPECT_EQ(flags[i]->height(), 64);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(flags[i]->pixels(), flags[j]->pixels()) << names[i];
    }
    const std::vector<uint8_t>& tr = flags[0]->pixels();
    auto green = [&](int x, int y) { return tr[static_cast<size_t>((y * 96 + x) * 4 + 1)]; };
    EXPECT_EQ(green(65, 32), 255) << "star centre is white";
    EXPECT_EQ(green(20, 32), 255) << "crescent body is white";
    EXPECT_LT(green(36, 32), 40) << "the crescent's hollow is red";
    EXPECT_LT(green(80, 10), 40) << "the field is red";
    int partial = 0;  // edge pixels between red and white
    for (int x = 56; x < 75; ++x) partial += green(x, 32) > 40 && green(x, 32) < 215;
    EXPECT_GE(partial, 1) << "the star's edge is anti-aliased";
}

TEST(VarnelDebug, WrapsTheMessageInItsColourTag) {
    std::vector<std::string> lines;
    auto previous = lumora::log::setSink(
        [&lines](lumora::log::Level, std::string_view line) { lines.emplace_back(line); });
    const char* colours[] = {"red", "blue", "orange", "yellow", "green", "black"};
    for (int id = 0; id < 6; ++id) Varnel::Debug::Log("x", id);
    Varnel::Debug::Log("kart", 6);
    Varnel::Debug::Log("kart", -1);
    lumora::log::setSink(previous);
    ASSERT_EQ(lines.size(), 8u);
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(lines[id], std::string("<color=") + colours[id] + ">x</color>");
    EXPECT_EQ(lines[6], "<color=white>kart</color>");
    EXPECT_EQ(lines[7], "<color=white>kart</color>");
}

TEST(VarnelLoaders, DoNothingWithoutAManager) {
    LocalizationManager::instance = nullptr;
    auto previous = lumora::log::setSink([](lumora::log::Level, std::string_view) {});
    Varnel::Localization::LoadAllLocalization();
    lumora::log::setSink(previous);
    EXPECT_EQ(LocalizationManager::Localize("Evet"), "?");
}

}  // namespace
