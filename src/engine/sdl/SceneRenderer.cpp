#include "engine/sdl/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Components.h"
#include "engine/Hash.h"
#include "engine/Sprite.h"
#include "log/Log.h"

namespace engine::sdl {
namespace {

// Caches age by drawn frames only: an idle table keeps what it shows, so the first
// change after a pause does not upload and turn every picture again.
// Textures not drawn for this many drawn frames are let go (3 s of animation).
constexpr uint64_t kTextureIdleFrames = 180;
// Turned pictures serve pictures at rest; one left behind by a move is rarely wanted
// again, so it goes after a second of animation.
constexpr uint64_t kTurnedIdleFrames = 60;
// A picture drawn only through a resized or turned copy (the felt, cards at rest in the
// fanned rack) lets its own texture go after a second of animation.
constexpr uint64_t kBaseIdleFrames = 60;
constexpr size_t kLargeBytes = 1u << 20;
constexpr uint64_t kLargeIdleFrames = 10;
// Freed pictures are handed back to the system once this much has been let go.
constexpr size_t kTrimBytes = 1u << 20;
// Pictures go up converted in bands of about this many bytes.
constexpr int kUploadBandBytes = 256 << 10;

// The pixels of rows y..y+n of a sprite: its own when it holds them unpacked, else
// unpacked (or painted) into `scratch`.
const uint8_t* rowsOf(const Sprite& sprite, int y, int n, std::vector<uint8_t>& scratch) {
    if (!sprite.packed() && !sprite.painted())
        return sprite.pixels().data() + static_cast<size_t>(y) * sprite.width() * 4;
    scratch.resize(static_cast<size_t>(n) * sprite.width() * 4);
    sprite.ReadRows(y, n, scratch.data());
    return scratch.data();
}

// std::floor and std::lround, without the library calls, in the inner loop of turning a
// picture: the same results for the values it meets (within int range; not negative).
inline int floorToInt(float v) {
    const int i = static_cast<int>(v);
    return i > v ? i - 1 : i;
}
inline uint32_t roundToByte(float v) {
    const long r = static_cast<long>(static_cast<double>(v) + 0.5);  // halves away from 0
    return static_cast<uint32_t>(std::clamp(r, 0L, 255L));
}

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The colour and alpha modulation a draw is given.
SDL_Color tintOf(const Color& c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Where drawQuad puts a local rectangle under a world matrix: scale and rotation split
// out, or a shear (a rotated parent with an unevenly scaled child), drawn as triangles.
struct Placement {
    bool drawn = false;  // false: nothing to draw (no size)
    bool sheared = false;
    bool mirrored = false;
    bool turned = false;
    float angle = 0.0f;  // degrees, counter-clockwise, y up
    SDL_FRect dst{};     // the screen rectangle before turning
    SDL_FPoint centre{};  // the local origin, in dst
};

Placement placeQuad(Vec2 lo, Vec2 hi, const Affine2& world, const Letterbox& box) {
    Placement out;
    const float sx = std::sqrt(world.a * world.a + world.b * world.b);
    const float sy = std::sqrt(world.c * world.c + world.d * world.d);
    if (sx <= 0.0f || sy <= 0.0f || hi.x <= lo.x || hi.y <= lo.y) return out;
    out.drawn = true;
    const float det = world.a * world.d - world.b * world.c;
    out.sheared = std::fabs(world.a * world.c + world.b * world.d) > 1e-4f * sx * sy;
    if (out.sheared) return out;
    // Rotation (counter-clockwise, y up) and scale, maybe mirrored in x: the renderers'
    // own rotated copy, which every backend does well (the software one included).
    out.mirrored = det < 0.0f;
    // With a mirror the first column points the other way: R(t) * diag(-sx, sy).
    out.angle = (out.mirrored ? std::atan2(-world.b, -world.a) : std::atan2(world.b, world.a)) *
                57.29577951308232f;
    // Local coordinates once scaled (mirroring undone, re-applied as a flip).
    const float scaleX = sx * box.scale, scaleY = sy * box.scale;
    const Vec2 origin = box.ToScreen({world.tx, world.ty});
    const float left = out.mirrored ? -hi.x : lo.x;
    out.dst = {origin.x + left * scaleX, origin.y - hi.y * scaleY, (hi.x - lo.x) * scaleX,
               (hi.y - lo.y) * scaleY};
    out.centre = {-left * scaleX, hi.y * scaleY};
    out.turned = std::fabs(out.angle) > 1e-3f;
    return out;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), texts_(renderer) {
    SDL_RendererInfo info{};
    softwareRenderer_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SceneRenderer::~SceneRenderer() {
    for (auto& [id, t] : textures_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.scaled) SDL_DestroyTexture(t.scaled);
    }
    for (auto& [key, t] : turned_) SDL_DestroyTexture(t.texture);
}

void SceneRenderer::SetTurnedCacheBudget(size_t bytes) {
    turnedBudget_ = bytes;
    while (turnedBytes_ > turnedBudget_ && !turned_.empty()) {
        auto oldest = turned_.begin();
        for (auto it = turned_.begin(); it != turned_.end(); ++it) {
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        }
        dropTurned(oldest);
    }
}

void SceneRenderer::dropTurned(std::unordered_map<uint64_t, Turned>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    turnedBytes_ -= it->second.bytes;
    freedBytes_ += it->second.bytes;
    turned_.erase(it);
}

uint64_t SceneRenderer::Signature(const std::vector<DrawItem>& items) {
    return DrawListSignature(items);
}

SceneRenderer::Uploaded* SceneRenderer::entryFor(const Sprite& sprite) {
    if (sprite.width() <= 0 || sprite.height() <= 0) return nullptr;
    Uploaded& up = textures_[sprite.id()];
    up.lastUsed = frame_;
    if (up.known && up.version == sprite.version()) return &up;
    // Opaque pictures go up in the windows' own 32-bit layout (copied with a memcpy by the
    // software renderer); others as ARGB8888, which every renderer blends directly.
    const bool opaque = sprite.opaque();
    if (up.texture &&
        (up.width != sprite.width() || up.height != sprite.height() || up.opaque != opaque)) {
        SDL_DestroyTexture(up.texture);
        up.texture = nullptr;
    }
    up.width = sprite.width();
    up.height = sprite.height();
    up.opaque = opaque;
    up.version = sprite.version();
    up.known = true;
    // A picture still up is brought up to date now; a missing one only when drawn as is.
    if (up.texture && !uploadBase(up, sprite)) {
        if (up.scaled) SDL_DestroyTexture(up.scaled);
        textures_.erase(sprite.id());
        return nullptr;
    }
    return &up;
}

SDL_Texture* SceneRenderer::baseTexture(Uploaded& up, const Sprite& sprite) {
    up.baseUsed = frame_;
    if (up.texture && up.baseVersion == up.version) return up.texture;
    return uploadBase(up, sprite) ? up.texture : nullptr;
}

bool SceneRenderer::uploadBase(Uploaded& up, const Sprite& sprite) {
    const Uint32 format = up.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, up.width,
                                       up.height);
        if (!up.texture) {
            lumora::log::error("texture for " + sprite.name() + ": " + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
        up.scaleMode = SDL_ScaleModeLinear;
    }
    // A band of rows at a time: the scratch stays small however large the picture.
    const int pitch = up.width * 4;
    const int rows = std::clamp(kUploadBandBytes / pitch, 1, up.height);
    converted_.resize(static_cast<size_t>(rows) * pitch);
    for (int y = 0; y < up.height; y += rows) {
        const int n = std::min(rows, up.height - y);
        SDL_ConvertPixels(up.width, n, SDL_PIXELFORMAT_RGBA32, rowsOf(sprite, y, n, unpacked_),
                          pitch, format, converted_.data(), pitch);
        const SDL_Rect band{0, y, up.width, n};
        SDL_UpdateTexture(up.texture, &band, converted_.data(), pitch);
    }
    up.baseVersion = up.version;
    ++uploads_;
    return true;
}

bool SceneRenderer::coversCanvas(const DrawItem& first, const Prepared& p) {
    // Opacity comes from the upload, which looked at every pixel once.
    if (!first.image || !p.visible || !p.uploaded || !p.uploaded->opaque) return false;
    if (first.image->color.a < 1.0f) return false;
    if (std::fabs(first.world.b) > 1e-5f || std::fabs(first.world.c) > 1e-5f) return false;
    float minX = first.corners[0].x, maxX = minX, minY = first.corners[0].y, maxY = minY;
    for (const Vec2& c : first.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return minX <= 0.5f && minY <= 0.5f && maxX >= kCanvasWidth - 0.5f &&
           maxY >= kCanvasHeight - 0.5f;
}

bool SceneRenderer::clipsExactly(const Prepared& p, const Letterbox& box) const {
    if (p.oneToOne) return true;
    // The software renderer's own copies, as drawQuad makes them (the same sums, to the
    // last bit). A turned or mirrored one is made whole off-screen and then copied 1:1;
    // a plain one drops the fractions of its rectangle and, when the size then equals the
    // texture's, is copied unscaled. Only a plain scaled copy (and a sheared one, drawn as
    // triangles) depends on the clip.
    const Affine2& world = p.world;
    if (!softwareRenderer_ || p.hi.x <= p.lo.x || p.hi.y <= p.lo.y) return false;
    const float sx = std::sqrt(world.a * world.a + world.b * world.b);
    const float sy = std::sqrt(world.c * world.c + world.d * world.d);
    if (sx <= 0.0f || sy <= 0.0f) return false;
    const float det = world.a * world.d - world.b * world.c;
    const bool sheared = std::fabs(world.a * world.c + world.b * world.d) > 1e-4f * sx * sy;
    if (sheared) return false;
    const float angle =
        (det < 0.0f ? std::atan2(-world.b, -world.a) : std::atan2(world.b, world.a)) *
        57.29577951308232f;
    const bool turned = std::fabs(angle) > 1e-3f;
    // A plain colour rectangle is one fill of whole pixels: the same under any clip.
    if (!p.texture) return !turned;
    if (det < 0.0f) return true;
    if (turned) return true;
    const float scaleX = sx * box.scale, scaleY = sy * box.scale;
    const float w = (p.hi.x - p.lo.x) * scaleX, h = (p.hi.y - p.lo.y) * scaleY;
    return static_cast<int>(w) == p.texW && static_cast<int>(h) == p.texH;
}

bool SceneRenderer::plainRect(const Prepared& p, const Letterbox& box, SDL_Rect& out) const {
    // The software renderer drops the fractions of an unturned, unmirrored copy's or
    // fill's rectangle (as clipsExactly knows): those whole pixels are all it draws from.
    if (!softwareRenderer_) return false;
    const Placement place = placeQuad(p.lo, p.hi, p.world, box);
    if (!place.drawn || place.sheared || place.mirrored || place.turned) return false;
    out = {static_cast<int>(place.dst.x), static_cast<int>(place.dst.y),
           static_cast<int>(place.dst.w), static_cast<int>(place.dst.h)};
    return true;
}

void SceneRenderer::Draw(const std::vector<DrawItem>& items, const Letterbox& box) {
    render(items, box, false, false);
}

bool SceneRenderer::Render(const std::vector<DrawItem>& items, const Letterbox& box,
                           bool incremental) {
    return render(items, box, incremental, true);
}

SceneRenderer::Prepared SceneRenderer::prepare(const DrawItem& item, const Letterbox& box) {
    Prepared p;
    p.key = item.image ? static_cast<const void*>(item.image) : static_cast<const void*>(item.text);
    p.world = item.world;
    p.visible = item.image ? prepareImage(item, p) : item.text && prepareText(item, p);
    Hasher h;
    h.value(p.visible);
    if (item.text) h.bytes(item.text->text.data(), item.text->text.size());
    if (item.image && item.image->sprite) h.value(item.image->sprite->id());
    if (p.visible) {
        // Screen bounds of the four corners, padded for filtering at the edges.
        const Vec2 local[4] = {p.lo, {p.hi.x, p.lo.y}, p.hi, {p.lo.x, p.hi.y}};
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Vec2& corner : local) {
            const Vec2 s = box.ToScreen(p.world.Apply(corner));
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
        p.bounds = {static_cast<int>(std::floor(minX)) - 2, static_cast<int>(std::floor(minY)) - 2,
                    static_cast<int>(std::ceil(maxX - minX)) + 5,
                    static_cast<int>(std::ceil(maxY - minY)) + 5};
        p.angle = std::atan2(p.world.b, p.world.a);
        if (p.uploaded && std::fabs(p.world.b) < 1e-5f && std::fabs(p.world.c) < 1e-5f &&
            p.world.a > 0.0f && p.world.d > 0.0f) {
            const float w = maxX - minX, h = maxY - minY;
            const int wi = static_cast<int>(std::lround(w)), hi = static_cast<int>(std::lround(h));
            p.exactDst = {static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(minY)),
                          wi, hi};
            const bool whole = std::fabs(minX - std::round(minX)) < 0.01f &&
                               std::fabs(minY - std::round(minY)) < 0.01f;
            if (std::fabs(w - p.uploaded->width) < 0.01f &&
                std::fabs(h - p.uploaded->height) < 0.01f) {
                p.oneToOne = whole;
            } else if (softwareRenderer_ && item.image && item.image->sprite && whole &&
                       std::fabs(w - wi) < 0.01f && std::fabs(h - hi) < 0.01f) {
                if (SDL_Texture* scaled = prescaled(*p.uploaded, *item.image->sprite, wi, hi)) {
                    p.texture = scaled;
                    p.oneToOne = true;
                }
            }
        }
        h.value(p.texture);
        h.value(p.uploaded ? p.uploaded->version : 0);
        // What the draw is given, not what the scene asked for: the tint as the bytes it
        // becomes, and for a plain copy or fill the whole pixels it lands on. A move or a
        // fade too small to change those changes no pixel, so it draws nothing.
        const SDL_Color tint = tintOf(p.color);
        h.value(tint);
        SDL_Rect drawn{};
        if (p.oneToOne) {
            h.value(p.exactDst);
        } else if (plainRect(p, box, drawn)) {
            h.value(drawn);
        } else {
            h.value(p.lo);
            h.value(p.hi);
            h.value(p.world);
        }
    }
    p.hash = h.h;
    return p;
}

bool SceneRenderer::render(const std::vector<DrawItem>& items, const Letterbox& box,
                           bool incremental, bool clear) {
    drewThisFrame_ = true;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Last frame's entry of each item: almost always the next one after the last found
    // (the list keeps its order), looked up by key only when that is not it.
    auto& before = before_;
    before.clear();
    seen_.assign(previous_.size(), 0);
    size_t next = 0;
    auto lastFrames = [&](const void* key) -> const Remembered* {
        size_t at = next;
        if (at >= previous_.size() || previous_[at].key != key || seen_[at]) {
            if (before.empty()) {
                for (const Remembered& r : previous_) before.emplace(r.key, &r);
            }
            const auto found = before.find(key);
            if (found == before.end()) return nullptr;
            at = static_cast<size_t>(found->second - previous_.data());
            if (seen_[at]) return nullptr;
        }
        seen_[at] = 1;
        next = at + 1;
        return &previous_[at];
    };

    auto& prepared = prepared_;
    prepared.clear();
    auto& kept = kept_;
    kept.clear();
    auto& damage = damage_;
    damage.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        Prepared p = prepare(items[i], box);
        const Remembered* old = lastFrames(p.key);
        if (old) {
            kept.push_back({i, static_cast<size_t>(old - previous_.data())});
            if (softwareRenderer_ && p.uploaded && p.visible) {
                // Turning pictures are sampled nearest while they move (the software
                // renderer's smooth rotation costs four times as much) and smoothly
                // again once they rest.
                const bool turning = std::fabs(p.angle - old->angle) > 1e-4f;
                const bool rotated = std::fabs(p.world.b) > 1e-5f || p.world.a < 0.0f;
                p.scaleMode = turning && rotated ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
            }
            // At rest at an angle (same turn and scale as last frame, only moved if at
            // all): the picture turned once is copied 1:1. While it turns or scales it
            // is drawn turned as before, and nothing is kept for each passing angle.
            const DrawItem& item = items[i];
            const bool sameShape = old->a == p.world.a && old->b == p.world.b &&
                                   old->c == p.world.c && old->d == p.world.d;
            if (softwareRenderer_ && p.uploaded && p.visible && sameShape && item.image &&
                item.image->sprite &&
                (std::fabs(p.world.b) > 1e-5f || p.world.a < 0.0f ||
                 p.world.a * p.world.d - p.world.b * p.world.c < 0.0f)) {
                if (const Turned* t = turnedPicture(*item.image->sprite, p, box)) {
                    const Vec2 origin = box.ToScreen({p.world.tx, p.world.ty});
                    p.texture = t->texture;
                    p.opaque = false;
                    p.oneToOne = true;
                    p.texW = t->width;
                    p.texH = t->height;
                    p.exactDst = {static_cast<int>(std::lround(origin.x)) + t->offsetX,
                                  static_cast<int>(std::lround(origin.y)) + t->offsetY, t->width,
                                  t->height};
                    // As drawn: this turned picture copied at whole pixels, so a move
                    // within the same pixels changes nothing.
                    Hasher turnedHash;
                    turnedHash.value(0x7475726eull);
                    turnedHash.value(t->texture);
                    turnedHash.value(t->sprite);
                    turnedHash.value(t->version);
                    turnedHash.bytes(t->shape, sizeof t->shape);
                    turnedHash.value(p.exactDst);
                    turnedHash.value(tintOf(p.color));
                    p.hash = turnedHash.h;
                }
            }
            // Coming to rest changes the sampling, so the picture too.
            if (p.scaleMode != SDL_ScaleModeLinear) p.hash = ~p.hash;
            if (old->hash != p.hash) {
                if (old->visible) damage.push_back(old->bounds);
                if (p.visible) damage.push_back(p.bounds);
            }
        } else if (p.visible) {
            damage.push_back(p.bounds);
        }
        if (p.visible && p.uploaded && !p.texture) {
            // Drawn as it is: the picture itself must be up.
            p.texture = baseTexture(*p.uploaded, *items[i].image->sprite);
            if (!p.texture) p.visible = false;
        }
        p.clipExact = p.visible && clipsExactly(p, box);
        prepared.push_back(p);
    }
    for (size_t j = 0; j < previous_.size(); ++j) {
        if (!seen_[j] && previous_[j].visible) damage.push_back(previous_[j].bounds);  // gone
    }
    before.clear();  // it points into previous_
    // Items still drawn in the same order over each other need nothing redrawn for it; one
    // that moved in the order (not in the longest run kept in order) is redrawn where it
    // was and where it is. Every pair that changed places holds at least one of those.
    for (size_t at : movedInOrder(kept)) {
        const Remembered& old = previous_[kept[at].before];
        const Prepared& now = prepared[kept[at].now];
        if (old.visible) damage.push_back(old.bounds);
        if (now.visible) damage.push_back(now.bounds);
    }

    previous_.clear();
    for (const Prepared& p : prepared) {
        previous_.push_back({p.key, p.hash, p.bounds, p.angle, p.visible, p.world.a, p.world.b,
                             p.world.c, p.world.d});
    }

    const bool covered = !items.empty() && coversCanvas(items.front(), prepared.front());
    const SDL_Rect screen{0, 0, outW, outH};
    // Only a copy that maps texels 1:1 gives the same pixels when clipped (a scaled copy
    // resamples from a shifted origin), so the table must be drawn unscaled, and every
    // other item touching a redrawn area is drawn whole unless it is such a copy: the area
    // grows to hold it.
    if (incremental && covered && !prepared.front().oneToOne) incremental = false;
    if (incremental) {
        mergeRects(damage, screen);
        for (bool grown = true; grown;) {
            grown = false;
            for (size_t i = covered ? 1 : 0; i < prepared.size(); ++i) {
                const Prepared& p = prepared[i];
                if (!p.visible || p.clipExact) continue;
                for (SDL_Rect& r : damage) {
                    SDL_Rect onScreen, both;
                    if (!SDL_IntersectRect(&p.bounds, &screen, &onScreen)) continue;
                    if (!SDL_IntersectRect(&onScreen, &r, &both)) continue;
                    if (both.w == onScreen.w && both.h == onScreen.h) continue;  // inside
                    SDL_UnionRect(&r, &onScreen, &r);
                    grown = true;
                }
            }
            if (grown) mergeRects(damage, screen);
        }
        long area = 0;
        for (const SDL_Rect& r : damage) area += static_cast<long>(r.w) * r.h;
        // Past about half the screen a whole redraw is as cheap and simpler.
        if (area * 2 > static_cast<long>(outW) * outH) incremental = false;
    }
    if (!incremental) {
        damage.assign(1, screen);
    }
    lastArea_ = 0;
    for (const SDL_Rect& r : damage) lastArea_ += static_cast<long>(r.w) * r.h;
    if (damage.empty()) return false;
    for (const SDL_Rect& r : damage) {
        if (incremental) SDL_RenderSetClipRect(renderer_, &r);
        if (clear && (!covered || box.offsetX >= 0.5f || box.offsetY >= 0.5f)) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &r);
        }
        for (const Prepared& p : prepared) {
            if (!p.visible || !SDL_HasIntersection(&p.bounds, &r)) continue;
            if (p.uploaded && p.texture == p.uploaded->texture &&
                p.uploaded->scaleMode != p.scaleMode) {
                // The software renderer reads the mode when it runs its queue: let the
                // queued copies run with the mode they were made with.
                SDL_RenderFlush(renderer_);
                SDL_SetTextureScaleMode(p.texture, p.scaleMode);
                p.uploaded->scaleMode = p.scaleMode;
            }
            if (p.oneToOne) {
                drawExact(p);
            } else {
                drawQuad(p.texture, p.opaque, p.lo, p.hi, p.color, p.world, box);
            }
        }
    }
    if (incremental) SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
}

