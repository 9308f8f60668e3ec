#include "scene/AllCardsHolder.h"

#include <chrono>

#include "rules/Card.h"
#include "log/Log.h"
#include "scene/CardArt.h"

namespace {

// Every card picture of the process, painted on first use straight into the registry
// of the engine of that moment, and kept: a game has one engine, so its pixels exist
// once. A later engine (tests make one per case) gets copies.
struct PaintedCards {
    std::vector<engine::SpritePtr> full;   // codes 0..52
    std::vector<engine::SpritePtr> small;  // codes 0..52
    std::vector<engine::SpritePtr> backs;
    double milliseconds = 0;
    size_t bytes = 0;
};

const PaintedCards& painted() {
    static const PaintedCards cards = [] {
        PaintedCards p;
        engine::SpriteRegistry& reg = engine::Sprites();
        const auto start = std::chrono::steady_clock::now();
        constexpr int w = AllCardsHolder::kCardWidth, h = AllCardsHolder::kCardHeight;
        constexpr int sw = AllCardsHolder::kSmallCardWidth, sh = AllCardsHolder::kSmallCardHeight;
        for (int code = 0; code <= lumora::kJoker; ++code) {
            const std::string name = lumora::cardFileNameOf(code);
            p.full.push_back(reg.Add(name, w, h, art::PaintCardFace(code, w, h)));
            p.small.push_back(reg.Add(std::string(AllCardsHolder::kSmallPrefix) + name, sw, sh,
                                      art::PaintSmallCardFace(code, sw, sh)));
        }
        for (int design = 0; design < AllCardsHolder::kBackCount; ++design)
            p.backs.push_back(reg.Add("BackCard_" + std::to_string(design), w, h,
                                      art::PaintCardBack(design, w, h)));
        art::ReleasePaintCaches();  // every face is painted: nothing shares them now
        p.milliseconds = std::chrono::duration<double, std::milli>(
                             std::chrono::steady_clock::now() - start)
                             .count();
        for (const auto* list : {&p.full, &p.small, &p.backs})
            for (const engine::SpritePtr& s : *list)
                p.bytes += static_cast<size_t>(s->width()) * s->height() * 4;
        lumora::log::info("card pictures painted: " +
                          std::to_string(p.full.size() + p.small.size() + p.backs.size()) +
                          " in " + std::to_string(static_cast<int>(p.milliseconds + 0.5)) +
                          " ms, " + std::to_string(p.bytes / 1024) + " KiB");
        return p;
    }();
    return cards;
}

}  // namespace

void AllCardsHolder::Awake() {
    if (instance && instance != this) {
        lumora::log::info("AllCardsHolder: a holder exists already; the new one removes itself");
        gameObject()->RemoveComponent(this);
        return;
    }
    instance = this;
    const PaintedCards& p = painted();
    cards_spriteSheet.clear();
    smallCardsSheet.clear();
    index_.clear();
    // The painted pictures themselves in the engine they were painted for, else copies.
    engine::SpriteRegistry& reg = engine::Sprites();
    for (size_t i = 0; i < p.full.size(); ++i) {
        cards_spriteSheet.push_back(reg.AddCopyOf(p.full[i]));
        smallCardsSheet.push_back(reg.AddCopyOf(p.small[i]));
        index_.emplace(p.full[i]->name(), i);
    }
    for (size_t i = 0; i < p.backs.size() && i < backSprites.size(); ++i)
        backSprites[i] = reg.AddCopyOf(p.backs[i]);
}

void AllCardsHolder::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::SpritePtr AllCardsHolder::Card(std::string_view cardFileName) const {
    auto it = index_.find(std::string(cardFileName));
    return it == index_.end() ? nullptr : cards_spriteSheet[it->second];
}

engine::SpritePtr AllCardsHolder::SmallCard(std::string_view cardFileName) const {
    auto it = index_.find(std::string(cardFileName));
    return it == index_.end() ? nullptr : smallCardsSheet[it->second];
}

engine::SpritePtr AllCardsHolder::Back(int design) const {
    if (design < 0 || design >= kBackCount) return nullptr;
    return backSprites[static_cast<size_t>(design)];
}

AllCardsHolder* AllCardsHolder::Create() {
    if (instance) return instance;
    engine::GameObject* o = engine::GameObject::Create("AllCardsHolder");
    return o->AddComponent<AllCardsHolder>();
}

double AllCardsHolder::paintMilliseconds() { return painted().milliseconds; }

size_t AllCardsHolder::pixelBytes() { return painted().bytes; }
