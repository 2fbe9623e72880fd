// Folding the part of a digraph that hangs below or above a node into the
// digraph's fold digraph, and unfolding it all at once, level by level or
// one edge at a time. The nodes' touched marks are the scratch marks; every
// node is untouched before and after.
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRTailor.h"

#include <utility>
#include <vector>

namespace {

bool alongOutEdges(int direction)
{
    return direction == 1 || direction == 3;
}

bool alongInEdges(int direction)
{
    return direction == 2 || direction == 3;
}

void append(GRDList* list, GRObject* object)
{
    if (list)
        list->addIntoDList(list->pLastDListOb(), object);
}

void appendOnce(GRDList* list, GRObject* object)
{
    if (list)
        list->setAddIntoDList(list->pLastDListOb(), object);
}

// Levels left after one step: -1 stays -1; 0 means stop here.
int stepDown(int levels)
{
    return levels == -1 ? -1 : levels - 1;
}

} // namespace

int GRNode::foldDirection(int direction)
{
    GRDigraph* digraph = pLiveDigraph();
    GRTailor* tailor = digraph ? digraph->pTailor() : nullptr;
    return tailor && tailor->undirected() ? 3 : direction;
}

void GRNode::foldChildren(GRDList* nodes, GRDList* edges, int remove)
{
    fold(foldDirection(1), nodes, edges, remove);
}

void GRNode::foldParents(GRDList* nodes, GRDList* edges, int remove)
{
    fold(foldDirection(2), nodes, edges, remove);
}

void GRNode::unfoldChildren(int levels, GRDList* nodes, GRDList* edges, int bringBack)
{
    unfold(foldDirection(1), levels, nodes, edges, bringBack);
}

void GRNode::unfoldParents(int levels, GRDList* nodes, GRDList* edges, int bringBack)
{
    unfold(foldDirection(2), levels, nodes, edges, bringBack);
}

// ---- Folding ----

void GRNode::fold(int direction, GRDList* nodes, GRDList* edges, int remove)
{
    if (nodes)
        nodes->deleteAllFromDList();
    if (edges)
        edges->deleteAllFromDList();
    GRDigraph* digraph = pLiveDigraph();
    if (!digraph)
        return;

    touched(1);
    if (alongOutEdges(direction)) {
        for (GREdge* edge : GRDListObjects<GREdge>(outEdges_))
            edge->pToNode()->foldRecursively(direction);
    }
    if (alongInEdges(direction)) {
        for (GREdge* edge : GRDListObjects<GREdge>(inEdges_))
            edge->pFromNode()->foldRecursively(direction);
    }
    touched(0);

    auto folds = [this](GREdge* edge) {
        GRNode* from = edge->pFromNode();
        GRNode* to = edge->pToNode();
        return (from && from->touched()) || (to && to->touched()) || (from == this && to == this);
    };
    std::vector<GREdge*> moved;
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        if (!folds(edge))
            continue;
        if (remove) {
            digraph->removeEdge(edge);
            moved.push_back(edge);
        }
        append(edges, edge);
    }
    GRDigraph* foldDigraph = remove ? digraph->pFoldDigraph() : nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList())) {
        if (!node->touched())
            continue;
        if (remove) {
            digraph->removeNode(node);
            foldDigraph->insertNode(node);
        }
        append(nodes, node);
        node->touched(0);
    }
    // An end whose node stayed visible stays disconnected, remembering it.
    for (GREdge* edge : moved)
        foldDigraph->insertEdge(edge, edge->pFromNode(), edge->pToNode());
}

void GRNode::foldRecursively(int direction)
{
    // Marks everything reachable that is not marked yet; a stack of its own
    // keeps long chains off the call stack.
    std::vector<GRNode*> pending{this};
    while (!pending.empty()) {
        GRNode* node = pending.back();
        pending.pop_back();
        if (node->touched())
            continue;
        node->touched(1);
        if (alongOutEdges(direction)) {
            for (GREdge* edge : GRDListObjects<GREdge>(node->outEdges_))
                pending.push_back(edge->pToNode());
        }
        if (alongInEdges(direction)) {
            for (GREdge* edge : GRDListObjects<GREdge>(node->inEdges_))
                pending.push_back(edge->pFromNode());
        }
    }
}