SDL_Texture* SceneRenderer::prescaled(Uploaded& up, const Sprite& sprite, int w, int h) {
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > 4096L * 4096) return nullptr;
    if (up.scaled && up.scaledW == w && up.scaledH == h && up.scaledVersion == up.version) {
        return up.scaled;
    }
    // Only a size asked for two frames running is worth the work: a scale tween asks
    // for a new one every frame and is simply drawn scaled.
    const bool steady = up.wantW == w && up.wantH == h && up.wantFrame + 1 == frame_;
    if (up.wantFrame != frame_) {
        up.wantW = w;
        up.wantH = h;
        up.wantFrame = frame_;
    }
    if (!steady) return nullptr;
    const Uint32 format = up.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormat(0, sprite.width(), sprite.height(), 32, format);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    SDL_Texture* texture = nullptr;
    if (source && target &&
        SDL_ConvertPixels(sprite.width(), sprite.height(), SDL_PIXELFORMAT_RGBA32,
                          rowsOf(sprite, 0, sprite.height(), unpacked_), sprite.width() * 4, format,
                          source->pixels, source->pitch) == 0 &&
        SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0) {
        texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture) SDL_UpdateTexture(texture, nullptr, target->pixels, target->pitch);
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    releaseScratch();
    if (!texture) return nullptr;
    if (up.scaled) SDL_DestroyTexture(up.scaled);
    up.scaled = texture;
    up.scaledW = w;
    up.scaledH = h;
    up.scaledVersion = up.version;
    return texture;
}

