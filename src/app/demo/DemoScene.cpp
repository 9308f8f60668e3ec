/*
 * Builds a self-running scene that exercises the engine: sprites, text, tweens, sound, pointer and
 * keyboard input. The pictures are painted in memory by Painter from inside-tests such as
 * roundedRect and suitShape, then registered as sprites and placed through makeImage.
 * BuildDemoScene creates the fixed content first, starting endless animations and attaching the
 * input handlers as it goes. addLoad then tops the scene up to the requested numbers of images,
 * texts and tweens by measuring what is already there, so it has to run after the fixed content.
 * addRack comes last and adds its cards on top of those numbers. A current Engine must exist,
 * since the counting reads its draw list.
 */
#include "app/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "log/Log.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"

namespace lumora::demo {

using namespace engine;
namespace {

// Colour with straight, not premultiplied, alpha. The fields are in the byte order of Painter's
// buffer.
struct Rgba {
    uint8_t r, g, b, a;
};

// A small software painter for the demo's art: shapes given as inside-tests in
// normalised coordinates, anti-aliased by 4x4 supersampling.
class Painter {
public:
    // The buffer starts as all zeros, which is fully transparent, so whatever no shape covers,
    // such as the corners outside a rounded card, stays see-through.
    Painter(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0) {}

    int width() const { return w_; }
    int height() const { return h_; }
    // Moves the pixels out and leaves the buffer empty, so it has to be the last use of a Painter:
    // a later set or blend would index into nothing.
    std::vector<uint8_t> take() { return std::move(px_); }

    // inside(x, y) with x, y in pixels (y down, pixel centres at +0.5).
    void fill(const std::function<bool(float, float)>& inside, Rgba c, int x0 = 0, int y0 = 0,
              int x1 = -1, int y1 = -1) {
        // A negative x1 or y1 means up to the sprite's edge. The box excludes x1 and y1, and the
        // loops clip it to the sprite, so blend gets valid coordinates.
        if (x1 < 0) x1 = w_;
        if (y1 < 0) y1 = h_;
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both
                        // directions. An edge that covers 8 of the 16 gives a coverage of 0.5.
                        if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
                    }
                }
                if (hits) blend(x, y, c, hits / 16.0f);
            }
        }
    }

    // Lays c over the pixel, with its alpha scaled by coverage. Dividing by the resulting alpha
    // keeps edge colours pure: white at coverage 0.5 on an empty pixel gives a = 0.5 and out =
    // 0.5, so the colour stays 255 and the alpha becomes 128. There is no bounds check; x and y
    // must lie inside the sprite.
    void blend(int x, int y, Rgba c, float coverage) {
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float a = c.a / 255.0f * coverage;
        const float under = p[3] / 255.0f;
        const float out = a + under * (1.0f - a);
        // Both the paint and the pixel are fully transparent; going on would divide by zero in
        // mix.
        if (out <= 0.0f) return;
        auto mix = [&](uint8_t src, uint8_t dst) {
            return static_cast<uint8_t>(std::lround((src * a + dst * under * (1.0f - a)) / out));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(out * 255.0f));
    }

    // Overwrites the pixel, alpha included, with no blending. The bounds are up to the caller, as
    // with blend.
    void set(int x, int y, Rgba c) {
        uint8_t* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

// A point is inside when it is within r of the rectangle shrunk by r on each side. With a 140 by
// 196 box at the origin and r = 14, point (2, 2) is nearest to (14, 14), and 144 + 144 = 288
// exceeds 196, so the corner is cut. Point (70, 1) is 13 away from its nearest point and is
// inside. r may be at most half of either side, because clamp needs its lower bound not above its
// upper one.
std::function<bool(float, float)> roundedRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        const float cx = std::clamp(x, x0 + r, x1 - r);
        const float cy = std::clamp(y, y0 + r, y1 - r);
        const float dx = x - cx, dy = y - cy;
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
    };
}

