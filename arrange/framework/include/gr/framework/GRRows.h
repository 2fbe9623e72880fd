#pragma once

#include <vector>

class GRNode;
class GRRect;

// Lays the nodes out in rows from left to right, each row under the one
// before, a gap of half their mean smaller side (at least 8) apart. With a
// drawing rectangle the rows start a gap below it at its left edge and are at
// least as wide as it; without one they start at the origin. Rows hold about
// the square root of the count of the widest node.
void GRPlaceInRowsBelow(const std::vector<GRNode*>& nodes, const GRRect* drawing);