// ---- Unfolding ----

void GRNode::unfold(int direction, int levels, GRDList* nodes, GRDList* edges, int bringBack)
{
    if (levels != -1 && levels < 1)
        return;
    if (nodes)
        nodes->deleteAllFromDList();
    if (edges)
        edges->deleteAllFromDList();
    GRDigraph* digraph = pLiveDigraph();
    if (!digraph || !digraph->pQueryFoldDigraph())
        return;

    // The visible nodes to unfold at, found level by level; each level's
    // entries are expanded from the last to the first.
    std::vector<std::pair<GRNode*, int>> work{{this, levels}};
    std::size_t levelBegin = 0;
    while (levelBegin < work.size()) {
        const std::size_t levelEnd = work.size();
        for (std::size_t i = levelEnd; i-- > levelBegin;) {
            auto [node, depth] = work[i];
            if (depth != -1 && depth <= 1)
                continue;
            node->touched(1);
            const int next = stepDown(depth);
            if (alongOutEdges(direction)) {
                for (GREdge* edge : GRDListObjects<GREdge>(node->outEdges_)) {
                    if (!edge->pToNode()->touched())
                        work.emplace_back(edge->pToNode(), next);
                }
            }
            if (alongInEdges(direction)) {
                for (GREdge* edge : GRDListObjects<GREdge>(node->inEdges_)) {
                    if (!edge->pFromNode()->touched())
                        work.emplace_back(edge->pFromNode(), next);
                }
            }
        }
        levelBegin = levelEnd;
    }

    for (auto [node, depth] : work) {
        node->unfoldAux(direction, depth, nodes, edges, bringBack);
        node->touched(0);
    }
    if (bringBack) {
        digraph->positionPads();
        digraph->occlude();
    }
}

void GRNode::unfoldAux(int direction, int levels, GRDList* nodes, GRDList* edges, int insert)
{
    if (levels != -1 && levels < 1)
        return;
    levels = stepDown(levels);
    GRDigraph* digraph = pLiveDigraph();
    GRDigraph* foldDigraph = digraph ? digraph->pQueryFoldDigraph() : nullptr;
    if (!foldDigraph)
        return;
    foldDigraph->markAllNodesUnTouched();

    // This node's folded neighbours, and what hangs from them.
    for (GREdge* edge : GRDListObjects<GREdge>(*foldDigraph->pDisconnectedEdgeDList())) {
        if (edge->pFromNode() == this && alongOutEdges(direction) && edge->pToPad()->connected())
            edge->pToNode()->unfoldAuxRecursively(direction, levels);
        if (edge->pToNode() == this && alongInEdges(direction) && edge->pFromPad()->connected())
            edge->pFromNode()->unfoldAuxRecursively(direction, levels);
    }

    std::vector<GREdge*> comingBack;
    std::vector<GREdge*> lost;
    for (GREdge* edge : GRDListObjects<GREdge>(*foldDigraph->pEdgeDList())) {
        const bool fromConnected = edge->pFromPad()->connected();
        const bool toConnected = edge->pToPad()->connected();
        const bool fromBack = fromConnected && edge->pFromNode()->touched();
        const bool toBack = toConnected && edge->pToNode()->touched();
        bool back = false;
        if (fromConnected && toConnected) {
            back = fromBack && toBack;
            // The edge stays folded, now waiting at the node that leaves.
            if (fromBack != toBack && insert)
                edge->disconnect(fromBack ? 1 : 2, 1);
        } else if (fromConnected) {
            back = fromBack;
        } else if (toConnected) {
            back = toBack;
        } else {
            back = true;
        }
        if (!back)
            continue;
        // An end waiting for a node that is no longer visible cannot come back.
        auto waitsInVain = [digraph](GRPad* pad) {
            return !pad->connected() && (!pad->pNode() || pad->pNode()->pParentBDigraph() != digraph);
        };
        if (waitsInVain(edge->pFromPad()) || waitsInVain(edge->pToPad())) {
            lost.push_back(edge);
            continue;
        }
        if (insert) {
            foldDigraph->removeEdge(edge);
            comingBack.push_back(edge);
        }
        appendOnce(edges, edge);
    }
    // Only a real unfold deletes them; a query leaves the fold digraph alone.
    if (insert) {
        for (GREdge* edge : lost)
            foldDigraph->discardEdge(edge);
    }

    for (GRNode* node : GRDListObjects<GRNode>(*foldDigraph->pNodeDList())) {
        if (!node->touched())
            continue;
        if (insert) {
            foldDigraph->removeNode(node);
            digraph->insertNode(node);
        }
        appendOnce(nodes, node);
        node->touched(0);
    }
    for (GREdge* edge : comingBack)
        digraph->insertEdge(edge, edge->pFromNode(), edge->pToNode());
}

