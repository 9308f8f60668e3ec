// Sprites hold compressible pictures packed; every way of reading them back must give
// the pixels they were made with.
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>;

// One test case. `opaque` is the answer expected from the sprite, written by hand rather than
// worked out from `rgba`, so it has to be revised whenever a picture's colours change.
struct Picture {
    const char* name;
    int w, h;
    Pixels rgba;
    bool opaque;
};

// Fills the picture row by row from the top, calling `colour(x, y)` for each pixel. Colours read
// as 0xRRGGBBAA and are split by shifts, so 0x204060ff becomes the bytes 20 40 60 ff on a machine
// of either byte order.
Pixels paint(int w, int h, auto&& colour) {
    Pixels px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c >> 24;
            p[1] = c >> 16;
            p[2] = c >> 8;
            p[3] = c;
        }
    }
    return px;
}

// The order and names matter: other tests take the solid picture as [0] and the face as [1], and
// look for "noise" and "face" by name.
std::vector<Picture> pictures() {
    // A fixed hash of the position, so each run gets the same pixels. The multiplication binds
    // before the `|`, which then forces alpha to 255 and keeps the noise opaque.
    auto noise = [](int x, int y) {
        uint32_t n = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
        return (n ^ (n >> 13)) * 1274126177u | 0xffu;
    };
    return {
        {"solid", 9, 5, paint(9, 5, [](int, int) { return 0x204060ffu; }), true},
        // A card-like face: white with a soft-edged blot, runs broken by single pixels,
        // and runs of two (kept as they are) next to runs of three and more.
        {"face", 23, 17,
         paint(23, 17,
               [](int x, int y) -> uint32_t {
                   if (x == 0 || y == 0) return 0x000000ffu;
                   // Tested before the striped columns, so the blot also covers its part of column
                   // 10, which would otherwise match x % 7 == 3.
                   if ((x - 11) * (x - 11) + (y - 8) * (y - 8) < 20) return 0xc01010ffu;
                   // Lowers only the blue byte, by the row number: row 16 gives 0xfe - 16 = 0xee.
                   // With 17 rows nothing is borrowed from green, and alpha stays 255.
                   if (x % 7 == 3) return 0xfefefeffu - static_cast<uint32_t>(y << 8);
                   // The half-transparent pair that makes the whole face count as not opaque.
                   if (x >= 20 && x < 22) return 0x10101080u;
                   return 0xffffffffu;
               }),
         false},
        {"transparent glow", 16, 16,
         paint(
             16, 16,
             [](int x, int y) -> uint32_t { return x > 6 && x < 9 ? 0xffffff00u | (y * 15) : 0; }),
         false},
        {"noise", 12, 12, paint(12, 12, noise), true},
        {"one column", 1, 6,
         paint(1, 6, [](int, int y) { return 0x000000ffu | (y < 3 ? 0 : 0xff00u); }), true},
    };
}

TEST(Sprite, PackedPicturesReadBackAsPainted) {
    for (const Picture& pic : pictures()) {
        SCOPED_TRACE(pic.name);
        engine::Sprite s(pic.name, pic.w, pic.h, pic.rgba);
        EXPECT_EQ(s.opaque(), pic.opaque);
        // Bands of every height from every row, the last ones running past the bottom.
        for (int band = 1; band <= pic.h; ++band) {
            for (int y = 0; y < pic.h; ++y) {
                // The filler byte shows where writing stopped when the band is taller than the
                // rows left.
                Pixels out(static_cast<size_t>(band) * pic.w * 4, 0xab);
                const int got = s.ReadRows(y, band, out.data());
                // For the face, 17 rows high, a band of 4 from row 15 yields 2 rows.
                ASSERT_EQ(got, std::min(band, pic.h - y));
                const size_t bytes = static_cast<size_t>(got) * pic.w * 4;
                ASSERT_EQ(std::memcmp(out.data(),
                                      pic.rgba.data() + static_cast<size_t>(y) * pic.w * 4, bytes),
                          0)
                    << "rows " << y << ".." << y + got;
                if (bytes < out.size()) {
                    EXPECT_EQ(out[bytes], 0xab) << "wrote past its rows";
                }
            }
        }
        // Remembered rather than assumed, since some of the pictures are held unpacked. The copy
        // has to be checked before `pixels()`, which leaves the sprite unpacked.
        const bool wasPacked = s.packed();
        EXPECT_EQ(s.CopyPixels(), pic.rgba);
        EXPECT_EQ(s.packed(), wasPacked) << "a copy leaves the picture as it is held";
        EXPECT_EQ(s.pixels(), pic.rgba);
        EXPECT_FALSE(s.packed());
    }
}

TEST(Sprite, OnlyPicturesThatCompressAreHeldPacked) {
    for (const Picture& pic : pictures()) {
        SCOPED_TRACE(pic.name);
        engine::Sprite s(pic.name, pic.w, pic.h, pic.rgba);
        // The one-column picture has equal neighbours only from row to row, and is expected to
        // stay unpacked like the noise.
        const bool noisy = std::string(pic.name) == "noise" || pic.w == 1;
        EXPECT_EQ(s.packed(), !noisy);
        EXPECT_LE(s.heldBytes(), pic.rgba.size());
    }
}

