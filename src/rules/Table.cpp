#include "rules/Table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <utility>

#include "base/Random.h"
#include "rules/Melds.h"
#include "rules/Scoring.h"

namespace lumora {

namespace {

void emit(Events* events, const Event& e) {
    if (events) events->push_back(e);
}

Event event(EventType type, int seat, int card = kEmpty, int meld = -1, int position = -1,
            bool pairs = false, int amount = 0) {
    Event e;
    e.type = type;
    e.seat = static_cast<std::int8_t>(seat);
    e.card = static_cast<std::int8_t>(card);
    e.meld = static_cast<std::int8_t>(meld);
    e.position = static_cast<std::int8_t>(position);
    e.pairs = pairs;
    e.amount = static_cast<std::int16_t>(amount);
    return e;
}

// Point value of a card left in a hand (the joker is charged apart).
int cardValue(int code) {
    const int n = code % kRankCount;
    if (n == kRankAce) return 11;
    if (n > kRankTen) return 10;
    return n + 2;
}

int firstEmptySlot(const Table::Hand& hand) {
    for (int slot = 0; slot < kHandSlots; ++slot) {
        if (hand[slot] == kEmpty) return slot;
    }
    return -1;
}

// The slot of the card: the given one when it holds the card, the lowest holding it
// for -1; -1 when the hand does not hold it there.
int slotOf(const Table::Hand& hand, int code, int slot) {
    if (slot >= 0) return slot < kHandSlots && hand[slot] == code ? slot : -1;
    for (int s = 0; s < kHandSlots; ++s) {
        if (hand[s] == code) return s;
    }
    return -1;
}

bool validSeat(int seat) {
    return seat >= 0 && seat < kPlayerCount;
}

// Puts the jokers owed to the seat into its first free slots.
void takeOwedJokers(Table& t, int seat) {
    while (t.jokersOwed[seat] > 0) {
        const int slot = firstEmptySlot(t.playerCards[seat]);
        if (slot < 0) return;
        t.playerCards[seat][slot] = kJoker;
        t.jokersOwed[seat] -= 1;
    }
}

void sortHand(Table::Hand& hand) {
    // Today's rack order: descending codes, empty slots (-1) last.
    std::sort(hand.begin(), hand.end(), std::greater<>());
}

}  // namespace

// ---- Starting ----

void Table::StartNewGame(Events* events) {
    numOfPlayedGame = 0;
    playersTotalPoints.fill(0);
    for (int hand = 1; hand <= kMaxHandNumber; ++hand) {
        playerPointDatas_positive[hand].fill(0);
        playerPointDatas_negative[hand].fill(0);
    }
    player_turn = Random::Range(0, kPlayerCount);
    StartNewHand(events);
}

void Table::StartNewHand(Events* events) {
    for (int i = 0; i < kDeckSize; ++i)
        CardsInMainDeck[i] = static_cast<std::int8_t>(i / kCopiesPerCode);
    card_index = -1;
    for (Hand& hand : playerCards) hand.fill(kEmpty);

    numOfPlayedGame += 1;
    minTotalOpen = tempMinTotalOpen;
    minTotalOpenPair = kStartMinTotalOpenPair;
    middleCardSetList.clear();
    droppedCards.clear();
    handEnd = HandEndRecord{};
    isPairOpenned = false;
    isKatlamali = tempIsKatlamali;
    IS_OPENNED_AND_FINISHED = false;
    isClickedCiftButton = false;
    playerData_didOpenned.fill(false);
    playerData_isPair.fill(false);
    jokersOwed.fill(0);
    takenDiscard = kEmpty;
    lastDrawn = kEmpty;

    // The indicator is deck slot 0 of the final order and out of play; never the joker.
    // Each retry shuffles the order the last one left, as the game always has.
    do {
        for (int k = 0; k < kDeckSize - 1; ++k) {
            const int r = Random::Range(k, kDeckSize);
            std::swap(CardsInMainDeck[k], CardsInMainDeck[r]);
        }
        card_index = 0;
        GOSTERGE_CARD = CardsInMainDeck[0];
    } while (GOSTERGE_CARD == kJoker);

    // Blocks of 14: the human first, then players 1, 2, 3.
    for (int i = 0; i < kPlayerCount * kDealtCards; ++i) {
        playerCards[i / kDealtCards][i % kDealtCards] = CardsInMainDeck[++card_index];
    }
    for (Hand& hand : playerCards) sortHand(hand);

    player_turn = (player_turn + 1) % kPlayerCount;
    in_game_player_turn = player_turn;
    // The starter's fifteenth card; it begins by discarding.
    playerCards[player_turn][kHandSlots - 1] = CardsInMainDeck[++card_index];
    sortHand(playerCards[player_turn]);
    phase = Phase::MayDiscard;
    emit(events,
         event(EventType::HandStarted, player_turn, GOSTERGE_CARD, -1, -1, false, minTotalOpen));
}

// ---- Queries ----

bool Table::isTileOnBot(int code, int player) const {
    if (!validSeat(player)) return false;
    for (int c : playerCards[player]) {
        if (c == code) return true;
    }
    return false;
}

int Table::getPunishmentPoint(int player) const {
    if (!validSeat(player)) return 0;
    int points = 0;
    for (int code : playerCards[player]) {
        if (code == kEmpty) continue;
        points += code == kJoker ? 25 : cardValue(code);
    }
    return points;
}

bool Table::singleBotTileIsCheck(int code, int player) const {
    // A player always keeps a card for the final discard.
    if (countTheCards(player) < 2) return false;
    if (code == kJoker) return true;
    if (code < 0 || code > kJoker) return false;
    // Asked at every discard of every meld: a run led by a card of another suit, or a
    // group led by one of another rank, is passed over without asking fitCard (which
    // refuses them the same way).
    const int suit = code / kRankCount;
    const int rank = code % kRankCount;
    for (const TableMeld& meld : middleCardSetList) {
        const auto& c = meld.cardNumbers;
        if (!c.empty() && c[0] != kJoker) {
            if (meld.setType == kSetRun && c[0] / kRankCount != suit) continue;
            if (meld.setType == kSetGroup && c[0] % kRankCount != rank) continue;
        }
        std::size_t position = 0;
        if (melds::fitCard(meld, code, position) != melds::Fit::None) return true;
    }
    return false;
}

// ---- The hand end ----

namespace {

// Today's hand-end arithmetic (scoring::scoreCurrentHand) on the table.
void scoreHandEnd(Table& t, Events* events) {
    std::array<scoring::PlayerHand, kPlayerCount> players;
    for (int p = 0; p < kPlayerCount; ++p) {
        players[p].opened = t.playerData_didOpenned[p];
        players[p].openedWithPairs = t.playerData_isPair[p];
        players[p].cardsLeftPoints = t.getPunishmentPoint(p);
    }
    const int finisher = t.handEnd.finisher;
    const int cardNum = t.handEnd.cardNum;
    const scoring::HandScore score =
        scoring::scoreHand(finisher, cardNum, t.IS_OPENNED_AND_FINISHED, players);
    const int h = t.numOfPlayedGame;
    if (h >= 1 && h <= kMaxHandNumber) {
        for (int p = 0; p < kPlayerCount; ++p) {
            // In-hand penalties (51 for an addable discard) are already in the row.
            int& row = t.playerPointDatas_positive[h][p];
            row = scoring::addSaturated(row, score.positive[p]);
            t.playerPointDatas_negative[h][p] = score.negative[p];
            t.playersTotalPoints[p] = scoring::addSaturated(
                t.playersTotalPoints[p], scoring::addSaturated(score.negative[p], row));
        }
    }
    t.phase = Phase::HandOver;
    t.takenDiscard = kEmpty;
    t.lastDrawn = kEmpty;
    emit(events, event(EventType::HandOver, finisher, cardNum, -1, -1, false, score.multiplier));
}

void endHand(Table& t, int finisher, int cardNum, Events* events) {
    t.handEnd = HandEndRecord{true, finisher, cardNum};
    scoreHandEnd(t, events);
}

// After a discard that left cards: the turn passes, or an empty deck ends the hand.
void passTurn(Table& t, Events* events) {
    if (t.getNumOfCardsInMainDeck() <= 0) {
        endHand(t, -1, kEmpty, events);
        return;
    }
    t.IS_OPENNED_AND_FINISHED = false;
    t.in_game_player_turn = (t.in_game_player_turn + 1) % kPlayerCount;
    t.phase = Phase::MayDraw;
    t.takenDiscard = kEmpty;
    t.lastDrawn = kEmpty;
    emit(events, event(EventType::TurnPassed, t.in_game_player_turn));
}

void addPenalty(Table& t, int seat, int points, Events* events) {
    const int h = t.numOfPlayedGame;
    if (h >= 0 && h <= kMaxHandNumber) t.playerPointDatas_positive[h][seat] += points;
    emit(events, event(EventType::Penalty, seat, kEmpty, -1, -1, false, points));
}

}  // namespace

// ---- The moves ----

namespace {

using R = MoveResult;

R draw(Table& t, const Move& m, Events* events) {
    const int p = m.seat;
    if (t.phase == Phase::MayDiscard) return R::refused("Kart atmalısınız!");
    const int slot = firstEmptySlot(t.playerCards[p]);
    if (slot < 0) return R::refused("");
    if (m.type == MoveType::DrawFromDeck) {
        if (t.getNumOfCardsInMainDeck() <= 0) {
            // Nobody can draw any more: the hand ends with no finisher.
            endHand(t, -1, kEmpty, events);
            return R::done();
        }
        const int code = t.CardsInMainDeck[++t.card_index];
        t.playerCards[p][slot] = static_cast<std::int8_t>(code);
        t.lastDrawn = code;
        emit(events, event(EventType::Drawn, p, code));
    } else {
        if (t.droppedCards.empty()) return R::refused("");
        const int code = t.droppedCards.back();
        t.droppedCards.pop_back();
        t.playerCards[p][slot] = static_cast<std::int8_t>(code);
        t.lastDrawn = code;
        if (p == kHumanPlayer) t.takenDiscard = code;
        emit(events, event(EventType::TookDiscard, p, code));
    }
    t.phase = Phase::MayDiscard;
    return R::done();
}

// The human may put a taken discard back while it has not opened: it took the card to
// open with it and could not.
R returnDiscard(Table& t, const Move& m, Events* events) {
    const int p = m.seat;
    if (p != kHumanPlayer || t.phase != Phase::MayDiscard || t.takenDiscard == kEmpty)
        return R::refused("");
    if (t.playerData_didOpenned[p] || t.isClickedCiftButton) return R::refused("");
    const int code = t.takenDiscard;
    if (m.card != kEmpty && m.card != code) return R::refused("");
    const int slot = slotOf(t.playerCards[p], code, m.slot);
    if (slot < 0) return R::refused("");
    t.playerCards[p][slot] = kEmpty;
    t.droppedCards.push_back(static_cast<std::int8_t>(code));
    t.takenDiscard = kEmpty;
    t.lastDrawn = kEmpty;
    t.phase = Phase::MayDraw;
    emit(events, event(EventType::ReturnedDiscard, p, code));
    return R::done();
}

R discard(Table& t, const Move& m, Events* events) {
    const int p = m.seat;
    if (t.phase != Phase::MayDiscard) return R::refused("Kart çekmeden açamazsınız!");
    if (p == kHumanPlayer && t.takenDiscard != kEmpty && !t.playerData_didOpenned[p] &&
        !t.isClickedCiftButton) {
        // A taken discard binds the human to open with it; it goes back instead.
        return R::refused("Seri veya çift açmadan kart çekemezsiniz!");
    }
    const int code = m.card;
    const int slot = slotOf(t.playerCards[p], code, m.slot);
    if (code == kEmpty || slot < 0) return R::refused("");
    // The penalty for a card that fits a table meld. The human's rack asks before the
    // card leaves the hand, the computer players after: a bot's last-but-one card is
    // never charged unless it is the joker. Both kept as they have always played.
    const bool fits = p == kHumanPlayer ? t.singleBotTileIsCheck(code, p) : false;
    t.playerCards[p][slot] = kEmpty;
    t.droppedCards.push_back(static_cast<std::int8_t>(code));
    emit(events, event(EventType::Discarded, p, code));
    const int left = t.countTheCards(p);
    if (left == 0) {
        endHand(t, p, code, events);
        return R::done();
    }
    const bool penalised =
        p == kHumanPlayer ? fits : code == kJoker || t.singleBotTileIsCheck(code, p);
    if (penalised) addPenalty(t, p, kDiscardPenalty, events);
    passTurn(t, events);
    return R::done();
}

// Checks an opening and, when accepted, resolves the hand slot of every laid card.
R checkOpen(const Table& t, const Move& m, std::array<std::int8_t, kHandSlots>& slots, int& laid,
            int& amount) {
    const int p = m.seat;
    if (t.phase != Phase::MayDiscard) return R::refused("Kart çekmeden açamazsınız!");
    if (m.melds.empty() || t.middleCardSetList.size() + m.melds.size() > kMaxTableMelds)
        return R::refused("");
    laid = 0;
    amount = 0;
    for (const TableMeld& meld : m.melds) {
        if ((meld.setType == kSetPair) != m.pairs) return R::refused("");
        if (!melds::describeInvalidMeld(meld).empty()) return R::refused("");
        amount += m.pairs ? 1 : melds::sumSeriPoint(meld);
        laid += static_cast<int>(meld.cardNumbers.size());
    }
    if (!m.slots.empty() && static_cast<int>(m.slots.size()) != laid) return R::refused("");
    const Table::Hand& hand = t.playerCards[p];
    std::array<bool, kHandSlots> used{};
    int k = 0;
    for (const TableMeld& meld : m.melds) {
        for (int code : meld.cardNumbers) {
            int slot = -1;
            if (!m.slots.empty()) {
                slot = m.slots[k];
                if (slot < 0 || slot >= kHandSlots || used[slot] || hand[slot] != code) slot = -1;
            } else {
                for (int s = 0; s < kHandSlots && slot < 0; ++s) {
                    if (!used[s] && hand[s] == code) slot = s;
                }
            }
            if (slot < 0) return R::refused("");
            used[slot] = true;
            slots[k++] = static_cast<std::int8_t>(slot);
        }
    }

    const bool opened = t.playerData_didOpenned[p];
    const int held = t.countTheCards(p);
    if (!m.pairs) {
        if (t.playerData_isPair[p]) return R::refused("");
        if (p == kHumanPlayer && t.isClickedCiftButton)
            return R::refused("Sadece çift kartlar ile elinizi açabilirsiniz.");
        if (!opened && amount < t.minTotalOpen) {
            // With doubling the human may open from 51 points when all but one of the
            // cards left would fit the table.
            bool rescue = false;
            if (p == kHumanPlayer && t.isKatlamali && amount > 50 && held > laid) {
                int rest = 0;
                int addable = 0;
                for (int s = 0; s < kHandSlots; ++s) {
                    if (hand[s] == kEmpty || used[s]) continue;
                    ++rest;
                    addable += t.singleBotTileIsCheck(hand[s], p);
                }
                rescue = addable >= rest - 1;
            }
            if (!rescue) return R::refused("Serilerin toplamı en az");
        }
    } else {
        if (!opened && amount < t.minTotalOpenPair) return R::refused("Elinizde en az");
        // After an opening with series, pairs go down once someone opened with pairs.
        if (opened && !t.playerData_isPair[p] && !t.isPairOpenned) return R::refused("");
    }
    if (laid >= held) return R::refused("Açmak için atılacak kart gerekli!");
    return R::done();
}

R open(Table& t, const Move& m, Events* events) {
    std::array<std::int8_t, kHandSlots> slots{};
    int laid = 0;
    int amount = 0;
    R checked = checkOpen(t, m, slots, laid, amount);
    if (!checked.ok) return checked;
    const int p = m.seat;
    if (!t.playerData_didOpenned[p]) {
        t.playerData_didOpenned[p] = true;
        t.IS_OPENNED_AND_FINISHED = true;
        if (m.pairs) {
            t.playerData_isPair[p] = true;
            t.isPairOpenned = true;
            if (p == kHumanPlayer) t.isClickedCiftButton = true;
            if (t.isKatlamali && t.minTotalOpenPair < amount + 1) t.minTotalOpenPair = amount + 1;
        } else if (t.isKatlamali && t.minTotalOpen < amount + 1) {
            t.minTotalOpen = amount + 1;
        }
        emit(events, event(EventType::Opened, p, kEmpty, -1, -1, m.pairs, amount));
    }
    for (const TableMeld& meld : m.melds) {
        TableMeld laidMeld = meld;
        laidMeld.owner = static_cast<std::int8_t>(p);
        t.middleCardSetList.push_back(laidMeld);
        emit(events, event(EventType::MeldLaid, p, kEmpty,
                           static_cast<int>(t.middleCardSetList.size()) - 1));
    }
    for (int k = 0; k < laid; ++k) t.playerCards[p][slots[k]] = kEmpty;
    t.takenDiscard = kEmpty;
    return R::done();
}

R addCardToMeld(Table& t, const Move& m, Events* events) {
    const int p = m.seat;
    if (t.phase != Phase::MayDiscard) return R::refused("Kart çekmeden açamazsınız!");
    if (!t.playerData_didOpenned[p]) return R::refused("");
    if (t.countTheCards(p) < 2) return R::refused("İşleyemezsiniz! Kartı atıp bitirebilirsiniz!");
    const int code = m.card;
    const int slot = slotOf(t.playerCards[p], code, m.slot);
    if (code == kEmpty || slot < 0) return R::refused("");
    const std::size_t count = t.middleCardSetList.size();
    std::size_t from = 0;
    std::size_t to = count;
    if (m.meld != -1) {
        if (m.meld < 0 || static_cast<std::size_t>(m.meld) >= count) return R::refused("");
        from = static_cast<std::size_t>(m.meld);
        to = from + 1;
    }

    if (code == kJoker) {
        // The first group of three or run decides where the joker goes.
        for (std::size_t i = from; i < to; ++i) {
            TableMeld& meld = t.middleCardSetList[i];
            melds::JokerFit fit = melds::fitJoker(meld, p == kHumanPlayer);
            if (fit == melds::JokerFit::NotARun) continue;
            if (m.end != JokerEnd::Auto && meld.setType == kSetRun) {
                const melds::JokerFit room = melds::fitJoker(meld, true);
                const bool front = m.end == JokerEnd::Front;
                const bool ok =
                    room == melds::JokerFit::Ambiguous ||
                    room == (front ? melds::JokerFit::Prepend : melds::JokerFit::Append);
                if (!ok) return R::refused("");
                fit = front ? melds::JokerFit::Prepend : melds::JokerFit::Append;
            }
            if (fit == melds::JokerFit::None || fit == melds::JokerFit::Ambiguous)
                return R::refused("");
            if (meld.cardNumbers.full()) return R::refused("");
            int position = 0;
            if (fit == melds::JokerFit::Append) {
                meld.cardNumbers.push_back(kJoker);
                position = static_cast<int>(meld.cardNumbers.size()) - 1;
            } else {
                meld.cardNumbers.insert(meld.cardNumbers.begin(), kJoker);
            }
            t.playerCards[p][slot] = kEmpty;
            emit(events, event(EventType::CardAdded, p, kJoker, static_cast<int>(i), position));
            return R::done();
        }
        return R::refused("");
    }

    if (code < 0 || code >= kJoker) return R::refused("");
    for (std::size_t i = from; i < to; ++i) {
        TableMeld& meld = t.middleCardSetList[i];
        std::size_t position = 0;
        const melds::Fit fit = melds::fitCard(meld, code, position);
        if (fit == melds::Fit::None) continue;
        if (fit != melds::Fit::ReplaceJoker && meld.cardNumbers.full()) return R::refused("");
        const int m8 = static_cast<int>(i);
        switch (fit) {
            case melds::Fit::Append:
                meld.cardNumbers.push_back(static_cast<std::int8_t>(code));
                emit(events, event(EventType::CardAdded, p, code, m8,
                                   static_cast<int>(meld.cardNumbers.size()) - 1));
                t.playerCards[p][slot] = kEmpty;
                break;
            case melds::Fit::Prepend:
                meld.cardNumbers.insert(meld.cardNumbers.begin(), static_cast<std::int8_t>(code));
                emit(events, event(EventType::CardAdded, p, code, m8, 0));
                t.playerCards[p][slot] = kEmpty;
                break;
            case melds::Fit::ReplaceJoker: {
                meld.cardNumbers[position] = static_cast<std::int8_t>(code);
                emit(events, event(EventType::CardAdded, p, code, m8, static_cast<int>(position)));
                // The joker goes to the adder's first free slot while the added card is
                // still in the hand; a full hand gets it once that card has left.
                const int free = firstEmptySlot(t.playerCards[p]);
                if (free >= 0) {
                    t.playerCards[p][free] = kJoker;
                } else {
                    t.jokersOwed[p] += 1;
                }
                emit(events,
                     event(EventType::JokerReturned, p, kJoker, m8, static_cast<int>(position)));
                t.playerCards[p][slot] = kEmpty;
                takeOwedJokers(t, p);
                break;
            }
            case melds::Fit::None:
                break;
        }
        return R::done();
    }
    return R::refused("");
}

// An addition may use the human's taken discard (it has opened): once no copy of it is
// left in the hand, nothing is bound to it any more.
R addCard(Table& t, const Move& m, Events* events) {
    R result = addCardToMeld(t, m, events);
    if (result.ok && t.takenDiscard != kEmpty && !t.isTileOnBot(t.takenDiscard, m.seat))
        t.takenDiscard = kEmpty;
    return result;
}

R switchToPairs(Table& t, const Move& m, Events* events) {
    if (m.seat != kHumanPlayer || t.playerData_didOpenned[m.seat]) return R::refused("");
    t.isClickedCiftButton = m.pairs;
    emit(events, event(EventType::PairsSwitched, m.seat, kEmpty, -1, -1, m.pairs));
    return R::done();
}

const char* notOnTurn(MoveType type) {
    switch (type) {
        case MoveType::DrawFromDeck:
        case MoveType::TakeDiscard:
            return "Sıra sizde değil!";
        case MoveType::Open:
            return "Sizin sıranız degil!";
        case MoveType::Discard:
        case MoveType::AddCard:
            return "Kart çekmeden açamazsınız!";
        default:
            return "";
    }
}

}  // namespace

MoveResult Table::apply(const Move& move, Events* events) {
    if (!validSeat(move.seat) || phase == Phase::HandOver) return R::refused("");
    if (move.type == MoveType::SwitchToPairs) return switchToPairs(*this, move, events);
    if (move.seat != in_game_player_turn) return R::refused(notOnTurn(move.type));
    switch (move.type) {
        case MoveType::DrawFromDeck:
        case MoveType::TakeDiscard:
            return draw(*this, move, events);
        case MoveType::ReturnDiscard:
            return returnDiscard(*this, move, events);
        case MoveType::Discard:
            return discard(*this, move, events);
        case MoveType::Open:
            return open(*this, move, events);
        case MoveType::AddCard:
            return addCard(*this, move, events);
        case MoveType::SwitchToPairs:
            break;
    }
    return R::refused("");
}

MoveResult Table::test(const Move& move) const {
    Table copy = *this;
    return copy.apply(move, nullptr);
}

}  // namespace lumora
