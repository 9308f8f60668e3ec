#include "core/GamePlayHelper.h"

namespace lumora {

int GamePlayHelper::getSuit(int v) { return v / kRankCount; }

int GamePlayHelper::getNumber(int v) { return v == kJoker ? 1 : v % kRankCount; }

int GamePlayHelper::getCardValue(int v) {
    if (v == kJoker) return 3;
    const int n = getNumber(v);
    if (n == kRankAce) return 11;
    if (n > kRankTen && n < kRankAce) return 10;
    return n + 2;
}

bool GamePlayHelper::getSuitEqual(int v, int r) {
    return v == kJoker || r == kJoker || getSuit(v) == getSuit(r);
}

bool GamePlayHelper::getSuitNotEqual(int v, int r) {
    return v == kJoker || r == kJoker || getSuit(v) != getSuit(r);
}

bool GamePlayHelper::getNumberEqual(int v, int r, int inc) {
    return v == kJoker || r == kJoker || v % kRankCount + inc == r % kRankCount;
}

bool GamePlayHelper::splitCardList(const CardList&, const std::vector<int>&, RowType,
                                   std::vector<CardDisplay>*) {
    return false;
}

int GamePlayHelper::sumSeriPoint(const CardList&, int, bool) { return 0; }

bool GamePlayHelper::isleCard(int, int, bool, int, float) { return false; }

bool GamePlayHelper::isleJoker(int, int, bool, int) { return false; }

bool GamePlayHelper::singleBotTileIsCheck(int, int) { return false; }

void GamePlayHelper::giveJoker(int) {}

void GamePlayHelper::resetForTests() {}

}  // namespace lumora
