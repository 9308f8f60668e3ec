#pragma once
// Display names of the three computer players: drawn from a pool at the start of
// a match, stored, and kept for the following hands of the match.
#include <array>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Handle.h"

class TableArea;

class AINameGenerator : public engine::Component {
public:
    // The live generator (RestartGame and LoadNewHand reach it here).
    static inline AINameGenerator* instance = nullptr;

    // The pool of names; at least three distinct ones are needed.
    std::vector<std::string> names = DefaultNames();
    // Name labels of bots 1, 2, 3. Unset labels fall back to the name labels of the
    // table's seats.
    std::array<engine::Handle<engine::Text>, 3> ai_Names{};
    // The table whose seat labels are the fallback and whose match count tells a new
    // match, given by the table area that adds the generator.
    engine::PartHandle<TableArea> area;

    AINameGenerator() = default;
    AINameGenerator(const AINameGenerator&) = delete;

    void Start() override;
    void OnDestroy() override;

    // New match (no hand started yet): three new names, stored. Later hands of the
    // match: the stored names again. A pool of fewer than three names changes
    // nothing (a warning in the log).
    void ChangeBotNames();

    static std::vector<std::string> DefaultNames();

    // A generator on its own object under `parent` (the canvas when null), showing
    // its names in the table's labels; it draws when it starts (next frame).
    static AINameGenerator* Create(engine::GameObject* parent = nullptr);

private:
    engine::Text* label(int bot) const;  // bot 1..3
};
