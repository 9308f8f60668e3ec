// The computer players' turn decision and the arrangement of the human's rack.
#include <algorithm>
#include <string>

#include "ai/GameAI.h"
#include "core/GameCore.h"
#include "core/MoveTrace.h"
#include "core/GameLogic.h"
#include "core/GamePlayHelper.h"
#include "log/Log.h"
#include "core/TableView.h"

namespace lumora {

namespace {

// One analysis object reused by every call, so a turn allocates little.
BotAnalysis& workingAnalysis() {
    // The object is static, so the reference stays valid and its contents last until the next
    // BotAI call or resetBotState clears them.
    static BotAnalysis analysis;
    return analysis;
}

// While this many cards or more remain in the closed deck, bots may not open.
constexpr int kHoldDeckSize = 36;
// On a held turn these two overwrite GameCore::minTotalOpen and minTotalOpenPair, so the ordinary
// comparisons further down refuse an opening without a separate check.
constexpr int kHeldMinTotalOpen = 999;
constexpr int kHeldMinTotalOpenPair = 99;
constexpr int kDiscardPenalty = 51;

// A hand number outside 0 to MAX_HAND_NUMBER, both ends included, is ignored; the player index is
// not checked.
void addPenalty(int player, int points) {
    const int hand = GameCore::numOfPlayedGame;
    if (hand < 0 || hand > GameCore::MAX_HAND_NUMBER) return;
    GameCore::playerPointDatas_positive[hand][player] += points;
}

// Returns the slot used, or -1 with the card stored nowhere when the hand is full. BotAI ignores
// the result because it draws only after counting at most kHandSlots - 1 cards.
int putIntoFirstEmptySlot(int player, int code) {
    auto& hand = GameLogic::playerCards[player];
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (hand[slot] == kEmpty) {
            hand[slot] = code;
            return slot;
        }
    }
    log::error("no empty slot for card " + std::to_string(code) + " of player " +
               std::to_string(player));
    return -1;
}

// Overwrites one matching entry with kEmpty instead of erasing it, so the list keeps its length
// and a second copy of the card stays. Readers of the list have to skip kEmpty.
void clearFirst(CardList& list, int code) {
    auto it = std::find(list.begin(), list.end(), code);
    if (it != list.end()) *it = kEmpty;
}

size_t cardsIn(const MeldList& melds) {
    size_t n = 0;
    for (const CardList& m : melds) n += m.size();
    return n;
}

// Would the top discard help this bot? Evaluated only when taking it is switched on.
bool worthTaking(const BotAnalysis& a, int p, int card, int points) {
    const bool opened = GameCore::playerData_didOpenned[p];
    // Before opening, the estimated gain must lift points to this value: with 80 points and a need
    // of 101, a gain of 21 passes and 20 does not. On a held turn the need read here is the raised
    // one.
    const int need = GameCore::minTotalOpen;
    auto enough = [&](int gain) { return opened || points + gain >= need; };
    if (card == kJoker) {
        // For a joker, being one point or one pair short of the requirement is already enough.
        const int pairs = static_cast<int>(
            GameAI::getCiftPairs(GameAI::copyBotTiles(GameLogic::toCardList(p))).size());
        return points + 1 >= need || opened || pairs >= GameCore::minTotalOpenPair - 1;
    }
    if (opened && GamePlayHelper::singleBotTileIsCheck(card, p)) return true;
    const int value = GameAI::gtv(card);
    const int suit = GameAI::getSuit(card);
    // Looks for a card that joins two neighbouring entries into a run of five: 28 between {26, 27}
    // and {29, 30}, valued at five times the card. The suit checks matter because consecutive
    // codes can cross from one suit into the next. The first such gap decides the answer, even
    // when the gain is too small.
    for (size_t i = 0; i + 1 < a.straight_pairs.size(); ++i) {
        const CardList& low = a.straight_pairs[i];
        const CardList& high = a.straight_pairs[i + 1];
        if (BotAnalysis::isLive(low) && low[1] + 2 == high[0] && card == low[1] + 1 &&
            GameAI::getSuit(low[1]) == suit && GameAI::getSuit(high[0]) == suit) {
            return enough(5 * value);
        }
    }
    // A card at either end of a two-card run makes three, estimated as three times the value of
    // the run's second card. If that is not enough, the search goes on.
    for (const CardList& run : a.straight_pairs) {
        if (!BotAnalysis::isLive(run) || GameAI::getSuit(run[1]) != suit) continue;
        if (card == run[1] + 1 || card + 1 == run[0]) {
            if (enough(3 * GameAI::gtv(run[1]))) return true;
        }
    }
    // A run that already counts gains just the new card's own value, at its upper or lower end.
    for (const CardList& run : a.valid_pairs) {
        if (card == run.back() + 1 && GameAI::getSuit(run[1]) == suit && enough(value)) {
            log::debug("CORNER TILE GET 6");
            return true;
        }
        if (card + 1 == run.front() && GameAI::getSuit(run.front()) == suit && enough(value)) {
            log::debug("CORNER TILE GET 7");
            return true;
        }
    }
    // A third card makes a group of two count as a whole, hence three times the value; a fourth
    // adds its own value alone. A code already in the group cannot join it again.
    for (const CardList& group : a.color_pairs) {
        if (group.size() != 2 && group.size() != 3) continue;
        if (GameAI::getNumber(group[0]) != GameAI::getNumber(card)) continue;
        if (std::find(group.begin(), group.end(), card) != group.end()) continue;
        const int gain = group.size() == 2 ? value * 3 : value;
        if (enough(gain)) return true;
    }
    return false;
}

std::string listText(const CardList& list) {
    std::string s;
    for (int code : list) s += std::to_string(code) + "\t";
    return s;
}

// A bot that took the top discard is expected to open with it; say so when it did not.
void logTakenButNotOpened(const BotAnalysis& a, int p, int cardOnCorner) {
    // Only writes to the log. It is called before the discard leaves the hand, so the printed hand
    // still contains that card.
    log::error("KART ÇEKTİ AMA AÇMADI.");
    log::error("Player Cards -> " + listText(GameLogic::toCardList(p)));
    log::error("TILE_ON_CORNER ->" + std::to_string(cardOnCorner));
    log::error("TILE_WILL_THROW ->" + std::to_string(GameAI::TILE_WILL_THROW));
    for (const MeldList* list : {&a.valid_pairs, &a.color_pairs, &a.straight_pairs}) {
        for (const CardList& meld : *list) log::error(listText(meld));
    }
    log::error(listText(a.other_tiles));
}

// Row filling of the arrangement: a meld moves to the next row when it would bring
// the row to seven cards or more; a row breaks after eight cards; the bottom row
// takes everything else.
class RowFiller {
public:
    // Keeps pointers to the caller's lists, which must outlive the filler and be emptied
    // beforehand, since cards are only appended.
    RowFiller(CardList& upper, CardList& middle, CardList& bottom)
        : rows_{&upper, &middle, &bottom} {}

