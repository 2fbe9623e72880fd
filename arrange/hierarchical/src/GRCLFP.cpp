/*
 * Rebuilds levels from the coordinates nodes already have, as a list of node lists running from
 * the top down, each sorted by x. The constructor marks the nodes that take part as touched,
 * constructLevelsFromPositions reads those marks, and the destructor clears them. The marks live
 * on the digraph's nodes, so a second search on the same digraph would overwrite the first one's
 * choice.
 */
#include "gr/hierarchical/GRCLFP.h"

#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHTailor.h"

#include <cstdlib>

GRCLFP::GRCLFP(GRDigraph* digraph, GRDList* nodes)
    : digraph_(digraph)
{
    if (!digraph_)
        return;
    if (auto* view = static_cast<GRHDigraph*>(digraph_->pHDigraph()))
        justification_ = view->pHTailor()->hlevelJustification();
    // Old marks must go first, or nodes outside the given list would take part too. A null list
    // means every node of the digraph.
    digraph_->markAllNodesUnTouched();
    for (GRNode* node : GRDListObjects<GRNode>(nodes ? *nodes : *digraph_->pNodeDList()))
        node->touched(1);
}

// Takes nothing over: each object deletes the lists in its levels_, so two objects sharing them
// would delete them twice.
GRCLFP::GRCLFP(const GRCLFP&)
    : GRObject()
{
}

GRCLFP& GRCLFP::operator=(const GRCLFP&)
{
    return *this;
}

GRCLFP::~GRCLFP()
{
    deleteLevels();
    if (digraph_)
        digraph_->markAllNodesUnTouched();
}

void GRCLFP::vCopy(GRObject*)
{
}

void GRCLFP::deleteLevels()
{
    // The inner lists go first, since the cells of levels_ are the way to reach them.
    for (GRDList* nodes : GRDListObjects<GRDList>(levels_))
        delete nodes;
    levels_.deleteAllFromDList();
}

long GRCLFP::lineOf(GRNode* node) const
{
    if (justification_ & 1)
        return node->top();
    if (justification_ & 2)
        return node->bottom();
    return node->y();
}

void GRCLFP::place(GRNode* node, bool exact)
{
    const long y = lineOf(node);
    GRDList* joined = nullptr;
    GRDListOb* before = nullptr;
    for (GRDListOb* cell : GRDListCells(levels_)) {
        auto* nodes = static_cast<GRDList*>(cell->pObject());
        // A level's line is that of its first, leftmost node, so it can shift when a node within
        // maxVariance_ joins further left. The topmost level that fits wins, even if a later one
        // is nearer.
        const long levelY = lineOf(static_cast<GRNode*>(nodes->pFirstDListOb()->pObject()));
        const long difference = std::labs(levelY - y);
        if (exact ? difference == 0 : difference <= maxVariance_) {
            joined = nodes;
            break;
        }
        if (!before && levelY < y)
            before = cell;
    }
    if (!joined) {
        // Levels run from the largest y (the top) down; ties go after.
        joined = new GRDList;
        // A null cell means insertion at the front. With levels at 300 and 100, a node at 200 goes
        // after 300, and one at 400 finds no previous cell and becomes the first level.
        GRDListOb* after = before ? before->pPrevDListOb() : levels_.pLastDListOb();
        levels_.addIntoDList(after, joined);
    }
    GRDListOb* after = joined->pLastDListOb();
    for (GRDListOb* cell = joined->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        if (static_cast<GRNode*>(cell->pObject())->x() > node->x()) {
            after = cell->pPrevDListOb();
            break;
        }
    }
    joined->addIntoDList(after, node);
}

void GRCLFP::constructLevelsFromPositions()
{
    deleteLevels();
    if (!digraph_)
        return;
    auto takesPart = [](GRNode* node, bool laid) {
        auto* view = static_cast<GRHNode*>(node->pHNode());
        return node->touched() && view && (view->isPreviouslyLaid() != 0) == laid;
    };
    // Nodes laid out before go first and join only on an exactly equal line, so they keep their
    // levels apart; the others then join whatever level lies near enough. Nodes without a layered
    // view are left out.
    for (GRNode* node : GRDListObjects<GRNode>(*digraph_->pNodeDList())) {
        if (takesPart(node, true))
            place(node, true);
    }
    for (GRNode* node : GRDListObjects<GRNode>(*digraph_->pNodeDList())) {
        if (takesPart(node, false))
            place(node, false);
    }
}
