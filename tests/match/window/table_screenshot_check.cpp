// Checks the PNG of a watched hand that table_screenshot_test.sh took from the real
// window (path in LUMORA_SCREENSHOT): the felt, the cards of the rack and the
// table, the deck, and texts drawn on the table.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Box {
    int x0, y0, x1, y1;  // screen pixels, y down
};

class TableScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* path = std::getenv("LUMORA_SCREENSHOT");
        if (!path) return;
        SDL_Surface* loaded = IMG_Load(path);
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    static void TearDownTestSuite() {
        SDL_FreeSurface(shot_);
        shot_ = nullptr;
    }
    void SetUp() override {
        if (!shot_) GTEST_SKIP() << "no LUMORA_SCREENSHOT: run through table_screenshot_test.sh";
    }

    static const uint8_t* pixel(int x, int y) {
        return static_cast<const uint8_t*>(shot_->pixels) + y * shot_->pitch + x * 4;
    }
    // Share of the box's pixels for which `test` holds.
    template <typename F>
    static double share(Box b, F test) {
        long hit = 0, all = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x, ++all) {
                const uint8_t* p = pixel(x, y);
                hit += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        }
        return all ? static_cast<double>(hit) / static_cast<double>(all) : 0.0;
    }
    static bool felt(int r, int g, int b) { return g > r + 25 && g > b + 10; }
    static bool paper(int r, int g, int b) { return r > 225 && g > 225 && b > 215; }
    static bool ink(int r, int g, int b) { return r + g + b > 600; }

    static SDL_Surface* shot_;
};
SDL_Surface* TableScreenshot::shot_ = nullptr;

TEST_F(TableScreenshot, IsTheWholeCanvasOnTheFelt) {
    EXPECT_EQ(shot_->w, 1920);
    EXPECT_EQ(shot_->h, 1080);
    // The middle of the table, between the melds and the rack, shows the felt.
    EXPECT_GT(share({700, 420, 1220, 560}, felt), 0.9);
}

TEST_F(TableScreenshot, TheRackShowsCardFaces) {
    // The rack's rows across the bottom: white card faces with their pips.
    EXPECT_GT(share({480, 620, 1440, 1060}, paper), 0.2);
    EXPECT_LT(share({480, 620, 1440, 1060}, paper), 0.95) << "faces, not a white box";
}

TEST_F(TableScreenshot, TheDeckAndThePileAreDrawn) {
    // Deck (left, a card back) and discard pile (right, a face) beside the rack.
    EXPECT_LT(share({200, 440, 300, 550}, felt), 0.2);
    EXPECT_GT(share({1630, 450, 1710, 540}, paper), 0.2);
}

TEST_F(TableScreenshot, TextsAreDrawnOnTheTable) {
    // The hand counter (top right) and the points label (bottom left): light
    // letters on the dark felt, neither empty nor a filled box.
    for (Box b : {Box{1760, 15, 1900, 65}, Box{60, 975, 240, 1025}}) {
        const double letters = share(b, ink);
        EXPECT_GT(letters, 0.01);
        EXPECT_LT(letters, 0.6);
    }
}

}  // namespace