    // With four cards in the row, a meld of three would make seven and starts the next row; with
    // three cards it stays. An empty row is never skipped, so a long meld cannot push past it.
    void breakBefore(size_t entries) {
        if (n_ + static_cast<int>(entries) >= 7 && row_ != 2 && n_ > 0) {
            ++row_;
            n_ = 0;
        }
    }
    // Splits what breakBefore could not prevent: a run of ten on an empty upper row leaves eight
    // there and two in the next. The test on row_ keeps the index inside the three rows.
    void put(int code) {
        if (n_ >= 8 && row_ != 2) {
            ++row_;
            n_ = 0;
        }
        rows_[row_]->push_back(code);
        ++n_;
    }
    // The row is chosen once for the whole meld, by its size with empty entries counted, and only
    // then are the empty entries dropped.
    void place(const CardList& meld) {
        breakBefore(meld.size());
        for (int code : meld) {
            if (code != kEmpty) put(code);
        }
    }

private:
    // row_ only moves forward, from 0 to 2, and n_ counts the cards put into the current row.
    CardList* rows_[3];
    int row_ = 0;
    int n_ = 0;
};

// Moves a leading joker to the end by turning the whole meld round: {joker, 28, 29} becomes {29,
// 28, joker}. The meld in the analysis itself is changed.
void reverseIfJokerFirst(CardList& meld) {
    if (!meld.empty() && meld.front() == kJoker) std::reverse(meld.begin(), meld.end());
}

// Sorts the given cards through the shared analysis and leaves the result in GameAI's three row
// lists; playerCards is not written here. _pairs is copied before the joker stages, so it does not
// show what they change in the analysis.
void arrangeHand(const CardList& cards) {
    BotAnalysis& a = workingAnalysis();
    a.clear();
    a.firstStage(cards);
    GameAI::_pairs = GameAI::setPairs(a.color_pairs, a.valid_pairs);
    a.fillJokerGaps();
    a.secondStage();
    a.placeJokers();

    // Jokers that found no meld are laid out with the loose cards, and the count ends at zero.
    for (; a.jokerCount > 0; --a.jokerCount) a.other_tiles.push_back(kJoker);
    // Stable exchange sort by rank; empty entries and jokers rank -1 and come first.
    CardList& loose = a.other_tiles;
    for (size_t pass = 0; pass < loose.size(); ++pass) {
        for (size_t j = 1; j < loose.size(); ++j) {
            if (GameAI::getNumber(loose[j - 1]) > GameAI::getNumber(loose[j])) {
                std::swap(loose[j - 1], loose[j]);
            }
        }
    }

    GameAI::_upperRow.clear();
    GameAI::_middleRow.clear();
    GameAI::_bottomRow.clear();
    RowFiller rows(GameAI::_upperRow, GameAI::_middleRow, GameAI::_bottomRow);
    // The placing order sets the layout: complete runs, groups of three or more, live two-card
    // runs, small groups, then loose cards.
    for (CardList& run : a.valid_pairs) {
        reverseIfJokerFirst(run);
        rows.place(run);
    }
    for (CardList& group : a.color_pairs) {
        if (group.size() <= 2) continue;
        reverseIfJokerFirst(group);
        rows.place(group);
    }
    for (const CardList& run : a.straight_pairs) {
        if (BotAnalysis::isLive(run)) rows.place(run);
    }
    // A group of three or more was placed above, yet it still takes part in the row break: with
    // four cards in the row it moves on to the next row without adding a card.
    for (CardList& group : a.color_pairs) {
        rows.breakBefore(group.size());  // made for every group, placed or not
        if (group.size() > 2) continue;
        reverseIfJokerFirst(group);
        for (int code : group) {
            if (code != kEmpty) rows.put(code);
        }
    }
    // Each loose card is placed as a meld of one, so outside the bottom row the row changes after
    // six cards, not eight.
    for (int code : loose) {
        if (code != kEmpty) rows.place({code});
    }
}

}  // namespace

