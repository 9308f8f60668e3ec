#include "core/GamePlayHelper.h"

#include <string>

#include "ai/GameAI.h"
#include "core/GameCore.h"
#include "core/GameLogic.h"
#include "log/Log.h"
#include "core/TableView.h"
#include "core/MoveTrace.h"

namespace lumora {

int GamePlayHelper::getSuit(int v) {
    return v / kRankCount;
}

int GamePlayHelper::getNumber(int v) {
    return v == kJoker ? 1 : v % kRankCount;
}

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

namespace {

using H = GamePlayHelper;

bool isAce(int c) {
    return c != kJoker && c >= 0 && c % kRankCount == kRankAce;
}
bool isTwo(int c) {
    return c != kJoker && c >= 0 && c % kRankCount == kRankTwo;
}

// First card of a run start (three cards from i) that is not the joker, and its offset.
// All three jokers read as the two of diamonds at offset 0.
void firstRealCard(const CardList& c, size_t i, int& m, int& o) {
    for (int k = 0; k < 3; ++k) {
        if (c[i + k] != kJoker) {
            m = c[i + k];
            o = k;
            return;
        }
    }
    m = 0;
    o = 0;
}

// Most cards a run starting at i can hold before its jokers would have to stand for a
// rank beyond the two or the ace; below 3 the start is no run at all.
int roomForRun(const CardList& c, size_t i, bool increasing) {
    int m = 0;
    int o = 0;
    firstRealCard(c, i, m, o);
    const int rank = m % kRankCount;
    if (increasing) {
        const int low = rank - o;  // rank standing at position 0
        return low < 0 ? 0 : kRankCount - low;
    }
    const int high = rank + o;
    return high > kRankAce ? 0 : high + 1;
}

// Length of the run that starts at i with three cards in a row, increasing or not.
int extendRun(const CardList& c, size_t i, bool increasing) {
    const size_t n = c.size();
    int m = 0;
    int o = 0;
    firstRealCard(c, i, m, o);
    const int room = roomForRun(c, i, increasing);
    const bool endCard = increasing ? isAce(c[i + 2]) : isTwo(c[i + 2]);
    if (endCard || i + 3 >= n || room <= 3) return 3;
    int length = 3;
    for (;;) {
        const size_t p = i + length;
        const int step = increasing ? o - length : length - o;
        if (!H::getSuitEqual(c[p], m) || !H::getNumberEqual(c[p], m, step)) return length;
        if ((increasing ? isAce(c[p]) : isTwo(c[p])) || p + 1 == n || length + 1 >= room) {
            return length + 1;
        }
        ++length;
    }
}

void recordSeries(int pos, int size, int type, bool increasing) {
    H::cardSetsPos.push_back(pos);
    H::cardSetsSize.push_back(size);
    H::cardSetsType.push_back(type);
    H::cardSetsIncreasing.push_back(increasing);
}

// Greedy left-to-right scan for series: runs before groups, a group of four before a
// group of three. A series once recorded is never revised.
void scanSeries(const CardList& c) {
    const size_t n = c.size();
    size_t i = 0;
    while (i + 2 < n) {
        const int c0 = c[i], c1 = c[i + 1], c2 = c[i + 2];
        if (H::getSuitEqual(c1, c0) && H::getSuitEqual(c2, c0) && H::getSuitEqual(c2, c1)) {
            const bool middleIsEnd = isAce(c1) || isTwo(c1);
            // Jokers never stand below the two or above the ace: a start that would need
            // that is no run in that direction.
            if (!middleIsEnd && H::getNumberEqual(c1, c0, -1) && H::getNumberEqual(c2, c0, -2) &&
                H::getNumberEqual(c2, c1, -1) && roomForRun(c, i, true) >= 3) {
                const int length = extendRun(c, i, true);
                recordSeries(static_cast<int>(i), length, kSetRun, true);
                i += length;
                continue;
            }
            if (!middleIsEnd && H::getNumberEqual(c1, c0, 1) && H::getNumberEqual(c2, c0, 2) &&
                H::getNumberEqual(c2, c1, 1) && roomForRun(c, i, false) >= 3) {
                const int length = extendRun(c, i, false);
                recordSeries(static_cast<int>(i), length, kSetRun, false);
                i += length;
                continue;
            }
        }
        if (i + 3 < n) {
            bool group = true;
            for (size_t a = i; a < i + 4 && group; ++a) {
                for (size_t b = a + 1; b < i + 4 && group; ++b) {
                    group = H::getNumberEqual(c[a], c[b], 0) && H::getSuitNotEqual(c[a], c[b]);
                }
            }
            if (group) {
                recordSeries(static_cast<int>(i), 4, kSetGroup, true);
                i += 4;
                continue;
            }
        }
        if (H::getNumberEqual(c1, c0, 0) && H::getNumberEqual(c2, c0, 0) &&
            H::getNumberEqual(c1, c2, 0) && H::getSuitNotEqual(c1, c0) &&
            H::getSuitNotEqual(c2, c0) && H::getSuitNotEqual(c2, c1)) {
            recordSeries(static_cast<int>(i), 3, kSetGroup, true);
            i += 3;
            continue;
        }
        ++i;
    }
}

int slotAt(const std::vector<int>& slots, size_t i) {
    return i < slots.size() ? slots[i] : kEmpty;
}

}  // namespace

bool GamePlayHelper::splitCardList(const CardList& cardList, const std::vector<int>& slots,
                                   RowType row, std::vector<CardDisplay>* display) {
    if (!TableView::Current().CanTouch()) return false;
    if (slots.size() != cardList.size()) {
        log::warning("splitCardList: " + std::to_string(cardList.size()) + " codes but " +
                     std::to_string(slots.size()) + " card objects in the row");
    }

    if (row == RowType::Upper) {
        playerCardSets.clear();
        playerCardPairs.clear();
        playerCardPairsObjects.clear();
        seriCount = 0;
        pairCount = 0;
    }
    rowType = row;

    const size_t n = cardList.size();
    std::vector<CardDisplay> shown(n);
    for (size_t k = 0; k < n; ++k) {
        const int code = cardList[k];
        shown[k].addOnIcon = code != kJoker && singleBotTileIsCheck(code, kHumanPlayer);
    }

    cardSetsPos.clear();
    cardSPairPos.clear();
    cardSetsSize.clear();
    cardSetsType.clear();
    cardSetsIncreasing.clear();

    if (n >= 3) scanSeries(cardList);

    for (size_t s = 0; s < cardSetsPos.size(); ++s) {
        const size_t pos = static_cast<size_t>(cardSetsPos[s]);
        const size_t size = static_cast<size_t>(cardSetsSize[s]);
        const CardList codes(cardList.begin() + pos, cardList.begin() + pos + size);
        if (!GameCore::isClickedCiftButton) {
            const int tint = setCounter >= 0 && setCounter < static_cast<int>(kSeriesTints.size())
                                 ? setCounter
                                 : CardDisplay::kKeepTint;
            for (size_t k = pos; k < pos + size; ++k) {
                shown[k].dyeVisible = true;
                shown[k].tintIndex = tint;
            }
        }
        setCounter += 1;
        seriCount += sumSeriPoint(codes, cardSetsType[s], cardSetsIncreasing[s]);
        MiddleCardSet set(codes, cardSetsType[s], cardSetsIncreasing[s]);
        for (size_t k = pos; k < pos + size; ++k) set.bigCardObjectList.push_back(slotAt(slots, k));
        playerCardSets.push_back(std::move(set));
    }

    const MeldList pairs = GameAI::getCiftPairsPlayer(GameAI::copyPlayerTiles(cardList));
    pairCount += static_cast<int>(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) {
        const size_t pos = static_cast<size_t>(cardSPairPos[k]);
        MiddleCardSet set(pairs[k], kSetPair, true);
        for (size_t j = pos; j < pos + 2; ++j) {
            playerCardPairsObjects.push_back(slotAt(slots, j));
            set.bigCardObjectList.push_back(slotAt(slots, j));
        }
        playerCardPairs.push_back(std::move(set));
    }

    if (display) *display = std::move(shown);
    return true;
}

int GamePlayHelper::sumSeriPoint(const CardList& cards, int setType, bool isIncreasing) {
    int first = -1;  // position of the first card that is not the joker
    for (size_t j = 0; j < cards.size(); ++j) {
        if (cards[j] != kJoker) {
            first = static_cast<int>(j);
            break;
        }
    }
    if (first < 0) return 0;  // jokers alone add nothing
    const int m = cards[first];

    int points = 0;
    for (size_t j = 0; j < cards.size(); ++j) {
        if (cards[j] != kJoker) {
            points += getCardValue(cards[j]);
        } else if (setType == kSetRun) {
            // The neighbouring code in the same suit, by plain code arithmetic.
            const int offset = static_cast<int>(j) - first;
            points += getCardValue(isIncreasing ? m + offset : m - offset);
        } else {
            points += getCardValue(m);
        }
    }
    return points;
}

namespace {

// First card of a meld that is not the joker, and its position; -1, -1 when none.
void firstNonJoker(const CardList& cards, int& a, int& f) {
    for (size_t j = 0; j < cards.size(); ++j) {
        if (cards[j] != kJoker) {
            a = cards[j];
            f = static_cast<int>(j);
            return;
        }
    }
    a = -1;
    f = -1;
}

bool holdsEnoughCards(int player) {
    return GameAI::countTheCards(player) >= 2;
}

// Meld range of a call: one meld, or all of them; empty when the index is unknown.
bool meldRange(int checkOnlyOneSet, size_t& from, size_t& to) {
    const size_t count = GameCore::middleCardSetList.size();
    if (checkOnlyOneSet == -1) {
        from = 0;
        to = count;
        return true;
    }
    if (checkOnlyOneSet < 0 || static_cast<size_t>(checkOnlyOneSet) >= count) return false;
    from = static_cast<size_t>(checkOnlyOneSet);
    to = from + 1;
    return true;
}

void appendCard(size_t meld, int code, int player, float delay) {
    CardList& cards = GameCore::middleCardSetList[meld].cardNumbers;
    cards.push_back(code);
    movetrace::add(player, static_cast<int>(meld), code, cards);
    TableView::Current().CreateOpenedCardsForAI(code, static_cast<int>(cards.size()) - 1,
                                                static_cast<int>(meld), player, delay);
}

void prependCard(size_t meld, int code, int player, float delay) {
    CardList& cards = GameCore::middleCardSetList[meld].cardNumbers;
    cards.insert(cards.begin(), code);
    movetrace::add(player, static_cast<int>(meld), code, cards);
    TableView& view = TableView::Current();
    view.ShiftTableCardsUp(static_cast<int>(meld));
    view.CreateOpenedCardsForAI(code, 0, static_cast<int>(meld), player, delay);
}

// The card takes the table joker's place; the joker goes to the adder.
void handOverJoker(size_t meld, size_t position, int code, int player, float delay) {
    GameCore::middleCardSetList[meld].cardNumbers[position] = code;
    movetrace::add(player, static_cast<int>(meld), code, GameCore::middleCardSetList[meld].cardNumbers);
    movetrace::jokerBack(player, static_cast<int>(meld));
    TableView& view = TableView::Current();
    const int m = static_cast<int>(meld);
    const int p = static_cast<int>(position);
    // The joker's flight starts where its table card stands (0, 0 with no table).
    float x = 0.0f;
    float y = 0.0f;
    view.GetTableCardPosition(m, p, x, y);
    H::jokerX = x;
    H::jokerY = y;
    view.DestroyJoker(m, p);
    H::giveJoker(player);
    view.CreateOpenedCardsForAI(code, p, m, player, delay);
}

// Where a card fits one meld; the position it goes to, or a joker it replaces.
enum class Fit { None, Append, Prepend, ReplaceJoker };

Fit fitCard(const MiddleCardSet& set, int t, size_t& position) {
    const CardList& c = set.cardNumbers;
    const size_t n = c.size();
    int a = -1;
    int f = -1;
    firstNonJoker(c, a, f);
    switch (set.setType) {
        case kSetRun: {
            // A card of another suit never matches, so a run never passes from ace to two.
            if (a < 0 || t / kRankCount != a / kRankCount) return Fit::None;
            const int b = a - f;  // the code standing at position 0
            if (t == b + static_cast<int>(n)) return Fit::Append;
            if (t == b - 1) return Fit::Prepend;
            const int p = t - b;
            if (p >= 0 && static_cast<size_t>(p) < n && c[p] == kJoker) {
                position = static_cast<size_t>(p);
                return Fit::ReplaceJoker;
            }
            return Fit::None;
        }
        case kSetGroup: {
            if (n == 3) {
                const int all[4] = {c[0], c[1], c[2], t};
                for (int i = 0; i < 4; ++i) {
                    for (int j = i + 1; j < 4; ++j) {
                        if (!H::getNumberEqual(all[i], all[j], 0) ||
                            !H::getSuitNotEqual(all[i], all[j])) {
                            return Fit::None;
                        }
                    }
                }
                return Fit::Append;
            }
            if (n == 4 && a >= 0) {
                size_t joker = n;
                for (size_t j = 0; j < n; ++j) {
                    if (c[j] == t) return Fit::None;  // that suit is already there
                    if (c[j] == kJoker && joker == n) joker = j;
                }
                if (joker == n || t % kRankCount != a % kRankCount) return Fit::None;
                position = joker;
                return Fit::ReplaceJoker;
            }
            return Fit::None;
        }
        case kSetPair:
            if (n != 2) return Fit::None;
            if (c[0] == kJoker && c[1] == t) {
                position = 0;
                return Fit::ReplaceJoker;
            }
            if (c[1] == kJoker && c[0] == t) {
                position = 1;
                return Fit::ReplaceJoker;
            }
            return Fit::None;
        default:
            return Fit::None;
    }
}

}  // namespace

bool GamePlayHelper::isleCard(int t_id, int player, bool isAction, int checkOnlyOneSet,
                              float delay) {
    // A player always keeps a card for the final discard.
    if (!holdsEnoughCards(player)) return false;
    // Jokers are added with isleJoker; a card code outside the deck fits nowhere.
    if (t_id < 0 || t_id >= kJoker) return false;
    size_t from = 0;
    size_t to = 0;
    if (!meldRange(checkOnlyOneSet, from, to)) return false;

    for (size_t meld = from; meld < to; ++meld) {
        size_t position = 0;
        const Fit fit = fitCard(GameCore::middleCardSetList[meld], t_id, position);
        if (fit == Fit::None) continue;
        if (!isAction) return true;
        switch (fit) {
            case Fit::Append:
                appendCard(meld, t_id, player, delay);
                break;
            case Fit::Prepend:
                prependCard(meld, t_id, player, delay);
                break;
            case Fit::ReplaceJoker:
                handOverJoker(meld, position, t_id, player, delay);
                break;
            case Fit::None:
                break;
        }
        return true;
    }
    return false;
}

bool GamePlayHelper::isleJoker(int t_id, int player, bool isAction, int checkOnlyOneSet) {
    if (t_id != kJoker) return false;
    if (!holdsEnoughCards(player)) {
        log::info("Card num < 2");
        return false;
    }
    canAddTwoSide = false;
    size_t from = 0;
    size_t to = 0;
    if (!meldRange(checkOnlyOneSet, from, to)) return false;

    for (size_t meld = from; meld < to; ++meld) {
        const MiddleCardSet& set = GameCore::middleCardSetList[meld];
        const size_t n = set.cardNumbers.size();
        if (set.setType == kSetGroup && n == 3) {
            if (isAction) appendCard(meld, kJoker, player, 0.0f);
            return true;
        }
        if (set.setType != kSetRun) continue;

        // The first run decides the call, whatever its outcome.
        int a = -1;
        int f = -1;
        firstNonJoker(set.cardNumbers, a, f);
        const int low = a < 0 ? 0 : a % kRankCount - f;  // rank standing at position 0
        const bool roomBelow = a >= 0 && low > 0;
        // A run that already reaches the ace (or, malformed, beyond it) has no room above.
        const bool roomAbove = a >= 0 && low + static_cast<int>(n) < kRankCount;

        enum class End { None, Top, Bottom } end = End::None;
        if (player == kHumanPlayer) {
            if (roomAbove && !roomBelow) end = End::Top;
            if (roomBelow && !roomAbove) end = End::Bottom;
            // Room at both ends: the player picks the end.
        } else {
            if (roomAbove) {
                end = End::Top;
            } else if (roomBelow) {
                end = End::Bottom;
            }
        }
        if (end == End::None) {
            canAddTwoSide = true;
            middleSetIndex = static_cast<int>(meld);
            return false;
        }
        if (isAction) {
            if (end == End::Top) {
                appendCard(meld, kJoker, player, 0.0f);
            } else {
                prependCard(meld, kJoker, player, 0.0f);
            }
        }
        return true;
    }
    return false;
}

bool GamePlayHelper::singleBotTileIsCheck(int t_id, int player) {
    if (!holdsEnoughCards(player)) return false;
    if (t_id == kJoker) return true;
    return isleCard(t_id, player, false, -1, 0.0f);
}

namespace {

bool putJokerIntoFreeSlot(int playerID) {
    for (int& slot : GameLogic::playerCards[playerID]) {
        if (slot == kEmpty) {
            slot = kJoker;
            return true;
        }
    }
    return false;
}

}  // namespace

void GamePlayHelper::giveJoker(int playerID) {
    if (playerID < 0 || playerID >= kPlayerCount) return;
    TableView* view = TableView::Get();
    // A bot holds the joker at once. The human's rack adds it when the flight lands;
    // with no table to fly it, it goes straight into the hand so no card is lost.
    if (playerID != kHumanPlayer || view == nullptr) {
        // A player who drew holds 15 cards, and the card that took the joker's place
        // leaves the hand only after this call: the joker then waits for that slot.
        if (!putJokerIntoFreeSlot(playerID)) {
            jokersOwed[playerID] += 1;
            log::info("giveJoker: the joker of player " + std::to_string(playerID) +
                      " waits for the added card to leave the hand");
        }
    }
    if (view) view->CreateTweenForJokerAI(playerID);
}

int GamePlayHelper::takeOwedJokers(int playerID) {
    if (playerID < 0 || playerID >= kPlayerCount) return 0;
    int placed = 0;
    while (jokersOwed[playerID] > 0 && putJokerIntoFreeSlot(playerID)) {
        jokersOwed[playerID] -= 1;
        ++placed;
    }
    if (jokersOwed[playerID] > 0) {
        log::error("takeOwedJokers: still no free slot for the joker of player " +
                   std::to_string(playerID));
    }
    return placed;
}

void GamePlayHelper::resetForTests() {
    rowType = RowType::Upper;
    setCounter = 0;
    cardSetsPos.clear();
    cardSPairPos.clear();
    cardSetsSize.clear();
    cardSetsType.clear();
    cardSetsIncreasing.clear();
    playerCardSets.clear();
    playerCardPairs.clear();
    playerCardPairsObjects.clear();
    seriCount = 0;
    pairCount = 0;
    jokerX = 0.0f;
    jokerY = 0.0f;
    canAddTwoSide = false;
    middleSetIndex = -1;
    indexOfCardObject = -1;
    jokersOwed.fill(0);
}

}  // namespace lumora
