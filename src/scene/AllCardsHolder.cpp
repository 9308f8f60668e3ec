/*
 * Paints the card faces and backs by code and hands them out by card name. The pictures live in
 * two layers: function statics keep the painted ones for the whole process, and each holder keeps
 * its engine's sprites per style in styles_. The two public sheets are the current style's set,
 * and SetFaceStyle replaces them and then walks the scene to exchange the faces already on show.
 * Every sheet is in card-code order, and both the name lookup and the exchange by position depend
 * on that.
 */
#include "scene/AllCardsHolder.h"

#include <chrono>

#include <map>

#include "engine/Engine.h"
#include "rules/Card.h"
#include "log/Log.h"
#include "scene/CardArt.h"
#include "settings/Options.h"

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
    // The lambda runs on the first call only, so the registry it adds to is that of the engine
    // current at that moment; later calls return the same pictures.
    static const PaintedCards cards = [] {
        PaintedCards p;
        engine::SpriteRegistry& reg = engine::Sprites();
        const auto start = std::chrono::steady_clock::now();
        constexpr int w = AllCardsHolder::kCardWidth, h = AllCardsHolder::kCardHeight;
        constexpr int sw = AllCardsHolder::kSmallCardWidth, sh = AllCardsHolder::kSmallCardHeight;
        // Pushing in code order makes a picture's position equal its card code, which index_ and
        // the style swaps rely on.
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
        // Four bytes a pixel: a full picture of 120 x 168 takes 80640 bytes and a small one of 60
        // x 84 takes 20160.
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

// The faces of a style other than the default, painted when first wanted and kept like
// the default ones. Their registry names start with the style's mark, so the default
// faces keep their names. The table's small faces have no corner index to enlarge.
struct StyledCards {
    std::vector<engine::SpritePtr> full, small;
};

std::string styleMark(const art::FaceStyle& style) {
    // Four colours with the large index give "style_4L_", two colours with it "style_2L_". Both
    // options are in the mark because it is also the key of the style map, where two styles
    // sharing a mark would share faces.
    return std::string("style_") + (style.fourColour ? "4" : "2") + (style.largeIndex ? "L" : "N") + "_";
}

const StyledCards& paintedInStyle(const art::FaceStyle& style) {
    // References into a std::map stay valid when other styles are added, so the result may be kept
    // while further styles are painted.
    static std::map<std::string, StyledCards> styles;
    const std::string mark = styleMark(style);
    auto it = styles.find(mark);
    if (it != styles.end()) return it->second;
    StyledCards cards;
    engine::SpriteRegistry& reg = engine::Sprites();
    constexpr int w = AllCardsHolder::kCardWidth, h = AllCardsHolder::kCardHeight;
    constexpr int sw = AllCardsHolder::kSmallCardWidth, sh = AllCardsHolder::kSmallCardHeight;
    // The large index is switched off for the small faces, yet they are registered under the full
    // style's mark, so the names of two styles do not collide.
    const art::FaceStyle smallStyle{style.fourColour, false};
    for (int code = 0; code <= lumora::kJoker; ++code) {
        const std::string name = lumora::cardFileNameOf(code);
        cards.full.push_back(reg.Add(mark + name, w, h, art::PaintCardFace(code, w, h, style)));
        cards.small.push_back(reg.Add(mark + std::string(AllCardsHolder::kSmallPrefix) + name, sw,
                                      sh, art::PaintSmallCardFace(code, sw, sh, smallStyle)));
    }
    art::ReleasePaintCaches();
    return styles.emplace(mark, std::move(cards)).first->second;
}

// Every image under `o` (itself included) that shows a picture of `from` is given the
// picture at the same place in `to`.
void swapPictures(engine::GameObject* o,
                  const std::unordered_map<const engine::Sprite*, engine::SpritePtr>& swaps) {
    // Goes depth first through the object and its children; a destroyed object ends the walk of
    // its branch.
    if (!o || o->IsDestroyed()) return;
    std::vector<engine::Image*> images;
    o->GetComponents(images);
    for (engine::Image* img : images) {
        if (!img->sprite) continue;
        // Matches by the sprite's address, so images showing anything but a replaced face stay as
        // they are.
        if (auto it = swaps.find(img->sprite.get()); it != swaps.end()) img->sprite = it->second;
    }
    for (int i = 0; i < o->childCount(); ++i) swapPictures(o->GetChild(i), swaps);
}

}  // namespace