// Suit shapes in a unit box centred at (cx, cy) with half-size s (y down).
std::function<bool(float, float)> suitShape(int suit, float cx, float cy, float s) {
    // Captures by value, so the returned test stays valid after the arguments are gone.
    return [=](float px, float py) {
        const float x = (px - cx) / s;
        const float y = -(py - cy) / s;  // y up inside the formulas
        // The implicit heart curve (x² + y² - 1)³ - x²y³ <= 0, with its point towards negative y.
        // The callers multiply their input by 1.1, which shrinks the shape, and add an offset that
        // shifts it vertically.
        auto heart = [](float hx, float hy) {
            const float a = hx * hx + hy * hy - 1.0f;
            return a * a * a - hx * hx * hy * hy * hy <= 0.0f;
        };
        auto disc = [](float dx, float dy, float r) { return dx * dx + dy * dy <= r * r; };
        switch (suit) {
            case 0:
                // Narrower than tall: it reaches 1 / 1.3, about 0.77, sideways and 1 up and down.
                return std::fabs(x) * 1.3f + std::fabs(y) <= 1.0f;  // diamond
            case 1:                                                 // club
                // Three discs form the leaves, and the last test is a stem that widens downwards:
                // its half-width is about 0.33 at y = -0.95 and falls below zero just under y = 0,
                // where it vanishes among the discs.
                return disc(x, y - 0.42f, 0.36f) || disc(x - 0.42f, y + 0.1f, 0.36f) ||
                       disc(x + 0.42f, y + 0.1f, 0.36f) ||
                       (std::fabs(x) <= 0.1f + (-0.3f - y) * 0.35f && y <= 0.0f && y >= -0.95f);
            case 2:
                return heart(x * 1.1f, y * 1.1f + 0.15f);  // heart
            default:                                       // spade
                // The heart with y negated, so its point is up, on a stem like the club's. Any
                // suit number other than 0, 1 and 2 ends here.
                return heart(x * 1.1f, -y * 1.1f + 0.35f) ||
                       (std::fabs(x) <= 0.08f + (-0.3f - y) * 0.35f && y <= -0.2f && y >= -0.95f);
        }
    };
}

SpritePtr feltSprite() {
    // At canvas size: drawn 1:1 in a full-size window, no scaling work.
    const int w = static_cast<int>(kCanvasWidth), h = static_cast<int>(kCanvasHeight);
    // Each pixel is set directly instead of going through fill: the cloth covers the whole sprite
    // and has no edges to smooth.
    Painter p(w, h);
    // A dark green baize, lighter in the middle, with a faint weave.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Both run from about -1 to 1 across the sprite. In the corners the weighted sum 0.6 +
            // 0.8 is capped at 1, so light falls from 1.0 in the middle to 0.55.
            const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
            const float light = 1.0f - 0.45f * std::min(1.0f, dx * dx * 0.6f + dy * dy * 0.8f);
            // Darkens one pixel in five along each row by 4 percent. The pattern moves one pixel
            // to the right per row, which makes fine diagonal threads.
            const float weave = ((x * 7 + y * 13) % 5 == 0) ? 0.96f : 1.0f;
            p.set(x, y,
                  {static_cast<uint8_t>(18 * light * weave),
                   static_cast<uint8_t>(110 * light * weave),
                   static_cast<uint8_t>(62 * light * weave), 255});
        }
    }
    return Sprites().Add("demo_felt", w, h, p.take());
}

// suit must be 0 to 3, as it indexes names below. The frame comes from painting a grey rounded
// card and a cream one 2 pixels further in. The radius drops by the same 2, from 14 to 12, so the
// frame keeps its width around the corners.
SpritePtr cardFaceSprite(int suit) {
    const int w = 140, h = 196;
    Painter p(w, h);
    p.fill(roundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 14), {70, 70, 80, 255});
    p.fill(roundedRect(2.5f, 2.5f, w - 2.5f, h - 2.5f, 12), {252, 250, 244, 255});
    const Rgba ink = (suit == 0 || suit == 2) ? Rgba{200, 30, 40, 255} : Rgba{25, 25, 35, 255};
    p.fill(suitShape(suit, w / 2.0f, h / 2.0f + 8, 40), ink);
    // The small corner pip. The space above it is left for a rank, which BuildDemoScene adds as a
    // separate text.
    p.fill(suitShape(suit, 26, 62, 12), ink);
    // In the order of suitShape's cases: diamond, club, heart, spade.
    const char* names[] = {"karo", "sinek", "kupa", "maca"};
    return Sprites().Add(std::string("demo_") + names[suit], w, h, p.take());
}

