// The easy and hard computer players: they decide from their seat's view and their own
// seed alone (the hidden cards may be dealt any way), their moves are always legal,
// and the hard player's deals keep what its seat has seen of the other hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BotTestSupport.h"
#include "RulesTestSupport.h"
#include "app/modes/SelfPlay.h"
#include "log/Log.h"
#include "rules/bots/BotPlayer.h"
#include "rules/bots/HardPlayer.h"

namespace lumora::testing {
namespace {

// Positions before bot turns of a few seeded matches, every seat a computer player.
const std::vector<Table>& positions() {
    static const std::vector<Table> out = [] {
        std::vector<Table> tables;
        selfplay::Options o;
        o.seed = 91;
        o.matches = 2;
        o.length = 3;
        selfplay::Driver driver(o);
        int n = 0;
        driver.beforeBotTurn = [&](int) {
            if (n++ % 4 == 0) tables.push_back(driver.table());
        };
        const log::Sink quiet = log::setSink([](log::Level, std::string_view) {});
        driver.run();
        log::setSink(quiet);
        return tables;
    }();
    return out;
}

// The other hands and the deck dealt afresh: the same cards, other places.
void redealHidden(Table& t, int seat, std::mt19937& rng) {
    std::vector<std::int8_t*> places;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p == seat) continue;
        for (auto& code : t.playerCards[p]) {
            if (code != kEmpty) places.push_back(&code);
        }
    }
    for (int i = t.card_index + 1; i < kDeckSize; ++i) places.push_back(&t.CardsInMainDeck[i]);
    std::vector<std::int8_t> codes;
    for (const std::int8_t* place : places) codes.push_back(*place);
    std::shuffle(codes.begin(), codes.end(), rng);
    for (std::size_t i = 0; i < places.size(); ++i) *places[i] = codes[i];
}

// The moves a fresh player of the options makes from the position until a card it
// could not see comes in (the draw alone, or the rest of the turn after it), each on
// the table, which must accept every one; with check each position after a move is
// checked (a redealt table's deck order no longer records the deal).
std::vector<Move> decisionOf(Table t, const BotOptions& options, bool check = true) {
    std::vector<Move> moves;
    BotPlayer bot(options);
    const int seat = t.in_game_player_turn;
    const Phase phase = t.phase;
    for (std::size_t i = 0; i <= kMaxPlanMoves + 1; ++i) {
        const Move m = bot.next(SeatView::of(t, seat));
        moves.push_back(m);
        const MoveResult r = t.apply(m);
        EXPECT_TRUE(r.ok) << moveText(m) << " refused: " << r.refusal;
        if (check) EXPECT_EQ(t.check(), "");
        if (!r.ok || phase == Phase::MayDraw || t.phase == Phase::HandOver ||
            t.in_game_player_turn != seat)
            break;
    }
    return moves;
}

void expectSameTurn(const std::vector<Move>& a, const std::vector<Move>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(sameMove(a[i], b[i])) << moveText(a[i]);
}

BotOptions level(BotLevel l, std::uint64_t seed) {
    BotOptions o;
    o.level = l;
    o.seed = seed;
    o.hardPlayouts = 120;  // a smaller budget: the same search, fewer deals
    o.hardMinSamples = 12;
    return o;
}

// Same view and same seed: the same decision; the hidden cards redealt: still the
// same. At the draw and, after it, for the rest of the turn.
TEST(BotLevelFairness, TheDecisionDependsOnTheViewAndTheSeedAlone) {
    std::mt19937 rng(5);
    ASSERT_GT(positions().size(), 30u);
    for (BotLevel l : {BotLevel::Easy, BotLevel::Hard}) {
        int differsFromNormal = 0;
        for (Table position : positions()) {
            const int seat = position.in_game_player_turn;
            const BotOptions options = level(l, 1234);
            for (;;) {
                const std::vector<Move> first = decisionOf(position, options);
                expectSameTurn(first, decisionOf(position, options));
                Table other = position;
                redealHidden(other, seat, rng);
                ASSERT_FALSE(other.playerCards == position.playerCards &&
                             other.CardsInMainDeck == position.CardsInMainDeck);
                ASSERT_TRUE(sameView(SeatView::of(position, seat), SeatView::of(other, seat)));
                expectSameTurn(first, decisionOf(other, options, false));
                const std::vector<Move> normal = decisionOf(position, BotOptions{});
                differsFromNormal +=
                    normal.size() != first.size() ||
                    !std::equal(normal.begin(), normal.end(), first.begin(), sameMove);
                if (position.phase != Phase::MayDraw || position.getNumOfCardsInMainDeck() <= 0)
                    break;
                ASSERT_TRUE(position.apply(first.front()).ok);
            }
        }
        // Each level plays a game of its own somewhere in these positions.
        EXPECT_GT(differsFromNormal, 0) << botLevelName(l);
    }
}

// A time bound cuts the search short, never the legality of what it names.
TEST(BotLevelFairness, AHardPlayerOutOfTimeStillPlaysLegalMoves) {
    BotOptions options = level(BotLevel::Hard, 3);
    options.hardPlayouts = 4000;
    options.hardTimeBudgetMs = 0.05;
    int decisions = 0;
    for (Table position : positions()) {
        for (;;) {
            const std::vector<Move> moves = decisionOf(position, options);
            ++decisions;
            if (position.phase != Phase::MayDraw || position.getNumOfCardsInMainDeck() <= 0) break;
            ASSERT_TRUE(position.apply(moves.front()).ok);
        }
    }
    EXPECT_GT(decisions, 30);
}