const SceneRenderer::Turned* SceneRenderer::turnedPicture(const Sprite& sprite, const Prepared& p,
                                                          const Letterbox& box) {
    const int texW = sprite.width(), texH = sprite.height();
    if (texW <= 0 || texH <= 0) return nullptr;
    if (p.hi.x <= p.lo.x || p.hi.y <= p.lo.y) return nullptr;
    // Local units to screen pixels (y down), the translation left out.
    const float s = box.scale;
    const float m00 = s * p.world.a, m01 = s * p.world.c;
    const float m10 = -s * p.world.b, m11 = -s * p.world.d;
    const float det = m00 * m11 - m01 * m10;
    if (std::fabs(det) < 1e-9f) return nullptr;

    Turned key;
    key.sprite = sprite.id();
    key.version = sprite.version();
    const float shape[8] = {m00, m01, m10, m11, p.lo.x, p.lo.y, p.hi.x, p.hi.y};
    for (int i = 0; i < 8; ++i) {
        // Matrix to 1/4096, rectangle to 1/64 of a unit: below what shows on screen.
        key.shape[i] = static_cast<int32_t>(std::lround(shape[i] * (i < 4 ? 4096.0f : 64.0f)));
    }
    Hasher h;
    h.value(key.sprite);
    h.value(key.version);
    h.bytes(key.shape, sizeof key.shape);
    if (auto it = turned_.find(h.h); it != turned_.end()) {
        Turned& t = it->second;
        if (t.sprite == key.sprite && t.version == key.version &&
            std::memcmp(t.shape, key.shape, sizeof key.shape) == 0) {
            t.lastUsed = frame_;
            return &t;
        }
        // An older picture of the sprite, or another one on the same hash; one drawn in
        // this frame stays (its texture is queued for drawing).
        if (t.lastUsed == frame_) return nullptr;
        dropTurned(it);
    }

    // The turned rectangle's screen box, from the pivot's whole pixel.
    const Vec2 corners[4] = {p.lo, {p.hi.x, p.lo.y}, p.hi, {p.lo.x, p.hi.y}};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vec2& c : corners) {
        const float x = m00 * c.x + m01 * c.y, y = m10 * c.x + m11 * c.y;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    key.offsetX = static_cast<int>(std::floor(minX));
    key.offsetY = static_cast<int>(std::floor(minY));
    key.width = static_cast<int>(std::ceil(maxX)) - key.offsetX;
    key.height = static_cast<int>(std::ceil(maxY)) - key.offsetY;
    if (key.width <= 0 || key.height <= 0 ||
        static_cast<long>(key.width) * key.height > 4096L * 4096)
        return nullptr;
    key.bytes = static_cast<size_t>(key.width) * key.height * 4;
    // Room first: the least recently drawn go, never one drawn in this frame.
    while (turnedBytes_ + key.bytes > turnedBudget_) {
        auto oldest = turned_.end();
        for (auto it = turned_.begin(); it != turned_.end(); ++it) {
            if (it->second.lastUsed == frame_) continue;
            if (oldest == turned_.end() || it->second.lastUsed < oldest->second.lastUsed)
                oldest = it;
        }
        if (oldest == turned_.end()) return nullptr;  // full of this frame's: drawn turned
        dropTurned(oldest);
    }

    const uint8_t* px = rowsOf(sprite, 0, texH, unpacked_);
    // Screen pixel -> local -> texel. A picture shrunk a lot is sampled several times
    // per pixel so it does not sparkle.
    const float i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
    const float ku = texW / (p.hi.x - p.lo.x), kv = texH / (p.hi.y - p.lo.y);
    const float shrink = std::max(ku * std::hypot(i00, i01), kv * std::hypot(i10, i11));
    const int n = std::clamp(static_cast<int>(std::ceil(shrink - 0.01f)), 1, 4);
    auto texel = [&](int x, int y, float w, float acc[4]) {
        if (x < 0 || y < 0 || x >= texW || y >= texH || w <= 0.0f) return;
        const uint8_t* t = &px[(static_cast<size_t>(y) * texW + x) * 4];
        const float a = t[3] * w;  // weights in premultiplied alpha: no dark fringes
        acc[0] += t[0] * a;
        acc[1] += t[1] * a;
        acc[2] += t[2] * a;
        acc[3] += a;
    };
    // Where the four texels around a single sample are one colour, the blend of them is
    // that colour (the weights sum to 1 within rounding, far below half a step), so it
    // is taken as it is: most of a card face.
    auto sameFour = [&](int x, int y, uint32_t& argb) {
        if (n != 1) return false;
        const float qx = key.offsetX + x + 0.5f, qy = key.offsetY + y + 0.5f;
        const float lx = i00 * qx + i01 * qy, ly = i10 * qx + i11 * qy;
        const float u = (lx - p.lo.x) * ku - 0.5f, v = (p.hi.y - ly) * kv - 0.5f;
        const int u0 = floorToInt(u), v0 = floorToInt(v);
        if (u0 < 0 || v0 < 0 || u0 + 1 >= texW || v0 + 1 >= texH) return false;
        uint32_t t[4];
        std::memcpy(&t[0], &px[(static_cast<size_t>(v0) * texW + u0) * 4], 8);
        std::memcpy(&t[2], &px[(static_cast<size_t>(v0 + 1) * texW + u0) * 4], 8);
        if (t[0] != t[1] || t[0] != t[2] || t[0] != t[3]) return false;
        uint8_t c[4];
        std::memcpy(c, &t[0], 4);
        argb = c[3] == 0 ? 0u
                         : static_cast<uint32_t>(c[3]) << 24 | static_cast<uint32_t>(c[0]) << 16 |
                               static_cast<uint32_t>(c[1]) << 8 | c[2];
        return true;
    };
    std::vector<uint32_t> out(static_cast<size_t>(key.width) * key.height);
    for (int y = 0; y < key.height; ++y) {
        for (int x = 0; x < key.width; ++x) {
            if (uint32_t same = 0; sameFour(x, y, same)) {
                out[static_cast<size_t>(y) * key.width + x] = same;
                continue;
            }
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const float qx = key.offsetX + x + (sx + 0.5f) / n;
                    const float qy = key.offsetY + y + (sy + 0.5f) / n;
                    const float lx = i00 * qx + i01 * qy, ly = i10 * qx + i11 * qy;
                    const float u = (lx - p.lo.x) * ku - 0.5f, v = (p.hi.y - ly) * kv - 0.5f;
                    const int u0 = floorToInt(u), v0 = floorToInt(v);
                    const float fu = u - u0, fv = v - v0;
                    texel(u0, v0, (1 - fu) * (1 - fv), acc);
                    texel(u0 + 1, v0, fu * (1 - fv), acc);
                    texel(u0, v0 + 1, (1 - fu) * fv, acc);
                    texel(u0 + 1, v0 + 1, fu * fv, acc);
                }
            }
            const float alpha = acc[3] / (n * n);  // 0..255
            uint32_t argb = 0;
            if (alpha > 0.0f) {
                auto c = [&](float v) { return roundToByte(v / acc[3]); };
                const uint32_t a8 = roundToByte(alpha);
                argb = a8 << 24 | c(acc[0]) << 16 | c(acc[1]) << 8 | c(acc[2]);
            }
            out[static_cast<size_t>(y) * key.width + x] = argb;
        }
    }
    releaseScratch();
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, key.width, key.height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, out.data(), key.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    key.texture = texture;
    key.lastUsed = frame_;
    turnedBytes_ += key.bytes;
    ++turnedBuilds_;
    return &turned_.emplace(h.h, key).first->second;
}

