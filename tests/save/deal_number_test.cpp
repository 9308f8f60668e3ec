// Deal numbers: the code round-trips, a person's copy of it reads, anything else is
// refused, and a deal number deals the cards its seed dealt at that hand.
#include <gtest/gtest.h>

#include <vector>

#include "app/modes/SelfPlay.h"
#include "base/Random.h"
#include "save/DealNumber.h"

namespace lumora::save {
namespace {

TEST(DealNumber, RoundTripsEverySeedAndHand) {
    for (std::uint64_t seed : {0ull, 1ull, 31ull, 32ull, 1000ull, 0x3F9Aull, 4294967295ull,
                               0xFFFFFFFFFFFFFFFFull}) {
        for (int hand : {1, 2, 7, kMaxDealIndex}) {
            const DealNumber deal{seed, hand};
            const std::string text = toString(deal);
            std::string why;
            const auto back = parseDealNumber(text, &why);
            ASSERT_TRUE(back) << text << ": " << why;
            EXPECT_EQ(*back, deal) << text;
        }
    }
    EXPECT_EQ(toString({0, 1}), "#0-1");
    EXPECT_EQ(toString({1000, 2}), "#Z8-2");
    EXPECT_EQ(toString({0xFFFFFFFFFFFFFFFFull, 7}), "#FZZZZZZZZZZZZ-7");
}

TEST(DealNumber, ReadsWhatAPersonCopies) {
    const DealNumber deal{1000, 2};
    for (const char* text : {"#Z8-2", "Z8-2", "z8-2", "#0Z8-2"}) {
        const auto read = parseDealNumber(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(*read, deal) << text;
    }
    EXPECT_EQ(parseDealNumber("#IO-3")->seed, 32u);  // I as 1, O as 0
    EXPECT_EQ(parseDealNumber("#L-3")->seed, 1u);
}

TEST(DealNumber, RefusesWhatIsNoDealNumber) {
    struct Case {
        const char* text;
        const char* reason;
    };
    for (const Case& c : std::vector<Case>{{"", "reads like"},
                                           {"#3F9A", "reads like"},
                                           {"#-2", "no seed"},
                                           {"#3F9A-", "1 to 99"},
                                           {"#3F9A-0", "1 to 99"},
                                           {"#3F9A-100", "1 to 99"},
                                           {"#3F9A-2x", "1 to 99"},
                                           {"#3F9U-2", "not a digit"},
                                           {"#3F 9A-2", "not a digit"},
                                           {"##3F9A-2", "not a digit"},
                                           {"#G000000000000-1", "too large"},
                                           {"#ZZZZZZZZZZZZZZ-1", "too large"}}) {
        std::string why;
        EXPECT_FALSE(parseDealNumber(c.text, &why)) << c.text;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
    }
}

// The deal of each hand of seeded self-play, as it was dealt.
std::vector<Table> dealsOf(std::uint64_t seed, int length) {
    selfplay::Options o;
    o.seed = seed;
    o.length = length;
    selfplay::Driver driver(o);
    std::vector<Table> deals;
    driver.onPosition = [&] {
        const Table& t = driver.table();
        if (t.phase != Phase::HandOver && static_cast<int>(deals.size()) < t.numOfPlayedGame)
            deals.push_back(t);
    };
    EXPECT_TRUE(driver.run()) << driver.failure();
    return deals;
}

bool sameDeal(const Table& a, const Table& b) {
    return a.CardsInMainDeck == b.CardsInMainDeck && a.playerCards == b.playerCards &&
           a.GOSTERGE_CARD == b.GOSTERGE_CARD && a.in_game_player_turn == b.in_game_player_turn;
}

TEST(DealNumber, DealsWhatItsSeedDealtAtThatHand) {
    const std::vector<Table> deals = dealsOf(1234, 7);
    ASSERT_EQ(deals.size(), 7u);
    for (int hand = 1; hand <= 7; ++hand) {
        Table t;
        t.finishNum = 3;
        Events events;
        startMatchFromDeal(t, {1234, hand}, &events);
        EXPECT_TRUE(sameDeal(t, deals[hand - 1])) << "deal " << hand;
        // A new match: its first hand, nothing scored, and the deal's start in events.
        EXPECT_EQ(t.numOfPlayedGame, 1);
        EXPECT_EQ(t.check(), "");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, EventType::HandStarted);
        EXPECT_EQ(events[0].card, t.GOSTERGE_CARD);
        // The random source stands where the next deal of the seed is drawn.
        t.StartNewHand();
        if (hand < 7) EXPECT_TRUE(sameDeal(t, deals[hand])) << "deal after " << hand;
    }
    // restoreDeals alone does the same for a resumed match, whatever drew before it.
    Random::Seed(99);
    Random::Range(0, 1000);
    restoreDeals({1234, 4});
    Table t = deals[3];
    t.StartNewHand();
    EXPECT_TRUE(sameDeal(t, deals[4]));
}

}  // namespace
}  // namespace lumora::save
