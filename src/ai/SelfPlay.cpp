#include "ai/SelfPlay.h"

#include <algorithm>
#include <utility>

#include "ai/GameAI.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "core/MoveTrace.h"
#include "core/Random.h"
#include "match/Scoring.h"

namespace lumora::selfplay {

namespace {

constexpr int kMaxTurnsPerHand = 2000;  // a hand that runs longer than this is stuck

int firstEmptySlot(int player) {
    const auto& hand = GameLogic::playerCards[player];
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (hand[slot] == kEmpty) return slot;
    }
    return -1;
}

void addPenalty(int player, int points) {
    const int h = GameCore::numOfPlayedGame;
    if (h >= 0 && h <= GameCore::MAX_HAND_NUMBER) {
        GameCore::playerPointDatas_positive[h][player] += points;
    }
}

std::string meldText(const MiddleCardSet& meld) {
    std::string s = "type " + std::to_string(meld.setType) + " [";
    for (size_t i = 0; i < meld.cardNumbers.size(); ++i) {
        if (i) s += ' ';
        s += cardName(meld.cardNumbers[i]);
    }
    return s + "]";
}

// Reads the arranged rows with meld detection, as the rack would after an arrange.
void readRack() {
    std::array<bool, kHandSlots> used{};
    const auto& hand = GameLogic::playerCards[kHumanPlayer];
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
    GamePlayHelper::setCounter = 0;
    GamePlayHelper::splitCardList(GameAI::_upperRow, slotsOf(GameAI::_upperRow),
                                  GamePlayHelper::RowType::Upper);
    GamePlayHelper::splitCardList(GameAI::_middleRow, slotsOf(GameAI::_middleRow),
                                  GamePlayHelper::RowType::Middle);
    GamePlayHelper::splitCardList(GameAI::_bottomRow, slotsOf(GameAI::_bottomRow),
                                  GamePlayHelper::RowType::Lower);
}

void openFirstTime(bool withPairs, int amount, Stats& stats) {
    GameCore::playerData_didOpenned[kHumanPlayer] = true;
    GameCore::IS_OPENNED_AND_FINISHED = true;
    movetrace::open(kHumanPlayer, withPairs, amount);
    if (withPairs) {
        GameCore::playerData_isPair[kHumanPlayer] = true;
        GameCore::isClickedCiftButton = true;
        if (GameCore::isKatlamali && GameCore::minTotalOpenPair < amount + 1) {
            GameCore::minTotalOpenPair = amount + 1;
        }
        ++stats.openingsPairs;
    } else {
        if (GameCore::isKatlamali && GameCore::minTotalOpen < amount + 1) {
            GameCore::minTotalOpen = amount + 1;
        }
        ++stats.openingsSeries;
    }
}

void standInOpens(Stats& stats) {
    const int p = kHumanPlayer;
    const int held = GameAI::countTheCards(p);
    const bool opened = GameCore::playerData_didOpenned[p];
    const bool pairsMode = GameCore::isClickedCiftButton;

    CardList hand;
    for (int code : GameLogic::playerCards[p]) {
        if (code != kEmpty) hand.push_back(code);
    }
    GameAI::BotAI(hand, p, kEmpty);
    readRack();

    const int seri = GamePlayHelper::seriCount;
    const bool seriesAllowed =
        !pairsMode && ((!opened && seri >= GameCore::minTotalOpen) ||
                       (opened && !GameCore::playerData_isPair[p] && seri > 0));
    if (seriesAllowed) {
        size_t cards = 0;
        for (const MiddleCardSet& set : GamePlayHelper::playerCardSets)
            cards += set.cardNumbers.size();
        if (static_cast<int>(cards) >= held) return;  // nothing would be left to discard
        if (!opened) openFirstTime(false, seri, stats);
        const std::vector<MiddleCardSet> sets = GamePlayHelper::playerCardSets;
        for (const MiddleCardSet& set : sets) {
            MiddleCardSet laid(set.cardNumbers, set.setType, true);
            GameAI::cardSetsToMiddle(laid, p, -1.0f);
            for (int slot : set.bigCardObjectList) {
                if (slot >= 0 && slot < kHandSlots) GameLogic::playerCards[p][slot] = kEmpty;
            }
        }
        return;
    }

    const MeldList pairs = GameAI::getCiftPairs(GameAI::copyBotTiles(hand));
    const int n = static_cast<int>(pairs.size());
    const bool pairsAllowed = (!opened && n >= GameCore::minTotalOpenPair) ||
                              (opened && GameCore::playerData_isPair[p] && n > 0);
    if (!pairsAllowed || 2 * n >= held) return;
    if (!opened) openFirstTime(true, n, stats);
    for (const CardList& pair : pairs) {
        GameAI::cardSetsToMiddle(MiddleCardSet(pair, kSetPair, true), p, -1.0f);
        GameAI::disableTile(p, pair[0]);
        GameAI::disableTile(p, pair[1]);
    }
}

void standInAdds() {
    const int p = kHumanPlayer;
    if (!GameCore::playerData_didOpenned[p]) return;
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const int code = GameLogic::playerCards[p][slot];
        if (code == kEmpty || code == kJoker) continue;
        if (GameAI::countTheCards(p) < 2) return;
        if (GamePlayHelper::isleCard(code, p, true, -1, 0.0f)) {
            GameLogic::playerCards[p][slot] = kEmpty;
            GamePlayHelper::takeOwedJokers(p);
        }
    }
}

}  // namespace