void SceneRenderer::releaseScratch() {
    // A card's worth stays for the next turned picture; a panel's goes back at once.
    if (unpacked_.capacity() > static_cast<size_t>(kUploadBandBytes)) {
        std::vector<uint8_t>().swap(unpacked_);
    }
}

void SceneRenderer::drawExact(const Prepared& p) {
    const SDL_Color tint = tintOf(p.color);
    SDL_SetTextureBlendMode(p.texture,
                            p.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(p.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(p.texture, tint.a);
    SDL_RenderCopy(renderer_, p.texture, nullptr, &p.exactDst);
}

std::vector<size_t> SceneRenderer::movedInOrder(const std::vector<Kept>& kept) {
    // Almost every frame keeps the order: nothing to work out.
    if (std::is_sorted(kept.begin(), kept.end(),
                       [](const Kept& a, const Kept& b) { return a.before < b.before; })) {
        return {};
    }
    // Longest increasing run of the earlier places (patience sorting), then all the rest.
    std::vector<size_t> tails;  // per run length, the index in `kept` ending the best run
    std::vector<size_t> parent(kept.size(), SIZE_MAX);
    for (size_t i = 0; i < kept.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), kept[i].before,
                                         [&](size_t k, size_t v) { return kept[k].before < v; });
        if (at != tails.begin()) parent[i] = *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> inRun(kept.size(), false);
    for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = parent[i]) {
        inRun[i] = true;
    }
    std::vector<size_t> moved;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!inRun[i]) moved.push_back(i);
    }
    return moved;
}

