#pragma once

namespace lumora {

// How the current hand ended. One definition for the static rule state and the table
// model, so code that reads both (the tests comparing them) can include both.
struct HandEndRecord {
    bool ended = false;
    int finisher = -1;  // player index, or -1 when nobody finished (the deck ran out)
    int cardNum = -1;   // the finishing discard, or -1
};

}  // namespace lumora
