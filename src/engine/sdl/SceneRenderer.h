#pragma once
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Letterbox.h"
#include "engine/Math.h"
#include "engine/sdl/TextCache.h"

namespace engine::sdl {

using engine::Letterbox;

// Draws an engine draw list: sprites as textures (uploaded when first drawn and again
// when their version changes), tinted, with alpha, in any rotation and scale; texts from
// the text cache.
class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the whole list over what the target holds.
    void Draw(const std::vector<DrawItem>& items, const Letterbox& box);
    // Clears (unless the table covers the canvas) and draws. Incremental: only the screen areas
    // where something changed since the previous call are drawn again, clipped; the rest of the
    // picture must still be on the target (true of the software renderer's window surface). Falls
    // back to a whole redraw when most of the screen changed. Returns false when nothing was drawn.
    bool Render(const std::vector<DrawItem>& items, const Letterbox& box, bool incremental);
    // Call once per frame: after a frame that drew, drops the textures, turned pictures
    // and texts not drawn for a while (counted in drawn frames).
    void EndFrame();

    // A number that changes whenever the picture the list would draw changes, so an
    // unchanged frame need not be drawn again.
    static uint64_t Signature(const std::vector<DrawItem>& items);

    // Screen pixels the last Render or Draw covered (0: nothing changed).
    long lastAreaDrawn() const { return lastArea_; }
    // The screen areas the last Render or Draw drew, in output pixels: all that needs
    // presenting when the rest of the window already shows the previous picture.
    const std::vector<SDL_Rect>& lastAreas() const { return damage_; }
    // The software renderer keeps its picture between frames, so Render may be incremental.
    bool software() const { return softwareRenderer_; }
    TextCache& texts() { return texts_; }
    size_t textureCount() const { return textures_.size(); }
    // Pixel bytes of the uploaded pictures and their resized copies.
    size_t textureBytes() const;
    uint64_t uploads() const { return uploads_; }

    // Software renderer: pictures standing still at an angle (the rack arc, tilted
    // discards) are turned once and kept, then copied 1:1 every frame, instead of
    // being turned again on every draw. Kept per (picture, angle, scale); the least
    // recently drawn go first once the pictures kept pass `bytes`.
    void SetTurnedCacheBudget(size_t bytes);
    size_t turnedCount() const { return turned_.size(); }
    size_t turnedBytes() const { return turnedBytes_; }
    uint64_t turnedBuilds() const { return turnedBuilds_; }

private:
    // A sprite's entry: its facts, its texture when it is drawn as it is, and a copy
    // resized to the size it is drawn at.
    struct Uploaded {
        SDL_Texture* texture = nullptr;  // the picture itself; uploaded when drawn as it is
        uint64_t version = 0;            // of the sprite the facts below describe
        uint64_t baseVersion = 0;        // of the pixels in `texture`
        uint64_t baseUsed = 0;           // frame `texture` was last drawn
        bool known = false;
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel has alpha 255: drawn without blending
        uint64_t lastUsed = 0;
        SDL_ScaleMode scaleMode{};
        // Software renderer: a copy resampled once to the size it is drawn at, so that
        // each frame copies it 1:1 instead of scaling it again.
        SDL_Texture* scaled = nullptr;
        int scaledW = 0, scaledH = 0;
        uint64_t scaledVersion = 0;
        int wantW = 0, wantH = 0;  // size asked for in frame `wantFrame`
        uint64_t wantFrame = 0;
    };