// Copies the melds of three or more cards, groups before runs, and rewrites _pairs_type in the
// same order. Callers store the result in _pairs at once, because the two lists are matched by
// index.
MeldList GameAI::setPairs(const MeldList& color_pairs, const MeldList& valid_pairs) {
    MeldList pairs;
    _pairs_type.clear();
    for (const CardList& group : color_pairs) {
        if (group.size() > 2) {
            pairs.push_back(group);
            _pairs_type.push_back(kSetGroup);
        }
    }
    for (const CardList& run : valid_pairs) {
        if (run.size() > 2) {
            pairs.push_back(run);
            _pairs_type.push_back(kSetRun);
        }
    }
    return pairs;
}

// Adds up whatever setPairs last left in _pairs, giving 0 when there is nothing. A meld without a
// recorded type is counted as a run.
int GameAI::calculateSeriPlayerPoint() {
    int points = 0;
    for (size_t k = 0; k < _pairs.size(); ++k) {
        const int type = k < _pairs_type.size() ? _pairs_type[k] : kSetRun;
        points += GamePlayHelper::sumSeriPoint(_pairs[k], type, true);
    }
    return points;
}

// An opened player throws the highest value, to be rid of points; one who has not opened throws
// the lowest. A joker counts 999, so it goes first in the one case and last in the other. Equal
// values keep the earlier card, an empty list gives kEmpty, and a player number out of range
// counts as not opened.
int GameAI::findThrowTile(const CardList& OK_tiles, int playerID) {
    if (OK_tiles.empty()) return kEmpty;
    const bool opened =
        playerID >= 0 && playerID < kPlayerCount && GameCore::playerData_didOpenned[playerID];
    auto value = [](int code) { return code == kJoker ? 999 : gtv(code); };
    int choice = OK_tiles[0];
    for (int candidate : OK_tiles) {
        if (opened ? value(candidate) > value(choice) : value(candidate) < value(choice)) {
            choice = candidate;
        }
    }
    return choice;
}

