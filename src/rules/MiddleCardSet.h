#pragma once
#include <vector>

#include "rules/Card.h"

namespace lumora {

// Set types of a meld.
inline constexpr int kSetRun = 0;
inline constexpr int kSetGroup = 1;
inline constexpr int kSetPair = 2;

// One meld: a candidate read from a rack or bot hand, or a meld on the table.
struct MiddleCardSet {
    // A run read right-to-left (decreasing) is stored reversed, so a run's codes always
    // ascend. Groups and pairs are built with isIncreasing true.
    MiddleCardSet(const CardList& cardNums, int typeOfSet, bool isIncreasing);

    CardList cardNumbers;
    int setType = kSetRun;
    // For a candidate read from the human's rack: the rack slots of its card objects
    // (the scene names them "Card_" + slot), in rack order. Empty for bot melds.
    std::vector<int> bigCardObjectList;
};

}  // namespace lumora
