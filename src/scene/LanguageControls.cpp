#include "scene/LanguageControls.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/Sprite.h"
#include "localization/LocalizationManager.h"
#include "scene/Layout.h"
#include "scene/Paint.h"

namespace lumora {

namespace {

namespace lang = lumora::layout::language;

constexpr float kW = lang::kFlagWidth;
constexpr float kH = lang::kFlagHeight;

art::Rgba rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

art::Shape rect(float x0, float y0, float x1, float y1) {
    return art::RoundRect(x0, y0, x1, y1, 0);
}

// Bands of equal or given relative sizes, across (horizontal) or down (vertical).
void paintBands(art::Canvas& c, bool vertical,
                std::initializer_list<std::pair<art::Rgba, float>> bands) {
    float total = 0;
    for (const auto& b : bands) total += b.second;
    const float span = vertical ? kW : kH;
    float at = 0;
    for (const auto& [colour, share] : bands) {
        const float next = at + span * share / total;
        c.Fill(vertical ? rect(at, 0, next, kH) : rect(0, at, kW, next), colour);
        at = next;
    }
}

// A regular five-pointed star centred at (cx, cy), one point towards `pointDeg`.
art::Shape star(float cx, float cy, float radius, float pointDeg) {
    const float inner = radius * 0.381966f;  // where the edges of a regular pentagram cross
    std::vector<art::Pt> pts;
    for (int i = 0; i < 10; ++i) {
        const float a =
            (pointDeg + 36.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180.0f;
        const float r = i % 2 == 0 ? radius : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return art::Polygon(std::move(pts));
}

// Crescent and star on red, in the flag's own proportions (of its height).
void paintTurkey(art::Canvas& c) {
    c.Paint([](float, float) { return rgb(227, 10, 23); });
    const art::Rgba white = rgb(255, 255, 255);
    const float g = kH, cy = kH / 2;
    c.Fill(
        art::Subtract(art::Circle(0.5f * g, cy, 0.25f * g), art::Circle(0.5625f * g, cy, 0.2f * g)),
        white);
    c.Fill(star(1.0208f * g, cy, 0.125f * g, 180.0f), white);  // a point towards the crescent
}

// The Union flag, simplified to the flag's 3:2: white saltire with the red one
// offset in a pinwheel, then the white-bordered red cross.
void paintUnion(art::Canvas& c) {
    c.Paint([](float, float) { return rgb(1, 33, 105); });
    const art::Rgba white = rgb(255, 255, 255), red = rgb(200, 16, 46);
    const float u = kH / 30.0f;  // one unit of the 30-high drawing
    const art::Pt mid{kW / 2, kH / 2};
    c.Fill(art::Strokes({{{0, 0}, {kW, kH}}, {{kW, 0}, {0, kH}}}, 6 * u), white);
    // Each arm of the red saltire lies beside its diagonal, on the side reached by
    // turning the arm a quarter anticlockwise: broad white above it at the hoist.
    for (const art::Pt corner : {art::Pt{0, 0}, art::Pt{kW, 0}, art::Pt{kW, kH}, art::Pt{0, kH}}) {
        const float dx = corner.x - mid.x, dy = corner.y - mid.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        const float ex = dx / len, ey = dy / len;
        const float nx = ey * 2 * u, ny = -ex * 2 * u;
        const art::Pt far{corner.x + ex * 4 * u, corner.y + ey * 4 * u};  // past the corner
        c.Fill(art::Polygon({mid, far, {far.x + nx, far.y + ny}, {mid.x + nx, mid.y + ny}}), red);
    }
    // The upright cross on whole pixels: its edges stay crisp.
    auto cross = [&](float half) {
        half = std::round(half);
        return art::Union(
            {rect(mid.x - half, 0, mid.x + half, kH), rect(0, mid.y - half, kW, mid.y + half)});
    };
    c.Fill(cross(5 * u), white);
    c.Fill(cross(3 * u), red);
}

// Paints a flag and a thin dark edge, so a white part does not melt into the panel.
template <typename Draw>
engine::SpritePtr flag(const char* name, Draw draw) {
    art::Canvas c(lang::kFlagWidth, lang::kFlagHeight);
    draw(c);
    c.Fill(art::Subtract(rect(0, 0, kW, kH), rect(1, 1, kW - 1, kH - 1)), rgb(24, 24, 32));
    return engine::Sprites().Add(name, lang::kFlagWidth, lang::kFlagHeight, c.TakeRgba8());
}

}  // namespace

std::vector<engine::SpritePtr> MakeLanguageSprites() {
    const art::Rgba white = rgb(255, 255, 255);
    return {
        flag("language_tr", paintTurkey),
        flag("language_en", paintUnion),
        flag("language_de",
             [](art::Canvas& c) {
                 paintBands(c, false,
                            {{rgb(0, 0, 0), 1}, {rgb(221, 0, 0), 1}, {rgb(255, 206, 0), 1}});
             }),
        flag("language_fr",
             [&](art::Canvas& c) {
                 paintBands(c, true, {{rgb(0, 35, 149), 1}, {white, 1}, {rgb(237, 41, 57), 1}});
             }),
        flag("language_es",
             [](art::Canvas& c) {
                 paintBands(c, false,
                            {{rgb(170, 21, 27), 1}, {rgb(241, 191, 0), 2}, {rgb(170, 21, 27), 1}});
             }),
    };
}

LocalizationManager* BuildLanguageControls(engine::GameObject* parent) {
    engine::GameObject* button = engine::GameObject::Create("LanguageButton", parent);
    button->SetSize(lang::kButtonSize);
    button->SetLocalPosition(lang::kButtonPos);
    engine::Image* selector = button->AddComponent<engine::Image>();

    engine::GameObject* holder = engine::GameObject::Create("LocalizationManager", parent);
    holder->SetSize({0, 0});
    LocalizationManager* manager = holder->AddComponent<LocalizationManager>();
    manager->languageSprites = MakeLanguageSprites();
    manager->languageSelector = selector;

    engine::Handle<LocalizationManager> owner(manager);
    button->AddComponent<engine::Button>()->onClick = [owner] {
        if (LocalizationManager* m = owner.Get()) m->SelectLanguage();
    };
    manager->ActivateLanguage();
    return manager;
}

void AssignInterfaceLabels(LocalizationManager& manager,
                           std::vector<engine::Handle<engine::Text>> labels,
                           engine::GameObject* spareParent) {
    labels.resize(LocalizationManager::kLabelCount);
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i]) continue;
        engine::GameObject* obj =
            engine::GameObject::Create("textList_" + std::to_string(i), spareParent);
        obj->SetSize(lang::kSpareLabelSize);
        obj->SetPivot({0.0f, 0.5f});
        obj->SetLocalPosition(
            {lang::kSpareColumnStart.x,
             lang::kSpareColumnStart.y - lang::kSpareRowHeight * static_cast<float>(i)});
        engine::Text* text = obj->AddComponent<engine::Text>();
        text->fontSize = lang::kSpareFont;
        text->alignment = engine::TextAlign::MiddleLeft;
        text->wrap = false;
        text->color = engine::Color::White();
        labels[i] = text;
    }
    manager.textList = std::move(labels);
    manager.ActivateLanguage();
}

}  // namespace lumora
