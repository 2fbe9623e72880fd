/*
 * Sets nodes out in left-aligned rows under a drawing, or from the origin downwards if there is
 * none, with y growing upwards.
 */
#include "gr/framework/GRRows.h"

#include "gr/GRGeometry.h"
#include "gr/GRNode.h"

#include <algorithm>
#include <cmath>

void GRPlaceInRowsBelow(const std::vector<GRNode*>& nodes, const GRRect* drawing)
{
    if (nodes.empty())
        return;
    long widest = 0;
    long sides = 0;
    for (GRNode* node : nodes) {
        widest = std::max(widest, node->width());
        sides += std::min(node->width(), node->height());
    }
    // Half the average shorter side, but at least 8. Four nodes of 40 by 20 give a gap of 10 and a
    // row width of 2 * 50 = 100, so two fit in a row.
    const long gap = std::max(8L, sides / static_cast<long>(nodes.size()) / 2);
    long rowWidth
        = static_cast<long>(std::ceil(std::sqrt(static_cast<double>(nodes.size())))) * (widest + gap);
    long left = 0;
    long top = 0;
    if (drawing) {
        left = drawing->x() - drawing->width() / 2;
        top = drawing->y() - drawing->height() / 2 - gap;
        rowWidth = std::max(rowWidth, drawing->width());
    }
    long at = left;
    long rowHeight = 0;
    for (GRNode* node : nodes) {
        // The first test keeps an oversized node from leaving an empty row.
        if (at > left && at + node->width() > left + rowWidth) {
            top -= rowHeight + gap;
            at = left;
            rowHeight = 0;
        }
        node->moveTo(at + node->width() / 2, top - node->height() / 2);
        at += node->width() + gap;
        rowHeight = std::max(rowHeight, node->height());
    }
}