void SceneRenderer::mergeRects(std::vector<SDL_Rect>& rects, const SDL_Rect& screen) {
    for (SDL_Rect& r : rects) {
        SDL_Rect clipped;
        if (!SDL_IntersectRect(&r, &screen, &clipped)) clipped = {0, 0, 0, 0};
        r = clipped;
    }
    std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    // Overlapping or nearly touching areas become one: fewer passes over the list.
    // One sweep per area: it takes in every other one near it, looking again at those
    // already passed whenever it grows, so no two areas left are near each other.
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const SDL_Rect grown{rects[i].x - 16, rects[i].y - 16, rects[i].w + 32,
                                 rects[i].h + 32};
            if (!SDL_HasIntersection(&grown, &rects[j])) continue;
            SDL_UnionRect(&rects[i], &rects[j], &rects[i]);
            rects[j] = rects.back();
            rects.pop_back();
            j = i;  // from the start again: the grown area may reach ones passed over
        }
    }
}

size_t SceneRenderer::textureBytes() const {
    size_t bytes = 0;
    for (const auto& [id, t] : textures_) {
        if (t.texture) bytes += static_cast<size_t>(t.width) * t.height * 4;
        if (t.scaled) bytes += static_cast<size_t>(t.scaledW) * t.scaledH * 4;
    }
    return bytes;
}