void GRNode::unfoldAuxRecursively(int direction, int levels)
{
    // A depth-first walk in the order a recursive one takes, so that a node
    // reached on two ways of different length is marked with the same levels.
    struct Frame {
        GRNode* node;
        int levels;
        GRDListOb* cursor;
        bool inEdges;
    };
    std::vector<Frame> stack;
    auto enter = [&stack, direction](GRNode* node, int left) {
        if (node->touched())
            return;
        node->touched(1);
        if (left != -1 && left < 1)
            return;
        const int next = stepDown(left);
        if (alongOutEdges(direction))
            stack.push_back({node, next, node->outEdges_.pFirstDListOb(), false});
        else
            stack.push_back({node, next, node->inEdges_.pFirstDListOb(), true});
    };
    enter(this, levels);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.cursor) {
            if (!frame.inEdges && alongInEdges(direction)) {
                frame.inEdges = true;
                frame.cursor = frame.node->inEdges_.pFirstDListOb();
                continue;
            }
            stack.pop_back();
            continue;
        }
        auto* edge = static_cast<GREdge*>(frame.cursor->pObject());
        frame.cursor = frame.cursor->pNextDListOb();
        const int next = frame.levels;
        if (!frame.inEdges && edge->pToPad()->connected())
            enter(edge->pToNode(), next);
        else if (frame.inEdges && edge->pFromPad()->connected())
            enter(edge->pFromNode(), next);
    }
}

void GRNode::buildFoldedEdgeDList(GRDList* edges)
{
    if (!edges)
        return;
    edges->deleteAllFromDList();
    GRDigraph* digraph = pLiveDigraph();
    GRDigraph* foldDigraph = digraph ? digraph->pQueryFoldDigraph() : nullptr;
    if (!foldDigraph)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*foldDigraph->pDisconnectedEdgeDList())) {
        if (edge->pFromNode() == this || edge->pToNode() == this)
            append(edges, edge);
    }
}

GREdge* GRNode::unfoldEdge(GREdge* edge)
{
    if (!edge)
        return nullptr;
    GRNode* other = edge->pFromNode() == this ? edge->pToNode()
        : edge->pToNode() == this             ? edge->pFromNode()
                                              : nullptr;
    GRDigraph* digraph = pLiveDigraph();
    GRDigraph* foldDigraph = digraph ? digraph->pQueryFoldDigraph() : nullptr;
    if (!other || !foldDigraph)
        return nullptr;
    GRBDigraph* otherHolder = other->pParentBDigraph();
    if (otherHolder != digraph && otherHolder != foldDigraph)
        return nullptr;
    // The fold digraph's disconnected edges are exactly its edges with an end
    // that is not connected.
    const bool dangling = !edge->pFromPad()->connected() || !edge->pToPad()->connected();
    if (edge->pParentBDigraph() != foldDigraph || !dangling)
        return nullptr;

    foldDigraph->removeEdge(edge);
    digraph->insertEdge(edge, edge->pFromNode(), edge->pToNode());
    if (otherHolder == foldDigraph) {
        // The other node comes back with this edge only; its own folded
        // edges stay behind, waiting at it.
        for (GREdge* in : GRDListObjects<GREdge>(other->inEdges_))
            in->disconnect(2, 1);
        for (GREdge* out : GRDListObjects<GREdge>(other->outEdges_))
            out->disconnect(1, 1);
        foldDigraph->removeNode(other);
        digraph->insertNode(other);
    }
    return edge;
}
