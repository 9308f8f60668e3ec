#include "ai/SelfPlay.h"

#include <algorithm>
#include <utility>

#include "ai/GameAI.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "core/Random.h"
#include "match/Scoring.h"
#include "rules/Melds.h"
#include "rules/TableTrace.h"

namespace lumora::selfplay {

namespace {

constexpr int kMaxTurnsPerHand = 2000;  // a hand that runs longer than this is stuck

std::string meldText(const MiddleCardSet& meld) {
    std::string s = "type " + std::to_string(meld.setType) + " [";
    for (size_t i = 0; i < meld.cardNumbers.size(); ++i) {
        if (i) s += ' ';
        s += cardName(meld.cardNumbers[i]);
    }
    return s + "]";
}

// Reads the arranged rows with meld detection, as the rack would after an arrange.
void readRack(const Table::Hand& hand) {
    // Marks slots already handed out, so that two copies of one card map to two different slots: a
    // row 5 5 with code 5 in slots 2 and 9 gives 2, 9 and not 2, 2. A code with no unused slot
    // gives -1.
    std::array<bool, kHandSlots> used{};
    auto slotsOf = [&](const CardList& row) {
        std::vector<int> slots;
        for (int code : row) {
            int found = -1;
            for (int s = 0; s < kHandSlots && found < 0; ++s) {
                if (!used[s] && hand[s] == code) found = s;
            }
            if (found >= 0) used[found] = true;
            slots.push_back(found);
        }
        return slots;
    };
    // Reset once for the three rows together, not between them. The caller reads the outcome from
    // GamePlayHelper::seriCount and playerCardSets, so nothing else may rearrange cards in
    // between.
    GamePlayHelper::setCounter = 0;
    GamePlayHelper::splitCardList(GameAI::_upperRow, slotsOf(GameAI::_upperRow),
                                  GamePlayHelper::RowType::Upper);
    GamePlayHelper::splitCardList(GameAI::_middleRow, slotsOf(GameAI::_middleRow),
                                  GamePlayHelper::RowType::Middle);
    GamePlayHelper::splitCardList(GameAI::_bottomRow, slotsOf(GameAI::_bottomRow),
                                  GamePlayHelper::RowType::Lower);
}

// Applies one move of the stand-in and writes its trace lines; false (with the
// refusal) when the table refused it.
bool play(Table& table, const Move& move, std::string* refusal, Events* out = nullptr) {
    // Events are traced for a refused move too, before the result is looked at. On success the
    // refusal text keeps what it held; both pointers may be null, and a given out list is
    // overwritten rather than appended to.
    Events events;
    const MoveResult r = table.apply(move, &events);
    traceEvents(table, events);
    if (out) *out = events;
    if (!r.ok && refusal) {
        *refusal = "move " + std::to_string(static_cast<int>(move.type)) + " (" +
                   (r.refusal.empty() ? "no message" : r.refusal) + ")";
    }
    return r.ok;
}

// Leaves the owner at its default. A caller that knows the seat sets it afterwards, as
// copyStaticsToTable does.
TableMeld tableMeld(const CardList& cards, int setType) {
    TableMeld meld;
    for (int code : cards) meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
    meld.setType = static_cast<std::int8_t>(setType);
    return meld;
}

// Lays down melds if the rules and the hand allow it. False means that the table refused a move;
// having nothing to lay still returns true, so the turn goes on to adding and discarding. The held
// count and the opened flag are read before any move, because a successful one changes both.
bool standInOpens(Table& table, Stats& stats, std::string* refusal) {
    const int p = kHumanPlayer;
    const int held = table.countTheCards(p);
    const bool opened = table.playerData_didOpenned[p];
    const bool pairsMode = table.isClickedCiftButton;

    CardList hand;
    for (int code : table.playerCards[p]) {
        if (code != kEmpty) hand.push_back(code);
    }
    // For player 0 this plays no turn: it fills the three static rows, which readRack then splits
    // into melds. The empty slots are dropped first, so BotAI receives just the cards.
    GameAI::BotAI(hand, p, kEmpty);
    readRack(table.playerCards[p]);

    const int seri = GamePlayHelper::seriCount;
    // Before opening, the points must reach the table's minimum: with a minimum of 51, 50 points
    // fall through to the pairs below. After a series opening any positive count will do. A seat
    // that opened with pairs, or has pairs mode switched on, does not lay series.
    const bool seriesAllowed =
        !pairsMode && ((!opened && seri >= table.minTotalOpen) ||
                       (opened && !table.playerData_isPair[p] && seri > 0));
    if (seriesAllowed) {
        size_t cards = 0;
        for (const MiddleCardSet& set : GamePlayHelper::playerCardSets)
            cards += set.cardNumbers.size();
        // All melds are laid or none. With 14 cards held, melds of 13 go down and leave one to
        // discard, while melds of 14 stay in the hand and the turn continues with a plain discard.
        if (static_cast<int>(cards) >= held) return true;  // nothing would be left to discard
        Move move;
        move.type = MoveType::Open;
        move.seat = p;
        for (const MiddleCardSet& set : GamePlayHelper::playerCardSets) {
            move.melds.push_back(tableMeld(set.cardNumbers, set.setType));
            // The rack slots are in rack order; a run read downwards lies reversed.
            std::vector<int> slots = set.bigCardObjectList;
            // The slots follow the order of the cards, meld after meld. If slots 4, 5, 6 hold 9,
            // 8, 7 and the meld reads 7 8 9, the move gets 6, 5, 4. A used slot is overwritten
            // with -1 so that an equal card or a second joker cannot claim it again; a card
            // without a slot is sent as -1.
            for (int code : set.cardNumbers) {
                auto it = std::find_if(slots.begin(), slots.end(), [&](int slot) {
                    return slot >= 0 && slot < kHandSlots && table.playerCards[p][slot] == code;
                });
                move.slots.push_back(static_cast<std::int8_t>(it == slots.end() ? -1 : *it));
                if (it != slots.end()) *it = -1;
            }
        }
        if (!play(table, move, refusal)) return false;
        // Counts first openings; series laid by a seat that had already opened leave the statistic
        // alone.
        if (!opened) ++stats.openingsSeries;
        return true;
    }

    // getCiftPairs compares neighbours, so the hand has to be sorted first: 5 9 5 holds no
    // neighbouring pair, but sorted to 5 5 9 it gives one.
    const MeldList pairs = GameAI::getCiftPairs(GameAI::copyBotTiles(hand));
    const int n = static_cast<int>(pairs.size());
    const bool pairsAllowed = (!opened && n >= table.minTotalOpenPair) ||
                              (opened && table.playerData_isPair[p] && n > 0);
    // As with series, one card must remain for the discard. Seven pairs go down from 15 cards, but
    // from 14 they are held back.
    if (!pairsAllowed || 2 * n >= held) return true;
    Move move;
    move.type = MoveType::Open;
    move.seat = p;
    move.pairs = true;
    for (const CardList& pair : pairs) move.melds.push_back(tableMeld(pair, kSetPair));
    if (!play(table, move, refusal)) return false;
    if (!opened) ++stats.openingsPairs;
    return true;
}

// Offers the cards to the table in one pass over the slots and lets the table decide what fits.
// There is no second pass, so a 9 that comes before the 8 it needs stays in the hand this turn.
// Jokers are kept back.
void standInAdds(Table& table) {
    const int p = kHumanPlayer;
    if (!table.playerData_didOpenned[p]) return;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const int code = table.playerCards[p][slot];
        if (code == kEmpty || code == kJoker) continue;
        // Counted again for every card, because an accepted one shrinks the hand. The last card is
        // held for the discard.
        if (table.countTheCards(p) < 2) return;
        // A card that fits nowhere is refused and changes nothing.
        Move move;
        move.type = MoveType::AddCard;
        move.seat = p;
        move.card = static_cast<std::int8_t>(code);
        move.slot = static_cast<std::int8_t>(slot);
        play(table, move, nullptr);
    }
}

// The discard choice of GameAI::findThrowTile, with the opened flag given.
int throwTile(const CardList& candidates, bool opened) {
    if (candidates.empty()) return kEmpty;
    // gtv rates a joker at 1, which would make it the first card to go before opening. Rated 999,
    // it is thrown last before opening and first afterwards.
    auto value = [](int code) { return code == kJoker ? 999 : GameAI::gtv(code); };
    int choice = candidates[0];
    for (int candidate : candidates) {
        // Both comparisons are strict, so the earliest candidate wins a tie: unopened with values
        // 7, 3, 3, the first 3 is chosen.
        if (opened ? value(candidate) > value(choice) : value(candidate) < value(choice)) {
            choice = candidate;
        }
    }
    return choice;
}

// Today's sum of the per-hand rows, on the table.
bool totalsAddUp(const Table& table, int handsScored) {
    // Rows are indexed by hand number from 1, so with no hand scored the totals must be 0. The sum
    // is built with the saturating addition, as a plain one could overflow or differ from a total
    // that was capped.
    for (int p = 0; p < kPlayerCount; ++p) {
        int sum = 0;
        for (int h = 1; h <= handsScored && h <= kMaxHandNumber; ++h) {
            sum = scoring::addSaturated(
                sum, scoring::addSaturated(table.playerPointDatas_negative[h][p],
                                           table.playerPointDatas_positive[h][p]));
        }
        if (sum != table.playersTotalPoints[p]) return false;
    }
    return true;
}

// ---- The bridge to today's bots (goes when they move through apply) ----

void copyTableToStatics(const Table& t) {
    // Element by element, because the table stores its cards in a narrower type than the static
    // arrays. The destination must be at least as long as the source.
    std::copy(t.CardsInMainDeck.begin(), t.CardsInMainDeck.end(), GameLogic::CardsInMainDeck.begin());
    GameLogic::card_index = t.card_index;
    for (int p = 0; p < kPlayerCount; ++p) {
        std::copy(t.playerCards[p].begin(), t.playerCards[p].end(), GameLogic::playerCards[p].begin());
    }
    GameLogic::player_turn = t.player_turn;
    GameLogic::in_game_player_turn = t.in_game_player_turn;
    GameCore::GOSTERGE_CARD = t.GOSTERGE_CARD;
    GameCore::droppedCards.assign(t.droppedCards.begin(), t.droppedCards.end());
    // In place, so the melds' storage is reused from turn to turn.
    auto& statics = GameCore::middleCardSetList;
    // Surplus entries are cut off here; the loop below overwrites the rest and appends what is
    // lacking. With five static melds and three on the table, two are erased and three rewritten.
    if (statics.size() > t.middleCardSetList.size())
        statics.erase(statics.begin() + static_cast<long>(t.middleCardSetList.size()), statics.end());
    for (std::size_t i = 0; i < t.middleCardSetList.size(); ++i) {
        const TableMeld& meld = t.middleCardSetList[i];
        if (i == statics.size()) statics.emplace_back(CardList{}, meld.setType, true);
        statics[i].cardNumbers.assign(meld.cardNumbers.begin(), meld.cardNumbers.end());
        statics[i].setType = meld.setType;
        // A reused entry may still carry slots of the meld it held before, and table melds bring
        // none of their own.
        statics[i].bigCardObjectList.clear();
    }
    GameCore::minTotalOpen = t.minTotalOpen;
    GameCore::minTotalOpenPair = t.minTotalOpenPair;
    GameCore::isPairOpenned = t.isPairOpenned;
    GameCore::isKatlamali = t.isKatlamali;
    GameCore::IS_OPENNED_AND_FINISHED = t.IS_OPENNED_AND_FINISHED;
    GameCore::isClickedCiftButton = t.isClickedCiftButton;
    GameCore::playerData_didOpenned = t.playerData_didOpenned;
    GameCore::playerData_isPair = t.playerData_isPair;
    for (int p = 0; p < kPlayerCount; ++p) GamePlayHelper::jokersOwed[p] = t.jokersOwed[p];
    GameCore::tempMinTotalOpen = t.tempMinTotalOpen;
    GameCore::finishNum = t.finishNum;
    GameCore::numOfPlayedGame = t.numOfPlayedGame;
    GameCore::playersTotalPoints = t.playersTotalPoints;
    GameCore::playerPointDatas_positive = t.playerPointDatas_positive;
    GameCore::playerPointDatas_negative = t.playerPointDatas_negative;
    GameCore::handEnd = t.handEnd;
}

// What a bot turn changes, back into the table; melds it laid are the seat's.
void copyStaticsToTable(Table& t, int seat) {
    // Copies back less than went out. The turn fields, the negative points and the totals are left
    // as the table has them, so a change a bot made to those statics would be lost; passing the
    // turn on is left to closeTurnPlayedOutside.
    t.card_index = GameLogic::card_index;
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int s = 0; s < kHandSlots; ++s)
            t.playerCards[p][s] = static_cast<std::int8_t>(GameLogic::playerCards[p][s]);
    }
    t.droppedCards = FixedList<std::int8_t, kDeckSize>(GameCore::droppedCards.begin(),
                                                       GameCore::droppedCards.end());
    // Relies on bots appending melds and keeping the order of the old ones. With 4 melds before
    // and 6 now, indexes 0 to 3 keep their owner and 4 and 5 go to this seat. The new list is
    // built separately because the old owners are still being read.
    const std::size_t before = t.middleCardSetList.size();
    FixedList<TableMeld, kMaxTableMelds> melds;
    for (std::size_t i = 0; i < GameCore::middleCardSetList.size(); ++i) {
        const MiddleCardSet& set = GameCore::middleCardSetList[i];
        TableMeld meld = tableMeld(set.cardNumbers, set.setType);
        meld.owner = static_cast<std::int8_t>(i < before ? t.middleCardSetList[i].owner : seat);
        melds.push_back(meld);
    }
    t.middleCardSetList = melds;
    t.minTotalOpen = GameCore::minTotalOpen;
    t.minTotalOpenPair = GameCore::minTotalOpenPair;
    t.isPairOpenned = GameCore::isPairOpenned;
    t.IS_OPENNED_AND_FINISHED = GameCore::IS_OPENNED_AND_FINISHED;
    t.playerData_didOpenned = GameCore::playerData_didOpenned;
    t.playerData_isPair = GameCore::playerData_isPair;
    for (int p = 0; p < kPlayerCount; ++p)
        t.jokersOwed[p] = static_cast<std::int8_t>(GamePlayHelper::jokersOwed[p]);
    t.playerPointDatas_positive = GameCore::playerPointDatas_positive;
    t.handEnd = GameCore::handEnd;
}

}  // namespace

