/*
 * Keeps the circular style's data for one node: its cluster, group, address, diagonal and edge
 * lists. Cluster links and placing state are cleared before a layout, edge lists and lengths after
 * it. The edge lists are paired with indexes that addCEdge and takeCEdge use to add and find
 * cells.
 */
#include "gr/circular/GRCNode.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/circular/GRCluster.h"

#include <cmath>

GRCNode::GRCNode(GRSharedView* sharedView)
    : GRStyleNode(sharedView)
{
}

GRCNode::~GRCNode()
{
    // A cluster must not keep naming a node that is gone.
    if (cluster_)
        if (GRNode* node = pNode())
            cluster_->forgetNode(node);
}

void GRCNode::vCopy(GRObject* other)
{
    // Cluster links and edge lists are not copied here; an object of another type changes nothing.
    auto* source = dynamic_cast<GRCNode*>(other);
    if (!source || source == this)
        return;
    GRStyleNode::vCopy(other);
    groupID_ = source->groupID_;
    diagonalLengthPlus_ = source->diagonalLengthPlus_;
    halfDiagonalLengthPlus_ = source->halfDiagonalLengthPlus_;
}

long GRCNode::sizeOf()
{
    return static_cast<long>(sizeof(GRCNode));
}

void GRCNode::preLayoutReset()
{
    GRStyleNode::preLayoutReset();
    cluster_ = nullptr;
    childCluster_ = nullptr;
    whereAmI_ = 0;
    // 3 means undecided: GRCluster::placeNode picks 1 or 2 when it meets it.
    placeKey_ = 3;
    subSiteOutNode(0);
}

void GRCNode::postLayoutReset()
{
    for (GRDList* list : {&cEdges_, &inCEdges_, &outCEdges_, &subSiteOutEdges_})
        list->deleteAllFromDList();
    diagonalLengthPlus_ = 0.0;
    halfDiagonalLengthPlus_ = 0.0;
    GRStyleNode::postLayoutReset();
}

GRIPAddress* GRCNode::pIPAddress()
{
    GRNode* node = pNode();
    ipAddress_.pDigraph(node ? node->pDigraph() : nullptr);
    return &ipAddress_;
}

int GRCNode::groupID(int group)
{
    // An unchanged group must not mark the digraph for recalculation.
    if (group == groupID_)
        return groupID_;
    if (GRNode* node = pNode())
        if (GRDigraph* digraph = node->pDigraph())
            digraph->needsRecalculation(1);
    return groupID_ = group;
}

GRNode* GRCNode::pOther(GREdge* e)
{
    // A self-loop gives the node itself.
    return e->pToNode() == pNode() ? e->pFromNode() : e->pToNode();
}

double GRCNode::diagonalLengthPlus(double factor)
{
    GRNode* node = pNode();
    const long w = node ? node->width() : 0;
    const long h = node ? node->height() : 0;
    // A 30 by 40 node with factor 1.5 gives 50 * 1.5 = 75, and 37.5 for the half.
    diagonalLengthPlus_ = std::sqrt(static_cast<double>(w * w + h * h)) * factor;
    halfDiagonalLengthPlus_ = diagonalLengthPlus_ * 0.5;
    return diagonalLengthPlus_;
}

GRDListIndex& GRCNode::cEdgeIndex(GRDList* list)
{
    return list == &inCEdges_ ? inCEdgeCells_ : list == &outCEdges_ ? outCEdgeCells_ : cEdgeCells_;
}

GRDListOb* GRCNode::addCEdge(GRDList* list, GREdge* e)
{
    return cEdgeIndex(list).add(*list, list->pLastDListOb(), e);
}

// The unlinked cell is handed back, not deleted.
GRDListOb* GRCNode::takeCEdge(GRDList* list, GREdge* e)
{
    return cEdgeIndex(list).take(*list, e);
}
