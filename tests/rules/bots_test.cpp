// The table model's computer players against today's: at every bot turn of seeded
// self-play the new BotPlayer decides from the seat's view alone, its moves are
// applied the way today's rules apply them, and the state after the turn must be the
// one today's GameAI::BotAI left. Also: the view hides what the seat may not see, and
// the rack arrangement is today's.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "StaticTable.h"
#include "ai/GameAI.h"
#include "ai/SelfPlay.h"
#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "core/TableView.h"
#include "log/Log.h"
#include "rules/Melds.h"
#include "rules/bots/BotPlayer.h"

namespace lumora::testing {
namespace {

// The log sink and the table view are process-wide, so every fixture here derives from this one to
// start each test from the same settings.
class QuietLog : public ::testing::Test {
protected:
    // setSink hands back the sink it replaces, which is kept so that TearDown can put it back. The
    // view is set to null, so the rule code runs with no table view attached.
    void SetUp() override {
        previous_ = log::setSink([](log::Level, std::string_view) {});
        TableView::Set(nullptr);
    }
    // googletest runs this after a fatal assertion too, so a failed test does not leave the log
    // silenced for the next one.
    void TearDown() override { log::setSink(previous_); }

private:
    log::Sink previous_;
};

// Everything a bot turn may change, to compare the state two turns left.
struct TurnOutcome {
    RuleSnapshot rules;
    // Kept beside the snapshot because it lives in GamePlayHelper and is captured and restored by
    // a separate assignment. Leaving it out would let what one bot's turn owes leak into the
    // other's.
    std::array<int, kPlayerCount> jokersOwed{};