// The small card picture of table melds: drawn at its native size.
SpritePtr smallCardSprite(int suit) {
    // Same construction as cardFaceSprite with a 1-pixel frame and no corner pip.
    const int w = 56, h = 78;
    Painter p(w, h);
    p.fill(roundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 6), {70, 70, 80, 255});
    p.fill(roundedRect(1.5f, 1.5f, w - 1.5f, h - 1.5f, 5), {252, 250, 244, 255});
    const Rgba ink = (suit == 0 || suit == 2) ? Rgba{200, 30, 40, 255} : Rgba{25, 25, 35, 255};
    p.fill(suitShape(suit, w / 2.0f, h / 2.0f + 6, 16), ink);
    return Sprites().Add("demo_small_" + std::to_string(suit), w, h, p.take());
}

SpritePtr cardBackSprite() {
    const int w = 140, h = 196;
    Painter p(w, h);
    p.fill(roundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, 14), {240, 240, 240, 255});
    p.fill(roundedRect(7, 7, w - 7.0f, h - 7.0f, 9), {30, 60, 150, 255});
    // Diagonal stripes, each 9 units of x + y wide: at (10, 10) the sum 20 gives band 2, which is
    // painted, while (15, 15) gives band 3 and keeps the blue. The box starts at 10 so that the
    // stripes stay inside the blue panel, which starts at 7.
    p.fill([](float x, float y) { return static_cast<int>((x + y) / 9.0f) % 2 == 0; },
           {60, 100, 200, 255}, 10, 10, w - 10, h - 10);
    p.fill(
        [=](float x, float y) {
            const float dx = (x - w / 2.0f) / 34.0f, dy = (y - h / 2.0f) / 34.0f;
            return std::fabs(dx) + std::fabs(dy) <= 1.0f;
        },
        {230, 190, 60, 255});
    return Sprites().Add("demo_back", w, h, p.take());
}

SpritePtr arrowSprite() {
    const int w = 160, h = 90;
    Painter p(w, h);
    p.fill(
        [=](float x, float y) {
            // The shaft is 32 pixels thick and ends at x = 95. There the head starts with a
            // half-height of (156 - 95) * 40 / 61 = 40 and narrows to a tip at x = 156, so moving
            // the joint means changing the 61 too.
            const float cy = h / 2.0f;
            if (x < 95) return x >= 4 && std::fabs(y - cy) <= 16;                   // shaft
            return x <= w - 4 && std::fabs(y - cy) <= (w - 4 - x) * 40.0f / 61.0f;  // head
        },
        {255, 210, 60, 255});
    return Sprites().Add("demo_arrow", w, h, p.take());
}

// A filled panel with a border 2.5 pixels wide. The inner radius is held at 1 or more, so a small
// outer radius cannot make it negative.
SpritePtr panelSprite(const std::string& name, int w, int h, Rgba fill, Rgba border, float radius) {
    Painter p(w, h);
    p.fill(roundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, radius), border);
    p.fill(roundedRect(3, 3, w - 3.0f, h - 3.0f, std::max(1.0f, radius - 3)), fill);
    return Sprites().Add(name, w, h, p.take());
}

SpritePtr discSprite(const std::string& name, int d, Rgba fill) {
    Painter p(d, d);
    p.fill(
        [=](float x, float y) {
            // One pixel less than half the width, so the smoothed rim is not cut off by the
            // sprite's edge.
            const float r = d / 2.0f - 1, dx = x - d / 2.0f, dy = y - d / 2.0f;
            return dx * dx + dy * dy <= r * r;
        },
        fill);
    return Sprites().Add(name, d, d, p.take());
}

// The sprite is assigned before SetNativeSize, which takes the object's size from it. The point is
// set with SetPosition, so even a child is placed in canvas coordinates: the volume slider's parts
// pass the same point as their parent.
GameObject* makeImage(const std::string& name, GameObject* parent, SpritePtr sprite, Vec2 at) {
    GameObject* o = GameObject::Create(name, parent);
    auto* image = o->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->SetNativeSize();
    o->SetPosition(at);
    return o;
}

