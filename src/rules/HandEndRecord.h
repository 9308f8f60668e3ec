#pragma once

namespace lumora {

// How the current hand ended; the static rule state and the table share it.
struct HandEndRecord {
    bool ended = false;
    int finisher = -1;  // player index, or -1 when nobody finished (the deck ran out)
    int cardNum = -1;   // the finishing discard, or -1
    friend bool operator==(const HandEndRecord&, const HandEndRecord&) = default;
};

}  // namespace lumora
