// Checks the PNG that `lumora --engine-demo --screenshot` wrote (path in
// LUMORA_SCREENSHOT): the canvas size, a real picture, and the Turkish texts drawn
// with the right glyphs where the demo puts them.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "app/demo/DemoScene.h"
#include "engine/sdl/TextCache.h"

namespace {

class Screenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* path = std::getenv("LUMORA_SCREENSHOT");
        ASSERT_EQ(TTF_Init(), 0);
        if (!path) return;  // the tests skip
        SDL_Surface* loaded = IMG_Load(path);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    static void TearDownTestSuite() {
        SDL_FreeSurface(shot_);
        shot_ = nullptr;
        TTF_Quit();
    }
    void SetUp() override {
        if (!shot_) GTEST_SKIP() << "no LUMORA_SCREENSHOT: run through screenshot_test.sh";
    }

    static const uint8_t* pixel(int x, int y) {
        return static_cast<const uint8_t*>(shot_->pixels) + y * shot_->pitch + x * 4;
    }

    struct Match {
        double inkLight = 0;   // share of glyph pixels that are light in the shot
        double clearFelt = 0;  // share of clear pixels that show the green felt
        long wrong = -1;       // pixels that disagree
    };

    // Renders `text` as the demo does and compares it with the screenshot around the
    // expected centre (screen pixels), at the best of a few pixel offsets.
    static Match match(const std::string& text, engine::FontStyle style, int size, int centreX,
                       int centreY) {
        std::string font;
        for (const auto& candidate : engine::sdl::FontCandidates(style)) {
            if (std::filesystem::exists(candidate)) {
                font = candidate;
                break;
            }
        }
        if (font.empty()) return {};
        TTF_Font* f = TTF_OpenFont(font.c_str(), size);
        SDL_Surface* raw = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        TTF_CloseFont(f);
        Match best;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                const int left = centreX - glyphs->w / 2 + dx;
                const int top = centreY - glyphs->h / 2 + dy;
                long ink = 0, inkLight = 0, clear = 0, clearFelt = 0;
                for (int y = 0; y < glyphs->h; ++y) {
                    for (int x = 0; x < glyphs->w; ++x) {
                        const int sx = left + x, sy = top + y;
                        if (sx < 0 || sy < 0 || sx >= shot_->w || sy >= shot_->h) continue;
                        const uint8_t alpha = static_cast<const uint8_t*>(
                            glyphs->pixels)[y * glyphs->pitch + x * 4 + 3];
                        const uint8_t* p = pixel(sx, sy);
                        if (alpha > 200) {
                            ++ink;
                            if (p[0] > 170 && p[1] > 170 && p[2] > 140) ++inkLight;
                        } else if (alpha == 0) {
                            ++clear;
                            if (p[1] > p[0] + 30 && p[1] > p[2]) ++clearFelt;
                        }
                    }
                }
                const long wrong = (ink - inkLight) + (clear - clearFelt);
                if (best.wrong < 0 || wrong < best.wrong) {
                    best = {ink ? double(inkLight) / ink : 0, clear ? double(clearFelt) / clear : 0,
                            wrong};
                }
            }
        }
        SDL_FreeSurface(glyphs);
        return best;
    }

    static SDL_Surface* shot_;
};

SDL_Surface* Screenshot::shot_ = nullptr;

TEST_F(Screenshot, IsTheWholeCanvas) {
    EXPECT_EQ(shot_->w, 1920);
    EXPECT_EQ(shot_->h, 1080);
}

TEST_F(Screenshot, IsAPictureNotAFlatFill) {
    std::unordered_set<uint32_t> colours;
    long lit = 0;
    for (int y = 0; y < shot_->h; y += 2) {
        for (int x = 0; x < shot_->w; x += 2) {
            const uint8_t* p = pixel(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            if (p[0] + p[1] + p[2] > 30) ++lit;
        }
    }
    EXPECT_GT(colours.size(), 2000u);
    EXPECT_GT(lit, (shot_->w / 2) * (shot_->h / 2) * 9 / 10) << "the table fills the canvas";
    // The felt's green dominates the corners, the card back's blue and the button's
    // orange-red show where the demo puts them.
    const uint8_t* corner = pixel(20, 540);
    EXPECT_GT(corner[1], corner[0] + 30);
    const uint8_t* back = pixel(1680 - 50, 1080 - 640);
    EXPECT_GT(back[2], back[0] + 60);
    const uint8_t* button = pixel(300 - 120, 1080 - 200);
    EXPECT_GT(button[0], button[2] + 80);
}

TEST_F(Screenshot, TurkishHeadlineIsDrawnWithItsOwnLetters) {
    // The headline sits centred at canvas (960, 560), y up: screen row 520.
    const auto turkish = match(lumora::demo::kDemoHeadline, engine::FontStyle::Bold, 110, 960, 520);
    EXPECT_GT(turkish.inkLight, 0.95) << "glyph pixels drawn light";
    EXPECT_GT(turkish.clearFelt, 0.95) << "around the glyphs: felt";
    // The same words without Turkish letters must fit clearly worse: the dotted capital
    // I, the cedilla and the dotless i are really there.
    const auto plain = match("Isler kart attiniz!!!", engine::FontStyle::Bold, 110, 960, 520);
    EXPECT_LT(turkish.wrong * 5, plain.wrong)
        << turkish.wrong << " pixels off, " << plain.wrong << " without the Turkish letters";
}

TEST_F(Screenshot, EveryTurkishLetterIsDrawn) {
    const auto letters =
        match("İ ı Ş ş Ğ ğ Ç ç Ö ö Ü ü", engine::FontStyle::Normal, 44, 960, 1080 - 450);
    EXPECT_GT(letters.inkLight, 0.9);
    EXPECT_GT(letters.clearFelt, 0.9);
    const auto plain =
        match("I i S s G g C c O o U u", engine::FontStyle::Normal, 44, 960, 1080 - 450);
    EXPECT_LT(letters.wrong * 5, plain.wrong)
        << letters.wrong << " pixels off, " << plain.wrong << " without the Turkish letters";
}

}  // namespace
