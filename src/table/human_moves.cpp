// Seat 0's moves on the table model: applied, traced, and a hand they end noted.
#include "rules/TableTrace.h"
#include "table/TableArea.h"

lumora::MoveResult TableArea::ApplyHumanMove(const lumora::Move& move, lumora::Events& events,
                                               bool traced) {
    events.clear();
    const lumora::MoveResult result = table.apply(move, &events);
    if (!result.ok) return result;
    if (traced) lumora::traceEvents(table, events);
    TakeHandEndPoints(events);
    if (humanMoveApplied) humanMoveApplied(events);
    return result;
}

void TableArea::TakeHandEndPoints(const lumora::Events& events) {
    for (const lumora::Event& e : events) {
        if (e.type != lumora::EventType::HandOver) continue;
        handScoredOnTable = true;
    }
}
