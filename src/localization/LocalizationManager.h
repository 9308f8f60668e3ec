#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Components.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"
#include "localization/TextTable.h"

// Holds the five text tables, chooses the language at start-up (the stored
// choice first, then the device's language), relabels the fixed interface
// texts, and answers every text look-up of the game.
class LocalizationManager : public engine::Component {
  public:
    // The live component; every caller looks texts up through it.
    static inline LocalizationManager* instance = nullptr;

    // Language index order of the language button's cycle.
    static constexpr int kLanguageCount = 5;
    static constexpr const char* kLanguageCodes[kLanguageCount] = {"tr", "en", "de", "fr", "es"};
    static constexpr int kLabelCount = 27;  // "textList_0" .. "textList_26"

    lumora::TextTable trText;
    lumora::TextTable enText;
    lumora::TextTable deText;
    lumora::TextTable esText;
    lumora::TextTable frText;

    // Element i shows the text of "textList_" + i.
    std::vector<engine::Handle<engine::Text>> textList;
    int activeLanguageIndex = 0;
    std::vector<engine::SpritePtr> languageSprites;  // one picture per language index
    engine::Handle<engine::Image> languageSelector;  // the language button's picture
    // Made fully transparent whenever the player cycles the language.
    std::vector<engine::Handle<engine::Image>> languageImages;

    LocalizationManager() = default;
    LocalizationManager(const LocalizationManager&) = delete;

    // Chooses the language, registers the instance, builds the tables, relabels.
    void Awake() override;
    void OnDestroy() override;

    // The text for `text` in the current language; "?" when the key is unknown.
    std::string GetLocalizedText(std::string_view text) const;
    // Applies Varnel::Localization::Language to the labels and the selector picture,
    // then calls languageActivated for the labels that are not fixed texts.
    void ActivateLanguage();
    std::function<void()> languageActivated;
    // The language button: next language in the cycle, stored as the choice.
    void SelectLanguage();

    // The first key (in table order) whose text is `val`; nothing when none is.
    static std::optional<std::string> KeyByValue(const lumora::TextTable& dict,
                                                 std::string_view val);

    // Look-up for callers that may run before the manager exists: "?" then.
    static std::string Localize(std::string_view text);

    // The name shown for a player who has not typed one yet ("Player" in the current
    // language). Kept out of the text tables, whose set of keys is fixed.
    static std::string DefaultPlayerName();

    // The table ActivateLanguage shows for a code, and its language index.
    const lumora::TextTable& TableFor(std::string_view code) const;
    static int LanguageIndexFor(std::string_view code);

    // Start-up choice: the stored "Language" when present (taken as it is);
    // else a recognised device language, which is then stored; else "en",
    // with nothing stored so the device is asked again next time.
    static std::string ChooseStartupLanguage(std::string_view deviceLanguage);
};