    // A draw item made ready for this frame.
    struct Prepared {
        const void* key = nullptr;  // the Image or Text component
        Uploaded* uploaded = nullptr;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool visible = false;
        bool oneToOne = false;  // an unscaled, unturned copy on whole pixels
        // A clipped draw gives exactly the pixels of a whole one, so a redrawn area need
        // not grow to hold it.
        bool clipExact = false;
        int texW = 0, texH = 0;  // texture size
        SDL_Rect exactDst{};     // where a 1:1 copy goes
        Vec2 lo, hi;             // local rectangle drawn, y up
        Color color;
        Affine2 world;
        SDL_Rect bounds{};  // on screen, padded
        float angle = 0.0f;
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;  // nearest: turning, software renderer
        uint64_t hash = 0;
    };
    // A picture turned (and scaled) once, for a copy 1:1 at its place.
    struct Turned {
        SDL_Texture* texture = nullptr;
        uint64_t sprite = 0, version = 0;
        int32_t shape[8] = {};  // the screen matrix and the local rectangle, rounded
        int width = 0, height = 0;
        int offsetX = 0, offsetY = 0;  // top-left, from the pivot's whole screen pixel
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    // What the previous Render drew, to find what changed.
    struct Remembered {
        const void* key;
        uint64_t hash;
        SDL_Rect bounds;
        float angle;
        bool visible;
        float a, b, c, d;  // the world matrix without its translation
    };

    // An item drawn in this frame and the last: its places in both lists.
    struct Kept {
        size_t now, before;
    };
    // Which of `kept` (in the new order) changed place in the drawing order.
    static std::vector<size_t> movedInOrder(const std::vector<Kept>& kept);

    Uploaded* entryFor(const Sprite& sprite);
    // The picture itself as a texture, uploaded when missing or out of date.
    SDL_Texture* baseTexture(Uploaded& up, const Sprite& sprite);
    bool uploadBase(Uploaded& up, const Sprite& sprite);
    // Whether the first item is an opaque picture over the whole canvas (the table), so
    // clearing underneath it first would be wasted work.
    static bool coversCanvas(const DrawItem& first, const Prepared& p);
    bool clipsExactly(const Prepared& p, const Letterbox& box) const;
    // The whole screen pixels a plain (unturned, unmirrored) copy or fill covers with the
    // software renderer; false for any other draw.
    bool plainRect(const Prepared& p, const Letterbox& box, SDL_Rect& out) const;
    bool render(const std::vector<DrawItem>& items, const Letterbox& box, bool incremental,
                bool clear);
    Prepared prepare(const DrawItem& item, const Letterbox& box);
    bool prepareImage(const DrawItem& item, Prepared& out);
    bool prepareText(const DrawItem& item, Prepared& out);
    SDL_Texture* prescaled(Uploaded& up, const Sprite& sprite, int w, int h);
    // The kept turned picture for a prepared item (made when missing); null when it
    // cannot be made.
    const Turned* turnedPicture(const Sprite& sprite, const Prepared& p, const Letterbox& box);
    void dropTurned(std::unordered_map<uint64_t, Turned>::iterator it);
    void drawExact(const Prepared& p);
    void releaseScratch();
    static void mergeRects(std::vector<SDL_Rect>& rects, const SDL_Rect& screen);
    // The local rectangle lo..hi (y up) under `world`, with a texture or a plain colour.
    void drawQuad(SDL_Texture* texture, bool opaque, Vec2 lo, Vec2 hi, const Color& color,
                  const Affine2& world, const Letterbox& box);

    SDL_Renderer* renderer_;
    TextCache texts_;
    std::unordered_map<uint64_t, Uploaded> textures_;  // by sprite id
    std::vector<uint8_t> converted_;                   // upload scratch
    std::vector<uint8_t> unpacked_;                    // a packed picture's rows, briefly
    std::vector<Remembered> previous_;
    // Per-frame scratch, kept to spare the allocations.
    std::vector<Prepared> prepared_;
    std::vector<SDL_Rect> damage_;
    std::vector<Kept> kept_;
    std::unordered_map<const void*, const Remembered*> before_;
    std::vector<uint8_t> seen_;  // per entry of previous_: drawn again this frame
    bool softwareRenderer_ = false;
    long lastArea_ = 0;
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
    std::unordered_map<uint64_t, Turned> turned_;  // by a hash of sprite and shape
    size_t turnedBudget_ = 8u << 20;
    size_t turnedBytes_ = 0;
    uint64_t turnedBuilds_ = 0;
    bool drewThisFrame_ = false;
    size_t freedBytes_ = 0;  // let go since the allocator last gave memory back
};

}  // namespace engine::sdl
