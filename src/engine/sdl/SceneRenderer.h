#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

// Where the 1920x1080 canvas sits in a window: scaled to fit, centred, bars around.
struct Letterbox {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    static Letterbox Fit(int width, int height);
    // Canvas (y up) to screen pixels (y down) and back.
    Vec2 ToScreen(Vec2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + (kCanvasHeight - canvas.y) * scale};
    }
    Vec2 ToCanvas(Vec2 screen) const {
        return {(screen.x - offsetX) / scale, kCanvasHeight - (screen.y - offsetY) / scale};
    }
};

// Draws an engine draw list: sprites as textures (uploaded when first drawn and again
// when their version changes), tinted, with alpha, in any rotation and scale; texts from
// the text cache.
class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(const std::vector<DrawItem>& items, const Letterbox& box);
    // Drops textures of sprites not drawn for a while, and old texts.
    void EndFrame();

    // A number that changes whenever the picture the list would draw changes, so an
    // unchanged frame need not be drawn again.
    static uint64_t Signature(const std::vector<DrawItem>& items);

    // Whether the first item is an opaque picture over the whole canvas (the table), so
    // clearing underneath it first would be wasted work.
    static bool CoversCanvas(const std::vector<DrawItem>& items);

    TextCache& texts() { return texts_; }
    size_t textureCount() const { return textures_.size(); }
    uint64_t uploads() const { return uploads_; }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel has alpha 255: drawn without blending
        uint64_t lastUsed = 0;
    };

    Uploaded* textureFor(const Sprite& sprite);
    void drawImage(const DrawItem& item, const Letterbox& box);
    void drawText(const DrawItem& item, const Letterbox& box);
    // The local rectangle lo..hi (y up) under `world`, with a texture or a plain colour.
    void drawQuad(SDL_Texture* texture, bool opaque, Vec2 lo, Vec2 hi, const Color& color,
                  const Affine2& world, const Letterbox& box);

    SDL_Renderer* renderer_;
    TextCache texts_;
    std::unordered_map<uint64_t, Uploaded> textures_;  // by sprite id
    std::vector<uint8_t> converted_;                   // upload scratch
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace engine::sdl
