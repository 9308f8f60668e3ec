#include "engine/web/WebBackend.h"

#include <optional>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Components.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "log/Log.h"

extern "C" {
// library_lumora.js
int lumora_web_init();
void lumora_web_canvas_size(int* width, int* height);
void lumora_web_upload(double id, int width, int height, const uint8_t* rgba);
void lumora_web_forget(double id);
void lumora_web_draw(const double* items, int count, int stride);
void lumora_web_notify(const char* what, const char* detail);
void lumora_web_text_input(int on);
}

namespace engine::web {
namespace {

WebBackend* current = nullptr;  // the backend the page's events go to

// One draw item for the page, in doubles (see lumora_web_draw):
//   0 kind (1 picture, 2 plain rectangle, 3 text), 1 sprite id or text address,
//   2..7 the screen transform (a b c d e f, y down), 8..11 the rectangle x y w h in
//   it, 12..14 colour 0..255, 15 alpha, 16 text bytes, 17 font size,
//   18 flags (1 bold, alignment << 1, 32 wrap, 64 shrink to fit).
constexpr int kStride = 20;
// Pictures not drawn for this many drawn frames (half a minute of animation) are let
// go on the page; one drawn again later is uploaded again.
constexpr long long kIdleFrames = 1800;
enum Kind { kPicture = 1, kRectangle = 2, kText = 3 };

bool takesText(const GameObject* object) {
    if (!object) return false;
    for (const auto& c : object->components()) {
        if (dynamic_cast<const ITextInputHandler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

double channel(float v) {
    return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

uint64_t DrawSignature(const std::vector<DrawItem>& items) {
    return DrawListSignature(items);
}

WebBackend::WebBackend() : WebBackend(Options{}) {}

WebBackend::WebBackend(Options options) : options_(options), platform_(options_.httpLimits) {
    current = this;
    lumora_web_init();
    lumora_web_canvas_size(&width_, &height_);
    engine_.SetScreenSize(width_, height_);
}

WebBackend::~WebBackend() {
    if (current == this) current = nullptr;
}

void WebBackend::Step(double dt) {
    platform_.Pump();  // finished downloads answer on the main loop, before the frame
    engine_.Frame(dt);
}

void WebBackend::Frame(double dt) {
    Step(dt);
    Draw(false);
    // A selected text field takes the page's text box (and with it a phone's keyboard).
    const bool typing = takesText(Input::Selected().Get());
    if (typing != typing_) {
        typing_ = typing;
        lumora_web_text_input(typing ? 1 : 0);
    }
}

void WebBackend::upload(const Sprite& sprite) {
    auto [it, added] = uploaded_.try_emplace(sprite.id());
    it->second.lastDrawn = drawnFrames_;
    if (!added && it->second.version == sprite.version()) return;
    pixels_.resize(static_cast<size_t>(sprite.width()) * sprite.height() * 4);
    sprite.ReadRows(0, sprite.height(), pixels_.data());
    lumora_web_upload(static_cast<double>(sprite.id()), sprite.width(), sprite.height(),
                      pixels_.data());
    it->second.version = sprite.version();
}

void WebBackend::forgetIdle() {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (drawnFrames_ - it->second.lastDrawn > kIdleFrames) {
            lumora_web_forget(static_cast<double>(it->first));
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

void WebBackend::Draw(bool force) {
    if (hidden_) return;
    engine_.CollectDrawList(items_);
    const uint64_t signature = DrawSignature(items_);
    // An unchanged picture is not drawn again: an idle table costs almost nothing.
    if (!force && !forceRedraw_ && signature == lastSignature_) return;
    lastSignature_ = signature;
    forceRedraw_ = false;
    const Letterbox box = Letterbox::Fit(width_, height_);
    const double s = box.scale;
    commands_.clear();
    commands_.reserve(items_.size() * kStride);
    for (const DrawItem& item : items_) {
        const Color* color = nullptr;
        double kind = 0, id = 0;
        double textBytes = 0, size = 0, flags = 0;
        if (item.image) {
            const Image& image = *item.image;
            if (image.color.a <= 0.0f) continue;
            color = &image.color;
            if (const Sprite* sprite = image.sprite.get()) {
                if (sprite->width() <= 0 || sprite->height() <= 0) continue;
                upload(*sprite);
                kind = kPicture;
                id = static_cast<double>(sprite->id());
            } else {
                kind = kRectangle;
            }
        } else if (item.text) {
            const Text& text = *item.text;
            if (text.color.a <= 0.0f || text.text.empty() || text.fontSize <= 0) continue;
            color = &text.color;
            kind = kText;
            id = static_cast<double>(reinterpret_cast<uintptr_t>(text.text.data()));
            textBytes = static_cast<double>(text.text.size());
            size = std::min(text.fontSize, 1000);
            flags = (text.style == FontStyle::Bold ? 1 : 0) |
                    (static_cast<int>(text.alignment) << 1) | (text.wrap ? 32 : 0) |
                    (text.shrinkToFit ? 64 : 0) |
                    (text.overflow == TextOverflow::KeepEnd    ? 128
                     : text.overflow == TextOverflow::Ellipsis ? 256
                                                               : 0);
        } else {
            continue;
        }
        // Local (y up, pivot at the origin) to the page's pixels (y down), with the local y
        // flipped so that pictures and texts are drawn the right way up.
        const Affine2& w = item.world;
        const double lox = -item.pivot.x * item.size.x;
        const double hiy = (1.0 - item.pivot.y) * item.size.y;
        const double row[kStride] = {kind,
                                     id,
                                     s * w.a,
                                     -s * w.b,
                                     -s * w.c,
                                     s * w.d,
                                     box.offsetX + s * w.tx,
                                     box.offsetY + s * (kCanvasHeight - w.ty),
                                     lox,
                                     -hiy,
                                     item.size.x,
                                     item.size.y,
                                     channel(color->r),
                                     channel(color->g),
                                     channel(color->b),
                                     std::clamp(color->a, 0.0f, 1.0f),
                                     textBytes,
                                     size,
                                     flags,
                                     0};
        commands_.insert(commands_.end(), row, row + kStride);
    }
    lumora_web_draw(commands_.data(), static_cast<int>(commands_.size() / kStride), kStride);
    if (drawnFrames_ % kIdleFrames == 0) forgetIdle();
    if (++drawnFrames_ == 1) {
        firstFrameMs_ = emscripten_get_now();
        lumora_web_notify("first-frame", std::to_string(firstFrameMs_).c_str());
    }
}

void WebBackend::Run(std::function<bool(double)> tick) {
    tick_ = std::move(tick);
    if (running_) return;
    running_ = true;
    emscripten_request_animation_frame_loop(
        [](double timeMs, void*) -> EM_BOOL {
            return current && current->OnAnimationFrame(timeMs) ? EM_TRUE : EM_FALSE;
        },
        nullptr);
}

bool WebBackend::OnAnimationFrame(double timeMs) {
    if (engine_.quitRequested()) {
        stopped();
        return false;
    }
    double dt = lastTimeMs_ < 0 ? 0.0 : (timeMs - lastTimeMs_) / 1000.0;
    lastTimeMs_ = timeMs;
    // A long stall (a busy tab, a debugger) must not make tweens jump.
    dt = std::clamp(dt, 0.0, 0.25);
    bool more = true;
    if (tick_) {
        more = tick_(dt);
    } else {
        Frame(dt);
    }
    if (!more || engine_.quitRequested()) {
        stopped();
        return false;
    }
    return true;
}

void WebBackend::stopped() {
    running_ = false;
    // A page cannot close itself: it offers to start again instead.
    if (engine_.quitRequested()) lumora_web_notify("quit", "");
}

void WebBackend::OnPointer(int kind, float x, float y) {
    const Vec2 canvas = Letterbox::Fit(width_, height_).ToCanvas({x, y});
    switch (kind) {
        case 0:
            Input::FeedPointerDown(canvas);
            break;
        case 1:
            Input::FeedPointerMove(canvas);
            break;
        case 2:
            Input::FeedPointerUp(canvas);
            break;
        default:
            Input::FeedPointerCancel();
            break;
    }
}

void WebBackend::OnKey(int code, bool down, bool repeat) {
    // 1 Escape (and the browser's back key), 2 Home; 10.. the editing keys.
    if (code == 1 || code == 2) {
        const Key key = code == 1 ? Key::Back : Key::Home;
        if (!repeat) {
            if (down) {
                Input::FeedKeyDown(key);
            } else {
                Input::FeedKeyUp(key);
            }
        }
        if (code == 1) return;
    }
    const bool typing = takesText(Input::Selected().Get());
    // 12, 13, 16..18 the arrows and Enter, 19 Space, 20 D, 21 P: the play keys while no
    // text field takes the typing.
    if (!typing) {
        std::optional<Key> play;
        switch (code) {
            case 12: play = Key::Left; break;
            case 13: play = Key::Right; break;
            case 16: play = Key::Enter; break;
            case 17: play = Key::Up; break;
            case 18: play = Key::Down; break;
            case 19: play = Key::Space; break;
            case 20: play = Key::D; break;
            case 21: play = Key::P; break;
            default: break;
        }
        if (play && !repeat) {
            if (down) {
                Input::FeedKeyDown(*play);
            } else {
                Input::FeedKeyUp(*play);
            }
        }
        return;
    }
    if (!down) return;
    switch (code) {
        case 10:
            Input::FeedEditKey(EditKey::Backspace);
            break;
        case 11:
            Input::FeedEditKey(EditKey::Delete);
            break;
        case 12:
            Input::FeedEditKey(EditKey::Left);
            break;
        case 13:
            Input::FeedEditKey(EditKey::Right);
            break;
        case 2:
            Input::FeedEditKey(EditKey::LineStart);
            break;
        case 15:
            Input::FeedEditKey(EditKey::LineEnd);
            break;
        case 16:
            Input::FeedEditKey(EditKey::Enter);
            break;
        default:
            break;
    }
}

bool WebBackend::OnText(const char* utf8) {
    if (!utf8 || !takesText(Input::Selected().Get())) return false;
    Input::FeedText(utf8);
    return true;
}

void WebBackend::OnVisibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (IsPaused() != hidden) NotifyPause(hidden);
    if (hidden) {
        // The browser stops animation frames for a hidden tab: the pause is handled
        // now, in a frame of its own, as the tab may be closed soon after.
        Step(0.0);
    } else {
        lastTimeMs_ = -1.0;  // no jump over the time spent hidden
        forceRedraw_ = true;
    }
}

void WebBackend::OnResize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    engine_.SetScreenSize(width_, height_);
    forceRedraw_ = true;
}

}  // namespace engine::web

// The page's events (library_lumora.js).
extern "C" {
EMSCRIPTEN_KEEPALIVE void lumora_web_on_pointer(int kind, float x, float y) {
    if (engine::web::current) engine::web::current->OnPointer(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE void lumora_web_on_key(int code, int down, int repeat) {
    if (engine::web::current) engine::web::current->OnKey(code, down != 0, repeat != 0);
}
EMSCRIPTEN_KEEPALIVE int lumora_web_on_text(const char* utf8) {
    return engine::web::current && engine::web::current->OnText(utf8) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void lumora_web_on_visibility(int hidden) {
    if (engine::web::current) engine::web::current->OnVisibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void lumora_web_on_resize(int width, int height) {
    if (engine::web::current) engine::web::current->OnResize(width, height);
}
EMSCRIPTEN_KEEPALIVE void lumora_web_on_audio(int sampleRate) {
    if (engine::web::current) engine::web::current->audio().Started(sampleRate);
}
}
