/*
 * Fills the localization manager's five tables from the built-in rows and builds colour-tagged log
 * lines. Each loader names a table and a text column and leaves the work to loadColumn, which
 * needs the manager to exist already. Loading again replaces a table and adds nothing to the old
 * one.
 */
#include "localization/Varnel.h"

#include "log/Log.h"
#include "localization/LocalizationManager.h"
#include "localization/LearningTexts.h"
#include "localization/OptionTexts.h"
#include "localization/TextRows.h"

namespace {

using Column = const char* lumora::TextRow::*;

// Gives the live manager a fresh table for one language, replacing any earlier one.
void loadColumn(lumora::TextTable LocalizationManager::*table, Column column, const char* name) {
    LocalizationManager* manager = LocalizationManager::instance;
    if (manager == nullptr) {
        lumora::log::error(std::string("text tables: no LocalizationManager to load ") + name +
                           " into");
        return;
    }
    // Built apart and moved in at the end, so the manager's table changes in one step, once all
    // rows are in.
    lumora::TextTable fresh;
    for (const lumora::TextRow& row : lumora::kTextRows) {
        fresh.Add(row.key, row.*column);
    }
    // Add refuses a key it already has, so the order sets priority: game rows, then option rows,
    // then learning rows.
    for (const lumora::TextRow& row : lumora::kOptionTextRows) fresh.Add(row.key, row.*column);
    // The learning texts after the game's own rows.
    for (size_t i = 0; i < lumora::kLearningRowCount; ++i) {
        const lumora::TextRow& row = lumora::kLearningRows[i];
        fresh.Add(row.key, row.*column);
    }
    manager->*table = std::move(fresh);
}

}  // namespace

void Varnel::Localization::LoadAllLocalization() {
    LoadTrText();
    LoadDeText();
    LoadEnText();
    LoadEsText();
    LoadFrText();
}

void Varnel::Localization::LoadTrText() {
    loadColumn(&LocalizationManager::trText, &lumora::TextRow::tr, "tr");
}
void Varnel::Localization::LoadDeText() {
    loadColumn(&LocalizationManager::deText, &lumora::TextRow::de, "de");
}
void Varnel::Localization::LoadEnText() {
    loadColumn(&LocalizationManager::enText, &lumora::TextRow::en, "en");
}
void Varnel::Localization::LoadEsText() {
    loadColumn(&LocalizationManager::esText, &lumora::TextRow::es, "es");
}
void Varnel::Localization::LoadFrText() {
    loadColumn(&LocalizationManager::frText, &lumora::TextRow::fr, "fr");
}

std::string Varnel::Debug::Tagged(std::string_view message, int colorID) {
    static constexpr const char* kColours[] = {"red", "blue", "orange", "yellow", "green", "black"};
    // The range check guards the array index: 2 gives "<color=orange>", while -1 and 6 both give
    // "<color=white>".
    const char* colour = (colorID >= 0 && colorID < 6) ? kColours[colorID] : "white";
    std::string line = "<color=";
    line += colour;
    line += '>';
    line += message;
    line += "</color>";
    return line;
}

void Varnel::Debug::Log(std::string_view message, int colorID) {
    lumora::log::info(Tagged(message, colorID));
}
