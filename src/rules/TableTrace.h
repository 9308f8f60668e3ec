#pragma once
#include "rules/Table.h"

namespace lumora {

// Writes the move-trace lines of what one move (or one hand start) did, from its
// events: the same lines, in the same order, as the game has always traced. Call it
// right after the move with that move's events: the meld and hand-end lines read the
// table as the move left it.
void traceEvents(const Table& table, const Events& events);

}  // namespace lumora
