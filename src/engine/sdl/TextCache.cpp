/*
 * Turns strings into white textures and answers layout questions about them, remembering each
 * answer until it has gone unused for a number of frames. Get, FitSize and Clip share one pattern:
 * look up the full set of inputs, refresh the frame stamp on a hit, otherwise compute and store.
 * FitSize and Clip search by bisection over Measure, which works out line breaks without drawing.
 * Fonts are looked for on first use and stay open until the cache is destroyed. EndFrame advances
 * the frame counter the three caches share, so without it nothing is ever dropped.
 */
#include "engine/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "log/Log.h"

namespace engine::sdl {
namespace {

// The error_code overload turns a missing folder into false instead of an exception. Whether the
// file really opens as a font shows later, in font.
bool readable(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The vertical part of the alignment does not change the rendered pixels, so UpperLeft and
// LowerLeft map to one value and share a cache entry.
int horizontalAlign(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

std::vector<std::string> FontCandidates(FontStyle style) {
    const bool bold = style == FontStyle::Bold;
    std::vector<std::string> out;
    if (!bold) {
        // The override applies to the regular style alone; bold text still looks for a system bold
        // face first.
        if (const char* own = std::getenv("LUMORA_FONT"); own && *own) out.emplace_back(own);
    }
    const std::string dejavu = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* folder :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/",
          "/usr/share/fonts/dejavu-sans-fonts/", "/usr/local/share/fonts/"}) {
        out.push_back(folder + dejavu);
    }
    // Other faces that also cover Turkish, for systems without DejaVu.
    if (bold) {
        out.push_back("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf");
        out.push_back("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
        out.push_back("/system/fonts/Roboto-Bold.ttf");
    } else {
        out.push_back("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
        out.push_back("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
        out.push_back("/system/fonts/Roboto-Regular.ttf");
    }
    return out;
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {  // counted: each cache pairs its own Init and Quit
        lumora::log::error(std::string("text off: ") + TTF_GetError());
        return;
    }
    // Stays false after a failed start, which makes font return null and the destructor skip
    // TTF_Quit.
    ttfStarted_ = true;
}

// Textures belong to the renderer, so the cache must be destroyed before it. Fonts have to be
// closed before TTF_Quit shuts the library down.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.rendered.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::HasFont() {
    return font(32, FontStyle::Normal) != nullptr;
}

TTF_Font* TextCache::font(int size, FontStyle style) {
    if (!ttfStarted_) return nullptr;
    if (!searched_) {
        // Set before the search, so a system without fonts is searched, and the error logged, just
        // once.
        searched_ = true;
        for (const auto& path : FontCandidates(FontStyle::Normal)) {
            if (readable(path)) {
                regularPath_ = path;
                break;
            }
        }
        for (const auto& path : FontCandidates(FontStyle::Bold)) {
            if (readable(path)) {
                boldPath_ = path;
                break;
            }
        }
        if (regularPath_.empty()) {
            lumora::log::error("no font found: texts are not drawn (install fonts-dejavu-core)");
        } else {
            lumora::log::info("font: " + regularPath_);
        }
    }
    const auto key = std::make_pair(size, static_cast<int>(style));
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (regularPath_.empty()) return nullptr;
    // A bold request falls back to the regular file when no bold one was found, so a missing bold
    // face never leaves the text undrawn by itself.
    const bool ownBold = style == FontStyle::Bold && !boldPath_.empty();
    TTF_Font* f = TTF_OpenFont(ownBold ? boldPath_.c_str() : regularPath_.c_str(), size);
    if (!f) {
        lumora::log::error(std::string("font: ") + TTF_GetError());
        return nullptr;
    }
    // No bold face on this system: let SDL_ttf embolden the regular one.
    if (style == FontStyle::Bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // The style is part of the key because emboldening is a setting on the font object: regular
    // and bold text of one size must not share it.
    fonts_.emplace(key, f);
    return f;
}

TextCache::Rendered TextCache::Get(const std::string& text, int size, FontStyle style,
                                   int wrapWidth, TextAlign alignment) {
    if (text.empty() || size <= 0) return {};
    size = std::min(size, 1000);  // keeps a runaway value from allocating a huge glyph atlas
    // Done before the key is built, so negative widths share the entry for 0. Cast to unsigned
    // below, -1 would otherwise become a huge wrap width.
    wrapWidth = std::max(wrapWidth, 0);
    const int halign = horizontalAlign(alignment);
    Key key{text, size, static_cast<int>(style), wrapWidth, halign};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.rendered;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* f = font(size, style)) {
        // Alignment is state on the shared font object, so it is set again before each render; the
        // last text may have left another value.
        TTF_SetFontWrappedAlign(f, halign);
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
            f, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
        if (surface) {
            entry.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.rendered.width = surface->w;
            entry.rendered.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.rendered.texture) {
                SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.rendered.texture, SDL_ScaleModeLinear);
            }
            ++renders_;
        }
    }
    // Failures are cached too (an empty entry), so a bad text is not retried every frame.
    entries_.emplace(std::move(key), entry);
    // The texture stays owned by the cache, and EndFrame may destroy it once it is idle. Call Get
    // again for each drawn frame, which also keeps the entry fresh, rather than holding on to the
    // pointer.
    return entry.rendered;
}

TextCache::Block TextCache::Measure(const std::string& text, int size, FontStyle style,
                                   int wrapWidth) {
    Block block;
    // The same cap of 1000 as in Get, so measured and drawn sizes agree. Without text or a font
    // the block stays all zero.
    TTF_Font* f = text.empty() || size <= 0 ? nullptr : font(std::min(size, 1000), style);
    if (f == nullptr) return block;
    auto widthOf = [f](const std::string& s) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? w : 0;
    };
    auto addLine = [&block](int width) {
        block.width = std::max(block.width, width);
        ++block.lines;
    };
    size_t start = 0;
    // The "<=" lets a final newline count as an empty last line: "a\n" has size 2, and the pass
    // with start 2 adds the second line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string paragraph = text.substr(start, end - start);
        if (wrapWidth <= 0 || widthOf(paragraph) <= wrapWidth) {
            addLine(widthOf(paragraph));
        } else {
            // Greedy, as SDL_ttf wraps: the longest run of whole words that fits, or
            // one word alone when even that is too wide.
            size_t from = 0;
            while (from < paragraph.size()) {
                size_t cut = paragraph.find(' ', from);
                if (cut == std::string::npos) cut = paragraph.size();
                // Grows the line word by word. With room for five equal characters, "aa bb cc"
                // starts with cut 2, accepts "aa bb" (cut 5), refuses the whole text, and leaves
                // "cc" for the next line.
                while (cut < paragraph.size()) {
                    const size_t word = paragraph.find_first_not_of(' ', cut);
                    if (word == std::string::npos) break;
                    size_t after = paragraph.find(' ', word);
                    if (after == std::string::npos) after = paragraph.size();
                    // The whole run is measured each time rather than adding up words, so spaces
                    // and kerning are included.
                    if (widthOf(paragraph.substr(from, after - from)) > wrapWidth) break;
                    cut = after;
                }
                addLine(widthOf(paragraph.substr(from, cut - from)));
                // Spaces at the break belong to neither line, and trailing ones do not open a new
                // line.
                from = paragraph.find_first_not_of(' ', cut);
                if (from == std::string::npos) break;
            }
        }
        start = end + 1;
    }
    // The last line counts with its full height, the ones before it with the line skip: three
    // lines with skip 20 and height 18 make 58.
    block.height = (block.lines - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f);
    return block;
}