void SceneRenderer::EndFrame() {
    if (!drewThisFrame_) return;  // nothing drawn: nothing aged
    drewThisFrame_ = false;
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Uploaded& t = it->second;
        const size_t bytes = static_cast<size_t>(t.width) * t.height * 4;
        // A large picture off the screen (a closed panel) is dear to keep and cheap to
        // upload again when it comes back.
        const uint64_t keep = bytes >= kLargeBytes ? kLargeIdleFrames : kTextureIdleFrames;
        const bool idle = frame_ - t.lastUsed > keep;
        if (t.texture && (idle || frame_ - t.baseUsed > std::min(keep, kBaseIdleFrames))) {
            // Drawn only through its resized or turned copies (or not at all) for a while.
            SDL_DestroyTexture(t.texture);
            t.texture = nullptr;
            freedBytes_ += bytes;
        }
        if (idle) {
            if (t.scaled) {
                SDL_DestroyTexture(t.scaled);
                freedBytes_ += static_cast<size_t>(t.scaledW) * t.scaledH * 4;
            }
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (frame_ - it->second.lastUsed > kTurnedIdleFrames) {
            auto gone = it++;
            dropTurned(gone);
        } else {
            ++it;
        }
    }
    freedBytes_ += texts_.EndFrame();
    if (freedBytes_ >= kTrimBytes) {
        // The allocator keeps freed pages for reuse; pictures come and go in large
        // pieces, so give them back rather than let the process only grow.
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        freedBytes_ = 0;
    }
}

