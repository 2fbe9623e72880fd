#pragma once

// What every style keeps: after a run that answers GR_LAYOUT_DONE, every node
// stands at a sane place with the size it had (or, in a style that grows
// nodes to fit their edges, at least that size), no two nodes overlap, every
// edge starts on its tail and ends on its head, and no edge repeats a point.

#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace layout_checks {

inline std::string nameOf(GRNode* node)
{
    const char* text = node->pNameText()->pString();
    return text && *text ? text : "(unnamed)";
}

inline bool holds(GRNode* node, long x, long y)
{
    return x >= node->left() && x <= node->right() && y >= node->bottom() && y <= node->top();
}

// The points of the edge from its tail, through its bends, to its head; empty
// when its path is broken.
inline std::vector<std::pair<long, long>> pointsOf(GREdge* edge)
{
    std::vector<std::pair<long, long>> points;
    auto add = [&](GREdge* piece) {
        if (points.empty())
            points.emplace_back(piece->pFromPad()->pPoint()->x(), piece->pFromPad()->pPoint()->y());
        points.emplace_back(piece->pToPad()->pPoint()->x(), piece->pToPad()->pPoint()->y());
    };
    GRPathDigraph* path = edge->pChildPathDigraph();
    if (!path || path->numberOfEdges() == 0) {
        add(edge);
        return points;
    }
    GRNode* current = edge->pFromNode();
    for (long steps = 0; current != edge->pToNode(); ++steps) {
        GREdge* next = nullptr;
        for (GREdge* candidate : GRDListObjects<GREdge>(*path->pEdgeDList())) {
            if (candidate->pFromNode() == current) {
                next = candidate;
                break;
            }
        }
        if (!next || steps > path->numberOfEdges())
            return {};
        add(next);
        current = next->pToNode();
    }
    return points;
}

inline std::string overlapFault(GRDigraph& digraph)
{
    const std::vector<GRNode*> nodes = GRDListSnapshot<GRNode>(digraph.pNodeDList());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            GRNode* node = nodes[i];
            GRNode* other = nodes[j];
            if (node->left() < other->right() && other->left() < node->right()
                && node->bottom() < other->top() && other->bottom() < node->top())
                return nameOf(node) + " and " + nameOf(other) + " overlap";
        }
    }
    return {};
}

} // namespace layout_checks

// What a style may do to the sizes of the nodes it lays out.
enum class GRNodeSizes { Kept, MayGrow };

// Lays the digraph out and answers the first fault of the drawing as text, or
// an empty string.
inline std::string layoutFault(GRDigraph& digraph, GRNodeSizes nodeSizes = GRNodeSizes::Kept)
{
    using namespace layout_checks;
    std::vector<GRNode*> nodes;
    std::vector<std::pair<long, long>> sizes;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph.pNodeDList())) {
        nodes.push_back(node);
        sizes.emplace_back(node->width(), node->height());
    }
    if (const int result = digraph.layout(); result != GR_LAYOUT_DONE)
        return "the layout answered " + std::to_string(result);
    constexpr long far = 1L << 40;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        GRNode* node = nodes[i];
        if (std::labs(node->x()) > far || std::labs(node->y()) > far)
            return nameOf(node) + " is placed out of range";
        if (node->width() < sizes[i].first || node->height() < sizes[i].second)
            return nameOf(node) + " shrank";
        if (nodeSizes == GRNodeSizes::Kept
            && (node->width() != sizes[i].first || node->height() != sizes[i].second))
            return nameOf(node) + " changed its size";
    }
    if (std::string fault = overlapFault(digraph); !fault.empty())
        return fault;
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph.pEdgeDList())) {
        if (edge->isReflexive())
            continue;
        const std::string label = nameOf(edge->pFromNode()) + "->" + nameOf(edge->pToNode());
        const auto points = pointsOf(edge);
        if (points.empty())
            return "the path of " + label + " is broken";
        if (!holds(edge->pFromNode(), points.front().first, points.front().second))
            return label + " does not start on its tail";
        if (!holds(edge->pToNode(), points.back().first, points.back().second))
            return label + " does not end on its head";
        for (std::size_t i = 2; i + 1 < points.size(); ++i) {
            if (points[i] == points[i - 1])
                return label + " repeats a bend";
        }
    }
    return {};
}