bool TextCache::fits(const std::string& text, int size, FontStyle style, int wrapWidth,
                     int boxWidth, int boxHeight) {
    const Block b = Measure(text, size, style, wrapWidth);
    // The zero block Measure returns without a font also fits, so FitSize then leaves the size
    // unchanged.
    return b.width <= boxWidth && (b.lines <= 1 || b.height <= boxHeight);
}

int TextCache::FitSize(const std::string& text, int size, FontStyle style, int wrapWidth,
                       int boxWidth, int boxHeight) {
    if (text.empty() || size <= 0 || boxWidth <= 0 || boxHeight <= 0) return size;
    // Alignment is left out of the key, as it moves lines without changing the block's
    // measurements.
    FitKey key{text, size, static_cast<int>(style), wrapWidth, boxWidth, boxHeight};
    if (auto it = fitted_.find(key); it != fitted_.end()) {
        it->second.lastUsed = frame_;
        return it->second.size;
    }
    int best = size;
    if (!fits(text, size, style, wrapWidth, boxWidth, boxHeight)) {
        // Fitting only gets easier as the size falls: search between the floor and size.
        int lo = std::max(1, static_cast<int>(std::lround(size * kMinFitShare)));
        // The full size has just failed, so the search starts one below it. For size 40 it covers
        // 16 to 39 and tries 27 first.
        int hi = size - 1;
        // The floor is the answer when no tried size fits, so the result may still overflow the
        // box.
        best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(text, mid, style, wrapWidth, boxWidth, boxHeight)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    fitted_.emplace(std::move(key), Fit{best, frame_});
    return best;
}

// The reference points into the map. Later insertions leave it valid, but EndFrame may erase the
// entry, so copy the string to keep it longer.
const std::string& TextCache::Clip(const std::string& text, int size, FontStyle style, int boxWidth,
                                   bool keepEnd) {
    ClipKey key{text, size, static_cast<int>(style), boxWidth, keepEnd};
    if (auto it = clipped_.find(key); it != clipped_.end()) {
        it->second.lastUsed = frame_;
        return it->second.shown;
    }
    std::string shown = text;
    if (Measure(text, size, style, 0).width > boxWidth) {
        // Where each character starts; the search keeps as many as fit.
        std::vector<size_t> starts;
        for (size_t i = 0; i < text.size(); ++i) {
            // In UTF-8 the bytes after a character's first have the form 10xxxxxx; skipping them
            // leaves one start per character, also for two-byte letters.
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
        }
        const size_t n = starts.size();
        auto candidate = [&](size_t kept) {
            // Keeping nothing needs its own case, since starts[n] would lie past the end. For
            // "abcdef" with 3 kept, this gives "def" and the other branch "abc…".
            if (keepEnd) return kept == 0 ? std::string() : text.substr(starts[n - kept]);
            return text.substr(0, kept < n ? starts[kept] : text.size()) + "\xE2\x80\xA6";  // …
        };
        // The whole text is known to be too wide, so at most n - 1 characters are tried.
        size_t lo = 0, hi = n == 0 ? 0 : n - 1;
        while (lo < hi) {
            // Rounds up so that the range shrinks each time: with lo 0 and hi 1, rounding down
            // would give mid 0 and, if that fits, loop forever.
            const size_t mid = (lo + hi + 1) / 2;
            if (Measure(candidate(mid), size, style, 0).width <= boxWidth) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        // With no character fitting, this is an empty string or the ellipsis alone, even if the
        // ellipsis is wider than the box.
        shown = candidate(lo);
    }
    auto [it, added] = clipped_.emplace(std::move(key), Clipped{std::move(shown), frame_});
    return it->second.shown;
}

size_t TextCache::EndFrame(int maxIdleFrames) {
    // Counted first, so something used in the frame just ended has age 1. With a limit of 300 it
    // survives 300 calls and goes at the 301st.
    ++frame_;
    std::erase_if(fitted_, [&](const auto& entry) {
        return frame_ - entry.second.lastUsed > static_cast<uint64_t>(maxIdleFrames);
    });
    std::erase_if(clipped_, [&](const auto& entry) {
        return frame_ - entry.second.lastUsed > static_cast<uint64_t>(maxIdleFrames);
    });
    size_t freed = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(maxIdleFrames)) {
            // Entry holds a bare pointer, so erasing it would not release the texture.
            SDL_DestroyTexture(it->second.rendered.texture);
            freed += static_cast<size_t>(it->second.rendered.width) * it->second.rendered.height * 4;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    return freed;
}

size_t TextCache::bytes() const {
    size_t total = 0;
    for (const auto& [key, e] : entries_) {
        // Counts four bytes per pixel, so a 200 x 50 texture adds 40,000. Cached failures have no
        // texture and add nothing, though size() includes them.
        if (e.rendered.texture) total += static_cast<size_t>(e.rendered.width) * e.rendered.height * 4;
    }
    return total;
}

}  // namespace engine::sdl