// The order matters: the statics must hold the table's position before the callback and the bot
// see it, and the result must be back in the table before the turn is closed. On the early return
// the turn is left open, which playHand reports as a failure.
void botTurnThroughStatics(Table& table, int seat, const std::function<void(int)>& beforeTurn) {
    copyTableToStatics(table);
    if (beforeTurn) beforeTurn(seat);
    GameAI::BotAI(GameLogic::toCardList(seat), seat, table.topDiscard());
    copyStaticsToTable(table, seat);
    // A bot that discarded hands the turn on; one that did not ended the hand or failed.
    if (!table.handEnd.ended && GameAI::lastTurn.discard == kEmpty) return;
    Events events;
    table.closeTurnPlayedOutside(&events);
    traceEvents(table, events);
}

bool standInLayDown(Table& table, Stats& stats, std::string* refusal) {
    if (!standInOpens(table, stats, refusal)) return false;
    standInAdds(table);
    return true;
}

// Prefers cards for which singleBotTileIsCheck answers false. If there are none, the whole hand is
// considered, so a hand with cards in it yields a discard and kEmpty means that it was empty.
int standInChooseDiscard(const Table& table) {
    const int p = kHumanPlayer;
    CardList loose;
    CardList all;
    for (int code : table.playerCards[p]) {
        if (code == kEmpty) continue;
        all.push_back(code);
        if (!table.singleBotTileIsCheck(code, p)) loose.push_back(code);
    }
    if (all.empty()) return kEmpty;
    return throwTile(loose.empty() ? all : loose, table.playerData_didOpenned[p]);
}

