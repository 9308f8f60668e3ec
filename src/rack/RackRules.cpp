/*
 * Stateless arithmetic for the rack: card places on the arc, swap and row decisions during a drag,
 * and the split of a hand into rows by pairs.
 */
#include "rack/Rack.h"
#include "rack/RackRules.h"

#include <algorithm>

#include "rules/RackReading.h"

namespace lumora::rack {

int rowSpacing(int cardsInRow, int cardSize) { return cardsInRow > cardSize - 2 ? 9 : 10; }

// Centres the row: three cards 10 apart on 200 points get 90, 100 and 110.
int rowArcIndex(int k, int n, int d, int curveSize) {
    return k * d + curveSize / 2 - (d * (n - 1)) / 2;
}

int clampArcOrder(int order, int curveSize) {
    if (order < 0) return 0;
    if (order >= curveSize) return curveSize - 2;
    return order;
}

// Returns 1, -1 or 0. From 100 with threshold 10 and a right neighbour at 140, the pointer must
// pass 120.
int sideSwap(float pointerX, float fromX, float threshold, float place, bool hasLeft, float leftPlace,
             bool hasRight, float rightPlace) {
    if (hasRight && fromX < pointerX - threshold && pointerX > (place + rightPlace) * 0.5f) return 1;
    if (hasLeft && fromX > pointerX + threshold && pointerX < (place + leftPlace) * 0.5f) return -1;
    return 0;
}

// Needs xs in ascending order; beyond either end the end point's height holds.
float arcYAt(const float* xs, const float* ys, int curveSize, float x) {
    if (curveSize <= 0) return 0.0f;
    if (x <= xs[0]) return ys[0];
    for (int i = 1; i < curveSize; ++i) {
        if (x <= xs[i]) {
            const float t = xs[i] > xs[i - 1] ? (x - xs[i - 1]) / (xs[i] - xs[i - 1]) : 1.0f;
            return ys[i - 1] + (ys[i] - ys[i - 1]) * t;
        }
    }
    return ys[curveSize - 1];
}

// Where rows overlap, the lower one wins: with upperY 300, step 100 and height 168, row 0 ends at
// 284 instead of 216.
int rackRowAt(float pointerY, float upperY, float rowStep, float cardHeight, bool middleShown,
              bool lowerShown) {
    const float half = cardHeight * 0.5f;
    if (pointerY > upperY + half) return -1;
    const float upperEnds = middleShown ? upperY - rowStep + half : upperY - half;
    if (pointerY > upperEnds) return 0;
    const float middleEnds = lowerShown ? upperY - 2.0f * rowStep + half : upperY - rowStep - half;
    if (pointerY > middleEnds) return 1;
    return 2;
}

RowCodes pairsArrangement(const CardList& handCodes) {
    CardList sorted = handCodes;
    std::sort(sorted.begin(), sorted.end());
    const MeldList pairs = findPairs(sorted);
    CardList singles = sorted;
    for (const CardList& pair : pairs) {
        for (int code : pair) {
            // Removes one copy per paired code, so a third equal card stays single.
            auto it = std::find(singles.begin(), singles.end(), code);
            if (it != singles.end()) singles.erase(it);
        }
    }
    RowCodes rows;
    int r = 0;
    int c = 0;
    for (const CardList& pair : pairs) {
        // Three pairs fill a row; the last row takes whatever remains.
        if (c >= 5 && r < 2) {
            ++r;
            c = 0;
        }
        for (int code : pair) rows.row(r).push_back(code);
        c += 2;
    }
    for (int code : singles) {
        // Singles continue in the last pair's row until it holds six.
        if (c >= 6 && r < 2) {
            ++r;
            c = 0;
        }
        rows.row(r).push_back(code);
        ++c;
    }
    return rows;
}

}  // namespace lumora::rack