    static TurnOutcome capture() { return {RuleSnapshot::capture(), GamePlayHelper::jokersOwed}; }
    // Const and repeatable: beforeBotTurn restores the same start state twice, once before the new
    // bot plays and once before the driver goes on.
    void restore() const {
        rules.restore();
        GamePlayHelper::jokersOwed = jokersOwed;
    }
};

std::string cardsText(const CardList& cards) {
    std::string s = "[";
    for (std::size_t i = 0; i < cards.size(); ++i) s += (i ? " " : "") + cardName(cards[i]);
    return s + "]";
}

// "" when the two outcomes agree on everything a turn can change, else the first
// difference.
std::string difference(const TurnOutcome& today, const TurnOutcome& mine) {
    const RuleSnapshot& a = today.rules;
    const RuleSnapshot& b = mine.rules;
    std::ostringstream out;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (a.hands[p] != b.hands[p]) {
            out << "hand of " << p << ": today "
                << cardsText(CardList(a.hands[p].begin(), a.hands[p].end())) << ", bot "
                << cardsText(CardList(b.hands[p].begin(), b.hands[p].end()));
            return out.str();
        }
    }
    // The counts must agree before the loop below, which indexes both lists with one index.
    if (a.melds.size() != b.melds.size()) {
        out << "table melds: today " << a.melds.size() << ", bot " << b.melds.size();
        return out.str();
    }
    // Melds are compared by position, so the same melds laid in another order count as a
    // difference. When only setType differs, the message shows two equal card lists.
    for (std::size_t m = 0; m < a.melds.size(); ++m) {
        if (a.melds[m].cardNumbers != b.melds[m].cardNumbers ||
            a.melds[m].setType != b.melds[m].setType) {
            out << "meld " << m << ": today " << cardsText(a.melds[m].cardNumbers) << ", bot "
                << cardsText(b.melds[m].cardNumbers);
            return out.str();
        }
    }
    if (a.dropped != b.dropped)
        return "discard pile: today " + cardsText(a.dropped) + ", bot " + cardsText(b.dropped);
    if (a.card_index != b.card_index) return "deck index";
    if (a.didOpenned != b.didOpenned) return "who opened";
    if (a.isPair != b.isPair) return "who opened with pairs";
    if (a.isPairOpenned != b.isPairOpenned) return "pairs opened";
    if (a.minTotalOpen != b.minTotalOpen) return "minTotalOpen";
    if (a.minTotalOpenPair != b.minTotalOpenPair) return "minTotalOpenPair";
    if (a.IS_OPENNED_AND_FINISHED != b.IS_OPENNED_AND_FINISHED) return "IS_OPENNED_AND_FINISHED";
    if (a.positive != b.positive) return "penalties";
    if (a.handEnd.ended != b.handEnd.ended || a.handEnd.finisher != b.handEnd.finisher ||
        a.handEnd.cardNum != b.handEnd.cardNum) {
        return "hand end";
    }
    if (today.jokersOwed != mine.jokersOwed) return "jokers owed";
    return "";
}

// Returns the lowest free slot of the seat's rack, or -1 when it is full. The lowest one matters
// because the new card is written there and the hands are compared afterwards.
int firstEmptySlot(int p) {
    for (int s = 0; s < kHandSlots; ++s) {
        if (GameLogic::playerCards[p][s] == kEmpty) return s;
    }
    return -1;
}

// Applies one move of a computer player to today's static rule state exactly as
// today's BotAI applies that step, after checking that the rules would accept it (the
// card is in the hand, it fits the meld named). "" when done, else why not.
std::string applyAsToday(const Move& m, int& drawn) {
    const int p = m.seat;
    const auto owns = [p](int code) { return GameAI::isTileOnBot(code, p); };
    switch (m.type) {
        case MoveType::DrawFromDeck: {
            // An empty deck is a legal end of the hand, not a refusal: it is recorded with -1 for
            // both finisher and card, and "" is returned. The caller then sees handEnd.ended and
            // stops before asking for another move.
            if (GameLogic::getNumOfCardsInMainDeck() <= 0) {
                GameCore::recordHandEnd(-1, -1);
                return "";
            }
            const int slot = firstEmptySlot(p);
            if (slot < 0) return "draw into a full hand";
            // The slot is looked up first, so a full hand is refused before the deck moves on. The
            // card also goes out through drawn, which playNewBot later puts into the table as
            // lastDrawn.
            drawn = GameLogic::getCardFromMainDeck();
            GameLogic::playerCards[p][slot] = drawn;
            return "";
        }
        case MoveType::TakeDiscard: {
            if (GameCore::droppedCards.empty()) return "take from an empty pile";
            const int slot = firstEmptySlot(p);
            if (slot < 0) return "take into a full hand";
            drawn = GameCore::droppedCards.back();
            GameCore::droppedCards.pop_back();
            GameLogic::playerCards[p][slot] = drawn;
            return "";
        }
        case MoveType::Open: {
            // Every card must be in the hand, as many times as it is laid.
            std::array<int, kCardCodeCount> need{};
            for (const TableMeld& meld : m.melds) {
                for (int code : meld.cardNumbers) ++need[code];
            }
            // Counts copies instead of testing presence: if two melds of one opening use the same
            // code, need is 2 and a hand with a single copy is refused. This runs before any state
            // is changed.
            for (int code = 0; code < kCardCodeCount; ++code) {
                const auto& hand = GameLogic::playerCards[p];
                if (std::count(hand.begin(), hand.end(), code) < need[code]) {
                    return "opening with " + cardName(code) + " not in the hand";
                }
            }
            if (m.melds.empty() || !m.slots.empty()) return "opening without melds or with slots";
            // The opening flags and minimums are touched only by the seat's first Open of the
            // hand. A later Open by the same seat skips this block and just lays its melds.
            if (!GameCore::playerData_didOpenned[p]) {
                GameCore::playerData_didOpenned[p] = true;
                GameCore::IS_OPENNED_AND_FINISHED = true;
                // Opening with pairs raises the pair minimum to one more than the number laid: 5
                // pairs make it 6. It is assigned without a comparison, unlike the point minimum
                // below.
                if (m.pairs) {
                    GameCore::playerData_isPair[p] = true;
                    GameCore::isPairOpenned = true;
                    if (GameCore::isKatlamali)
                        GameCore::minTotalOpenPair = static_cast<int>(m.melds.size()) + 1;
                } else {
                    int points = 0;
                    for (const TableMeld& meld : m.melds) points += melds::sumSeriPoint(meld);
                    // The point minimum can only rise. With a minimum of 81, an opening of 83
                    // points makes it 84; with a minimum already at 90, the same opening leaves
                    // 90.
                    if (GameCore::isKatlamali && GameCore::minTotalOpen < points + 1) {
                        GameCore::minTotalOpen = points + 1;
                    }
                }
            }
            for (const TableMeld& meld : m.melds) {
                if (meld.owner != p) return "meld laid with another owner";
                // The flag covers the whole opening, so every meld in it must be a pair when it is
                // set and none may be when it is not.
                if (m.pairs != (meld.setType == kSetPair)) return "pairs flag and set type differ";
                const CardList cards(meld.cardNumbers.begin(), meld.cardNumbers.end());
                GameAI::cardSetsToMiddle(MiddleCardSet(cards, meld.setType, true), p, 0.0f);
                for (int code : cards) GameAI::disableTile(p, code);
            }
            return "";
        }
        case MoveType::AddCard: {
            if (!owns(m.card)) return "adding " + cardName(m.card) + " not in the hand";
            if (m.slot != -1 || m.end != JokerEnd::Auto) return "addition with a slot or an end";
            // Jokers and ordinary cards go through different helpers, and both report by their
            // result whether the card fits. The card leaves the hand only after a true result, so
            // a refused addition does not cost the seat its card.
            const bool added = m.card == kJoker
                                   ? GamePlayHelper::isleJoker(kJoker, p, true, m.meld)
                                   : GamePlayHelper::isleCard(m.card, p, true, m.meld, 0.0f);
            if (!added) return cardName(m.card) + " does not fit meld " + std::to_string(m.meld);
            GameAI::disableTile(p, m.card);
            GamePlayHelper::takeOwedJokers(p);
            return "";
        }
        case MoveType::Discard: {
            if (!owns(m.card)) return "discarding " + cardName(m.card) + " not in the hand";
            if (m.slot != -1) return "discard with a slot";
            // The card must leave the hand before the count below: a seat discarding its last card
            // is then counted at 0 and recorded as the finisher.
            GameAI::disableTile(p, m.card);
            GameCore::droppedCards.push_back(m.card);
            if (GameAI::countTheCards(p) < 1) {
                GameCore::recordHandEnd(p, m.card);
                return "";
            }
            // Reached only when cards remain. A hand finished by this discard returned above, so
            // it keeps the flag as it stood, still true if the seat opened in this same turn, and
            // it gets no discard penalty.
            GameCore::IS_OPENNED_AND_FINISHED = false;
            // A joker is penalised without asking the helper; other cards depend on its answer.
            // The penalty is added to the entry for this hand and seat, so several in one hand add
            // up.
            if (m.card == kJoker || GamePlayHelper::singleBotTileIsCheck(m.card, p)) {
                GameCore::playerPointDatas_positive[GameCore::numOfPlayedGame][p] +=
                    kDiscardPenalty;
            }
            return "";
        }
        default:
            // Returned as a reason like the others, so an unexpected move type ends the turn and
            // shows up as a failure instead of being skipped.
            return "a move no computer player makes";
    }
}

// Plays the new bots beside today's at every bot turn of one self-play driver.
class SideBySide {
public:
    explicit SideBySide(const BotOptions& options) {
        for (auto& bot : bots_) bot = BotPlayer(options);
    }

