/*
 * Decodes card codes into suit, rank and points, and works on the hands in the shared
 * GameLogic::playerCards. A removed card leaves kEmpty in its slot, so a hand keeps its length,
 * and counting and scoring skip such slots. An out-of-range player index gives 0 or false, or
 * changes nothing.
 */
#include "ai/GameAI.h"

#include <algorithm>

#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"

namespace lumora {

namespace {

bool validPlayer(int playerID) { return playerID >= 0 && playerID < kPlayerCount; }

}  // namespace

// Integer division would turn -1 into suit 0, so negative codes are caught first.
int GameAI::getSuit(int v) { return v < 0 ? -1 : v / kRankCount; }

int GameAI::getNumber(int v) { return (v < 0 || v == kJoker) ? -1 : v % kRankCount; }

// Rank 0 is worth 2. The ace is tested first, since it also lies above the ten and would otherwise
// count 10.
int GameAI::gtv(int v) {
    const int n = getNumber(v);
    if (n == kRankAce) return 11;
    if (n > kRankTen) return 10;
    return n + 2;
}

int GameAI::countTheCards(int playerID) {
    if (!validPlayer(playerID)) return 0;
    const auto& hand = GameLogic::playerCards[playerID];
    return static_cast<int>(std::count_if(hand.begin(), hand.end(), [](int c) { return c != kEmpty; }));
}

int GameAI::countTheCards2(int playerID) { return countTheCards(playerID); }

bool GameAI::isTileOnBot(int t_id, int playerID) {
    if (!validPlayer(playerID)) return false;
    const auto& hand = GameLogic::playerCards[playerID];
    return std::find(hand.begin(), hand.end(), t_id) != hand.end();
}

// Clears only the first matching copy, so a duplicate stays in the hand. A code that is not held
// changes nothing.
void GameAI::disableTile(int player, int t_id) {
    if (!validPlayer(player)) return;
    auto& hand = GameLogic::playerCards[player];
    auto it = std::find(hand.begin(), hand.end(), t_id);
    if (it != hand.end()) *it = kEmpty;
}

void GameAI::disableValidPairsTiles(const MeldList& pairs, int player) {
    for (const CardList& meld : pairs) {
        for (int code : meld) disableTile(player, code);
    }
}

CardList GameAI::copyBotTiles(const CardList& _cardList) {
    CardList copy = _cardList;
    std::sort(copy.begin(), copy.end());
    return copy;
}

CardList GameAI::copyPlayerTiles(const CardList& _cardList) { return _cardList; }

namespace {

// Pairs of neighbours; positions receives the index of each pair's first card.
MeldList findPairs(const CardList& tiles, std::vector<int>* positions) {
    // Works on a copy because matched cards are blanked: {7, 7, 7} gives one pair at index 0, and
    // the third 7 stays single.
    CardList c = tiles;
    MeldList pairs;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        if (c[i] == kEmpty || c[i + 1] == kEmpty) continue;
        if (c[i] == c[i + 1] || c[i] == kJoker || c[i + 1] == kJoker) {
            pairs.push_back({c[i], c[i + 1]});
            if (positions) positions->push_back(static_cast<int>(i));
            c[i + 1] = kEmpty;  // the second card cannot start or join another pair
        }
    }
    return pairs;
}

}  // namespace

MeldList GameAI::getCiftPairs(const CardList& _bot_tiles) { return findPairs(_bot_tiles, nullptr); }

// Positions are appended to cardSPairPos without clearing it here, so entries already in it stay
// in front.
MeldList GameAI::getCiftPairsPlayer(const CardList& _bot_tiles) {
    return findPairs(_bot_tiles, &GamePlayHelper::cardSPairPos);
}

int GameAI::getPunishmentPoint(int playerID) {
    if (!validPlayer(playerID)) return 0;
    int points = 0;
    for (int code : GameLogic::playerCards[playerID]) {
        if (code == kEmpty) continue;
        // The joker is scored here because gtv would turn its rank of -1 into 1. An ace, a joker
        // and an empty slot give 11 + 25 = 36.
        points += code == kJoker ? 25 : gtv(code);
    }
    return points;
}

void GameAI::resetForTests() {
    // Every field added to GameAI is restored here.
    resetBotState();
}

}  // namespace lumora
