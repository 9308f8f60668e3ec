/*
 * Gives the three bots their display names, either by drawing them from the pool or by reading
 * back the stored ones. Start registers the generator as the live instance and calls
 * ChangeBotNames, which can be called again for later hands. The BotNames key marks that a full
 * set is stored, and the table's count of played games decides whether that set still applies.
 */
#include "table/AINameGenerator.h"

#include <algorithm>

#include "engine/Platform.h"
#include "engine/Store.h"
#include "log/Log.h"
#include "settings/StoredKeys.h"
#include "table/TableArea.h"

namespace keys = lumora::settings::keys;

namespace {

constexpr const char* kBotNameKeys[3] = {keys::Bot_1_Name, keys::Bot_2_Name, keys::Bot_3_Name};

}  // namespace

std::vector<std::string> AINameGenerator::DefaultNames() {
    return {"Ahmet", "Mehmet", "Ayşe",  "Fatma", "Mustafa", "Zeynep", "Emine",  "Hüseyin",
            "Elif",  "Murat",  "Gülay", "Kemal", "Şükrü",   "Özlem",  "İsmail", "Derya"};
}

// Nothing is drawn yet, so the caller can still set area, names or ai_Names before Start runs.
AINameGenerator* AINameGenerator::Create(engine::GameObject* parent) {
    engine::GameObject* host = engine::GameObject::Create("AINameGenerator", parent);
    return host->AddComponent<AINameGenerator>();
}

void AINameGenerator::Start() {
    instance = this;
    ChangeBotNames();
}

void AINameGenerator::OnDestroy() {
    // A newer generator may have taken over the instance already; its registration must stay.
    if (instance == this) instance = nullptr;
}

engine::Text* AINameGenerator::label(int bot) const {
    // ai_Names counts from 0 but seats uses the bot number itself: bot 1 is ai_Names[0] and
    // seats[1].
    if (engine::Text* own = ai_Names[static_cast<size_t>(bot - 1)].Get()) return own;
    TableArea* table = area.Get();
    if (!table) return nullptr;
    return table->seats[static_cast<size_t>(bot)].name.Get();
}

void AINameGenerator::ChangeBotNames() {
    engine::KeyValueStore& store = engine::Storage();
    // A new match draws new names.
    const TableArea* table = area.Get();
    // Without a table there is no count to go by, so each call draws afresh.
    const bool newMatch = table == nullptr || table->table.numOfPlayedGame == 0;
    if (newMatch && store.HasKey(keys::BotNames)) {
        store.DeleteKey(keys::BotNames);
    }
    // Also false in mid-match if no set was ever stored; the draw below then makes one.
    if (store.HasKey(keys::BotNames)) {
        for (int bot = 1; bot <= 3; ++bot) {
            if (engine::Text* text = label(bot)) {
                text->text = store.GetString(kBotNameKeys[bot - 1]);
            }
        }
        return;
    }

    // Draw from a copy without repeats, so a name listed twice is not shown twice
    // and a short pool loses nothing.
    std::vector<std::string> pool;
    for (const std::string& name : names) {
        if (!name.empty() && std::find(pool.begin(), pool.end(), name) == pool.end()) {
            pool.push_back(name);
        }
    }
    if (pool.size() < 3) {
        lumora::log::warning("AINameGenerator: the name pool holds fewer than three names");
        return;
    }
    for (int bot = 1; bot <= 3; ++bot) {
        const int k = engine::Rng().Range(0, static_cast<int>(pool.size()));
        const std::string chosen = pool[static_cast<size_t>(k)];
        // Removing the drawn name keeps the three distinct: a pool of 16 leaves 15 for bot 2 and
        // 14 for bot 3.
        pool.erase(pool.begin() + k);
        if (engine::Text* text = label(bot)) text->text = chosen;
        // Stored even when the bot has no label now, so a later hand can show it.
        store.SetString(kBotNameKeys[bot - 1], chosen);
    }
    // Written last, once all three names are in the store.
    store.SetInt(keys::BotNames, 1);
}
