/*
 * Ties a view or a digraph to the node that stands for it in the navigation digraph, and reads its
 * relationships from that node's edges. A view's navigator follows the out edges to digraphs, a
 * digraph's navigator the in edges to views. On destruction both have the manager discard their
 * relationships and then let go of the node.
 */
#include "gr/GRNavigator.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNode.h"

namespace {

// The parent objects of the nodes at one end of the listed navigation edges.
void appendParentObjects(GRDList* list, GRDList* edges, bool fromEnd)
{
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        GRNode* node = fromEnd ? edge->pFromNode() : edge->pToNode();
        // Ends whose node has no parent object are left out.
        if (GRObject* object = node ? node->pParentObject() : nullptr)
            list->addIntoDList(list->pLastDListOb(), object);
    }
}

} // namespace

// ---- GRNavigator ----

GR_COPY_DEFINE(GRNavigator, GRObject());

GRNavigator::~GRNavigator() = default;

void GRNavigator::GRNavigatormemberCopy(const GRNavigator&)
{
}

void GRNavigator::discardNavigationRelationships()
{
}

GRNode* GRNavigator::setpNavigationNode(GRNode* node)
{
    return navigationNode_ = node;
}

GRNode* GRNavigator::getpNavigationNode()
{
    return navigationNode_;
}

// Breaks the link from both sides, so that a node that outlives the owner does not lead to it. The
// parent is left alone if the node already belongs to another object.
void GRNavigator::releaseNavigationNode(GRObject* owner)
{
    GRNode* node = navigationNode_;
    navigationNode_ = nullptr;
    if (node && node->pParentObject() == owner)
        node->pParentObject(nullptr);
}

// ---- GRFromNavigator ----

GRFromNavigator::GRFromNavigator(GRView* view)
    : view_(view)
{
}

GR_COPY_DEFINE(GRFromNavigator, GRNavigator());

GRFromNavigator::~GRFromNavigator()
{
    // Comes before the release, because the relationships are found through the navigation node.
    discardNavigationRelationships();
    releaseNavigationNode(view_);
}

void GRFromNavigator::GRFromNavigatormemberCopy(const GRFromNavigator&)
{
}

void GRFromNavigator::discardNavigationRelationships()
{
    if (!view_ || !getpNavigationNode())
        return;
    // The manager is reached through the digraphs navigated to, which it holds:
    // the view may have left the digraph it was made in.
    GRDList digraphs;
    // The digraphs are gathered first: discarding a relationship removes its edge, and with the
    // last edge the node whose edges would be walked.
    buildNavigateToDigraphDList(&digraphs);
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(digraphs)) {
        if (GRNavigationMgr* manager = digraph->pNavigationMgr())
            manager->discardNavigationRelationship(view_, digraph);
    }
}

int GRFromNavigator::hasNavigateToDigraphs()
{
    GRNode* node = getpNavigationNode();
    return node && node->outDegree() > 0;
}

void GRFromNavigator::buildNavigateToDigraphDList(GRDList* digraphs)
{
    if (!digraphs)
        return;
    digraphs->deleteAllFromDList();
    if (GRNode* node = getpNavigationNode())
        appendParentObjects(digraphs, node->pOutEdgeDList(), false);
}

// ---- GRToNavigator ----

GRToNavigator::GRToNavigator(GRDigraph* digraph)
    : digraph_(digraph)
{
}

GR_COPY_DEFINE(GRToNavigator, GRNavigator());

GRToNavigator::~GRToNavigator()
{
    discardNavigationRelationships();
    releaseNavigationNode(digraph_);
}

void GRToNavigator::GRToNavigatormemberCopy(const GRToNavigator&)
{
}

void GRToNavigator::discardNavigationRelationships()
{
    // The digraph leads straight to its manager; once that pointer is cleared, nothing is
    // discarded here.
    GRNavigationMgr* manager = digraph_ ? digraph_->pNavigationMgr() : nullptr;
    if (!manager || !getpNavigationNode())
        return;
    GRDList views;
    buildNavigateFromViewDList(&views);
    for (GRView* view : GRDListObjects<GRView>(views))
        manager->discardNavigationRelationship(view, digraph_);
}

int GRToNavigator::hasNavigateFromViews()
{
    GRNode* node = getpNavigationNode();
    return node && node->inDegree() > 0;
}

void GRToNavigator::buildNavigateFromViewDList(GRDList* views)
{
    if (!views)
        return;
    // The list is emptied even when there is no navigation node, so old entries do not survive.
    views->deleteAllFromDList();
    if (GRNode* node = getpNavigationNode())
        appendParentObjects(views, node->pInEdgeDList(), true);
}