// The same choice on the static rule state. The empty hand is handled before the call because
// findThrowTile needs at least one candidate.
int standInChooseDiscard() {
    const int p = kHumanPlayer;
    CardList loose;
    CardList all;
    for (int code : GameLogic::playerCards[p]) {
        if (code == kEmpty) continue;
        all.push_back(code);
        if (!GamePlayHelper::singleBotTileIsCheck(code, p)) loose.push_back(code);
    }
    if (all.empty()) return kEmpty;
    return GameAI::findThrowTile(loose.empty() ? all : loose, p);
}

// Plays seat 0 from the draw to the discard. The draw is skipped when the table is already past
// that phase. False means the turn could not be completed; the refusal stays empty if no card was
// left to discard, and playHand words its message by that.
bool humanStandInTurn(Table& table, Stats& stats, std::string* refusal) {
    const int p = kHumanPlayer;
    if (table.phase == Phase::MayDraw) {
        Move draw;
        draw.type = MoveType::DrawFromDeck;
        draw.seat = p;
        if (!play(table, draw, refusal)) return false;
        if (table.handEnd.ended) return true;  // the deck was empty
    }
    if (!standInLayDown(table, stats, refusal)) return false;
    const int code = standInChooseDiscard(table);
    if (code == kEmpty) return false;
    Move discard;
    discard.type = MoveType::Discard;
    discard.seat = p;
    discard.card = static_cast<std::int8_t>(code);
    Events events;
    if (!play(table, discard, refusal, &events)) return false;
    // The comparison adds 1 for each penalty event of the discard.
    for (const Event& e : events) stats.penalties51 += e.type == EventType::Penalty;
    return true;
}

