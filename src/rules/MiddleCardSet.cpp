/*
 * Settles the order of a meld's cards once, at construction; the slot list starts empty.
 */
#include "rules/MiddleCardSet.h"

namespace lumora {

MiddleCardSet::MiddleCardSet(const CardList& cardNums, int typeOfSet, bool isIncreasing)
    : cardNumbers(isIncreasing ? cardNums : CardList(cardNums.rbegin(), cardNums.rend())),
      setType(typeOfSet) {}

}  // namespace lumora
