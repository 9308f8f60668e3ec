#include "engine/Sprite.h"

#include <atomic>

#include "log/Log.h"

namespace engine {

namespace {
uint64_t nextSpriteId() {
    static uint64_t next = 1;
    return next++;
}

void fitPixels(const std::string& name, int w, int h, std::vector<uint8_t>& rgba) {
    size_t want = static_cast<size_t>(w < 0 ? 0 : w) * static_cast<size_t>(h < 0 ? 0 : h) * 4;
    if (rgba.size() != want) {
        lumora::log::warning("sprite \"" + name + "\": pixel buffer has " +
                             std::to_string(rgba.size()) + " bytes, expected " +
                             std::to_string(want));
        rgba.resize(want, 0);
    }
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      id_(nextSpriteId()),
      pixels_(std::move(rgba)) {
    fitPixels(name_, width_, height_, pixels_);
}

void Sprite::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    pixels_ = std::move(rgba);
    fitPixels(name_, width_, height_, pixels_);
    ++version_;
}

SpritePtr SpriteRegistry::Add(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) {
        it->second->SetPixels(width, height, std::move(rgba));
        return it->second;
    }
    auto s = std::make_shared<Sprite>(name, width, height, std::move(rgba));
    sprites_.emplace(std::move(name), s);
    return s;
}

SpritePtr SpriteRegistry::AddSolid(std::string name, int width, int height, uint8_t r, uint8_t g,
                                   uint8_t b, uint8_t a) {
    size_t n =
        static_cast<size_t>(width < 0 ? 0 : width) * static_cast<size_t>(height < 0 ? 0 : height);
    std::vector<uint8_t> px(n * 4);
    for (size_t i = 0; i < n; ++i) {
        px[i * 4 + 0] = r;
        px[i * 4 + 1] = g;
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = a;
    }
    return Add(std::move(name), width, height, std::move(px));
}

SpritePtr SpriteRegistry::Find(std::string_view name) const {
    auto it = sprites_.find(std::string(name));
    return it == sprites_.end() ? nullptr : it->second;
}

bool SpriteRegistry::Remove(std::string_view name) {
    return sprites_.erase(std::string(name)) > 0;
}

void SpriteRegistry::Clear() {
    sprites_.clear();
}

}  // namespace engine
