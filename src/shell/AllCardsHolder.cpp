/*
 * Paints the card faces and backs once per process and serves them as sprites by name or design
 * number. painted() makes the pixels on its first call; Awake passes them to the current sprite
 * registry and fills the two sheets and the name index that Card and SmallCard search. `instance`
 * marks the one active holder: Awake claims it, Create returns it if it is set, and OnDestroy
 * releases it. The lookups find pictures only after Awake has filled the holder.
 */
#include "shell/AllCardsHolder.h"

#include <chrono>

#include "core/Card.h"
#include "log/Log.h"
#include "shell/CardArt.h"

namespace {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Every card picture of the process, painted on first use. Engines come and go (tests
// make one per case); the pixels stay and are only copied into each registry.
struct PaintedCards {
    // full[i] and small[i] must be the same card, because Awake walks both with one index.
    std::vector<Picture> full;   // codes 0..52
    std::vector<Picture> small;  // codes 0..52
    std::vector<Picture> backs;
    double milliseconds = 0;
    size_t bytes = 0;
};

const PaintedCards& painted() {
    // A function-local static is initialised once, even if several threads arrive together; later
    // calls only return the reference.
    static const PaintedCards cards = [] {
        PaintedCards p;
        const auto start = std::chrono::steady_clock::now();
        for (int code = 0; code <= lumora::kJoker; ++code) {
            const std::string name = lumora::cardFileNameOf(code);
            p.full.push_back({name, AllCardsHolder::kCardWidth, AllCardsHolder::kCardHeight,
                              art::PaintCardFace(code, AllCardsHolder::kCardWidth,
                                                 AllCardsHolder::kCardHeight)});
            // The prefix gives the small picture its own registry name; with the same name, one
            // size would replace the other.
            p.small.push_back({std::string(AllCardsHolder::kSmallPrefix) + name,
                               AllCardsHolder::kSmallCardWidth, AllCardsHolder::kSmallCardHeight,
                               art::PaintSmallCardFace(code, AllCardsHolder::kSmallCardWidth,
                                                       AllCardsHolder::kSmallCardHeight)});
        }
        for (int design = 0; design < AllCardsHolder::kBackCount; ++design) {
            p.backs.push_back({"BackCard_" + std::to_string(design), AllCardsHolder::kCardWidth,
                               AllCardsHolder::kCardHeight,
                               art::PaintCardBack(design, AllCardsHolder::kCardWidth,
                                                  AllCardsHolder::kCardHeight)});
        }
        // Taken before the bytes are summed, so the time covers the painting alone.
        p.milliseconds = std::chrono::duration<double, std::milli>(
                             std::chrono::steady_clock::now() - start)
                             .count();
        for (const auto* list : {&p.full, &p.small, &p.backs})
            for (const Picture& pic : *list) p.bytes += pic.rgba.size();
        lumora::log::info("card pictures painted: " + std::to_string(p.full.size() + p.small.size() +
                                                                      p.backs.size()) +
                          " in " + std::to_string(static_cast<int>(p.milliseconds + 0.5)) +
                          " ms, " + std::to_string(p.bytes / 1024) + " KiB");
        return p;
    }();
    return cards;
}

// The registry's picture of that name, added (or brought back to our pixels) when it
// differs, so a holder made for a second engine does not re-upload unchanged pictures.
engine::SpritePtr registered(const Picture& pic) {
    engine::SpriteRegistry& reg = engine::Sprites();
    if (engine::SpritePtr s = reg.Find(pic.name)) {
        // The sizes are compared first, so the long pixel comparison runs only when they agree.
        if (s->width() == pic.width && s->height() == pic.height && s->pixels() == pic.rgba)
            return s;
    }
    return reg.Add(pic.name, pic.width, pic.height, pic.rgba);
}

}  // namespace

void AllCardsHolder::Awake() {
    if (instance && instance != this) {
        lumora::log::info("AllCardsHolder: a holder exists already; the new one removes itself");
        // The component may no longer exist after this call, so the method must return without
        // touching any member.
        gameObject()->RemoveComponent(this);
        return;
    }
    instance = this;
    const PaintedCards& p = painted();
    // Awake can run again for the holder that is already `instance`; without clearing, the sheets
    // would grow and the index would keep its old entries.
    cards_spriteSheet.clear();
    smallCardsSheet.clear();
    index_.clear();
    for (size_t i = 0; i < p.full.size(); ++i) {
        cards_spriteSheet.push_back(registered(p.full[i]));
        smallCardsSheet.push_back(registered(p.small[i]));
        // The name without the small prefix is the key for both sheets, so SmallCard also takes
        // the plain card name.
        index_.emplace(p.full[i].name, i);
    }
    // Bounded by both sizes, so a difference between the painted backs and the array cannot write
    // past its end.
    for (size_t i = 0; i < p.backs.size() && i < backSprites.size(); ++i)
        backSprites[i] = registered(p.backs[i]);
}

void AllCardsHolder::OnDestroy() {
    // A surplus holder that removed itself in Awake also comes through here and must not clear the
    // active one.
    if (instance == this) instance = nullptr;
}

engine::SpritePtr AllCardsHolder::Card(std::string_view cardFileName) const {
    auto it = index_.find(std::string(cardFileName));
    // An unknown name gives null, so callers have to check the result.
    return it == index_.end() ? nullptr : cards_spriteSheet[it->second];
}

engine::SpritePtr AllCardsHolder::SmallCard(std::string_view cardFileName) const {
    auto it = index_.find(std::string(cardFileName));
    return it == index_.end() ? nullptr : smallCardsSheet[it->second];
}

engine::SpritePtr AllCardsHolder::Back(int design) const {
    // Tested before the cast, as a negative number would turn into a huge index.
    if (design < 0 || design >= kBackCount) return nullptr;
    return backSprites[static_cast<size_t>(design)];
}

AllCardsHolder* AllCardsHolder::Create() {
    if (instance) return instance;
    engine::GameObject* o = engine::GameObject::Create("AllCardsHolder");
    return o->AddComponent<AllCardsHolder>();
}

// Asking for the figure paints the cards if nothing has done so yet, so a first call here takes
// the full painting time. The same holds for pixelBytes.
double AllCardsHolder::paintMilliseconds() { return painted().milliseconds; }

size_t AllCardsHolder::pixelBytes() { return painted().bytes; }