bool SceneRenderer::prepareImage(const DrawItem& item, Prepared& out) {
    const Image& image = *item.image;
    if (image.color.a <= 0.0f) return false;
    if (image.sprite) {
        out.uploaded = entryFor(*image.sprite);
        if (!out.uploaded) return false;  // a broken picture draws nothing rather than a block
        // out.texture stays empty until the drawing is settled: a resized or turned copy
        // may stand in for the picture itself (see render).
        out.opaque = out.uploaded->opaque;
        out.texW = out.uploaded->width;
        out.texH = out.uploaded->height;
    }
    out.lo = {-item.pivot.x * item.size.x, -item.pivot.y * item.size.y};
    out.hi = out.lo + item.size;
    out.color = image.color;
    return true;
}

bool SceneRenderer::prepareText(const DrawItem& item, Prepared& out) {
    const Text& text = *item.text;
    if (text.color.a <= 0.0f) return false;
    const int wrapWidth =
        text.wrap ? static_cast<int>(std::lround(std::max(item.size.x, 1.0f))) : 0;
    int size = text.fontSize;
    if (text.shrinkToFit) {
        size = texts_.FitSize(text.text, size, text.style, wrapWidth,
                              static_cast<int>(std::lround(item.size.x)),
                              static_cast<int>(std::lround(item.size.y)));
    }
    // A line too wide even so shows its end or its start, as the text asks.
    const std::string& shown =
        text.overflow == TextOverflow::Visible || wrapWidth > 0
            ? text.text
            : texts_.Clip(text.text, size, text.style, static_cast<int>(std::lround(item.size.x)),
                          text.overflow == TextOverflow::KeepEnd);
    const auto rendered = texts_.Get(shown, size, text.style, wrapWidth, text.alignment);
    if (!rendered.texture) return false;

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
        case TextAlign::LowerLeft:
            left = lo.x;
            break;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            left = hi.x - w;
            break;
        default:
            break;
    }
    switch (text.alignment) {
        case TextAlign::UpperLeft:
        case TextAlign::UpperCenter:
        case TextAlign::UpperRight:
            top = hi.y;
            break;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            top = lo.y + h;
            break;
        default:
            break;
    }
    // Whole canvas pixels keep unscaled, unrotated text crisp.
    left = std::round(left + item.world.tx) - item.world.tx;
    top = std::round(top + item.world.ty) - item.world.ty;
    out.texture = rendered.texture;
    out.texW = rendered.width;
    out.texH = rendered.height;
    out.lo = {left, top - h};
    out.hi = {left + w, top};
    out.color = text.color;
    return true;
}