// Returns an empty string for a valid meld, otherwise the first reason found. The code range is
// tested before anything else, since the group check uses the suit as an array index.
std::string describeInvalidMeld(const MiddleCardSet& meld) {
    const CardList& c = meld.cardNumbers;
    const int n = static_cast<int>(c.size());
    for (int code : c) {
        if (code < 0 || code > kJoker) return "not a card code in " + meldText(meld);
    }
    switch (meld.setType) {
        case kSetRun: {
            if (n < 3) return "run of fewer than 3 cards " + meldText(meld);
            // The first card that is not a joker fixes the suit and the ranks of the whole run.
            int f = -1;
            for (int i = 0; i < n && f < 0; ++i) {
                if (c[i] != kJoker) f = i;
            }
            if (f < 0) return "run of jokers only " + meldText(meld);
            const int suit = c[f] / kRankCount;
            // The rank the first position must have, counting from 0 for the two. Joker, joker,
            // rank 5 gives f = 2 and low = 3, so the jokers stand for 3 and 4. Joker, joker, rank
            // 1 gives low = -1: there is no room below the two. The upper end is tested the same
            // way against the ace.
            const int low = c[f] % kRankCount - f;
            if (low < 0 || low + n - 1 > kRankAce) {
                return "run beyond the two or the ace " + meldText(meld);
            }
            for (int i = 0; i < n; ++i) {
                if (c[i] == kJoker) continue;
                if (c[i] / kRankCount != suit || c[i] % kRankCount != low + i) {
                    return "run not one suit in consecutive ranks " + meldText(meld);
                }
            }
            return "";
        }
        case kSetGroup: {
            if (n < 3 || n > 4) return "group not of 3 or 4 cards " + meldText(meld);
            int rank = -1;
            // Jokers are skipped and take no suit, so one real card with two or three jokers
            // passes. Two real cards must share the rank and differ in suit.
            std::array<bool, kSuitCount> suits{};
            for (int code : c) {
                if (code == kJoker) continue;
                if (rank >= 0 && code % kRankCount != rank)
                    return "group of mixed ranks " + meldText(meld);
                rank = code % kRankCount;
                if (suits[code / kRankCount]) return "group with a suit twice " + meldText(meld);
                suits[code / kRankCount] = true;
            }
            if (rank < 0) return "group of jokers only " + meldText(meld);
            return "";
        }
        case kSetPair:
            if (n != 2) return "pair not of 2 cards " + meldText(meld);
            // A joker pairs with anything, including another joker.
            if (c[0] != c[1] && c[0] != kJoker && c[1] != kJoker)
                return "unequal pair " + meldText(meld);
            return "";
        default:
            return "unknown set type " + meldText(meld);
    }
}