    long long turns = 0;
    long long moves = 0;
    std::string failure;

    // Plays one turn twice from the same start state, first with BotAI and then with the new bot,
    // and keeps both outcomes for comparison. The statics end as they began.
    void beforeBotTurn(int p) {
        // Only the first failure is kept. The driver may still call for later turns, but they are
        // neither compared nor counted.
        if (!failure.empty()) return;
        // Must come before BotAI runs: melds laid by this turn would otherwise be put down to seat
        // 0.
        trackOwners();
        const TurnOutcome start = TurnOutcome::capture();

        const int top = GameCore::droppedCards.empty() ? kEmpty : GameCore::droppedCards.back();
        GameAI::BotAI(GameLogic::toCardList(p), p, top);
        const TurnOutcome today = TurnOutcome::capture();
        start.restore();

        std::vector<std::string> played;
        const std::string why = playNewBot(p, played);
        const TurnOutcome mine = TurnOutcome::capture();
        start.restore();  // the driver plays today's turn itself
        ++turns;

        // A refused or illegal move takes precedence over the state comparison, since a turn
        // broken off halfway would differ anyway and hide the real reason.
        std::string diff = why.empty() ? difference(today, mine) : why;
        if (!diff.empty()) {
            std::ostringstream out;
            out << "hand " << GameCore::numOfPlayedGame << ", seat " << p << ", deck "
                << GameLogic::getNumOfCardsInMainDeck() << ": " << diff << "; the bot played:";
            for (const std::string& line : played) out << " {" << line << "}";
            failure = out.str();
        }
    }

private:
    // The seat of each table meld: the stand-in for seat 0 lays between bot turns.
    void trackOwners() {
        // Starts afresh on a new hand. The meld count is checked as well, for a new hand that
        // carries the same number as the last: melds do not leave the table during a hand, so
        // fewer than known means another hand.
        if (GameCore::numOfPlayedGame != hand_ ||
            GameCore::middleCardSetList.size() < owners_.size()) {
            owners_.clear();
            hand_ = GameCore::numOfPlayedGame;
        }
        while (owners_.size() < GameCore::middleCardSetList.size()) owners_.push_back(kHumanPlayer);
    }