// Returns the component rather than the object, since callers go on to change style, alpha or
// content. box is the area in which align places the text. For a label inside another object,
// callers set the local position afterwards.
Text* makeText(const std::string& name, GameObject* parent, const std::string& content, int size,
               Vec2 at, Vec2 box, Color color = Color::White(),
               TextAlign align = TextAlign::MiddleCenter) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSize(box);
    o->SetPosition(at);
    auto* text = o->AddComponent<Text>();
    text->text = content;
    text->fontSize = size;
    text->color = color;
    text->alignment = align;
    return text;
}

// The card the player can pick up and move anywhere on the table.
class DemoDraggable : public Component,
                      public IPointerDownHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    void OnPointerDown(PointerEventData&) override { gameObject()->SetAsLastSibling(); }
    void OnBeginDrag(PointerEventData&) override {
        Sound().Play(sounds::CardFlip);
        tween::Scale(gameObject(), 1.1f, 0.12f);
    }
    void OnDrag(PointerEventData& e) override {
        // Adds the pointer's movement instead of jumping to its position, so the card stays held
        // at the point where it was gripped.
        gameObject()->SetPosition(gameObject()->position() + e.delta);
    }
    void OnEndDrag(PointerEventData&) override {
        Sound().Play(sounds::CardFlip);
        // Returns to an absolute scale of 1, so repeated drags cannot make the card grow or shrink
        // bit by bit.
        tween::Scale(gameObject(), 1.0f, 0.12f);
    }
};

// Escape asks before quitting, as the table does.
class DemoKeys : public Component {
public:
    void Update() override {
        if (!Input::GetKeyUp(Key::Back)) return;
        Alert alert;
        alert.title = "Lumora";
        alert.message = "Çıkış yapmak istediğinize emin misiniz?";
        alert.positiveLabel = "Evet";
        alert.negativeLabel = "Hayır";
        // Just the positive answer leads to a quit request; the negative one writes a log line and
        // changes nothing else.
        alert.onPositive = [] { Engine::Current().RequestQuit(); };
        alert.onNegative = [] { lumora::log::info("dismiss listener"); };
        Dialog().ShowAlert(std::move(alert));
    }
};

// Fills up to the totals in options instead of adding fixed amounts. If the scene already draws 20
// images and 100 are wanted, 80 cards are added; a total already reached adds none. The two while
// loops end because new objects show up in the draw list, so what they create under root has to be
// drawable.
void addLoad(GameObject* root, const DemoOptions& options) {
    // Small table cards in rows across the lower half.
    const SpritePtr small[4] = {smallCardSprite(0), smallCardSprite(1), smallCardSprite(2),
                                smallCardSprite(3)};
    std::vector<GameObject*> cards;
    while (CountImages() < options.images) {
        const int index = static_cast<int>(cards.size());
        // A grid of 30 columns whose rows repeat after five. Card 31 lands in column 1, row 1, at
        // (112, 324); card 150 is in row 5 and lies on top of card 0.
        const int column = index % 30, row = index / 30;
        GameObject* card = makeImage("Load_" + std::to_string(index), root, small[index % 4],
                                     {50.0f + column * 62.0f, 380.0f - (row % 5) * 56.0f});
        // Load cards must not catch pointer events meant for the button, the slider or the
        // draggable card.
        card->GetComponent<Image>()->raycastTarget = false;
        cards.push_back(card);
    }
    int label = 0;
    while (CountTexts() < options.texts) {
        makeText("LoadText_" + std::to_string(label), root, "Kart " + std::to_string(label + 1), 22,
                 {80.0f + (label % 20) * 90.0f, 1000.0f - (label / 20) * 30.0f}, {90, 30});
        ++label;
    }
    // The mix of a busy table: mostly cards sliding, some turning, a few fading.
    for (size_t i = 0; tween::ActiveCount() < options.tweens && i < cards.size(); ++i) {
        GameObject* card = cards[i];
        // Runs from 0.6 to 0.99 seconds over 40 cards, so that neighbours drift out of step.
        const float period = 0.6f + 0.01f * static_cast<float>(i % 40);
        TweenHandle t;
        // Out of each ten cards, six slide, three turn and one fades.
        if (i % 10 < 6) {
            t = tween::LocalMoveY(card, card->localPosition().y + 30.0f, period);
        } else if (i % 10 < 9) {
            t = tween::LocalRotate(card, i % 2 ? 25.0f : -25.0f, period);
        } else {
            t = tween::Fade(card->GetComponent<Image>(), 0.3f, period);
        }
        // Endless back and forth, with the card registered as the tween's target.
        t.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine).SetTarget(card);
    }
}