// Adds up where each card is: undealt deck, indicator, hands, table melds and discard pile. A code
// found too rarely was lost, one found too often was duplicated. Codes are tested in ascending
// order and the first wrong one is reported.
std::string checkCardConservation() {
    std::array<int, kCardCodeCount> seen{};
    // The first code out of range and where it was; the message is built only then.
    int badCode = 0;
    const char* badWhere = nullptr;
    auto count = [&seen, &badCode, &badWhere](int code, const char* where) {
        if (code < 0 || code > kJoker) {
            // A code out of range would index outside the counters, so it is noted and not
            // counted. It is reported ahead of the counts, which it may itself have upset.
            if (badWhere == nullptr) {
                badCode = code;
                badWhere = where;
            }
            return;
        }
        ++seen[static_cast<size_t>(code)];
    };
    if (GameLogic::card_index < 0 || GameLogic::card_index >= kDeckSize) {
        return "deck index " + std::to_string(GameLogic::card_index) + " outside the deck";
    }
    // The card at card_index has already left the deck, so counting starts one further on. At the
    // last index the deck adds nothing.
    for (int i = GameLogic::card_index + 1; i < kDeckSize; ++i)
        count(GameLogic::CardsInMainDeck[i], "the deck");
    count(GameCore::GOSTERGE_CARD, "the indicator");
    for (const auto& hand : GameLogic::playerCards) {
        for (int code : hand) {
            if (code != kEmpty) count(code, "a hand");
        }
    }
    for (const MiddleCardSet& meld : GameCore::middleCardSetList) {
        for (int code : meld.cardNumbers) count(code, "a table meld");
    }
    for (int code : GameCore::droppedCards) count(code, "the discard pile");
    if (badWhere != nullptr) return "code " + std::to_string(badCode) + " in " + badWhere;
    for (int code = 0; code < kCardCodeCount; ++code) {
        if (seen[code] != kCopiesPerCode) {
            return cardName(code) + " is in " + std::to_string(seen[code]) + " places, not 2";
        }
    }
    return "";
}

