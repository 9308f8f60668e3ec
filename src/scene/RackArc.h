#pragma once
// The rack arc: the upper half of an ellipse across the canvas width, highest
// (topY) in the middle and rB lower at the edges.

namespace lumora::shell {

// Fills xs/ys with the arc's points, left to right, one every width / stepSize
// units (at least 1), at most `capacity` of them; returns how many.
int FillRackArc(int width, float rB, float topY, int stepSize, float* xs, float* ys, int capacity);

}  // namespace lumora::shell
