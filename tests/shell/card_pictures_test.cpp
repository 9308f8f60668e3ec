// The card pictures: every face and back registered under the name the table looks
// up, one holder per run, and simple pixel facts that catch a broken face (a missing
// glyph, a wrong colour, a joker that looks like a plain card).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Sprite.h"
#include "engine/headless/HeadlessBackend.h"
#include "rules/Card.h"
#include "scene/AllCardsHolder.h"

namespace {

using engine::SpritePtr;

struct Px {
    int r, g, b, a;
};

Px at(const engine::Sprite& s, int x, int y) {
    const uint8_t* p = &s.pixels()[(static_cast<size_t>(y) * s.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool redInk(Px p) { return p.a > 200 && p.r > 150 && p.g < 90 && p.b < 90; }
bool darkInk(Px p) { return p.a > 200 && p.r < 90 && p.g < 90 && p.b < 90; }
bool purple(Px p) { return p.a > 200 && p.r > 70 && p.g < 60 && p.b > 90; }
bool gold(Px p) { return p.a > 200 && p.r > 230 && p.g > 170 && p.b < 130; }

int count(const engine::Sprite& s, bool (*pred)(Px), int x0 = 0, int y0 = 0, int x1 = -1,
          int y1 = -1) {
    if (x1 < 0) x1 = s.width();
    if (y1 < 0) y1 = s.height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(at(s, x, y)) ? 1 : 0;
    return n;
}

bool ink(Px p) { return redInk(p) || darkInk(p); }

class CardPictures : public ::testing::Test {
  protected:
    void SetUp() override { holder = AllCardsHolder::Create(); }

    engine::HeadlessBackend backend;
    AllCardsHolder* holder = nullptr;
};

TEST_F(CardPictures, EveryCardHasBothPicturesUnderItsFileName) {
    ASSERT_EQ(AllCardsHolder::instance, holder);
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
        EXPECT_EQ(full, engine::Sprites().Find(name));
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
        EXPECT_EQ(holder->Card(name), nullptr) << name;
        EXPECT_EQ(holder->SmallCard(name), nullptr) << name;
    }
    EXPECT_EQ(holder->Back(-1), nullptr);
    EXPECT_EQ(holder->Back(AllCardsHolder::kBackCount), nullptr);
}

TEST_F(CardPictures, ASecondHolderChangesNothing) {
    const std::vector<SpritePtr> before = holder->cards_spriteSheet;
    engine::GameObject* other = engine::GameObject::Create("SecondHolder");
    other->AddComponent<AllCardsHolder>();
    backend.Step();
    EXPECT_EQ(AllCardsHolder::instance, holder);
    EXPECT_EQ(other->GetComponent<AllCardsHolder>(), nullptr);  // it removed itself
    EXPECT_EQ(holder->cards_spriteSheet, before);
    EXPECT_EQ(AllCardsHolder::Create(), holder);

    engine::Destroy(holder->gameObject());
    backend.Step();
    EXPECT_EQ(AllCardsHolder::instance, nullptr);
    EXPECT_NE(AllCardsHolder::Create(), nullptr);
}

TEST(CardPicturesAcrossEngines, AHolderInALaterEngineFillsThatEnginesRegistry) {
    // Pixels are painted once per process; each engine's registry still gets them.
    std::vector<uint8_t> first;
    {
        engine::HeadlessBackend b;
        first = AllCardsHolder::Create()->Card("kupa_12")->pixels();
    }
    engine::HeadlessBackend b;
    ASSERT_EQ(engine::Sprites().Find("kupa_12"), nullptr);
    AllCardsHolder* h = AllCardsHolder::Create();
    ASSERT_TRUE(engine::Sprites().Find("kupa_12"));
    EXPECT_EQ(engine::Sprites().Find("kupa_12")->pixels(), first);
    EXPECT_EQ(h->Card("kupa_12"), engine::Sprites().Find("kupa_12"));
}

TEST_F(CardPictures, FacesDifferAndBacksDiffer) {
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
                EXPECT_GT(violet, s->width() * s->height() / 10);
                EXPECT_GT(count(*s, gold), s->width() * s->height() / 50);
                continue;
            }
            EXPECT_EQ(violet, 0);
            const bool redSuit = code / 13 == 0 || code / 13 == 2;  // diamonds, hearts
            if (redSuit) {
                EXPECT_GT(red, 150);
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
        std::vector<bool> m;
        for (int y = 5; y < 36; ++y)
            for (int x = 3; x < 34; ++x) m.push_back(ink(at(s, x, y)));
        return m;
    };
    // The card's body is the opaque part of the picture; the turned index is the
    // corner one mirrored through the body's centre.
    auto bodyCentre = [&](const engine::Sprite& s) {
        int x0 = w, x1 = 0, y0 = h, y1 = 0;
        for (int x = 0; x < w; ++x)
            if (at(s, x, h / 2).a == 255) x0 = std::min(x0, x), x1 = std::max(x1, x);
        for (int y = 0; y < h; ++y)
            if (at(s, w / 2, y).a == 255) y0 = std::min(y0, y), y1 = std::max(y1, y);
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
                    const int mx = static_cast<int>(std::lround(2 * cx - x));
                    const int my = static_cast<int>(std::lround(2 * cy - y));
                    turned += ink(at(s, mx, my));
                }
            }
            EXPECT_GT(corner, 100);
            EXPECT_NEAR(turned, corner, corner * 0.1);
            masks.push_back(cornerMask(s));
        }
        for (int a = 0; a < 13; ++a) {
            for (int b = a + 1; b < 13; ++b) {
                int diff = 0;
                for (size_t i = 0; i < masks[a].size(); ++i) diff += masks[a][i] != masks[b][i];
                EXPECT_GT(diff, 40) << "ranks " << a << " and " << b << " of suit " << suit;
            }
        }
    }
}

TEST_F(CardPictures, SmallFacesShowTheirRankAtTheTop) {
    for (int code = 0; code < lumora::kJoker; ++code) {
        const engine::Sprite& s = *holder->smallCardsSheet[code];
        const int top = count(s, ink, 0, 0, s.width(), s.height() * 2 / 5);
        const int bottom = count(s, ink, 0, s.height() / 2, s.width(), s.height());
        EXPECT_GT(top, 120) << s.name();
        EXPECT_GT(bottom, 250) << s.name();  // the large suit
    }
}

}  // namespace