    // Returns "" for a complete legal turn, or for a hand that ended at the draw, else the reason
    // it stopped. Each move is logged in played before it is checked, so the failure text includes
    // the offending one.
    std::string playNewBot(int p, std::vector<std::string>& played) {
        BotPlayer& bot = bots_[p];
        int drawn = kEmpty;
        // Rebuilt from the statics before every decision, because applyAsToday changes the statics
        // and not this table.
        Table table = tableFromStatics(owners_);
        if (table.phase == Phase::MayDraw) {
            const Move draw = bot.next(SeatView::of(table, p));
            played.push_back(moveText(draw));
            if (draw.seat != p) return "a move for another seat";
            if (draw.type != MoveType::DrawFromDeck && draw.type != MoveType::TakeDiscard)
                return "no draw at MayDraw";
            const std::string why = applyAsToday(draw, drawn);
            if (!why.empty() || GameCore::handEnd.ended) return why;
        }
        // The bound catches a bot that never discards: the loop runs out and the turn is reported
        // as having no discard.
        for (int step = 0; step < static_cast<int>(kMaxPlanMoves); ++step) {
            table = tableFromStatics(owners_);
            // applyAsToday records neither the phase nor the drawn card in the statics, so both
            // are filled in by hand. If no draw was made in this turn, drawn is still kEmpty.
            table.phase = Phase::MayDiscard;
            table.lastDrawn = drawn;
            const std::size_t meldsBefore = GameCore::middleCardSetList.size();
            const Move move = bot.next(SeatView::of(table, p));
            played.push_back(moveText(move));
            ++moves;
            if (move.seat != p) return "a move for another seat";
            const std::string why = applyAsToday(move, drawn);
            if (!why.empty()) return why;
            // One Open can lay several melds: going from 2 to 5 gives indexes 2, 3 and 4 to this
            // seat. The entries outlast the restore, because the driver's own turn must lay the
            // same melds; at the next bot turn any surplus is therefore seat 0's.
            for (std::size_t m = meldsBefore; m < GameCore::middleCardSetList.size(); ++m) {
                owners_.push_back(p);
            }
            if (move.type == MoveType::Discard) return "";
        }
        return "no discard";
    }