std::string checkTableMelds() {
    for (size_t m = 0; m < GameCore::middleCardSetList.size(); ++m) {
        const std::string why = describeInvalidMeld(GameCore::middleCardSetList[m]);
        if (!why.empty()) return "table meld " + std::to_string(m) + ": " + why;
    }
    return "";
}

std::string checkHandSizes() {
    for (int p = 0; p < kPlayerCount; ++p) {
        const int n = GameAI::countTheCards(p);
        if (n > kHandSlots) return "player " + std::to_string(p) + " holds " + std::to_string(n);
    }
    return "";
}

std::string checkScores(int handsScored) {
    return scoring::totalsAddUp(handsScored) ? "" : "totals differ from the per-hand rows";
}

// The same count on a Table's own fields, so it also holds while the statics are out of date, as
// after a turn of seat 0.
std::string checkCardConservation(const Table& t) {
    std::array<int, kCardCodeCount> seen{};
    int badCode = 0;
    const char* badWhere = nullptr;
    auto count = [&seen, &badCode, &badWhere](int code, const char* where) {
        if (code < 0 || code > kJoker) {
            if (badWhere == nullptr) {
                badCode = code;
                badWhere = where;
            }
            return;
        }
        ++seen[static_cast<size_t>(code)];
    };
    if (t.card_index < 0 || t.card_index >= kDeckSize) {
        return "deck index " + std::to_string(t.card_index) + " outside the deck";
    }
    for (int i = t.card_index + 1; i < kDeckSize; ++i) count(t.CardsInMainDeck[i], "the deck");
    count(t.GOSTERGE_CARD, "the indicator");
    for (const auto& hand : t.playerCards) {
        for (int code : hand) {
            if (code != kEmpty) count(code, "a hand");
        }
    }
    for (const TableMeld& meld : t.middleCardSetList) {
        for (int code : meld.cardNumbers) count(code, "a table meld");
    }
    for (int code : t.droppedCards) count(code, "the discard pile");
    if (badWhere != nullptr) return "code " + std::to_string(badCode) + " in " + badWhere;
    for (int code = 0; code < kCardCodeCount; ++code) {
        if (seen[code] != kCopiesPerCode) {
            return cardName(code) + " is in " + std::to_string(seen[code]) + " places, not 2";
        }
    }
    return "";
}

