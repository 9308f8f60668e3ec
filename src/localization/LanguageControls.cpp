/*
 * Builds the language button with its generated flag pictures, creates the LocalizationManager
 * behind it, and later gives that manager its full list of fixed labels. BuildLanguageControls
 * comes first because AssignInterfaceLabels needs the manager it returns. Both end with
 * ActivateLanguage, which puts the current language on whatever has been handed over by then.
 */
#include "localization/LanguageControls.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/Sprite.h"
#include "localization/LocalizationManager.h"

namespace lumora {

namespace {

namespace layout {
constexpr int kFlagWidth = 96;
constexpr int kFlagHeight = 64;
constexpr engine::Vec2 kButtonPos{840, 460};  // top-right corner of the canvas
constexpr engine::Vec2 kButtonSize{96, 64};
constexpr engine::Vec2 kSpareColumnStart{-940, 500};  // left edge of the column
constexpr float kSpareRowHeight = 40.0f;
constexpr engine::Vec2 kSpareLabelSize{480, 38};
constexpr int kSpareFont = 18;
}  // namespace layout

struct Rgb {
    uint8_t r, g, b;
};

// Three bands, across (horizontal) or down (vertical); enough to tell them apart.
engine::SpritePtr bandedFlag(const char* name, bool vertical, std::array<Rgb, 3> bands) {
    std::vector<uint8_t> px(static_cast<size_t>(layout::kFlagWidth * layout::kFlagHeight * 4));
    for (int y = 0; y < layout::kFlagHeight; ++y) {
        for (int x = 0; x < layout::kFlagWidth; ++x) {
            // Integer division splits the side into thirds numbered 0 to 2. Across 96 pixels, x =
            // 31 gives 93 / 96 = 0 and x = 32 gives 96 / 96 = 1. Down 64 rows the split is 22, 21
            // and 21, and the last row gives 189 / 64 = 2, so the index stays inside bands.
            const int band = vertical ? x * 3 / layout::kFlagWidth : y * 3 / layout::kFlagHeight;
            const Rgb c = bands[static_cast<size_t>(band)];
            uint8_t* p = &px[static_cast<size_t>((y * layout::kFlagWidth + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    return engine::Sprites().Add(name, layout::kFlagWidth, layout::kFlagHeight, std::move(px));
}

}  // namespace

// The order must match LocalizationManager::kLanguageCodes (tr, en, de, fr, es), because the
// manager picks a sprite by language index.
std::vector<engine::SpritePtr> MakeLanguageSprites() {
    const Rgb red{200, 16, 46}, white{255, 255, 255}, blue{0, 36, 125}, black{0, 0, 0},
        gold{255, 204, 0}, yellow{255, 196, 0}, navy{1, 33, 105};
    return {
        bandedFlag("language_tr", false, {red, white, red}),
        bandedFlag("language_en", false, {navy, white, red}),
        bandedFlag("language_de", false, {black, red, gold}),
        bandedFlag("language_fr", true, {blue, white, red}),
        bandedFlag("language_es", false, {red, yellow, red}),
    };
}

LocalizationManager* BuildLanguageControls(engine::GameObject* parent) {
    engine::GameObject* button = engine::GameObject::Create("LanguageButton", parent);
    button->SetSize(layout::kButtonSize);
    button->SetLocalPosition(layout::kButtonPos);
    engine::Image* selector = button->AddComponent<engine::Image>();

    engine::GameObject* holder = engine::GameObject::Create("LocalizationManager", parent);
    holder->SetSize({0, 0});
    LocalizationManager* manager = holder->AddComponent<LocalizationManager>();
    manager->languageSprites = MakeLanguageSprites();
    manager->languageSelector = selector;

    // The button and the manager sit on separate objects, so the click asks a handle each time
    // instead of keeping a raw pointer; when Get gives null, the click does nothing.
    engine::Handle<LocalizationManager> owner(manager);
    button->AddComponent<engine::Button>()->onClick = [owner] {
        if (LocalizationManager* m = owner.Get()) m->SelectLanguage();
    };
    // Must follow the sprites and the selector: ActivateLanguage returns before setting a picture
    // when either is missing.
    manager->ActivateLanguage();
    return manager;
}

void AssignInterfaceLabels(LocalizationManager& manager,
                           std::vector<engine::Handle<engine::Text>> labels,
                           engine::GameObject* spareParent) {
    // Brings the list to exactly one slot per "textList_" key: a short list gains empty handles,
    // and entries past the count are dropped.
    labels.resize(LocalizationManager::kLabelCount);
    for (size_t i = 0; i < labels.size(); ++i) {
        // Existing labels are kept and only gaps are filled. A gap left empty would stop
        // ActivateLanguage at that index, and the labels after it would keep their old text.
        if (labels[i]) continue;
        engine::GameObject* obj =
            engine::GameObject::Create("textList_" + std::to_string(i), spareParent);
        obj->SetSize(layout::kSpareLabelSize);
        obj->SetPivot({0.0f, 0.5f});
        // Each row keeps the height of its own index, so label 3 sits at 500 - 40 * 3 = 380 even
        // when its neighbours were supplied by the caller.
        obj->SetLocalPosition(
            {layout::kSpareColumnStart.x,
             layout::kSpareColumnStart.y - layout::kSpareRowHeight * static_cast<float>(i)});
        engine::Text* text = obj->AddComponent<engine::Text>();
        text->fontSize = layout::kSpareFont;
        text->alignment = engine::TextAlign::MiddleLeft;
        text->wrap = false;
        text->color = engine::Color::White();
        labels[i] = text;
    }
    manager.textList = std::move(labels);
    manager.ActivateLanguage();
}

}  // namespace lumora
