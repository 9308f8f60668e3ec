#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Components.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

// The font files tried, in order, for a style: one with every Turkish letter
// comes first. LUMORA_FONT, when set, names a regular face to try before them.
std::vector<std::string> FontCandidates(FontStyle style);

// Rendered texts, kept as white textures so colour and alpha come from the texture's
// colour mod at draw time: a text that only fades or changes colour is not re-rendered.
// Entries not drawn for a while are dropped.
class TextCache {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False when no font could be opened (texts are then not drawn).
    bool HasFont();

    // The texture for a text; nullptr texture when there is nothing to draw.
    // wrapWidth 0: lines break only at "\\n".
    Rendered Get(const std::string& text, int size, FontStyle style, int wrapWidth,
                 TextAlign alignment);

    // The block a text makes at a size, laid out as Get lays it out (lines break at
    // "\n" and, with a wrap width, between words), without rendering it. `width`
    // is the widest line, a word wider than the wrap width included.
    struct Block {
        int width = 0;
        int height = 0;
        int lines = 0;
    };
    Block Measure(const std::string& text, int size, FontStyle style, int wrapWidth);

    // The largest size, from `size` down to a floor of kMinFitShare of it, at which
    // the text fits a box of boxWidth x boxHeight: no line wider than the box, and
    // several lines no taller than it (one line may stand a little above and below,
    // as its size is the designer's choice for that box). The floor when nothing fits.
    static constexpr float kMinFitShare = 0.4f;
    int FitSize(const std::string& text, int size, FontStyle style, int wrapWidth, int boxWidth,
                int boxHeight);

    // A one-line text cut to boxWidth at this size: its longest end (keepEnd), or its
    // longest start followed by "…"; cut between characters, never inside one.
    // Returns the text itself when it fits whole.
    const std::string& Clip(const std::string& text, int size, FontStyle style, int boxWidth,
                            bool keepEnd);

    // Call once per drawn frame: drops entries unused for `maxIdleFrames` such frames.
    // Returns the pixel bytes let go.
    size_t EndFrame(int maxIdleFrames = 300);

    size_t size() const { return entries_.size(); }
    size_t bytes() const;  // pixels of the kept textures
    uint64_t renders() const { return renders_; }  // how many textures were made

private:
    using Key = std::tuple<std::string, int, int, int, int>;  // text size style wrap halign
    struct Entry {
        Rendered rendered;
        uint64_t lastUsed = 0;
    };

    TTF_Font* font(int size, FontStyle style);
    bool fits(const std::string& text, int size, FontStyle style, int wrapWidth, int boxWidth,
              int boxHeight);

    // (text, size, style, wrap, box width, box height) -> fitted size
    using FitKey = std::tuple<std::string, int, int, int, int, int>;
    struct Fit {
        int size = 0;
        uint64_t lastUsed = 0;
    };
    std::map<FitKey, Fit> fitted_;
    // (text, size, style, box width, keep end) -> what is shown
    using ClipKey = std::tuple<std::string, int, int, int, bool>;
    struct Clipped {
        std::string shown;
        uint64_t lastUsed = 0;
    };
    std::map<ClipKey, Clipped> clipped_;

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (size, style)
    std::string regularPath_;
    std::string boldPath_;
    bool searched_ = false;
    bool ttfStarted_ = false;
    uint64_t frame_ = 0;
    uint64_t renders_ = 0;
};

}  // namespace engine::sdl