// Adds count fanned cards, a pile of half as many discards, and one moving card back. It is called
// only for a positive count.
void addRack(GameObject* root, int count) {
    const SpritePtr faces[4] = {cardFaceSprite(0), cardFaceSprite(1), cardFaceSprite(2),
                                cardFaceSprite(3)};
    // Along an arc at the bottom, each card turned to follow it.
    for (int i = 0; i < count; ++i) {
        // Runs from -1 at the left end to 1 at the right; a single card gets 0, which avoids a
        // division by zero. For five cards, i = 1 gives u = -0.5, which puts the card at x = 610,
        // y = 135 and turns it by 7 degrees.
        const float u = count > 1 ? static_cast<float>(i) / (count - 1) * 2.0f - 1.0f : 0.0f;
        GameObject* card = makeImage("Rack_" + std::to_string(i), root, faces[i % 4],
                                     {960.0f + u * 700.0f, 150.0f - 60.0f * u * u});
        card->SetLocalRotation(-14.0f * u);
        card->GetComponent<Image>()->raycastTarget = false;
    }
    // Fixed angles, repeated after eight cards, so the pile looks untidy yet is the same in each
    // run.
    const float tilts[] = {-11, 7, -4, 13, -8, 3, 10, -13};
    for (int i = 0; i < count / 2; ++i) {
        GameObject* discard = makeImage("Discard_" + std::to_string(i), root, faces[(i + 1) % 4],
                                        {1300.0f + 6.0f * i, 600.0f - 4.0f * i});
        discard->SetLocalRotation(tilts[i % 8]);
        discard->GetComponent<Image>()->raycastTarget = false;
    }
    // Created after the cards and moved at nearly their height, so it keeps sweeping across the
    // turned rack cards.
    GameObject* slider = makeImage("RackSlider", root, cardBackSprite(), {300, 170});
    slider->GetComponent<Image>()->raycastTarget = false;
    tween::MoveX(slider, 1620, 2.0f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine)
        .SetTarget(slider);
}

}  // namespace

// Asks the engine for a fresh draw list and counts its image entries, so the result is what would
// be drawn now, not how many Image components exist. Each call collects the whole list again, and
// addLoad does so once per card.
int CountImages() {
    std::vector<DrawItem> items;
    Engine::Current().CollectDrawList(items);
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const DrawItem& d) { return d.image; }));
}

// The counterpart of CountImages for text entries.
int CountTexts() {
    std::vector<DrawItem> items;
    Engine::Current().CollectDrawList(items);
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const DrawItem& d) { return d.text; }));
}

