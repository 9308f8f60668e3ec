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