std::string checkTableMelds(const Table& t) {
    for (size_t m = 0; m < t.middleCardSetList.size(); ++m) {
        const std::string why = melds::describeInvalidMeld(t.middleCardSetList[m]);
        if (!why.empty()) return "table meld " + std::to_string(m) + ": " + why;
    }
    return "";
}

std::string checkHandSizes(const Table& t) {
    for (int p = 0; p < kPlayerCount; ++p) {
        const int n = t.countTheCards(p);
        if (n > kHandSlots) return "player " + std::to_string(p) + " holds " + std::to_string(n);
    }
    return "";
}

std::string checkScores(const Table& t, int handsScored) {
    return totalsAddUp(t, handsScored) ? "" : "totals differ from the per-hand rows";
}

Driver::Driver(Options options) : options_(std::move(options)) {}

bool Driver::fail(const std::string& what) {
    // Names the seed of the failing match, not that of the run, because match m starts from the
    // run's seed plus m. With seed 100, a failure in match 7 is replayed as one match with seed
    // 107. The result is false, so callers can return it directly.
    failure_ = "violation: " + what + " (seed " + std::to_string(matchSeed_) + ", hand " +
               std::to_string(table_.numOfPlayedGame) + ", turn " + std::to_string(turn_) +
               "; replay with --seed " + std::to_string(matchSeed_) + " --matches 1 --length " +
               std::to_string(options_.length) + " --minimum " + std::to_string(options_.minimum) +
               (options_.doubling ? " --doubling" : "") +
               (options_.takeDiscard ? " --take-discard" : "") + ")";
    return false;
}

bool Driver::run() {
    for (int m = 0; m < options_.matches; ++m) {
        if (!runMatch(m)) return false;
    }
    return true;
}

bool Driver::runMatch(int matchIndex) {
    matchSeed_ = options_.seed + static_cast<uint64_t>(matchIndex);
    // Seeded before the game starts, so that the random numbers of this match do not depend on the
    // matches played before it.
    Random::Seed(matchSeed_);
    GameAI::takeDiscardEnabled = options_.takeDiscard;
    // Clears the previous match, so the settings must be written after this line and before
    // StartNewGame.
    table_ = Table{};
    table_.finishNum = options_.length;
    table_.tempMinTotalOpen = options_.minimum;
    table_.tempIsKatlamali = options_.doubling;
    turn_ = 0;
    Events events;
    table_.StartNewGame(&events);
    traceEvents(table_, events);
    for (;;) {
        if (onPosition) onPosition();
        if (!playHand()) return false;
        if (onPosition) onPosition();
        // Tested after the hand, so a match plays at least one hand whatever its length setting.
        if (table_.numOfPlayedGame >= table_.finishNum) break;
        events.clear();
        table_.StartNewHand(&events);
        traceEvents(table_, events);
    }
    ++stats_.matches;
    if (scoring::humanWinsMatch(table_.playersTotalPoints)) ++stats_.humanMatchWins;
    return true;
}

