/*
 * Picks the start-up language, serves text look-ups from the table of that language, and carries a
 * language change through to labels, button picture and listener. Varnel::Localization::Language
 * is the shared state: look-ups read it directly, while activeLanguageIndex follows it and is
 * refreshed by ActivateLanguage. Code that changes the language must therefore set the string
 * first and then call ActivateLanguage, as Awake and SelectLanguage do.
 */
#include "localization/LocalizationManager.h"

#include <cctype>

#include "engine/Platform.h"
#include "engine/Store.h"
#include "localization/Varnel.h"
#include "settings/StoredKeys.h"

namespace {

constexpr char kLabelKeyPrefix[] = "textList_";

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string LocalizationManager::ChooseStartupLanguage(std::string_view deviceLanguage) {
    engine::KeyValueStore& store = engine::Storage();
    if (store.HasKey(lumora::settings::keys::Language)) {
        return store.GetString(lumora::settings::keys::Language);
    }
    // The device reports a two-letter code; a region suffix is ignored.
    const std::string device = lowerAscii(deviceLanguage.substr(0, 2));
    for (const char* code : kLanguageCodes) {
        if (device == code) {
            store.SetString(lumora::settings::keys::Language, code);
            return code;
        }
    }
    return "en";
}

// ActivateLanguage comes last because it reads both the chosen language and the loaded tables.
void LocalizationManager::Awake() {
    Varnel::Localization::Language = ChooseStartupLanguage(engine::Device().Language());
    instance = this;
    Varnel::Localization::LoadAllLocalization();
    ActivateLanguage();
}

void LocalizationManager::OnDestroy() {
    // A manager that registered itself later stays in place when an older one is destroyed.
    if (instance == this) instance = nullptr;
}

// The numbers are positions in kLanguageCodes and must change with it. An unknown code counts as
// English here and in TableFor, so text and picture agree.
int LocalizationManager::LanguageIndexFor(std::string_view code) {
    if (code == "tr") return 0;
    if (code == "fr") return 3;
    if (code == "de") return 2;
    if (code == "es") return 4;
    return 1;
}

const lumora::TextTable& LocalizationManager::TableFor(std::string_view code) const {
    if (code == "tr") return trText;
    if (code == "fr") return frText;
    if (code == "de") return deText;
    if (code == "es") return esText;
    return enText;
}

std::string LocalizationManager::GetLocalizedText(std::string_view text) const {
    const std::string* found = TableFor(Varnel::Localization::Language).Find(text);
    return found ? *found : std::string("?");
}

std::string LocalizationManager::Localize(std::string_view text) {
    return instance ? instance->GetLocalizedText(text) : std::string("?");
}

void LocalizationManager::ActivateLanguage() {
    const std::string& code = Varnel::Localization::Language;
    const lumora::TextTable& table = TableFor(code);
    activeLanguageIndex = LanguageIndexFor(code);

    // Relabelling stops quietly at the first missing key or label; what was
    // already relabelled stays.
    for (size_t i = 0; i < textList.size(); ++i) {
        const std::string* text = table.Find(kLabelKeyPrefix + std::to_string(i));
        engine::Text* label = textList[i].Get();
        if (text == nullptr || label == nullptr) return;
        label->text = *text;
    }

    engine::Image* selector = languageSelector.Get();
    // With no sprites handed over yet, even index 0 fails this test; languageActivated is then not
    // called either.
    if (selector == nullptr || activeLanguageIndex >= static_cast<int>(languageSprites.size())) {
        return;
    }
    selector->sprite = languageSprites[static_cast<size_t>(activeLanguageIndex)];

    if (languageActivated) languageActivated();
}

std::string LocalizationManager::DefaultPlayerName() {
    const std::string& code = Varnel::Localization::Language;
    if (code == "tr") return "Oyuncu";
    if (code == "de") return "Spieler";
    if (code == "fr") return "Joueur";
    if (code == "es") return "Jugador";
    return "Player";
}

void LocalizationManager::SelectLanguage() {
    for (const auto& image : languageImages) {
        if (engine::Image* img = image.Get()) {
            img->color = engine::Color::White();
            img->color.a = 0.0f;
        }
    }
    // Wraps from the last language to the first: Spanish is 4, and (4 + 1) % 5 is 0, Turkish.
    activeLanguageIndex = (activeLanguageIndex + 1) % kLanguageCount;
    Varnel::Localization::Language = kLanguageCodes[activeLanguageIndex];
    engine::Storage().SetString(lumora::settings::keys::Language, Varnel::Localization::Language);
    ActivateLanguage();
}

std::optional<std::string> LocalizationManager::KeyByValue(const lumora::TextTable& dict,
                                                           std::string_view val) {
    // The key is returned by value, so it stays usable after the table changes.
    for (const auto& [key, text] : dict.entries()) {
        if (text == val) return key;
    }
    return std::nullopt;
}
