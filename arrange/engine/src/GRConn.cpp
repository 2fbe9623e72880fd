/*
 * Splits a digraph into its connected components by depth-first search. When the walk starts again
 * at a new root, the nodes visited since the last split move into a digraph of their own, held by
 * a node of the digraph of connected digraphs. A connected digraph is left whole. Sequence numbers
 * given before the walk keep node-list order inside each component.
 */
#include "gr/GRConn.h"

#include "GRMarks.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

#include <algorithm>
#include <vector>

GRConn::GRConn(GRDigraph* digraph, int seedMode)
    : GRDFS(digraph, seedMode, 0)
{
}

GR_COPY_DEFINE(GRConn, GRDFS());

GRConn::~GRConn()
{
    // Nodes that moved out are no longer in the digraph's own list, so their travInfos are reached
    // through the components.
    GRDigraph* digraph = pDigraph();
    if (!digraph || !digraph->hasDigraphOfConnectedDigraphs())
        return;
    GRDigraph* components = digraph->pDigraphOfConnectedDigraphs();
    deleteBDigraphTravInfos(components);
    for (GRNode* node : GRDListObjects<GRNode>(*components->pNodeDList())) {
        if (GRDigraph* component = node->pConnectedDigraph())
            deleteTravInfos(component);
    }
}

void GRConn::GRConnmemberCopy(const GRConn& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

void GRConn::preInitTopologicalSort()
{
    GRDFS::preInitTopologicalSort();
    // Components move out in node-list order; number the nodes to restore it.
    long sequence = 0;
    for (GRNode* node : GRDListObjects<GRNode>(*pDigraph()->pNodeDList()))
        pTravInfo(node)->sequence_ = sequence++;
    lastVisitBefore_ = nullptr;
}

void GRConn::postInitTopologicalSort()
{
    GRDFS::postInitTopologicalSort();
    GRDigraph* digraph = pDigraph();
    if (!digraph->hasDigraphOfConnectedDigraphs())
        return;
    // The moved nodes are reset through their components, for the same reason as in the
    // destructor.
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pDigraphOfConnectedDigraphs()->pNodeDList())) {
        GRDigraph* component = node->pConnectedDigraph();
        component->markAllNodesUnTouched();
        component->markAllEdgesUnTraversed();
    }
}

void GRConn::vDisconnectedSubDigraph(GRNode* root)
{
    // The new root stays behind while the finished component leaves.
    if (root)
        setTouched(root, false);
    GRDigraph* components = pDigraph()->pDigraphOfConnectedDigraphs();
    // A null root with no component stored yet means nothing was split off. With three components,
    // the second and third roots move out the first two, and the null call moves the last.
    if (root || components->pNodeDList()->pFirstDListOb())
        moveFinishedComponent();
    if (root)
        setTouched(root, true);
    // Boundary for the next component, whose visits start at the cell after this one.
    lastVisitBefore_ = pTraversalDList()->pLastDListOb();
}

void GRConn::moveFinishedComponent()
{
    GRDigraph* digraph = pDigraph();
    GRDigraph* component = digraph->newDigraph();
    component->layoutStyle(digraph->vLayoutStyle());

    // The component is what was visited since the previous one finished: the
    // nodes of the digraph's own list among them (bend nodes travel with their
    // edges), in node-list order.
    std::vector<GRNode*> nodes;
    GRDListOb* cell
        = lastVisitBefore_ ? lastVisitBefore_->pNextDListOb() : pTraversalDList()->pFirstDListOb();
    for (; cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        if (node->pParentBDigraph() == digraph && isTouched(node))
            nodes.push_back(node);
    }
    // Sequence numbers are unique, so visits c, a from a node list a, b, c come out as a, c.
    std::sort(nodes.begin(), nodes.end(),
        [this](GRNode* a, GRNode* b) { return pTravInfo(a)->sequence_ < pTravInfo(b)->sequence_; });
    for (GRNode* node : nodes) {
        digraph->removeNode(node);
        component->insertNode(node);
    }

    GRNode* holder = digraph->pDigraphOfConnectedDigraphs()->addNode();
    holder->pConnectedDigraph(component);
    component->copyAttributes(digraph);
}