void standInLayDown(Stats& stats) {
    standInOpens(stats);
    standInAdds();
}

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

bool humanStandInTurn(Stats& stats) {
    const int p = kHumanPlayer;
    if (GameAI::countTheCards(p) < kHandSlots) {
        if (GameLogic::getNumOfCardsInMainDeck() <= 0) {
            GameCore::recordHandEnd(-1, -1);
            return true;
        }
        const int slot = firstEmptySlot(p);
        GameLogic::playerCards[p][slot] = GameLogic::getCardFromMainDeck();
        movetrace::card(p, "draw", GameLogic::playerCards[p][slot]);
    }
    standInLayDown(stats);
    const int code = standInChooseDiscard();
    if (code == kEmpty) return false;
    const bool addable = GamePlayHelper::singleBotTileIsCheck(code, p);
    GameAI::disableTile(p, code);
    GameCore::droppedCards.push_back(code);
    movetrace::card(p, "discard", code);
    const int left = GameAI::countTheCards(p);
    if (addable && left >= 1) {
        addPenalty(p, 51);
        movetrace::penalty(p, 51);
        ++stats.penalties51;
    }
    if (left == 0) {
        GameCore::recordHandEnd(p, code);
    } else if (GameLogic::getNumOfCardsInMainDeck() > 0) {
        GameCore::IS_OPENNED_AND_FINISHED = false;
        GameLogic::in_game_player_turn = (GameLogic::in_game_player_turn + 1) % kPlayerCount;
    } else {
        GameCore::recordHandEnd(-1, -1);
    }
    return true;
}