bool Driver::playHand() {
    const int hand = table_.numOfPlayedGame;
    turn_ = 0;
    // Stops at the first check that fails. While a hand is running only the earlier hands have
    // score rows to compare: during hand 3 rows 1 and 2 are summed, and once it has ended row 3 as
    // well.
    auto check = [&]() -> bool {
        if (!options_.checkInvariants) return true;
        std::string why = checkCardConservation(table_);
        if (why.empty()) why = checkTableMelds(table_);
        if (why.empty()) why = checkHandSizes(table_);
        if (why.empty()) why = checkScores(table_, table_.handEnd.ended ? hand : hand - 1);
        return why.empty() || fail(why);
    };
    // Tests the dealt position before anybody moves; a failure here is reported as turn 0.
    if (!check()) return false;
    while (!table_.handEnd.ended) {
        if (++turn_ > kMaxTurnsPerHand) return fail("the hand does not end");
        const int p = table_.in_game_player_turn;
        if (p == kHumanPlayer) {
            std::string refusal;
            if (!humanStandInTurn(table_, stats_, &refusal)) {
                return fail(refusal.empty() ? "seat 0 could not discard"
                                            : "the table refused seat 0: " + refusal);
            }
        } else {
            botTurnThroughStatics(table_, p, beforeBotTurn);
            // Refers to the static report, which the next BotAI call may change, so it is read
            // before another turn is played.
            const GameAI::TurnReport& r = GameAI::lastTurn;
            stats_.openingsSeries += r.openedSeries;
            stats_.openingsPairs += r.openedPairs;
            stats_.penalties51 += r.penalised;
            stats_.discardsTaken += r.tookDiscard;
            // The turn was not passed on in this case, and the loop would give the same seat
            // another go.
            if (!table_.handEnd.ended && r.discard == kEmpty)
                return fail("player " + std::to_string(p) + " did not discard");
        }
        ++stats_.turns;
        if (!check()) return false;
    }
    const HandEndRecord end = table_.handEnd;
    ++stats_.hands;
    // A negative finisher means that nobody went out and the hand ended with the deck. Otherwise
    // it is the seat that indexes the finishes.
    if (end.finisher >= 0) {
        ++stats_.handsFinished;
        ++stats_.finishes[end.finisher];
    } else {
        ++stats_.handsDeckEmpty;
    }
    if (options_.checkInvariants) {
        const std::string why = checkScores(table_, hand);
        if (!why.empty()) return fail(why);
    }
    return true;
}

// Takes copies of the GameLogic and GameCore fields below, so later play does not alter the
// snapshot. The statics of GameAI and GamePlayHelper and the driver's Table are not part of it. A
// field added here needs its counterpart in restore.
RuleSnapshot RuleSnapshot::capture() {
    RuleSnapshot s;
    s.deck = GameLogic::CardsInMainDeck;
    s.card_index = GameLogic::card_index;
    s.hands = GameLogic::playerCards;
    s.in_game_player_turn = GameLogic::in_game_player_turn;
    s.player_turn = GameLogic::player_turn;
    s.numOfPlayedGame = GameCore::numOfPlayedGame;
    s.minTotalOpen = GameCore::minTotalOpen;
    s.minTotalOpenPair = GameCore::minTotalOpenPair;
    s.GOSTERGE_CARD = GameCore::GOSTERGE_CARD;
    s.isPairOpenned = GameCore::isPairOpenned;
    s.isKatlamali = GameCore::isKatlamali;
    s.IS_OPENNED_AND_FINISHED = GameCore::IS_OPENNED_AND_FINISHED;
    s.didOpenned = GameCore::playerData_didOpenned;
    s.isPair = GameCore::playerData_isPair;
    s.melds = GameCore::middleCardSetList;
    s.positive = GameCore::playerPointDatas_positive;
    s.negative = GameCore::playerPointDatas_negative;
    s.totals = GameCore::playersTotalPoints;
    s.dropped = GameCore::droppedCards;
    s.handEnd = GameCore::handEnd;
    return s;
}

// Overwrites the fields whole, so melds and discards added since the capture disappear. The
// snapshot itself is unchanged and can be restored again, for instance to play several
// continuations from one position.
void RuleSnapshot::restore() const {
    GameLogic::CardsInMainDeck = deck;
    GameLogic::card_index = card_index;
    GameLogic::playerCards = hands;
    GameLogic::in_game_player_turn = in_game_player_turn;
    GameLogic::player_turn = player_turn;
    GameCore::numOfPlayedGame = numOfPlayedGame;
    GameCore::minTotalOpen = minTotalOpen;
    GameCore::minTotalOpenPair = minTotalOpenPair;
    GameCore::GOSTERGE_CARD = GOSTERGE_CARD;
    GameCore::isPairOpenned = isPairOpenned;
    GameCore::isKatlamali = isKatlamali;
    GameCore::IS_OPENNED_AND_FINISHED = IS_OPENNED_AND_FINISHED;
    GameCore::playerData_didOpenned = didOpenned;
    GameCore::playerData_isPair = isPair;
    GameCore::middleCardSetList = melds;
    GameCore::playerPointDatas_positive = positive;
    GameCore::playerPointDatas_negative = negative;
    GameCore::playersTotalPoints = totals;
    GameCore::droppedCards = dropped;
    GameCore::handEnd = handEnd;
}

}  // namespace lumora::selfplay