void SceneRenderer::drawQuad(SDL_Texture* texture, bool opaque, Vec2 lo, Vec2 hi,
                             const Color& color, const Affine2& world, const Letterbox& box) {
    const SDL_Color tint = tintOf(color);
    if (texture) {
        // Opaque pictures (the table) are copied, not blended: far cheaper in software.
        SDL_SetTextureBlendMode(texture,
                                opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
    }
    const Placement place = placeQuad(lo, hi, world, box);
    if (!place.drawn) return;
    if (!place.sheared) {
        const SDL_FRect& dst = place.dst;
        const SDL_FPoint& centre = place.centre;
        const float angle = place.angle;
        const bool mirrored = place.mirrored, turned = place.turned;
        if (!texture) {
            if (!turned) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
                SDL_RenderFillRectF(renderer_, &dst);
                return;
            }
        } else {
            // Screen angles turn clockwise: the sign flips with the y axis.
            SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, turned ? -angle : 0.0, &centre,
                              mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            return;
        }
    }
    if (texture) {
        // Vertex colours carry the tint here.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    const Vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};  // bl br tr tl
    static const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = box.ToScreen(world.Apply(local[i]));
        vertices[i].position = {p.x, p.y};
        vertices[i].color = tint;
        vertices[i].tex_coord = uv[i];
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

}  // namespace engine::sdl