void GameAI::DebugList(const MeldList& list) {
    for (const CardList& meld : list) PrintList(meld);
}

void GameAI::PrintList(const CardList& list) {
    std::string line;
    for (int code : list) {
        line += std::to_string(code);
        line += '\t';
    }
    log::debug(line);
}

// The meld is stored before the trace and the view are told, because both receive its index in the
// list, which is also the return value.
int GameAI::cardSetsToMiddle(const MiddleCardSet& ms, int playerID, float delayTime) {
    GameCore::middleCardSetList.push_back(ms);
    const int meldIndex = static_cast<int>(GameCore::middleCardSetList.size()) - 1;
    movetrace::meld(playerID, meldIndex, ms);
    TableView::Current().CardSetsToMiddle(meldIndex, playerID, delayTime);
    return meldIndex;
}

// Refers to the shared working object, so the next BotAI call overwrites it, including one that
// merely arranges the human's rack.
const BotAnalysis& GameAI::lastAnalysis() {
    return workingAnalysis();
}

// Clears what lives on between turns in GameAI only; GameCore and the hands are untouched. Taking
// discards is switched off too and has to be enabled again afterwards.
void GameAI::resetBotState() {
    _pairs.clear();
    _pairs_type.clear();
    _upperRow.clear();
    _middleRow.clear();
    _bottomRow.clear();
    TILE_WILL_THROW = -1;
    takeDiscardEnabled = false;
    lastTurn = BotTurnReport{};
    workingAnalysis().clear();
}