// The returned scene holds the root and the objects that a caller may want to find again or
// operate. Their animations are already set up when it returns.
DemoScene BuildDemoScene(const DemoOptions& options) {
    DemoScene scene;
    GameObject* root = GameObject::Create("Demo");
    root->SetSize({kCanvasWidth, kCanvasHeight});
    root->SetPosition({kCanvasWidth / 2, kCanvasHeight / 2});
    scene.root = root;

    // Created first, as the background. It does not take part in pointer hits, as it spans the
    // whole canvas.
    GameObject* felt = makeImage("Felt", root, feltSprite(), {kCanvasWidth / 2, kCanvasHeight / 2});
    felt->GetComponent<Image>()->raycastTarget = false;

    makeText("Title", root, "Lumora — motor demosu", 40, {490, 1030}, {900, 60},
             Color{1, 1, 1, 0.9f}, TextAlign::MiddleLeft);
    makeText("Letters", root, "İ ı Ş ş Ğ ğ Ç ç Ö ö Ü ü", 44, {960, 450}, {1000, 60},
             Color{0.95f, 0.92f, 0.75f, 1});
    Text* headline = makeText("Headline", root, kDemoHeadline, 110, {960, 560}, {1600, 140});
    headline->style = FontStyle::Bold;
    scene.headline = headline->gameObject();

    const SpritePtr faces[4] = {cardFaceSprite(0), cardFaceSprite(1), cardFaceSprite(2),
                                cardFaceSprite(3)};
    const SpritePtr back = cardBackSprite();
    const char* ranks[] = {"A", "K", "Q", "10"};

    // Three cards that come in one after another: move, turn, fade, then go back.
    Sequence sequence = tween::NewSequence(root);
    // Each round appends one card's entrance to the shared sequence, so a card waits for the one
    // before it. The fade, the move and the turn are joined to run together; the two scale steps
    // then make a short bounce.
    for (int i = 0; i < 3; ++i) {
        GameObject* card =
            makeImage("SeqCard_" + std::to_string(i), root, faces[i + 1], {160, 820});
        // Repeats the colour choice of cardFaceSprite for suit i + 1: only the middle card, a
        // heart, gets red ink.
        const Color ink =
            (i + 1) % 2 == 0 ? Color{0.78f, 0.12f, 0.16f, 1} : Color{0.1f, 0.1f, 0.14f, 1};
        Text* rank = makeText("Rank", card, ranks[i], 30, {0, 0}, {40, 40}, ink);
        rank->style = FontStyle::Bold;
        // From the middle of the 140 by 196 face, 44 left and 72 up is pixel (26, 26), straight
        // above the corner pip at (26, 62).
        rank->gameObject()->SetLocalPosition({-44, 72});
        // Hidden at once, before its tween starts; otherwise the second and third cards would sit
        // in view while they wait. The rank is a text of its own, so it needs its own alpha and
        // its own fade.
        card->GetComponent<Image>()->SetAlpha(0.0f);
        rank->SetAlpha(0.0f);
        card->SetLocalRotation(-30);
        const Vec2 target{520.0f + i * 170.0f, 820.0f};
        sequence.Append(tween::Fade(card->GetComponent<Image>(), 1.0f, 0.25f));
        sequence.Join(tween::Fade(rank, 1.0f, 0.25f));
        sequence.Join(tween::Move(card, target, 0.5f));
        // The cards end at -12, 0 and 12 degrees, like a small fan.
        sequence.Join(tween::LocalRotate(card, (i - 1) * 12.0f, 0.5f));
        sequence.Append(tween::Scale(card, 1.15f, 0.15f));
        sequence.Append(tween::Scale(card, 1.0f, 0.15f));
    }
    sequence.AppendInterval(1.0f);
    for (int i = 0; i < 3; ++i) {
        // Looks the cards up by the names given in the loop above, so the two must stay the same.
        // "Rank" is searched for inside the card because all three cards have a child of that
        // name.
        GameObject* card = root->FindDeep("SeqCard_" + std::to_string(i));
        auto fade = tween::Fade(card->GetComponent<Image>(), 0.0f, 0.4f);
        // The first fade opens a new step and the others join it, so the three cards disappear
        // together instead of in turn.
        if (i == 0) {
            sequence.Append(fade);
        } else {
            sequence.Join(fade);
        }
        sequence.Join(tween::Fade(card->FindDeep("Rank")->GetComponent<Text>(), 0.0f, 0.4f));
    }
    sequence.AppendInterval(0.3f);
    // No tween takes the cards back to their starting place and angle; the sequence counts on
    // Restart for that.
    sequence.SetLoops(-1, LoopType::Restart);

    // The hint arrow, back and forth without end.
    GameObject* arrow = makeImage("Arrow", root, arrowSprite(), {1480, 840});
    tween::MoveX(arrow, 1700, 1.0f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutQuad)
        .SetTarget(arrow);
    scene.arrow = arrow;

    // A card to drag around, with its back up.
    makeText("DragLabel", root, "Sürükleyin", 30, {1680, 760}, {300, 40});
    GameObject* draggable = makeImage("DraggableCard", root, back, {1680, 640});
    draggable->AddComponent<DemoDraggable>();
    scene.draggableCard = draggable;

    // A button that plays each effect in turn.
    GameObject* button =
        makeImage("SoundButton", root,
                  panelSprite("demo_button", 320, 96, {200, 70, 40, 255}, {255, 220, 180, 255}, 22),
                  {300, 200});
    Text* buttonLabel = makeText("Label", button, "Ses çal", 36, {0, 0}, {300, 80});
    // Centres the label on the button; makeText placed it at the canvas origin. The name field's
    // text is handled the same way.
    buttonLabel->gameObject()->SetLocalPosition({0, 0});
    auto* clicker = button->AddComponent<Button>();
    // next lives inside the closure, which is why the lambda is mutable. It moves on with each
    // click and wraps to 0 after the last effect.
    clicker->onClick = [button, next = size_t{0}]() mutable {
        Sound().Play(sounds::All[next]);
        next = (next + 1) % std::size(sounds::All);
        // A quick second click can arrive in mid-pulse. Stopping the old pulse and restoring the
        // full size keeps two pulses from fighting over the scale.
        tween::Kill(button);
        button->SetLocalScale(1.0f);
        auto pulse = tween::NewSequence(button);
        pulse.Append(tween::Scale(button, 0.92f, 0.07f)).Append(tween::Scale(button, 1.0f, 0.1f));
    };
    scene.button = button;

    // The master volume.
    GameObject* slider = makeImage(
        "VolumeSlider", root,
        panelSprite("demo_track", 480, 24, {40, 40, 50, 255}, {20, 20, 25, 255}, 12), {960, 200});
    GameObject* fill = makeImage(
        "Fill", slider,
        panelSprite("demo_fill", 480, 24, {90, 200, 120, 255}, {40, 120, 70, 255}, 12), {960, 200});
    // With the fill and the knob out of pointer hits, presses on them can reach the track, which
    // carries the Slider.
    fill->GetComponent<Image>()->raycastTarget = false;
    GameObject* knob =
        makeImage("Handle", slider, discSprite("demo_knob", 48, {245, 245, 245, 255}), {960, 200});
    knob->GetComponent<Image>()->raycastTarget = false;
    Text* volumeLabel = makeText("VolumeLabel", root, "Ses: %100", 30, {960, 260}, {400, 40});
    auto* volume = slider->AddComponent<Slider>();
    volume->fill = fill;
    volume->handle = knob;
    // Shows the current volume without running a change callback, as nothing has been changed yet.
    // fill and handle are assigned before UpdateVisuals, which has to place them.
    volume->SetValueWithoutNotify(Sound().MasterVolume());
    volume->UpdateVisuals();
    volume->onValueChanged = [volumeLabel](float v) {
        Sound().SetMasterVolume(v);
        // Rounds to the nearest percent: 0.426 shows as 43, where a plain cast would give 42.
        volumeLabel->text = "Ses: %" + std::to_string(static_cast<int>(std::lround(v * 100)));
    };
    scene.slider = slider;

    // A name field.
    GameObject* field =
        makeImage("NameField", root,
                  panelSprite("demo_field", 420, 80, {250, 250, 250, 255}, {90, 90, 110, 255}, 10),
                  {1560, 200});
    Text* fieldText = makeText("Text", field, "", 32, {0, 0}, {390, 70},
                               Color{0.1f, 0.1f, 0.15f, 1}, TextAlign::MiddleLeft);
    fieldText->gameObject()->SetLocalPosition({0, 0});
    auto* input = field->AddComponent<InputField>();
    // The field writes into this child text, which starts out empty.
    input->textComponent = fieldText;
    input->placeholder = "Adınızı yazın";
    input->characterLimit = 20;
    scene.inputField = field;

    root->AddComponent<DemoKeys>();
    addLoad(root, options);
    // Runs after addLoad, so its images come on top of options.images: a rack of 21 adds 21 cards,
    // 10 discards and the moving back, 32 in all.
    if (options.rack > 0) addRack(root, options.rack);
    return scene;
}

}  // namespace lumora::demo