    // One player per seat, kept for the whole run of the driver, so whatever a bot carries from
    // one call of next to another is exercised across turns and hands.
    std::array<BotPlayer, kPlayerCount> bots_;
    std::vector<int> owners_;
    int hand_ = -1;
};

struct Config {
    int length, minimum;
    bool doubling;
};

// Every length, minimum and doubling; the take-discard option is the parameter.
class SameMovesAsToday : public QuietLog, public ::testing::WithParamInterface<bool> {};

TEST_P(SameMovesAsToday, AtEveryBotTurnOfSeededMatches) {
    const bool takeDiscard = GetParam();
    long long turns = 0;
    long long moves = 0;
    // The two parameter values use separate seed ranges. There are 4 * 4 * 2 = 32 combinations
    // with 1000 between them, so the seeds run from 100000 to 131000 and from 500000 to 531000.
    uint64_t seed = takeDiscard ? 500000 : 100000;
    for (int length : {1, 3, 5, 7}) {
        for (int minimum : {51, 71, 81, 101}) {
            for (bool doubling : {false, true}) {
                selfplay::Options o;
                o.seed = seed;
                // Integer division gives short matches more repetitions: 60 matches of length 1,
                // 22 of length 3, 15 of length 5 and 12 of length 7.
                o.matches = 56 / length + 4;
                o.length = length;
                o.minimum = minimum;
                o.doubling = doubling;
                o.takeDiscard = takeDiscard;
                seed += 1000;
                SideBySide side(BotOptions{takeDiscard});
                selfplay::Driver driver(o);
                // Today's BotAI is reached through statics, so its option is set here to the value
                // the new bots received in BotOptions.
                GameAI::takeDiscardEnabled = takeDiscard;
                driver.beforeBotTurn = [&side, &driver](int p) {
                    // The comparison works on the statics, so they are loaded from the driver's
                    // table first.
                    staticsFromTable(driver.table());
                    side.beforeBotTurn(p);
                };
                ASSERT_TRUE(driver.run()) << driver.failure();
                // The failure is carried out as text and asserted here, since a fatal assertion
                // inside the callback would leave only the callback and not stop the test.
                ASSERT_EQ(side.failure, "") << "length " << length << ", minimum " << minimum
                                            << (doubling ? ", doubling" : "") << ", seed " << o.seed
                                            << ": " << side.failure;
                turns += side.turns;
                moves += side.moves;
            }
        }
    }
    RecordProperty("bot_turns", std::to_string(turns));
    std::printf("%lld bot turns, %lld moves after the draw, all as today\n", turns, moves);
}

INSTANTIATE_TEST_SUITE_P(TakeDiscard, SameMovesAsToday, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// Calls fn(seat) before every bot turn of a few seeded matches of today's self-play.
template <class Fn>
void forEachBotTurn(uint64_t seed, bool takeDiscard, Fn fn) {
    selfplay::Options o;
    o.seed = seed;
    o.matches = 12;
    o.length = 5;
    o.minimum = 81;
    o.doubling = true;
    o.takeDiscard = takeDiscard;
    selfplay::Driver driver(o);
    driver.beforeBotTurn = [&driver, &fn](int p) {
        staticsFromTable(driver.table());
        fn(p);
    };
    // A fatal failure returns from this helper only. The calling test is marked as failed but goes
    // on with its next statement.
    ASSERT_TRUE(driver.run()) << driver.failure();
}

// The other hands and the deck, dealt anew among their own places.
void shuffleUnseen(Table& t, int seat, std::mt19937& rng) {
    // Collects pointers to the hidden cards, shuffles a copy of their codes and writes them back.
    // The hidden cards as a whole stay the same; only their places change.
    std::vector<std::int8_t*> places;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p == seat) continue;
        for (auto& code : t.playerCards[p]) {
            // Empty slots are left out, so each other hand keeps its number of cards and its gaps.
            // Moving cards into them would change hand sizes, which is more than the test means to
            // vary.
            if (code != kEmpty) places.push_back(&code);
        }
    }
    for (int i = t.card_index + 1; i < kDeckSize; ++i) places.push_back(&t.CardsInMainDeck[i]);
    std::vector<std::int8_t> codes;
    for (const std::int8_t* place : places) codes.push_back(*place);
    std::shuffle(codes.begin(), codes.end(), rng);
    for (std::size_t i = 0; i < places.size(); ++i) *places[i] = codes[i];
}

class SeatViewFairness : public QuietLog {};

// A bot decides from what its seat may see: two tables that differ only in the other
// hands and the deck order give the same view and the same moves, at the draw and
// for the rest of the turn.
TEST_F(SeatViewFairness, UnseenCardsChangeNothing) {
    std::mt19937 rng(7);
    int positions = 0;
    int plansWithLayDowns = 0;
    for (bool takeDiscard : {false, true}) {
        const BotOptions options{takeDiscard};
        forEachBotTurn(900 + takeDiscard, takeDiscard, [&](int p) {
            Table table = tableFromStatics({});
            Table other = table;
            shuffleUnseen(other, p, rng);
            // Guards against an empty proof: if the shuffle had changed nothing, equal views and
            // moves would say nothing about hidden cards.
            ASSERT_FALSE(table.CardsInMainDeck == other.CardsInMainDeck &&
                         table.playerCards == other.playerCards);
            if (table.phase == Phase::MayDraw) {
                const SeatView a = SeatView::of(table, p);
                ASSERT_TRUE(sameView(a, SeatView::of(other, p)));
                ASSERT_TRUE(sameMove(BotPlayer::chooseDraw(a, options),
                                     BotPlayer::chooseDraw(SeatView::of(other, p), options)));
                if (table.getNumOfCardsInMainDeck() <= 0) return;
                // Draws from the deck whatever chooseDraw preferred, so the rest of the turn is
                // checked from a drawn card in both option settings.
                drawOnTable(table);
                // Copied again after the draw. The earlier copy has a reshuffled deck and could
                // draw another card, which the seat does see, so the views would rightly differ.
                other = table;
                shuffleUnseen(other, p, rng);
            }
            const SeatView a = SeatView::of(table, p);
            const SeatView b = SeatView::of(other, p);
            ASSERT_TRUE(sameView(a, b));
            TurnPlan planA;
            TurnPlan planB;
            BotPlayer::planTurn(a, true, planA);
            BotPlayer::planTurn(b, true, planB);
            ASSERT_EQ(planA.moves.size(), planB.moves.size());
            for (std::size_t i = 0; i < planA.moves.size(); ++i) {
                ASSERT_TRUE(sameMove(planA.moves[i], planB.moves[i])) << moveText(planA.moves[i]);
            }
            ++positions;
            // Adds 1 when the plan holds more than a single move, that is, more than a bare
            // discard.
            plansWithLayDowns += planA.moves.size() > 1;
        });
    }
    // Makes sure that enough of the compared plans had something to lay down; plans of one discard
    // alone would test little.
    EXPECT_GT(plansWithLayDowns, 100) << "of " << positions << " positions";
}