TEST(Sprite, EditsAndReplacementsOfAPackedPictureShow) {
    const Picture face = pictures()[1];
    engine::Sprite s("edited", face.w, face.h, face.rgba);
    // Without a packed start, the edit below would not exercise unpacking.
    ASSERT_TRUE(s.packed());
    const uint64_t version = s.version();
    Pixels& px = s.MutablePixels();
    EXPECT_EQ(px, face.rgba);
    px[3] = 0;
    // The red byte of the sixth pixel, which lies on the black top edge and so was 0 before.
    px[4 * 5] = 77;
    s.MarkChanged();
    EXPECT_GT(s.version(), version);
    EXPECT_FALSE(s.opaque());
    // Reading through `ReadRows` shows that the edit reaches the row reader too, not just the
    // buffer that was written to.
    Pixels row(static_cast<size_t>(face.w) * 4);
    s.ReadRows(0, 1, row.data());
    EXPECT_EQ(row[3], 0);
    EXPECT_EQ(row[20], 77);

    // A new picture of another size is packed again and read at its own size.
    const Picture solid = pictures()[0];
    s.SetPixels(solid.w, solid.h, solid.rgba);
    EXPECT_TRUE(s.packed());
    EXPECT_TRUE(s.opaque());
    EXPECT_EQ(s.width(), solid.w);
    EXPECT_EQ(s.pixels(), solid.rgba);
}

TEST(Sprite, APaintedPictureIsPaintedByTheRowsAskedFor) {
    const Picture face = pictures()[1];
    std::vector<std::pair<int, int>> asked;
    // The painter holds `face` and `asked` by reference; both are declared before the sprite and
    // so outlive it.
    engine::Sprite s(
        "painted", face.w, face.h,
        [&](int y, int rows, uint8_t* out) {
            asked.emplace_back(y, rows);
            std::memcpy(out, face.rgba.data() + static_cast<size_t>(y) * face.w * 4,
                        static_cast<size_t>(rows) * face.w * 4);
        },
        false);
    EXPECT_TRUE(s.painted());
    EXPECT_EQ(s.heldBytes(), 0u);
    EXPECT_FALSE(s.opaque());
    EXPECT_TRUE(asked.empty()) << "its opacity is known without painting";
    Pixels band(static_cast<size_t>(4) * face.w * 4);
    EXPECT_EQ(s.ReadRows(face.h - 3, 4, band.data()), 3);  // clamped to the bottom
    // The painter gets the clamped request: rows 14 to 16 of 17, three rows although four were
    // asked for.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{face.h - 3, 3}}));
    EXPECT_EQ(
        std::memcmp(band.data(), face.rgba.data() + static_cast<size_t>(face.h - 3) * face.w * 4,
                    static_cast<size_t>(3) * face.w * 4),
        0);
    EXPECT_TRUE(s.painted());
    EXPECT_EQ(s.pixels(), face.rgba);

    // Pixels set afterwards replace the painter.
    const Picture solid = pictures()[0];
    s.SetPixels(solid.w, solid.h, solid.rgba);
    // Forgets the calls made so far, so that a call recorded from here on could only come from the
    // read below.
    asked.clear();
    EXPECT_EQ(s.pixels(), solid.rgba);
    EXPECT_TRUE(asked.empty());
}

TEST(Sprite, APicturePaintedLaterReadsBackAsPaintedNow) {
    // Each picture handed to the background painter is, from its first read on, held
    // exactly as the same picture added at once (packed or not), whatever is read first.
    engine::SpriteRegistry later, now;
    // Atomic because the painter may count on another thread while this one runs.
    std::atomic<int> painted = 0;
    for (const Picture& p : pictures()) {
        // The pixels are copied into the job, which therefore doesn't depend on `p` or on the
        // temporary list the loop walks through.
        engine::SpritePtr a = later.AddPaintedLater(p.name, p.w, p.h, [&painted, px = p.rgba] {
            ++painted;
            return px;
        });
        engine::SpritePtr b = now.Add(p.name, p.w, p.h, p.rgba);
        EXPECT_EQ(a->width(), p.w);
        EXPECT_EQ(a->height(), p.h);
        EXPECT_EQ(a->opaque(), p.opaque) << p.name;
        EXPECT_EQ(a->packed(), b->packed()) << p.name;
        EXPECT_EQ(a->heldBytes(), b->heldBytes()) << p.name;
        Pixels row(static_cast<size_t>(p.w) * 4);
        EXPECT_EQ(a->ReadRows(p.h - 1, 1, row.data()), 1);
        EXPECT_EQ(std::memcmp(row.data(), p.rgba.data() + (p.h - 1) * row.size(), row.size()), 0);
        EXPECT_EQ(a->CopyPixels(), p.rgba) << p.name;
        EXPECT_EQ(a->version(), b->version());
    }
    // Each picture was read in several ways above, so a repaint on a later read would push the
    // count past the number of pictures.
    EXPECT_EQ(painted, static_cast<int>(pictures().size())) << "each painted once";
    // A name already there is replaced at once, so images showing it update.
    const Picture solid = pictures()[0];
    engine::SpritePtr face = later.Find("face");
    engine::SpritePtr same =
        later.AddPaintedLater("face", solid.w, solid.h, [&] { return solid.rgba; });
    EXPECT_EQ(same, face);
    EXPECT_EQ(face->CopyPixels(), solid.rgba);
    // The sprite is the same object as before, so the raised version is what tells its holders
    // that the pixels are new.
    EXPECT_GT(face->version(), 1u);
}

}  // namespace
