#include "engine/sdl/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Log.h"
#include "engine/Components.h"
#include "engine/Sprite.h"

namespace engine::sdl {
namespace {

constexpr uint64_t kTextureIdleFrames = 600;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool nearlyZero(float v) { return std::fabs(v) < 1e-5f; }

// FNV-1a over raw bytes: enough to tell one frame's picture from the next.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
};

}  // namespace

Letterbox Letterbox::Fit(int width, int height) {
    Letterbox box;
    if (width <= 0 || height <= 0) return box;
    box.scale = std::min(width / kCanvasWidth, height / kCanvasHeight);
    box.offsetX = (width - kCanvasWidth * box.scale) * 0.5f;
    box.offsetY = (height - kCanvasHeight * box.scale) * 0.5f;
    return box;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), texts_(renderer) {}

SceneRenderer::~SceneRenderer() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
}

uint64_t SceneRenderer::Signature(const std::vector<DrawItem>& items) {
    Hasher h;
    for (const DrawItem& item : items) {
        h.value(item.object);
        h.bytes(item.corners, sizeof item.corners);
        if (item.image) {
            h.value(item.image->color);
            if (const Sprite* s = item.image->sprite.get()) {
                h.value(s->id());
                h.value(s->version());
            }
        } else if (item.text) {
            const Text& t = *item.text;
            h.value(t.color);
            h.value(t.fontSize);
            h.value(t.alignment);
            h.value(t.style);
            h.value(t.wrap);
            h.bytes(t.text.data(), t.text.size());
        }
    }
    h.value(items.size());
    return h.h;
}

SDL_Texture* SceneRenderer::textureFor(const Sprite& sprite) {
    if (sprite.width() <= 0 || sprite.height() <= 0) return nullptr;
    if (sprite.pixels().size() < static_cast<size_t>(sprite.width()) * sprite.height() * 4) return nullptr;
    Uploaded& up = textures_[sprite.id()];
    up.lastUsed = frame_;
    if (up.texture && up.version == sprite.version()) return up.texture;
    if (up.texture && (up.width != sprite.width() || up.height != sprite.height())) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       sprite.width(), sprite.height());
        if (!up.texture) {
            lumora::log::error("texture for " + sprite.name() + ": " + SDL_GetError());
            textures_.erase(sprite.id());
            return nullptr;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
        up.width = sprite.width();
        up.height = sprite.height();
    }
    SDL_UpdateTexture(up.texture, nullptr, sprite.pixels().data(), sprite.width() * 4);
    up.version = sprite.version();
    ++uploads_;
    return up.texture;
}

void SceneRenderer::Draw(const std::vector<DrawItem>& items, const Letterbox& box) {
    for (const DrawItem& item : items) {
        if (item.image) {
            drawImage(item, box);
        } else if (item.text) {
            drawText(item, box);
        }
    }
}

void SceneRenderer::EndFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kTextureIdleFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    texts_.EndFrame();
}

void SceneRenderer::drawImage(const DrawItem& item, const Letterbox& box) {
    const Image& image = *item.image;
    if (image.color.a <= 0.0f) return;
    SDL_Texture* texture = nullptr;
    if (image.sprite) {
        texture = textureFor(*image.sprite);
        if (!texture) return;  // a broken picture draws nothing rather than a block
    }
    drawQuad(texture, item.corners, image.color, item.world, box);
}

void SceneRenderer::drawText(const DrawItem& item, const Letterbox& box) {
    const Text& text = *item.text;
    if (text.color.a <= 0.0f) return;
    const int wrapWidth = text.wrap ? static_cast<int>(std::lround(std::max(item.size.x, 1.0f))) : 0;
    const auto rendered = texts_.Get(text.text, text.fontSize, text.style, wrapWidth, text.alignment);
    if (!rendered.texture) return;

    // Place the rendered block inside the object's rectangle (local space, y up).
    const Vec2 lo{-item.pivot.x * item.size.x, -item.pivot.y * item.size.y};
    const Vec2 hi{lo.x + item.size.x, lo.y + item.size.y};
    const float w = static_cast<float>(rendered.width);
    const float h = static_cast<float>(rendered.height);
    float left = (lo.x + hi.x - w) * 0.5f;
    float top = (lo.y + hi.y + h) * 0.5f;
    switch (text.alignment) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft: left = lo.x; break;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight: left = hi.x - w; break;
        default: break;
    }
    switch (text.alignment) {
        case TextAlign::UpperLeft:
        case TextAlign::UpperCenter:
        case TextAlign::UpperRight: top = hi.y; break;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight: top = lo.y + h; break;
        default: break;
    }
    // Whole canvas pixels keep unscaled, unrotated text crisp.
    left = std::round(left + item.world.tx) - item.world.tx;
    top = std::round(top + item.world.ty) - item.world.ty;
    const Vec2 local[4] = {{left, top - h}, {left + w, top - h}, {left + w, top}, {left, top}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = item.world.Apply(local[i]);
    drawQuad(rendered.texture, corners, text.color, item.world, box);
}

void SceneRenderer::drawQuad(SDL_Texture* texture, const Vec2 corners[4], const Color& color,
                             const Affine2& world, const Letterbox& box) {
    const SDL_Color tint{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    const bool axisAligned = nearlyZero(world.b) && nearlyZero(world.c);
    if (axisAligned) {
        // The common case (no rotation): a plain scaled copy, the renderers' fast path.
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = std::min(minX, corners[i].x);
            maxX = std::max(maxX, corners[i].x);
            minY = std::min(minY, corners[i].y);
            maxY = std::max(maxY, corners[i].y);
        }
        const Vec2 topLeft = box.ToScreen({minX, maxY});
        const SDL_FRect dst{topLeft.x, topLeft.y, (maxX - minX) * box.scale, (maxY - minY) * box.scale};
        if (dst.w <= 0.0f || dst.h <= 0.0f) return;
        if (!texture) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        int flip = SDL_FLIP_NONE;
        if (world.a < 0.0f) flip |= SDL_FLIP_HORIZONTAL;
        if (world.d < 0.0f) flip |= SDL_FLIP_VERTICAL;
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0.0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Rotated or sheared: two textured triangles carry the exact transform.
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    static const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // bl br tr tl
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = box.ToScreen(corners[i]);
        vertices[i].position = {p.x, p.y};
        vertices[i].color = tint;
        vertices[i].tex_coord = uv[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

}  // namespace engine::sdl