class BotPlayerQueue : public QuietLog {};

// A move the rules refused leaves the view as it was: the bot plans again from it
// instead of going on to the next move of a plan that no longer holds.
TEST_F(BotPlayerQueue, AViewThatDidNotChangeIsPlannedAgain) {
    int checked = 0;
    forEachBotTurn(4242, false, [&](int p) {
        Table table = tableFromStatics({});
        if (table.phase == Phase::MayDraw) {
            if (table.getNumOfCardsInMainDeck() <= 0) return;
            drawOnTable(table);
        }
        const SeatView view = SeatView::of(table, p);
        TurnPlan plan;
        BotPlayer::planTurn(view, true, plan);
        // A plan of one move could not tell the two behaviours apart. With an opening followed by
        // a discard, a bot that ran on would answer the second call with the discard.
        if (plan.moves.size() < 2) return;
        BotPlayer bot;
        const Move first = bot.next(view);
        ASSERT_TRUE(sameMove(first, plan.moves[0]));
        // The view is passed again unchanged, as after a refusal, so the answer must be the first
        // move once more and not plan.moves[1].
        ASSERT_TRUE(sameMove(bot.next(view), first)) << moveText(first);
        ++checked;
    });
    EXPECT_GT(checked, 50);
}

class RackArrangement : public QuietLog {};

// The rows of every hand met in self-play are the ones today's arrangement mode
// (GameAI::BotAI for seat 0) gives.
TEST_F(RackArrangement, SameRowsAsToday) {
    int hands = 0;
    for (bool takeDiscard : {false, true}) {
        // The seat whose turn it is does not matter here: at each bot turn the hands of all seats
        // are arranged, which gives many more hands per match.
        forEachBotTurn(77 + takeDiscard, takeDiscard, [&](int) {
            for (int p = 0; p < kPlayerCount; ++p) {
                CardList cards;
                for (int code : GameLogic::playerCards[p]) {
                    if (code != kEmpty) cards.push_back(code);
                }
                // The arrangement mode leaves its result in these static rows. They are saved and
                // put back so that the self-play in progress finds them as they were.
                const CardList savedRows[3] = {GameAI::_upperRow, GameAI::_middleRow,
                                               GameAI::_bottomRow};
                GameAI::BotAI(cards, kHumanPlayer, kEmpty);
                const CardList today[3] = {GameAI::_upperRow, GameAI::_middleRow,
                                           GameAI::_bottomRow};
                GameAI::_upperRow = savedRows[0];
                GameAI::_middleRow = savedRows[1];
                GameAI::_bottomRow = savedRows[2];

                // arrangeRack gets the whole rack with its empty slots, while BotAI above got the
                // cards alone. Both must still give the same rows.
                std::array<std::int8_t, kHandSlots> slots{};
                for (int s = 0; s < kHandSlots; ++s)
                    slots[s] = static_cast<std::int8_t>(GameLogic::playerCards[p][s]);
                const RackRows rows = arrangeRack(slots);
                const FixedList<std::int8_t, kHandSlots>* mine[3] = {&rows.upper, &rows.middle,
                                                                     &rows.bottom};
                for (int r = 0; r < 3; ++r) {
                    // Compares the order within the row as well as the cards in it.
                    ASSERT_EQ(CardList(mine[r]->begin(), mine[r]->end()), today[r])
                        << "row " << r << " of " << cardsText(cards);
                }
                ++hands;
            }
        });
    }
    EXPECT_GT(hands, 10000);
}

}  // namespace
}  // namespace lumora::testing