// Plays a whole bot turn in one call: analyse, draw, open or lay melds, lay pairs, add to table
// melds, discard. The game state changes at once, while the view is given delays to spread the
// moves over time. For the human it only arranges the rack, and other numbers outside the bots'
// range do nothing.
void GameAI::BotAI(const CardList& _cardList, int playerID, int cardOnCorner) {
    if (playerID == kHumanPlayer) {
        arrangeHand(_cardList);
        return;
    }
    if (playerID < 1 || playerID >= kPlayerCount) return;

    const int p = playerID;
    TableView& view = TableView::Current();
    BotAnalysis& a = workingAnalysis();
    a.clear();
    lastTurn = BotTurnReport{};
    lastTurn.player = p;

    // Grows by playSpeedOpenHand for each meld laid or card added, so the throw is timed after
    // them.
    float turnDelay = GameCore::playSpeedFromCornerToBot;
    bool laidSomething = false;

    // Early in the hand (a full deck) the bots do not open at all.
    int TILE_COUNT = countTheCards(p);
    // A deck of exactly 36 still holds the bots back; 35 does not. A bot that has already opened
    // goes on laying melds, since its checks do not use the thresholds.
    const bool hold = GameLogic::getNumOfCardsInMainDeck() >= kHoldDeckSize;
    // Put back only when hold is set: on other turns an opening under isKatlamali may have raised
    // the limits, and an unconditional restore would undo that for the next players.
    const int savedMinTotalOpen = GameCore::minTotalOpen;
    const int savedMinTotalOpenPair = GameCore::minTotalOpenPair;
    if (hold) {
        GameCore::minTotalOpen = kHeldMinTotalOpen;
        GameCore::minTotalOpenPair = kHeldMinTotalOpenPair;
        lastTurn.holdApplied = true;
    }

    // This first pass runs on the hand before the draw, so that worthTaking can judge the discard
    // against the melds and points already held.
    a.firstStage(_cardList);
    _pairs = setPairs(a.color_pairs, a.valid_pairs);
    TILE_COUNT = countTheCards(p);
    a.fillJokerGaps();
    a.secondStage();

    // The draw. TILE_COUNT keeps the count from before it until the next refresh, so
    // the opening below always leaves a drawing bot two cards.
    TILE_COUNT = countTheCards(p);
    // A bot whose hand is already full skips the draw and goes straight to its melds and discard.
    if (TILE_COUNT <= kHandSlots - 1) {
        int drawn = kEmpty;
        // The discard is taken only if the top of the pile is still the card the caller named;
        // otherwise the bot draws from the deck.
        if (takeDiscardEnabled && cardOnCorner >= 0 && !GameCore::droppedCards.empty() &&
            GameCore::droppedCards.back() == cardOnCorner &&
            worthTaking(a, p, cardOnCorner, calculateSeriPlayerPoint())) {
            drawn = cardOnCorner;
            GameCore::droppedCards.pop_back();
            movetrace::card(p, "take", drawn);
            putIntoFirstEmptySlot(p, drawn);
            if (log::debugEnabled()) log::debug("GET TILE FROM CORNER->" + std::to_string(drawn));
            view.TweenFromCorner(p);
            lastTurn.tookDiscard = true;
        } else {
            // No card is left to draw, so the hand ends without a winner and the turn without a
            // discard. The thresholds are restored here because this return bypasses the restore
            // further down.
            if (GameLogic::getNumOfCardsInMainDeck() <= 0) {
                if (hold) {
                    GameCore::minTotalOpen = savedMinTotalOpen;
                    GameCore::minTotalOpenPair = savedMinTotalOpenPair;
                }
                lastTurn.deckEmpty = true;
                GameCore::recordHandEnd(-1, -1);
                view.OnFinishAction(-1, -1, GameCore::playSpeedTurn);
                return;
            }
            drawn = GameLogic::getCardFromMainDeck();
            movetrace::card(p, "draw", drawn);
            putIntoFirstEmptySlot(p, drawn);
            view.PlayDrawSound();
            view.CreateTweenForAIBotsPull(p);
            view.UpdateTotalDeckCardsOnStartOfGame();
            lastTurn.drew = true;
        }
        lastTurn.drawnCard = drawn;
        // The analysis was built before the draw, so the new card must be sorted into it or the
        // later steps would miss it.
        a.sortDrawnCard(drawn);
    }

    // Jokers wait until the drawn card is sorted in; _pairs is then rebuilt, as the earlier copy
    // knows neither.
    a.placeJokers();

    // Opening with runs and colour groups (and later lay-downs once opened).
    _pairs = setPairs(a.color_pairs, a.valid_pairs);
    const int points = calculateSeriPlayerPoint();
    CardList laidSeries;
    const bool openedBefore = GameCore::playerData_didOpenned[p];
    // The strict comparison keeps cards back for the discard. With 10 cards counted before the
    // draw and 11 now in hand, melds of at most 9 cards may go down, leaving two. If the melds are
    // too large, none is laid.
    if (!_pairs.empty() && (points >= GameCore::minTotalOpen || openedBefore) &&
        !GameCore::playerData_isPair[p] && TILE_COUNT >= 4 &&
        static_cast<int>(cardsIn(_pairs)) < TILE_COUNT) {
        if (!openedBefore) {
            // Under isKatlamali the next player must beat this opening: 105 points raise the limit
            // to 106. It is never lowered here.
            if (GameCore::isKatlamali && GameCore::minTotalOpen < points + 1) {
                GameCore::minTotalOpen = points + 1;
            }
            GameCore::playerData_didOpenned[p] = true;
            // Cleared again at the discard if the bot still holds cards, so it is still set when a
            // bot opens and finishes in the same turn.
            GameCore::IS_OPENNED_AND_FINISHED = true;
            movetrace::open(p, false, points);
            const std::string label = view.GetBotNameLabel(p);
            view.SetWarning(label + " " + std::to_string(points) + " " +
                            view.GetLocalizedText("puanlık seri açıyor!"));
            view.SetBotNameLabel(p, label + " (" + std::to_string(points) + ")");
            lastTurn.openedSeries = true;
        }
        for (size_t k = 0; k < _pairs.size(); ++k) {
            const MiddleCardSet set(_pairs[k], _pairs_type[k], true);
            const float delay = GameCore::playSpeedFromCornerToBot +
                                GameCore::playSpeedOpenHand * static_cast<float>(k);
            cardSetsToMiddle(set, p, delay);
            view.PlayBotOpenSound(0.8f, p, static_cast<int>(k), 1);
            // Remembered so that the pairs step does not use the same cards a second time.
            laidSeries.insert(laidSeries.end(), _pairs[k].begin(), _pairs[k].end());
        }
        disableValidPairsTiles(_pairs, p);
        TILE_COUNT = countTheCards(p);
        turnDelay += GameCore::playSpeedOpenHand * static_cast<float>(_pairs.size());
        lastTurn.meldsLaid += static_cast<int>(_pairs.size());
        laidSomething = true;
    }

    // Pairs.
    {
        // Read afresh, because the series step may just have opened the bot; it can then still lay
        // pairs if someone has opened with pairs.
        const bool opened = GameCore::playerData_didOpenned[p];
        const bool consider =
            (!opened && (_pairs.empty() || points < GameCore::minTotalOpen || TILE_COUNT < 4)) ||
            GameCore::playerData_isPair[p] || (GameCore::isPairOpenned && opened);
        if (consider) {
            // The hand as it was when the turn began, less what the series took.
            CardList tiles = copyBotTiles(_cardList);
            // Removes one copy for each card laid, so the twin of a card used in a run can still
            // form a pair. A laid card absent from this list, such as the one just drawn, is
            // passed over.
            for (int code : laidSeries) {
                auto it = std::find(tiles.begin(), tiles.end(), code);
                if (it != tiles.end()) tiles.erase(it);
            }
            const MeldList pairs = getCiftPairs(tiles);
            const int n = static_cast<int>(pairs.size());
            const bool allowed = (!opened && n >= GameCore::minTotalOpenPair) ||
                                 GameCore::playerData_isPair[p] ||
                                 (GameCore::isPairOpenned && opened);
            // All pairs go down or none: five pairs need a count of at least 11, so that a card
            // remains to throw.
            if (n > 0 && allowed && 2 * n < TILE_COUNT) {
                if (!opened) {
                    GameCore::playerData_isPair[p] = true;
                    GameCore::playerData_didOpenned[p] = true;
                    GameCore::IS_OPENNED_AND_FINISHED = true;
                    // Five pairs here mean the next player needs six.
                    if (GameCore::isKatlamali) GameCore::minTotalOpenPair = n + 1;
                    GameCore::isPairOpenned = true;
                    movetrace::open(p, true, n);
                    const std::string label = view.GetBotNameLabel(p);
                    view.SetWarning(label + " " + std::to_string(n) + " " +
                                    view.GetLocalizedText("çift açıyor!"));
                    view.SetBotNameLabel(p, label + " (" + std::to_string(n) +
                                                view.GetLocalizedText("Double") + ")");
                    log::debug("CİFT AC");
                    lastTurn.openedPairs = true;
                }
                for (int k = 0; k < n; ++k) {
                    const CardList& pair = pairs[k];
                    // Takes both cards off the loose list as well, otherwise the later steps would
                    // offer them again. The hand is updated with one call for each card, since
                    // both can have the same code.
                    clearFirst(a.other_tiles, pair[0]);
                    clearFirst(a.other_tiles, pair[1]);
                    disableTile(p, pair[1]);
                    disableTile(p, pair[0]);
                    const MiddleCardSet set({pair[0], pair[1]}, kSetPair, true);
                    cardSetsToMiddle(set, p,
                                     GameCore::playSpeedFromCornerToBot +
                                         GameCore::playSpeedOpenHand * static_cast<float>(k));
                }
                TILE_COUNT = countTheCards(p);
                turnDelay += GameCore::playSpeedOpenHand * static_cast<float>(n);
                lastTurn.meldsLaid += n;
                laidSomething = true;
            }
        }
    }

    // Adding to the table melds.
    if (GameCore::playerData_didOpenned[p]) {
        TILE_COUNT = countTheCards(p);
        if (p == 1 && log::debugEnabled()) log::debug("TILE_COUNT->" + std::to_string(TILE_COUNT));
        if (TILE_COUNT <= 4 || GameLogic::getNumOfCardsInMainDeck() < 5) {
            // Near the end: everything that fits goes, jokers included.
            for (int slot = 0; slot < kHandSlots; ++slot) {
                // Walks the hand itself rather than the analysis, so cards held in runs and groups
                // are offered too.
                const int code = GameLogic::playerCards[p][slot];
                // Stops at one card, which is needed for the discard.
                if (code == kEmpty || TILE_COUNT < 2) continue;
                if (log::debugEnabled()) log::debug("Check card-> " + std::to_string(code));
                bool added = false;
                if (code == kJoker) {
                    added = GamePlayHelper::isleJoker(kJoker, p, true, -1);
                    if (!added) {
                        log::debug("JOKER ISLENEMIYOR!");
                        continue;
                    }
                    turnDelay += GameCore::playSpeedOpenHand;
                } else if (GamePlayHelper::singleBotTileIsCheck(code, p)) {
                    // Raised before the call because isleCard receives it as this card's own
                    // delay; it stays raised if the card is not added.
                    turnDelay += GameCore::playSpeedOpenHand;
                    added = GamePlayHelper::isleCard(code, p, true, -1, turnDelay);
                    if (added && log::debugEnabled())
                        log::debug("ISLE CARD-> " + std::to_string(code));
                }
                if (added) {
                    // The count comes last, after the card has left and owed jokers are dealt
                    // with, as the limit above is tested against it for the next slot.
                    disableTile(p, code);
                    GamePlayHelper::takeOwedJokers(p);
                    TILE_COUNT = countTheCards(p);
                    ++lastTurn.cardsAdded;
                    laidSomething = true;
                }
            }
        } else {
            // Mid-hand: only loose cards, and always keep three.
            for (int& code : a.other_tiles) {
                // With five cards in hand and no jokers coming back, two can be added before the
                // limit of three stops the loop.
                if (code == kEmpty || code == kJoker || TILE_COUNT <= 3) continue;
                if (!GamePlayHelper::singleBotTileIsCheck(code, p)) continue;
                turnDelay += GameCore::playSpeedOpenHand;
                if (GamePlayHelper::isleCard(code, p, true, -1, turnDelay)) {
                    disableTile(p, code);
                    GamePlayHelper::takeOwedJokers(p);
                    // The loop variable is a reference, so this empties the entry in the analysis
                    // and the discard step skips it.
                    code = kEmpty;
                    TILE_COUNT = countTheCards(p);
                    ++lastTurn.cardsAdded;
                    laidSomething = true;
                }
            }
        }
    }
    if (laidSomething) view.UpdateMiddleCardPosition();

    // The limits are shared by all players, so they are put back before the turn ends.
    if (hold) {
        GameCore::minTotalOpen = savedMinTotalOpen;
        GameCore::minTotalOpenPair = savedMinTotalOpenPair;
        if (log::debugEnabled())
            log::debug(std::to_string(GameCore::minTotalOpen) + " temp_minTotalOpen");
    }

    // The discard, chosen in stages: each stage runs only when the earlier ones found
    // nothing.
    TILE_COUNT = countTheCards(p);
    // Accepts a card that does not fit a table meld, which would cost a penalty, and that is still
    // in the hand, since the analysis lists can name cards already laid.
    auto keep = [p](int code) {
        return code != kEmpty && !GamePlayHelper::singleBotTileIsCheck(code, p) &&
               isTileOnBot(code, p);
    };
    CardList candidates;
    for (int code : a.other_tiles) {
        if (code != kJoker && keep(code)) candidates.push_back(code);
    }
    // Next come the incomplete groups, then the live two-card runs, so the melds closest to
    // complete are broken last.
    if (candidates.empty()) {
        for (const CardList& group : a.color_pairs) {
            if (group.size() >= 3) continue;
            for (int code : group) {
                if (keep(code)) candidates.push_back(code);
            }
        }
    }
    if (candidates.empty()) {
        for (const CardList& run : a.straight_pairs) {
            if (!BotAnalysis::isLive(run)) continue;
            for (int code : run) {
                if (keep(code)) candidates.push_back(code);
            }
        }
    }
    // Now complete groups may be broken up as well.
    if (candidates.empty()) {
        for (const CardList& group : a.color_pairs) {
            for (int code : group) {
                if (keep(code)) candidates.push_back(code);
            }
        }
    }
    // Falls back on the hand itself, which also covers cards in complete runs.
    if (candidates.empty()) {
        for (int code : GameLogic::playerCards[p]) {
            if (code != kEmpty && !GamePlayHelper::singleBotTileIsCheck(code, p)) {
                candidates.push_back(code);
            }
        }
    }
    // Every card left fits the table, so the throw will cost a penalty unless it is the last card.
    if (candidates.empty()) {
        for (int code : GameLogic::playerCards[p]) {
            if (code != kEmpty) candidates.push_back(code);
        }
    }
    lastTurn.turnDelay = turnDelay;
    // Reached only with an empty hand; the turn ends without a discard or a recorded hand end.
    if (candidates.empty()) {
        log::error("THE CARD WILL BE THROWN COULDNT FOUND");
        return;
    }
    TILE_WILL_THROW = findThrowTile(candidates, p);
    if (lastTurn.tookDiscard && !GameCore::playerData_didOpenned[p]) {
        logTakenButNotOpened(a, p, cardOnCorner);
    }

    const int thrown = TILE_WILL_THROW;
    disableTile(p, thrown);
    TILE_COUNT = countTheCards(p);
    GameCore::droppedCards.push_back(thrown);
    movetrace::card(p, "discard", thrown);
    lastTurn.discard = thrown;
    const float throwDelay = turnDelay + GameCore::playSpeedTurn;
    // The last card has been thrown and the hand is won. Returning here also means that a
    // finishing joker or fitting card is not penalised.
    if (TILE_COUNT < 1) {
        lastTurn.finished = true;
        GameCore::recordHandEnd(p, thrown);
        view.OnFinishAction(p, thrown, throwDelay);
        view.CreateTweenForBotThrow(p, thrown, throwDelay, false);
        return;
    }
    GameCore::IS_OPENNED_AND_FINISHED = false;
    // One flat penalty is charged, even if the card is a joker and also fits a meld.
    if (thrown == kJoker || GamePlayHelper::singleBotTileIsCheck(thrown, p)) {
        addPenalty(p, kDiscardPenalty);
        movetrace::penalty(p, kDiscardPenalty);
        lastTurn.penalised = true;
    }
    view.CreateTweenForBotThrow(p, thrown, throwDelay, true);
}

}  // namespace lumora
