// The table art: registered under the documented names, the felt opaque (drawn without
// blending), tintable pictures free of colour, and each picture made once per engine.
#include <gtest/gtest.h>

#include <string>

#include "engine/Sprite.h"
#include "engine/headless/HeadlessBackend.h"
#include "scene/Art.h"

namespace {

// Walks the RGBA bytes four at a time, so the predicate gets a pointer to the red byte with alpha
// at p[3]. It stops at the first pixel that fails. A picture without pixels passes, and the
// predicate is a plain function pointer, so a lambda given here cannot capture.
bool allPixels(const engine::Sprite& s, bool (*pred)(const uint8_t*)) {
    const auto& px = s.pixels();
    for (size_t i = 0; i < px.size(); i += 4)
        if (!pred(&px[i])) return false;
    return true;
}

TEST(ArtHelpers, RegisteredUnderTheirNames) {
    engine::HeadlessBackend b;
    art::RegisterStandardArt();
    for (const char* name : {"Felt", "Backdrop", "Icon_SoundOn", "Icon_SoundOff", "Icon_Options",
                             "Icon_Arrow", "Icon_Leaderboard", "Icon_Trophy", "CupWin", "CupLose"})
        EXPECT_TRUE(engine::Sprites().Find(name)) << name;
    struct Sized {
        engine::SpritePtr made;
        const char* name;
    };
    // The whole list is built before the loop body runs, so by the time a name is looked up its
    // picture has already been requested.
    for (const Sized& s : {Sized{art::Button(320, 88), "Button_320x88"},
                           Sized{art::Button(320, 88, true), "ButtonPressed_320x88"},
                           Sized{art::Panel(600, 400), "Panel_600x400"},
                           Sized{art::HighlightFrame(200, 90), "Highlight_200x90"},
                           Sized{art::RoundedRect(130, 380, 14), "Rounded_130x380_14"}}) {
        ASSERT_TRUE(s.made) << s.name;
        // Compares the handles: the lookup must give the very same sprite, not an equal-looking
        // copy.
        EXPECT_EQ(s.made, engine::Sprites().Find(s.name));
        EXPECT_EQ(s.made->name(), s.name);
    }
    EXPECT_EQ(art::Felt()->width(), art::kFeltWidth);
    EXPECT_EQ(art::IconSprite(art::Icon::Options)->width(), art::kIconSize);
}

TEST(ArtHelpers, AskingAgainGivesTheSamePictureWithoutAReupload) {
    engine::HeadlessBackend b;
    engine::SpritePtr first = art::Button(240, 80);
    // Read before the second request, because a repaint of the same sprite would still pass the
    // handle comparison below.
    const uint64_t version = first->version();
    EXPECT_EQ(art::Button(240, 80), first);
    EXPECT_EQ(first->version(), version);
    EXPECT_NE(art::Button(240, 80, true)->pixels(), first->pixels());
    EXPECT_NE(art::Button(241, 80), first);  // another size is another picture
}

TEST(ArtHelpers, TheFeltIsOpaqueAndNotFlat) {
    engine::HeadlessBackend b;
    // The temporary handle is gone after this statement, so the reference relies on another owner
    // keeping the sprite alive.
    const engine::Sprite& felt = *art::Felt();
    EXPECT_TRUE(allPixels(felt, [](const uint8_t* p) { return p[3] == 255 && p[1] > p[0]; }));
    // Lighter in the middle than at the edge.
    auto green = [&](int x, int y) { return felt.pixels()[(y * felt.width() + x) * 4 + 1]; };
    // The sum is done in int, so adding 40 to a bright edge cannot wrap around at 255.
    EXPECT_GT(green(felt.width() / 2, felt.height() / 2), green(2, 2) + 40);
}

TEST(ArtHelpers, TheFeltReadInBandsIsTheWholeFelt) {
    engine::HeadlessBackend b;
    const engine::SpritePtr felt = art::Felt();
    ASSERT_TRUE(felt->painted()) << "the felt holds no pixels of its own";
    const size_t row = static_cast<size_t>(felt->width()) * 4;
    std::vector<uint8_t> banded(row * felt->height());
    // Uneven bands, the last one running past the bottom.
    for (int y = 0, band = 1; y < felt->height(); y += band, band = band * 3 % 97 + 1) {
        // Bands start at rows 0, 1, 5, 18 and 58 with heights 1, 4, 13, 40 and 24. The buffer ends
        // with the felt's last row, so the final call depends on ReadRows stopping there.
        felt->ReadRows(y, band, banded.data() + row * y);
    }
    EXPECT_TRUE(felt->opaque());
    EXPECT_TRUE(banded == felt->pixels());
}

TEST(ArtHelpers, TintablePicturesAreGreyOrWhite) {
    engine::HeadlessBackend b;
    auto grey = [](const uint8_t* p) { return p[0] == p[1] && p[1] == p[2]; };
    // A fully transparent pixel may hold any colour, since it does not show.
    auto whiteWhereDrawn = [](const uint8_t* p) {
        return p[3] == 0 || (p[0] == 255 && p[1] == 255 && p[2] == 255);
    };
    EXPECT_TRUE(allPixels(*art::Button(320, 88), grey));
    EXPECT_TRUE(allPixels(*art::Button(320, 88, true), grey));
    for (art::Icon icon : {art::Icon::SoundOn, art::Icon::SoundOff, art::Icon::Options,
                           art::Icon::Arrow, art::Icon::Leaderboard, art::Icon::Trophy}) {
        const engine::Sprite& s = *art::IconSprite(icon);
        EXPECT_TRUE(allPixels(s, whiteWhereDrawn)) << s.name();
        // An entirely clear icon would satisfy the colour check, so at least a twelfth of its
        // pixels must also be more than half opaque.
        int drawn = 0;
        for (size_t i = 3; i < s.pixels().size(); i += 4) drawn += s.pixels()[i] > 128;
        EXPECT_GT(drawn, art::kIconSize * art::kIconSize / 12) << s.name();
    }
    EXPECT_TRUE(allPixels(*art::HighlightFrame(200, 90), whiteWhereDrawn));
    // The middle of the highlight frame stays clear.
    const engine::Sprite& frame = *art::HighlightFrame(200, 90);
    // Row 45, column 100 of the 200 by 90 frame is pixel 9100, whose alpha is byte 36403.
    EXPECT_EQ(frame.pixels()[(45 * 200 + 100) * 4 + 3], 0);
}

TEST(ArtHelpers, NonsenseSizesStillGiveAPicture) {
    engine::HeadlessBackend b;
    for (engine::SpritePtr s : {art::Button(0, -5), art::Panel(-1, 0), art::HighlightFrame(0, 0),
                                art::RoundedRect(0, 0, -3)}) {
        ASSERT_TRUE(s);
        EXPECT_GT(s->width(), 0);
        EXPECT_EQ(s->pixels().size(), static_cast<size_t>(s->width()) * s->height() * 4);
    }
}

}  // namespace
