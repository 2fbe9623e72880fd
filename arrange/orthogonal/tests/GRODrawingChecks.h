#pragma once

// Checks of a finished orthogonal drawing beside those every style keeps
// (GRLayoutFault.h): the pieces of every edge are horizontal or vertical and
// meet at right angles, and no piece crosses a node other than its edge's
// ends. Each check answers the first fault it finds as text, or an empty
// string.

#include "GRLayoutFault.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/orthogonal/GRODigraph.h"
#include "gr/orthogonal/GROExpert.h"
#include "gr/orthogonal/GROTailor.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace orthogonal_checks {

struct Piece {
    long x1, y1, x2, y2;
    bool horizontal() const { return y1 == y2 && x1 != x2; }
    bool vertical() const { return x1 == x2 && y1 != y2; }
    bool point() const { return x1 == x2 && y1 == y2; }
};

inline std::string name(GRNode* node)
{
    const char* text = node->pNameText()->pString();
    return text && *text ? text : "(unnamed)";
}

// Pad to pad along the chain of the edge's path, from its source.
inline std::vector<Piece> piecesOf(GREdge* edge, std::string& fault)
{
    std::vector<Piece> pieces;
    auto add = [&](GREdge* piece) {
        pieces.push_back({piece->pFromPad()->pPoint()->x(), piece->pFromPad()->pPoint()->y(),
            piece->pToPad()->pPoint()->x(), piece->pToPad()->pPoint()->y()});
    };
    GRPathDigraph* path = edge->pChildPathDigraph();
    if (!path || path->numberOfEdges() == 0) {
        add(edge);
        return pieces;
    }
    GRNode* current = edge->pFromNode();
    for (long steps = 0; current != edge->pToNode(); ++steps) {
        GREdge* next = nullptr;
        for (GRDListOb* cell = path->pEdgeDList()->pFirstDListOb(); cell && !next;
             cell = cell->pNextDListOb()) {
            auto* candidate = static_cast<GREdge*>(cell->pObject());
            if (candidate->pFromNode() == current)
                next = candidate;
        }
        if (!next || steps > path->numberOfEdges()) {
            fault = "the path of " + name(edge->pFromNode()) + "->" + name(edge->pToNode()) + " is broken";
            return pieces;
        }
        add(next);
        current = next->pToNode();
    }
    return pieces;
}

// Whether the open interiors of the piece and the node's rectangle meet.
inline bool crosses(const Piece& piece, GRNode* node)
{
    const long left = node->left();
    const long right = node->right();
    const long bottom = node->bottom();
    const long top = node->top();
    const long x1 = std::min(piece.x1, piece.x2);
    const long x2 = std::max(piece.x1, piece.x2);
    const long y1 = std::min(piece.y1, piece.y2);
    const long y2 = std::max(piece.y1, piece.y2);
    if (piece.horizontal())
        return piece.y1 > bottom && piece.y1 < top && x1 < right && x2 > left;
    if (piece.vertical())
        return piece.x1 > left && piece.x1 < right && y1 < top && y2 > bottom;
    return false;
}

inline std::vector<GRNode*> nodesOf(GRDigraph& digraph)
{
    std::vector<GRNode*> nodes;
    for (GRDListOb* cell = digraph.pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        nodes.push_back(static_cast<GRNode*>(cell->pObject()));
    return nodes;
}

inline std::string edgeFaults(GRDigraph& digraph)
{
    const std::vector<GRNode*> nodes = nodesOf(digraph);
    for (GRDListOb* cell = digraph.pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (edge->isReflexive())
            continue;
        const std::string label = name(edge->pFromNode()) + "->" + name(edge->pToNode());
        std::string fault;
        const std::vector<Piece> pieces = piecesOf(edge, fault);
        if (!fault.empty())
            return fault;
        const Piece* previous = nullptr;
        for (const Piece& piece : pieces) {
            if (!piece.horizontal() && !piece.vertical() && !piece.point())
                return "a piece of " + label + " is diagonal";
            if (previous && (previous->x2 != piece.x1 || previous->y2 != piece.y1))
                return "the pieces of " + label + " do not meet";
            if (previous && !previous->point() && !piece.point()
                && previous->horizontal() == piece.horizontal())
                return "a bend of " + label + " is not a right angle";
            for (GRNode* node : nodes) {
                if (node != edge->pFromNode() && node != edge->pToNode() && crosses(piece, node))
                    return "a piece of " + label + " crosses " + name(node);
            }
            if (!piece.point())
                previous = &piece;
        }
    }
    return {};
}

// A drawing laid out by the caller: no two nodes overlap, and the edges are
// orthogonal.
inline std::string drawingFault(GRDigraph& digraph)
{
    std::string fault = layout_checks::overlapFault(digraph);
    return fault.empty() ? edgeFaults(digraph) : fault;
}

using Arcs = std::vector<std::pair<int, int>>;

// A digraph in the orthogonal style: n boxes named n0, n1, ... of one size,
// joined by the arcs (pairs of node indices).
struct Drawing {
    explicit Drawing(int n, const Arcs& arcs = {}, long width = 40, long height = 40)
    {
        digraph.layoutStyle(GR_STYLE_ORTHOGONAL);
        for (int i = 0; i < n; ++i) {
            GRNode* node = digraph.addNode();
            node->resize(width, height);
            node->pNameText()->pString(("n" + std::to_string(i)).c_str());
            nodes.push_back(node);
        }
        for (auto [a, b] : arcs)
            edges.push_back(digraph.addEdge(nodes[std::size_t(a)], nodes[std::size_t(b)]));
    }
    GRODigraph* view() { return static_cast<GRODigraph*>(digraph.pODigraph()); }
    GROTailor* tailor() { return view()->pOTailor(); }
    GROExpert* expert() { return view()->pOExpert(); }

    GRDigraph digraph{nullptr, 3};
    std::vector<GRNode*> nodes;
    std::vector<GREdge*> edges;
};

} // namespace orthogonal_checks