AllCardsHolder::Sheets& AllCardsHolder::sheetsOf(const art::FaceStyle& style) {
    // A style used before returns the very same sprites, so switching back and forth adds no
    // further copies to the registry. The returned reference points into a vector: a later call
    // that adds a style may move it, so callers copy what they need first.
    for (auto& [s, sheets] : styles_)
        if (s == style) return sheets;
    Sheets sheets;
    engine::SpriteRegistry& reg = engine::Sprites();
    if (style == art::FaceStyle{}) {
        const PaintedCards& p = painted();
        for (size_t i = 0; i < p.full.size(); ++i) {
            sheets.full.push_back(reg.AddCopyOf(p.full[i]));
            sheets.small.push_back(reg.AddCopyOf(p.small[i]));
        }
    } else {
        const StyledCards& p = paintedInStyle(style);
        for (size_t i = 0; i < p.full.size(); ++i) {
            sheets.full.push_back(reg.AddCopyOf(p.full[i]));
            sheets.small.push_back(reg.AddCopyOf(p.small[i]));
        }
    }
    styles_.emplace_back(style, std::move(sheets));
    return styles_.back().second;
}

void AllCardsHolder::SetFaceStyle(const art::FaceStyle& style) {
    // The empty check lets the first fill through even when the wanted style equals the initial
    // style_.
    if (style == style_ && !cards_spriteSheet.empty()) return;
    const Sheets& next = sheetsOf(style);
    std::unordered_map<const engine::Sprite*, engine::SpritePtr> swaps;
    for (size_t i = 0; i < next.full.size(); ++i) {
        // Position i is the same card in both sheets, so old and new face pair up by index. On a
        // first fill the old sheets are empty and nothing is swapped.
        if (i < cards_spriteSheet.size() && cards_spriteSheet[i] != next.full[i])
            swaps.emplace(cards_spriteSheet[i].get(), next.full[i]);
        if (i < smallCardsSheet.size() && smallCardsSheet[i] != next.small[i])
            swaps.emplace(smallCardsSheet[i].get(), next.small[i]);
    }
    // The old sprites stay owned by styles_ after this, so the addresses used as keys in swaps
    // still stand for them during the walk below.
    cards_spriteSheet = next.full;
    smallCardsSheet = next.small;
    style_ = style;
    if (!swaps.empty()) swapPictures(engine::Engine::Current().Root(), swaps);
}

void AllCardsHolder::Awake() {
    // Must come before any sheet is touched: the extra holder leaves without painting or taking
    // over instance.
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
    // Begins with the default style whatever is stored, so the sheets are filled before the stored
    // choice is applied as an ordinary change of style.
    styles_.clear();
    style_ = {};
    const Sheets& plain = sheetsOf(style_);
    cards_spriteSheet = plain.full;
    smallCardsSheet = plain.small;
    // Built from the default faces' plain names, without style mark or small prefix. Since all
    // sheets share one order, this index serves both sizes and every style and needs no rebuilding
    // after a change.
    for (size_t i = 0; i < p.full.size(); ++i) index_.emplace(p.full[i]->name(), i);
    for (size_t i = 0; i < p.backs.size() && i < backSprites.size(); ++i)
        backSprites[i] = reg.AddCopyOf(p.backs[i]);
    // The player's choice of faces, as stored.
    const art::FaceStyle stored{Options::FourColourDeck(), Options::LargeCards()};
    // This may add to styles_ and so invalidate plain, which is not used after this point.
    if (stored != style_) SetFaceStyle(stored);
}

void AllCardsHolder::OnDestroy() {
    // A duplicate that removed itself in Awake must not clear the pointer to the holder still in
    // use.
    if (instance == this) instance = nullptr;
}

engine::SpritePtr AllCardsHolder::Card(std::string_view cardFileName) const {
    // The position found is used on the current sheet, so the same name gives the face of whatever
    // style is set now.
    auto it = index_.find(std::string(cardFileName));
    return it == index_.end() ? nullptr : cards_spriteSheet[it->second];
}

engine::SpritePtr AllCardsHolder::SmallCard(std::string_view cardFileName) const {
    auto it = index_.find(std::string(cardFileName));
    return it == index_.end() ? nullptr : smallCardsSheet[it->second];
}

engine::SpritePtr AllCardsHolder::Back(int design) const {
    // The range is checked while design is still signed; a negative number cast to size_t would
    // become a huge index.
    if (design < 0 || design >= kBackCount) return nullptr;
    return backSprites[static_cast<size_t>(design)];
}

AllCardsHolder* AllCardsHolder::Create() {
    // Repeated calls give back the live holder, so callers need not check for one first.
    if (instance) return instance;
    engine::GameObject* o = engine::GameObject::Create("AllCardsHolder");
    return o->AddComponent<AllCardsHolder>();
}

double AllCardsHolder::paintMilliseconds() { return painted().milliseconds; }

// Counts the default faces and the backs only; faces painted later for another style are not
// added.
size_t AllCardsHolder::pixelBytes() { return painted().bytes; }
