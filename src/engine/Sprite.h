#pragma once
// Sprites are pictures made by code at start-up: straight-alpha RGBA8 pixels,
// rows top to bottom. The registry owns them; images point at them.
// A backend uploads a sprite when first drawn and again whenever `version()`
// has changed since its upload; `id()` is unique for the whole run (never
// reused), so it is a safe texture-cache key.
// Pictures that compress well (runs of one colour: card faces, panels, glows on
// transparency) are held run-length packed; a reader that only needs the pixels
// for a moment (a texture upload) unpacks rows into its own buffer with ReadRows,
// so the picture is never held twice beside its texture.
// A picture that does not compress (noise) but is cheap to paint row by row can hold
// no pixels at all: its rows are painted whenever they are read.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Paints rows y..y+rows of a picture into `out` (rows * width * 4 bytes, RGBA), the
// same pixels every time.
using RowPainter = std::function<void(int y, int rows, uint8_t* out)>;

class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // Holds no pixels: `paint` makes them whenever they are read. `opaque`: every
    // pixel it paints has alpha 255.
    Sprite(std::string name, int width, int height, RowPainter paint, bool opaque);
    // Painted by the background painter (see SpriteRegistry::AddPaintedLater): the
    // picture is held from its first read on, which waits for the painting if need be.
    Sprite(std::string name, int width, int height, std::future<std::vector<uint8_t>> later);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // width * height * 4 bytes, R G B A, top row first. A packed picture is unpacked
    // for good by this call; prefer ReadRows where the pixels are needed only briefly.
    const std::vector<uint8_t>& pixels() const;
    // The whole picture as a new buffer; the sprite stays as it is held.
    std::vector<uint8_t> CopyPixels() const;
    // Copies `rows` rows from row `y` on (clamped to the picture) into `out`, which
    // must hold rows * width * 4 bytes; returns the rows copied.
    int ReadRows(int y, int rows, uint8_t* out) const;
    // Every pixel has alpha 255.
    bool opaque() const;
    // Bytes the picture occupies now, packed or not.
    size_t heldBytes() const;
    bool packed() const {
        settle();
        return raw_.empty() && !runs_.empty();
    }
    // Painted when read, nothing held.
    bool painted() const {
        settle();
        return raw_.empty() && runs_.empty() && static_cast<bool>(painter_);
    }
    const RowPainter& painter() const { return painter_; }

    // Replaces the picture (the size may change) and bumps the version.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    void SetPainter(int width, int height, RowPainter paint, bool opaque);
    // Edit in place, then call MarkChanged(). The picture stays unpacked from then on.
    std::vector<uint8_t>& MutablePixels();
    void MarkChanged() {
        ++version_;
        opaqueKnown_ = false;
    }

private:
    // Packs `raw_` when that saves at least a quarter of it.
    void pack() const;
    // Takes in the background painter's picture once it is wanted.
    void settle() const {
        if (later_.valid()) takeLater();
    }
    void takeLater() const;

    std::string name_;
    int width_;
    int height_;
    uint64_t id_;
    uint64_t version_ = 1;
    // Exactly one of the two forms holds the picture (both empty for a 0x0 one).
    mutable std::vector<uint8_t> raw_;
    // Packed: per row, runs of (count << 1 | repeated) followed by one pixel (repeated)
    // or `count` pixels, as RGBA words in memory order; rows_[y] is row y's first word.
    mutable std::vector<uint32_t> runs_;
    mutable std::vector<uint32_t> rows_;
    RowPainter painter_;  // set: the picture is painted when read unless held above
    mutable std::future<std::vector<uint8_t>> later_;  // valid: still with the painter
    mutable bool opaqueKnown_ = false;
    mutable bool opaque_ = false;
};

using SpritePtr = std::shared_ptr<Sprite>;

class SpriteRegistry {
public:
    // Adds or replaces (same name: the existing sprite gets the new pixels, so
    // images already showing it update). A pixel buffer of the wrong length is
    // resized (padding transparent) and a warning logged.
    SpritePtr Add(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // The registry's sprite for a picture painted earlier, perhaps for another engine
    // (tests make many): `master` itself when registered, an equal picture already
    // registered under its name, else a copy of it added under that name.
    SpritePtr AddCopyOf(const SpritePtr& master);
    // Adds or replaces a picture painted when read (see Sprite).
    SpritePtr AddPainted(std::string name, int width, int height, RowPainter paint, bool opaque);
    // Adds a picture that is dear to paint and not needed at once (a panel first shown
    // later): one background thread paints such pictures in the order given, so start-up
    // need not wait for them. `paint` must touch nothing but its own data. Replacing an
    // existing name, or where there are no threads, it is painted now.
    SpritePtr AddPaintedLater(std::string name, int width, int height,
                              std::function<std::vector<uint8_t>()> paint);
    // A solid colour (r,g,b,a 0..255).
    SpritePtr AddSolid(std::string name, int width, int height, uint8_t r, uint8_t g, uint8_t b,
                       uint8_t a = 255);
    SpritePtr Find(std::string_view name) const;
    bool Remove(std::string_view name);
    void Clear();
    size_t size() const { return sprites_.size(); }
    template <typename F>
    void ForEach(F&& f) const {
        for (const auto& [name, s] : sprites_) f(*s);
    }

private:
    std::unordered_map<std::string, SpritePtr> sprites_;
};

// The registry of the current engine.
SpriteRegistry& Sprites();

}  // namespace engine
