// The card pictures: every face and back registered under the name the table looks
// up, one holder per run, and simple pixel facts that catch a broken face (a missing
// glyph, a wrong colour, a joker that looks like a plain card).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Sprite.h"
#include "engine/headless/HeadlessBackend.h"
#include "rules/Card.h"
#include "scene/AllCardsHolder.h"
#include "scene/CardArt.h"

namespace {

using engine::SpritePtr;

// One pixel's channels, widened from bytes to int and kept in the order in which the picture
// stores them: red, green, blue, alpha.
struct Px {
    int r, g, b, a;
};

Px at(const engine::Sprite& s, int x, int y) {
    // Pixels lie row by row, four bytes each, with no gap between rows: in a picture 80 wide, (2,
    // 1) starts at byte (1 * 80 + 2) * 4 = 328. Nothing checks the range, so the caller must keep
    // x and y inside the picture.
    const uint8_t* p = &s.pixels()[(static_cast<size_t>(y) * s.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The alpha limit leaves out the soft shadow. Between this test and darkInk there is a gap, so a
// blended edge pixel such as (120, 100, 100) counts as neither ink.
bool redInk(Px p) { return p.a > 200 && p.r > 150 && p.g < 90 && p.b < 90; }
bool darkInk(Px p) { return p.a > 200 && p.r < 90 && p.g < 90 && p.b < 90; }
// Blue above 90 keeps this apart from redInk and darkInk, which both want it below 90, so no pixel
// is counted under two of these colours.
bool purple(Px p) { return p.a > 200 && p.r > 70 && p.g < 60 && p.b > 90; }
bool gold(Px p) { return p.a > 200 && p.r > 230 && p.g > 170 && p.b < 130; }

// Counts the pixels that satisfy pred in a half-open rectangle: x0 and y0 are included, x1 and y1
// are not. A negative x1 or y1 stands for the picture's own edge, so the defaults cover the whole
// picture. Other bounds are not clipped.
int count(const engine::Sprite& s, bool (*pred)(Px), int x0 = 0, int y0 = 0, int x1 = -1,
          int y1 = -1) {
    if (x1 < 0) x1 = s.width();
    if (y1 < 0) y1 = s.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(at(s, x, y)) ? 1 : 0;
    return n;
}

// Ink of the two-colour deck only. The pixels that blueInk and greenInk accept further down fail
// both tests, so this cannot measure blue diamonds or green clubs.
bool ink(Px p) { return redInk(p) || darkInk(p); }

class CardPictures : public ::testing::Test {
  protected:
    // The backend is a member and so is built before SetUp runs. The holder therefore finds an
    // engine to live in.
    void SetUp() override { holder = AllCardsHolder::Create(); }

    engine::HeadlessBackend backend;
    // Not owned here: the holder is a component of a game object, and destroying that object ends
    // it.
    AllCardsHolder* holder = nullptr;
};

TEST_F(CardPictures, EveryCardHasBothPicturesUnderItsFileName) {
    ASSERT_EQ(AllCardsHolder::instance, holder);
    // Four suits of 13 and the joker, whose code is 52. These are assertions that stop the test,
    // because the loop below indexes the sheet by code.
    ASSERT_EQ(holder->cards_spriteSheet.size(), 53u);
    ASSERT_EQ(holder->smallCardsSheet.size(), 53u);
    for (int code = 0; code <= lumora::kJoker; ++code) {
        const std::string name = lumora::Card(code).cardFileName;
        SCOPED_TRACE(name);
        SpritePtr full = holder->Card(name);
        SpritePtr small = holder->SmallCard(name);
        ASSERT_TRUE(full && small);
        EXPECT_EQ(full->name(), name);
        EXPECT_EQ(full, holder->cards_spriteSheet[code]);  // sheet in card-code order
        // This compares pointers, not pixels: the holder and the registry must hand out the same
        // sprite object, not two equal ones.
        EXPECT_EQ(full, engine::Sprites().Find(name));
        // Both sizes share one card name, so the small one is registered with a prefix. SmallCard
        // itself takes the bare name.
        EXPECT_EQ(small, engine::Sprites().Find(std::string(AllCardsHolder::kSmallPrefix) + name));
        EXPECT_EQ(full->width(), AllCardsHolder::kCardWidth);
        EXPECT_EQ(full->height(), AllCardsHolder::kCardHeight);
        EXPECT_EQ(small->width(), AllCardsHolder::kSmallCardWidth);
        EXPECT_EQ(small->height(), AllCardsHolder::kSmallCardHeight);
    }
    for (int d = 0; d < AllCardsHolder::kBackCount; ++d) {
        const std::string name = "BackCard_" + std::to_string(d);
        ASSERT_TRUE(holder->Back(d));
        EXPECT_EQ(holder->Back(d), engine::Sprites().Find(name));
    }
}

TEST_F(CardPictures, UnknownNamesFindNothing) {
    // The empty slot's record name, a rank past the ace, the registry name of a small
    // picture, and other junk: the table leaves such an image empty.
    for (const char* name : {"karo_0", "maca_14", "small_karo_1", "", "Joker", "BackCard_0"}) {
        // BackCard_0 is a registered sprite, so a null here shows that the lookup covers the cards
        // alone and not the whole registry. "Joker" differs from the real name "joker" only in its
        // capital.
        EXPECT_EQ(holder->Card(name), nullptr) << name;
        EXPECT_EQ(holder->SmallCard(name), nullptr) << name;
    }
    // The two values just outside the valid range 0 to kBackCount - 1 give null; the index neither
    // wraps nor clamps.
    EXPECT_EQ(holder->Back(-1), nullptr);
    EXPECT_EQ(holder->Back(AllCardsHolder::kBackCount), nullptr);
}

TEST_F(CardPictures, ASecondHolderChangesNothing) {
    const std::vector<SpritePtr> before = holder->cards_spriteSheet;
    engine::GameObject* other = engine::GameObject::Create("SecondHolder");
    other->AddComponent<AllCardsHolder>();
    // The check comes after a step, which gives the extra component time to remove itself.
    backend.Step();
    EXPECT_EQ(AllCardsHolder::instance, holder);
    EXPECT_EQ(other->GetComponent<AllCardsHolder>(), nullptr);  // it removed itself
    EXPECT_EQ(holder->cards_spriteSheet, before);
    // While a holder lives, Create returns it and makes no other.
    EXPECT_EQ(AllCardsHolder::Create(), holder);

    // The object is gone after the next step, and from then on the fixture's holder pointer must
    // not be used. The cleared instance is what lets Create build a new holder.
    engine::Destroy(holder->gameObject());
    backend.Step();
    EXPECT_EQ(AllCardsHolder::instance, nullptr);
    EXPECT_NE(AllCardsHolder::Create(), nullptr);
}

TEST(CardPicturesAcrossEngines, AHolderInALaterEngineFillsThatEnginesRegistry) {
    // Pixels are painted once per process; each engine's registry still gets them.
    std::vector<uint8_t> first;
    {
        // The pixels are copied out, because this engine ends with the inner scope and only the
        // bytes are needed for the comparison.
        engine::HeadlessBackend b;
        first = AllCardsHolder::Create()->Card("kupa_12")->pixels();
    }
    engine::HeadlessBackend b;
    // The new registry must start without the card; otherwise finding it after Create would not
    // prove that Create put it there.
    ASSERT_EQ(engine::Sprites().Find("kupa_12"), nullptr);
    AllCardsHolder* h = AllCardsHolder::Create();
    ASSERT_TRUE(engine::Sprites().Find("kupa_12"));
    EXPECT_EQ(engine::Sprites().Find("kupa_12")->pixels(), first);
    EXPECT_EQ(h->Card("kupa_12"), engine::Sprites().Find("kupa_12"));
}

TEST_F(CardPictures, FacesDifferAndBacksDiffer) {
    // A set keeps one of each distinct pixel buffer, so 53 insertions that leave 53 entries mean
    // that no two faces are identical byte for byte.
    std::set<std::vector<uint8_t>> full, small;
    for (int code = 0; code <= lumora::kJoker; ++code) {
        full.insert(holder->cards_spriteSheet[code]->pixels());
        small.insert(holder->smallCardsSheet[code]->pixels());
    }
    EXPECT_EQ(full.size(), 53u);
    EXPECT_EQ(small.size(), 53u);
    EXPECT_NE(holder->Back(0)->pixels(), holder->Back(1)->pixels());
    EXPECT_EQ(full.count(holder->Back(0)->pixels()), 0u);
}

TEST_F(CardPictures, SuitColoursAndTheJoker) {
    for (int code = 0; code <= lumora::kJoker; ++code) {
        for (const SpritePtr& s : {holder->cards_spriteSheet[code], holder->smallCardsSheet[code]}) {
            SCOPED_TRACE(s->name());
            const int red = count(*s, redInk), dark = count(*s, darkInk);
            const int violet = count(*s, purple);
            if (code == lumora::kJoker) {
                // Shares of the area, so that one rule fits both sizes: a 100 by 150 picture would
                // need more than 1500 purple and more than 300 gold pixels.
                EXPECT_GT(violet, s->width() * s->height() / 10);
                EXPECT_GT(count(*s, gold), s->width() * s->height() / 50);
                // The joker has no suit, and code / 13 would give 4 for it, so the suit checks
                // must not run.
                continue;
            }
            EXPECT_EQ(violet, 0);
            // Codes run suit by suit in blocks of 13: code 27 gives 27 / 13 = 2, a heart.
            const bool redSuit = code / 13 == 0 || code / 13 == 2;  // diamonds, hearts
            if (redSuit) {
                EXPECT_GT(red, 150);
                // Exactly zero, so a single pixel of the wrong ink fails, on the court cards as
                // well.
                EXPECT_EQ(dark, 0);
            } else {
                EXPECT_GT(dark, 150);
                EXPECT_EQ(red, 0);
            }
        }
    }
}

TEST_F(CardPictures, RoundedCardsWithAnOpaqueBody) {
    for (const SpritePtr& s :
         {holder->Card("karo_1"), holder->SmallCard("maca_13"), holder->Back(1), holder->Card("joker")}) {
        SCOPED_TRACE(s->name());
        const int w = s->width(), h = s->height();
        EXPECT_EQ(at(*s, 0, 0).a, 0);      // rounded corners
        EXPECT_EQ(at(*s, w - 1, 0).a, 0);
        EXPECT_EQ(at(*s, 0, h - 1).a, 0);
        EXPECT_EQ(at(*s, w / 2, h / 2).a, 255);
        // Three rows below the top edge the middle is already solid, so only the corners are cut
        // away.
        EXPECT_EQ(at(*s, w / 2, 3).a, 255);
        // The shadow below the card is soft: neither clear nor solid.
        const int below = at(*s, w / 2, h - 2).a;
        EXPECT_GT(below, 0);
        EXPECT_LT(below, 200);
    }
}

TEST_F(CardPictures, TheCornerIndexIsRepeatedTurnedAndEveryRankReadsDifferently) {
    const int w = AllCardsHolder::kCardWidth, h = AllCardsHolder::kCardHeight;
    // The corner holding the rank: its ink, as a mask.
    auto cornerMask = [&](const engine::Sprite& s) {
        // The window is 31 by 31, so each mask has 961 entries in the same order. The pairwise
        // comparison below relies on that equal length.
        std::vector<bool> m;
        for (int y = 5; y < 36; ++y)
            for (int x = 3; x < 34; ++x) m.push_back(ink(at(s, x, y)));
        return m;
    };
    // The card's body is the opaque part of the picture; the turned index is the
    // corner one mirrored through the body's centre.
    auto bodyCentre = [&](const engine::Sprite& s) {
        // The bounds start inside out, so the first opaque pixel sets both ends.
        int x0 = w, x1 = 0, y0 = h, y1 = 0;
        // The middle row and the middle column are enough, since they run clear of the rounded
        // corners. Alpha must be exactly 255, or the shadow would pull the centre towards its
        // side.
        for (int x = 0; x < w; ++x)
            if (at(s, x, h / 2).a == 255) x0 = std::min(x0, x), x1 = std::max(x1, x);
        for (int y = 0; y < h; ++y)
            if (at(s, w / 2, y).a == 255) y0 = std::min(y0, y), y1 = std::max(y1, y);
        // Dividing by 2.0 keeps a half: a body from 2 to 77 has its centre at 39.5, and 2 * 39.5 -
        // 2 = 77 mirrors one edge exactly onto the other.
        return std::pair{(x0 + x1) / 2.0, (y0 + y1) / 2.0};
    };
    for (int suit = 0; suit < 4; ++suit) {
        std::vector<std::vector<bool>> masks;
        for (int rank = 0; rank < 13; ++rank) {
            const engine::Sprite& s = *holder->cards_spriteSheet[suit * 13 + rank];
            SCOPED_TRACE(s.name());
            const auto [cx, cy] = bodyCentre(s);
            int corner = 0, turned = 0;
            for (int y = 3; y < 66; ++y) {
                for (int x = 2; x < 31; ++x) {  // left of the court frame
                    corner += ink(at(s, x, y));
                    // Mirroring both coordinates through the centre is a half turn, which is how
                    // the second index stands on the card.
                    const int mx = static_cast<int>(std::lround(2 * cx - x));
                    const int my = static_cast<int>(std::lround(2 * cy - y));
                    turned += ink(at(s, mx, my));
                }
            }
            // Without this floor, a card with no index at all would pass the next check with 0
            // against 0.
            EXPECT_GT(corner, 100);
            // A tenth of leeway for edge pixels: a corner of 300 accepts a turned count from 270
            // to 330.
            EXPECT_NEAR(turned, corner, corner * 0.1);
            masks.push_back(cornerMask(s));
        }
        for (int a = 0; a < 13; ++a) {
            // Starting at a + 1 compares each of the 78 pairs once and no rank with itself.
            for (int b = a + 1; b < 13; ++b) {
                int diff = 0;
                for (size_t i = 0; i < masks[a].size(); ++i) diff += masks[a][i] != masks[b][i];
                EXPECT_GT(diff, 40) << "ranks " << a << " and " << b << " of suit " << suit;
            }
        }
    }
}

TEST_F(CardPictures, SmallFacesShowTheirRankAtTheTop) {
    // Stops before the joker, which has no rank or suit to look for.
    for (int code = 0; code < lumora::kJoker; ++code) {
        const engine::Sprite& s = *holder->smallCardsSheet[code];
        // The top two fifths, in whole rows: a height of 100 gives rows 0 to 39. The band between
        // this and the lower half is not counted.
        const int top = count(s, ink, 0, 0, s.width(), s.height() * 2 / 5);
        const int bottom = count(s, ink, 0, s.height() / 2, s.width(), s.height());
        EXPECT_GT(top, 120) << s.name();
        EXPECT_GT(bottom, 250) << s.name();  // the large suit
    }
}

}  // namespace

// ---- The four-colour deck and the large corner indices ----

namespace {

// Relative luminance for channels from 0 to 1: each is first made linear with the sRGB curve, then
// weighted, so black gives 0 and white gives 1.
double luminance(art::Ink c) {
    auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// Taking the larger luminance first makes the order of the arguments irrelevant. Equal colours
// give 1, and black with white gives 1.05 / 0.05 = 21.
double contrast(art::Ink a, art::Ink b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every suit's ink reads on the paper as text must (4.5:1), in both decks and on the
// darker end of the paper: the contrast is one of lightness, so it holds in grey too.
// In the four-colour deck no two suits share an ink.
TEST(CardInks, EverySuitReadsOnThePaperAndTheFourColoursDiffer) {
    for (const bool four : {false, true}) {
        const art::FaceStyle style{four, false};
        std::set<std::tuple<float, float, float>> inks;
        for (int suit = 0; suit < 4; ++suit) {
            SCOPED_TRACE(std::to_string(suit) + (four ? " four colours" : " two colours"));
            const art::Ink ink = art::SuitInk(suit, style);
            EXPECT_GE(contrast(ink, art::PaperDark()), 4.5);
            EXPECT_GE(contrast(ink, art::PaperLight()), 4.5);
            inks.insert({ink.r, ink.g, ink.b});
        }
        // Two suits share each ink in the plain deck, so four insertions leave two entries.
        EXPECT_EQ(inks.size(), four ? 4u : 2u);
    }
    // Hearts and spades keep their colours.
    const art::FaceStyle four{true, false};
    for (int suit : {2, 3}) {
        EXPECT_EQ(art::SuitInk(suit, four).r, art::SuitInk(suit, {}).r);
        EXPECT_EQ(art::SuitInk(suit, four).g, art::SuitInk(suit, {}).g);
    }
}

// These limits keep blue and green apart from each other and from redInk and darkInk, so one pixel
// cannot count for two suits.
bool blueInk(Px p) { return p.a > 200 && p.b > 150 && p.r < 60 && p.g < 110; }
bool greenInk(Px p) { return p.a > 200 && p.g > 90 && p.r < 40 && p.b < 70; }

TEST_F(CardPictures, TheFourColourFacesInkDiamondsBlueAndClubsGreen) {
    holder->SetFaceStyle({true, false});
    for (int code = 0; code < 52; ++code) {
        // The sheets are read after SetFaceStyle, which puts other sprites into them.
        for (const SpritePtr& s : {holder->cards_spriteSheet[code], holder->smallCardsSheet[code]}) {
            SCOPED_TRACE(s->name());
            const int suit = code / 13;
            const int blue = count(*s, blueInk), green = count(*s, greenInk);
            const int red = count(*s, redInk), dark = count(*s, darkInk);
            // Comparing two truth values checks both directions at once: the suit's own colour
            // must be there and the other suits must lack it. Up to 100 stray pixels are
            // tolerated.
            EXPECT_EQ(blue > 100, suit == 0);
            EXPECT_EQ(green > 100, suit == 1);
            EXPECT_EQ(red > 100, suit == 2);
            EXPECT_EQ(dark > 100, suit == 3);
        }
    }
}

TEST_F(CardPictures, TheLargeIndexInksMoreOfTheCornerAndOnlyTheRackFacesChange) {
    // Copies of the lists, since SetFaceStyle changes the holder's own. They are also what the
    // return to the default style is measured against.
    const std::vector<SpritePtr> plainFull = holder->cards_spriteSheet;
    const std::vector<SpritePtr> plainSmall = holder->smallCardsSheet;
    holder->SetFaceStyle({false, true});
    for (int code : {0, 8, 22, 38, 51}) {  // a two, a ten, a jack, a king, an ace
        SCOPED_TRACE(code);
        const engine::Sprite& large = *holder->cards_spriteSheet[code];
        const int corner = AllCardsHolder::kCardWidth / 3;
        const int before = count(*plainFull[code], ink, 0, 0, corner, 70);
        const int after = count(large, ink, 0, 0, corner, 70);
        // At least a quarter more ink, in integers: 200 before needs more than 250 after.
        EXPECT_GT(after, before * 5 / 4);
        // Pixels are compared here, so the small face may be another sprite object as long as it
        // looks the same.
        EXPECT_EQ(holder->smallCardsSheet[code]->pixels(), plainSmall[code]->pixels());
    }
    // Back to the default style: the very pictures it had.
    holder->SetFaceStyle({});
    EXPECT_EQ(holder->cards_spriteSheet, plainFull);
    EXPECT_EQ(holder->smallCardsSheet, plainSmall);
}

// A change of style reaches every image already showing a face, full size or small;
// other pictures stay.
TEST_F(CardPictures, ChangingTheStyleSwapsTheFacesTheSceneShows) {
    // The images are never handed to the holder. Only the sprite they show ties them to it, so the
    // change of style has to find them in the scene.
    auto show = [](const SpritePtr& s) {
        auto* img = engine::GameObject::Create("Shown")->AddComponent<engine::Image>();
        img->sprite = s;
        return img;
    };
    engine::Image* full = show(holder->Card("sinek_5"));
    engine::Image* small = show(holder->SmallCard("karo_12"));
    engine::Image* back = show(holder->Back(0));
    full->gameObject()->SetActive(false);  // hidden ones too
    holder->SetFaceStyle({true, true});
    EXPECT_EQ(full->sprite, holder->Card("sinek_5"));
    EXPECT_EQ(small->sprite, holder->SmallCard("karo_12"));
    EXPECT_EQ(back->sprite, holder->Back(0));
    // Shows that the swap brought a really different face: sinek is the suit inked green in this
    // style.
    EXPECT_GT(count(*full->sprite, greenInk), 100);
    holder->SetFaceStyle({});
    // The registry's bare name stands for the default face, so the image must return to that very
    // sprite.
    EXPECT_EQ(full->sprite, engine::Sprites().Find("sinek_5"));
    EXPECT_EQ(count(*full->sprite, greenInk), 0);
}

}  // namespace