// Whole matches with every level at the table, checked after every move.
TEST(BotLevelFairness, MixedTablesPlayLegalMatches) {
    selfplay::Options o;
    o.seed = 300;
    o.matches = 2;
    o.length = 3;
    o.botsEverywhere = true;
    o.levels = {BotLevel::Hard, BotLevel::Easy, BotLevel::Normal, BotLevel::Easy};
    selfplay::Driver driver(o);
    const log::Sink quiet = log::setSink([](log::Level, std::string_view) {});
    const bool ok = driver.run();
    log::setSink(quiet);
    EXPECT_TRUE(ok) << driver.failure();
    EXPECT_EQ(driver.stats().hands, 6);
}

// Every card the deals place: two copies of each code between the seat's own cards,
// the table, the pile, the indicator, the other hands and the deck.
void expectWholeDeck(const Table& t) {
    std::array<int, kCardCodeCount> copies{};
    for (const auto& hand : t.playerCards) {
        for (std::int8_t c : hand) {
            if (c != kEmpty) ++copies[c];
        }
    }
    for (int i = t.card_index + 1; i < kDeckSize; ++i) ++copies[t.CardsInMainDeck[i]];
    for (const TableMeld& m : t.middleCardSetList) {
        for (std::int8_t c : m.cardNumbers) ++copies[c];
    }
    for (std::int8_t c : t.droppedCards) ++copies[c];
    ++copies[t.GOSTERGE_CARD];
    for (int code = 0; code < kCardCodeCount; ++code) EXPECT_EQ(copies[code], kCopiesPerCode) << code;
}

// The hard player reads who took its discard off the pile, and every deal it makes
// afterwards gives the card to that player while the card is not played.
TEST(HardPlayerDeals, ACardTakenOffThePileStaysInTheTakersHand) {
    Table t = positions().front();
    // Play on to the start of a turn of seat 1, then let seat 2 take its discard.
    BotPlayer normal;
    while (!(t.in_game_player_turn == 1 && t.phase == Phase::MayDraw)) {
        const int s = t.in_game_player_turn;
        ASSERT_TRUE(t.apply(normal.next(SeatView::of(t, s))).ok);
        ASSERT_FALSE(t.handEnd.ended);
    }
    BotPlayer hard(level(BotLevel::Hard, 9));
    bots::HardMemory memory;
    for (;;) {
        const SeatView v = SeatView::of(t, 1);
        bots::observe(memory, v);
        const Move m = hard.next(v);
        if (m.type == MoveType::Discard) bots::rememberDiscard(memory, v, m.card);
        ASSERT_TRUE(t.apply(m).ok);
        if (t.in_game_player_turn != 1) break;
    }
    const int taken = t.topDiscard();
    ASSERT_TRUE(t.apply(makeMove(MoveType::TakeDiscard, 2)).ok);
    // Seat 2 lets go of another card; seats 3 and 0 draw and discard.
    int let = kEmpty;
    for (std::int8_t c : t.playerCards[2]) {
        if (c != kEmpty && c != taken && c != kJoker) let = c;
    }
    ASSERT_TRUE(t.apply(makeMove(MoveType::Discard, 2, let)).ok);
    for (int s : {3, 0}) {
        ASSERT_TRUE(t.apply(makeMove(MoveType::DrawFromDeck, s)).ok);
        int card = kEmpty;
        for (std::int8_t c : t.playerCards[s]) {
            if (c != kEmpty && c != kJoker) card = c;
        }
        ASSERT_TRUE(t.apply(makeMove(MoveType::Discard, s, card)).ok);
    }
    const SeatView v = SeatView::of(t, 1);
    bots::observe(memory, v);
    ASSERT_EQ(memory.known[2].size(), 1u);
    EXPECT_EQ(memory.known[2][0], taken);
    EXPECT_TRUE(memory.known[3].empty() && memory.known[0].empty());
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        bots::DealSource random{seed};
        Table deal;
        ASSERT_TRUE(bots::sampleTable(v, memory, random, deal));
        const auto& hand = deal.playerCards[2];
        EXPECT_NE(std::find(hand.begin(), hand.end(), taken), hand.end());
        for (int p = 0; p < kPlayerCount; ++p) EXPECT_EQ(deal.countTheCards(p), v.handCounts[p]);
        EXPECT_EQ(deal.getNumOfCardsInMainDeck(), v.deckCount);
        EXPECT_EQ(deal.playerCards[1], v.hand);
        expectWholeDeck(deal);
    }
}

TEST(BotLevelNames, ReadBackAsWritten) {
    for (BotLevel l : {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard}) {
        BotLevel back = BotLevel::Normal;
        ASSERT_TRUE(parseBotLevel(botLevelName(l), back));
        EXPECT_EQ(back, l);
    }
    BotLevel unchanged = BotLevel::Hard;
    EXPECT_FALSE(parseBotLevel("expert", unchanged));
    EXPECT_FALSE(parseBotLevel(nullptr, unchanged));
    EXPECT_EQ(unchanged, BotLevel::Hard);
}

}  // namespace
}  // namespace lumora::testing