std::string describeInvalidMeld(const MiddleCardSet& meld) {
    const CardList& c = meld.cardNumbers;
    const int n = static_cast<int>(c.size());
    for (int code : c) {
        if (code < 0 || code > kJoker) return "not a card code in " + meldText(meld);
    }
    switch (meld.setType) {
        case kSetRun: {
            if (n < 3) return "run of fewer than 3 cards " + meldText(meld);
            int f = -1;
            for (int i = 0; i < n && f < 0; ++i) {
                if (c[i] != kJoker) f = i;
            }
            if (f < 0) return "run of jokers only " + meldText(meld);
            const int suit = c[f] / kRankCount;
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
            if (c[0] != c[1] && c[0] != kJoker && c[1] != kJoker)
                return "unequal pair " + meldText(meld);
            return "";
        default:
            return "unknown set type " + meldText(meld);
    }
}

std::string checkCardConservation() {
    std::array<int, kCardCodeCount> seen{};
    // The first code out of range and where it was; the message is built only then.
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
    if (GameLogic::card_index < 0 || GameLogic::card_index >= kDeckSize) {
        return "deck index " + std::to_string(GameLogic::card_index) + " outside the deck";
    }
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

Driver::Driver(Options options) : options_(std::move(options)) {}

bool Driver::fail(const std::string& what) {
    failure_ = "violation: " + what + " (seed " + std::to_string(matchSeed_) + ", hand " +
               std::to_string(GameCore::numOfPlayedGame) + ", turn " + std::to_string(turn_) +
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
    Random::Seed(matchSeed_);
    GameAI::takeDiscardEnabled = options_.takeDiscard;
    GameCore::finishNum = options_.length;
    GameCore::tempMinTotalOpen = options_.minimum;
    GameCore::numOfPlayedGame = 0;
    turn_ = 0;
    GameCore::StartNewGame();
    for (;;) {
        GameCore::isKatlamali = options_.doubling;  // the stored option, re-applied per hand
        if (!playHand()) return false;
        if (GameCore::numOfPlayedGame >= GameCore::finishNum) break;
        GameCore::StartNewHand();
    }
    ++stats_.matches;
    if (scoring::humanWinsMatch(GameCore::playersTotalPoints)) ++stats_.humanMatchWins;
    return true;
}

bool Driver::playHand() {
    const int hand = GameCore::numOfPlayedGame;
    turn_ = 0;
    auto check = [&]() -> bool {
        if (!options_.checkInvariants) return true;
        std::string why = checkCardConservation();
        if (why.empty()) why = checkTableMelds();
        if (why.empty()) why = checkHandSizes();
        if (why.empty()) why = checkScores(hand - 1);
        return why.empty() || fail(why);
    };
    if (!check()) return false;
    while (!GameCore::handEnd.ended) {
        if (++turn_ > kMaxTurnsPerHand) return fail("the hand does not end");
        const int p = GameLogic::in_game_player_turn;
        if (p == kHumanPlayer) {
            if (!humanStandInTurn(stats_)) return fail("seat 0 could not discard");
        } else {
            if (beforeBotTurn) beforeBotTurn(p);
            const int top = GameCore::droppedCards.empty() ? kEmpty : GameCore::droppedCards.back();
            GameAI::BotAI(GameLogic::toCardList(p), p, top);
            const GameAI::TurnReport& r = GameAI::lastTurn;
            stats_.openingsSeries += r.openedSeries;
            stats_.openingsPairs += r.openedPairs;
            stats_.penalties51 += r.penalised;
            stats_.discardsTaken += r.tookDiscard;
            if (!GameCore::handEnd.ended) {
                if (r.discard == kEmpty)
                    return fail("player " + std::to_string(p) + " did not discard");
                // The end of the discard flight passes the turn on; an empty deck ends the hand.
                GameLogic::in_game_player_turn = (p + 1) % kPlayerCount;
                if (GameLogic::getNumOfCardsInMainDeck() <= 0) GameCore::recordHandEnd(-1, -1);
            }
        }
        ++stats_.turns;
        if (!check()) return false;
    }
    const GameCore::HandEnd end = GameCore::handEnd;
    scoring::scoreCurrentHand(end.finisher, end.cardNum);
    ++stats_.hands;
    if (end.finisher >= 0) {
        ++stats_.handsFinished;
        ++stats_.finishes[end.finisher];
    } else {
        ++stats_.handsDeckEmpty;
    }
    if (options_.checkInvariants) {
        const std::string why = checkScores(hand);
        if (!why.empty()) return fail(why);
    }
    return true;
}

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
