/*
 * Turns the events of a move into move-trace calls, walking the list once so that the lines come
 * out in event order. Draws, discards and penalties are written from the event alone, while hand
 * starts, melds, added cards and hand ends also look up the table passed in. With tracing off the
 * whole walk is skipped.
 */
#include "rules/TableTrace.h"

#include "log/Trace.h"
#include "rules/MoveTrace.h"

namespace lumora {

namespace {

CardList codesOf(const TableMeld& meld) {
    return CardList(meld.cardNumbers.begin(), meld.cardNumbers.end());
}

}  // namespace

void traceEvents(const Table& t, const Events& events) {
    if (!trace::on()) return;
    for (const Event& e : events) {
        switch (e.type) {
            case EventType::HandStarted:
                movetrace::handStart(t.numOfPlayedGame, e.seat, e.card, e.amount);
                break;
            case EventType::Drawn:
                movetrace::card(e.seat, "draw", e.card);
                break;
            case EventType::TookDiscard:
                movetrace::card(e.seat, "take", e.card);
                break;
            case EventType::ReturnedDiscard:
                movetrace::card(e.seat, "untake", e.card);
                break;
            case EventType::Discarded:
                movetrace::card(e.seat, "discard", e.card);
                break;
            case EventType::Opened:
                movetrace::open(e.seat, e.pairs, e.amount);
                break;
            case EventType::MeldLaid: {
                // The event carries only the meld's index, so cards and set type come from the
                // table; the index must be one that middleCardSetList holds.
                const TableMeld& meld = t.middleCardSetList[static_cast<std::size_t>(e.meld)];
                movetrace::meld(e.seat, e.meld, MiddleCardSet(codesOf(meld), meld.setType, true));
                break;
            }
            case EventType::CardAdded:
                movetrace::add(e.seat, e.meld, e.card,
                               codesOf(t.middleCardSetList[static_cast<std::size_t>(e.meld)]));
                break;
            case EventType::JokerReturned:
                movetrace::jokerBack(e.seat, e.meld);
                break;
            case EventType::Penalty:
                movetrace::penalty(e.seat, e.amount);
                break;
            case EventType::PairsSwitched:
                movetrace::pairsMode(e.seat, e.pairs);
                break;
            // A passed turn writes no line.
            case EventType::TurnPassed:
                break;
            case EventType::HandOver: {
                const int h = t.numOfPlayedGame;
                // The hand number indexes both point tables, so one below 1 or above
                // kMaxHandNumber writes no line. The break leaves only the switch; later events
                // are still traced.
                if (h < 1 || h > kMaxHandNumber) break;
                movetrace::handEnd(h, e.seat, e.card, e.amount, t.playerPointDatas_positive[h],
                                   t.playerPointDatas_negative[h], t.playersTotalPoints);
                break;
            }
        }
    }
}

}  // namespace lumora
