// Navigation associations and collapsing: drawing the digraphs a node
// navigates to inside it, through an intermediate drawing with one node per
// collapsed digraph, and expanding them again.
#include "GRDigraphStyle.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNavigationMgr.h"
#include "gr/GRNavigator.h"
#include "gr/GRNode.h"
#include "gr/GRSharedView.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/GRTransform.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/GRStyleNode.h"

namespace {

// Null when the node has no navigator or the navigator has no navigation node, so callers must
// check.
GRNode* navigationNodeOf(GRNode* node)
{
    GRFromNavigator* navigator = node->pQueryFromNavigator();
    return navigator ? navigator->getpNavigationNode() : nullptr;
}

} // namespace

GRNavigationMgr* GRNode::pLiveNavigationMgr()
{
    // A node that has left its digraph has no manager here, and the collapsing steps then do
    // nothing.
    GRDigraph* digraph = pLiveDigraph();
    return digraph ? digraph->pNavigationMgr() : nullptr;
}

// Called on a node of the navigation digraph, not on the view it stands for. Links both ways: the
// object's navigator to this node, and this node to the object.
void GRNode::addNavigationAssociation(GRObject* object)
{
    if (!object)
        return;
    if (GRNavigator* navigator = object->pNavigator())
        navigator->setpNavigationNode(this);
    parentObject_ = object;
}

void GRNode::discardNavigationAssociation()
{
    GRObject* object = parentObject_;
    if (!object)
        return;
    parentObject_ = nullptr;
    GRNavigator* navigator = object->pNavigator();
    // The navigator may have been given another node meanwhile; that link is kept.
    if (navigator && navigator->getpNavigationNode() == this)
        navigator->setpNavigationNode(nullptr);
}

int GRNode::hasNavigateToDigraphs()
{
    GRFromNavigator* navigator = pQueryFromNavigator();
    return navigator && navigator->hasNavigateToDigraphs();
}

// The collapse mark is kept on the out edges of the navigation node, one for each relationship, so
// a node can show some of its digraphs and not others.
int GRNode::hasCollapsedDigraphs()
{
    GRNode* node = navigationNodeOf(this);
    if (!node)
        return 0;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
        if (edge->collapsed())
            return 1;
    }
    return 0;
}

void GRNode::buildCollapsedDigraphDList(GRDList* digraphs)
{
    if (!digraphs)
        return;
    digraphs->deleteAllFromDList();
    GRNode* node = navigationNodeOf(this);
    if (!node)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
        GRObject* digraph = edge->collapsed() ? edge->pToNode()->pParentObject() : nullptr;
        if (digraph)
            digraphs->addIntoDList(digraphs->pLastDListOb(), digraph);
    }
}

// ---- Collapsing ----

int GRNode::collapse(int drawingOrder)
{
    // Must come before the edges are marked: it saves nothing once a digraph is collapsed into the
    // node.
    setupHistoryRectangle();
    // 7 means at least one digraph was newly collapsed, 9 that none was but a collapsed one needs
    // recalculation, 8 that there is nothing to do, and 10 that the node has no manager or no
    // relationships. Only 7 and 9 need new geometry.
    const int result = topologicalCollapse();
    if (result == 7 || result == 9) {
        geometricCollapse();
        if (result == 7 && drawingOrder)
            setDigraphDrawingOrderOf(pLiveDigraph());
    }
    return result;
}

void GRNode::setupHistoryRectangle()
{
    GRNavigationMgr* manager = pLiveNavigationMgr();
    if (!manager || !manager->restoreNodeSizesOnExpand() || manager->topDown())
        return;
    // Saves the size on the first collapse only. If a node of 40 by 20 grows to 300 by 200 and
    // then collapses another digraph, the history still says 40 by 20.
    if (!hasNavigateToDigraphs() || hasCollapsedDigraphs())
        return;
    GRRect* history = pHistoryRect();
    history->width(rect_.width());
    history->height(rect_.height());
}

int GRNode::topologicalCollapse()
{
    GRNavigationMgr* manager = pLiveNavigationMgr();
    GRNode* node = navigationNodeOf(this);
    if (!manager || !node || node->outDegree() == 0)
        return 10;
    int result = 8;
    // Tested before new marks are set, so it concerns only digraphs that were collapsed earlier.
    // One new mark below turns the answer into 7.
    if (!manager->topDown() && collapsedGraphsNeedsRecalculation())
        result = 9;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList())) {
        if (markCollapsedAlongEdge(edge))
            result = 7;
    }
    return result;
}

int GRNode::collapsedGraphsNeedsRecalculation()
{
    GRDList digraphs;
    buildCollapsedDigraphDList(&digraphs);
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(digraphs)) {
        if (digraph->needsRecalculation())
            return 1;
    }
    return 0;
}

int GRNode::markCollapsedAlongEdge(GREdge* navigationEdge)
{
    if (!navigationEdge)
        return 0;
    auto* digraph = static_cast<GRDigraph*>(navigationEdge->pToNode()->pParentObject());
    // A digraph that is already collapsed is left where it is, and one that contains this node's
    // digraph is refused.
    if (!digraph || digraph->isCollapsed() || !preventCyclicCollapse(pLiveDigraph(), digraph))
        return 0;
    navigationEdge->collapsed(1);
    return 1;
}

// Answers 1 when the collapse is allowed. Walks outwards from the digraph through the nodes it is
// collapsed into. If B is collapsed into a node of A, a node of B that wants to collapse A reaches
// A on the first step and gets 0.
int GRNode::preventCyclicCollapse(GRDigraph* digraph, GRDigraph* inner)
{
    if (!digraph || !inner)
        return 1;
    for (GRNode* node = digraph->pCollapsedIntoNode(); node;) {
        GRDigraph* outer = node->pLiveDigraph();
        if (!outer)
            return 1;
        if (outer == inner)
            return 0;
        node = outer->pCollapsedIntoNode();
    }
    return 1;
}

// Top-down, the node keeps its size and the contents are fitted into it; bottom-up, the node first
// takes the size of the intermediate drawing.
void GRNode::geometricCollapse()
{
    GRNavigationMgr* manager = pLiveNavigationMgr();
    if (!manager)
        return;
    GRDigraph* representation = createIntermediateRepresentation();
    if (!representation)
        return;
    if (manager->topDown()) {
        filterWithIntermediateRepresentation(representation, 1);
    } else {
        const long width = representation->pBoundingRect()->width();
        const long height = representation->pBoundingRect()->height();
        // The transforms are set afterwards from the new rectangle, so this resize leaves them
        // alone.
        resizeWithoutTransformUpdate(width, height);
        if (GRStyleNode* style = pStyleNode())
            style->resize(width, height);
        filterWithIntermediateRepresentation(representation, 0);
    }
    // The drawing is temporary; its result stays in the collapsed transforms of the inner
    // digraphs.
    delete representation;
}

// The caller deletes the result. Null means that there is no manager or that nothing is collapsed
// into the node.
GRDigraph* GRNode::createIntermediateRepresentation()
{
    GRDigraph* digraph = pLiveDigraph();
    GRNavigationMgr* manager = pLiveNavigationMgr();
    if (!manager || !hasCollapsedDigraphs())
        return nullptr;
    GRDigraph* representation = digraph->newDigraph();
    representation->pNavigationMgr(manager);
    representation->copyAttributes(digraph);
    // The few intermediate nodes are laid out as one drawing.
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        auto* view = static_cast<GRStyleDigraph*>(representation->pSharedView()->pQueryStyleView(style));
        if (!view)
            continue;
        view->pExpert()->detectConnectedGraphs(0);
        view->pTailor()->magnifiedSpacing(0);
        view->pTailor()->tileDisconnectedNodesToGrid(0);
    }
    GRDList digraphs;
    buildCollapsedDigraphDList(&digraphs);
    for (GRDigraph* inner : GRDListObjects<GRDigraph>(digraphs))
        addIntermediateNode(representation, inner);

    GRTransform* transform = representation->pTransform();
    *transform->pWorldRect() = *representation->pBoundingRect();
    *transform->pDeviceRect() = rect_;
    transform->finalSetup();
    // A single node needs no arranging, so updating the bounds is enough.
    if (representation->numberOfNodes() > 1)
        representation->layout();
    else
        representation->updateBounds();
    return representation;
}

GRNode* GRNode::addIntermediateNode(GRDigraph* representation, GRDigraph* digraph)
{
    if (!representation || !digraph)
        return nullptr;
    GRNode* node = representation->addNode();
    if (!node)
        return nullptr;
    node->pRepresentedDigraph(digraph);
    GRNavigationMgr* manager = digraph->pNavigationMgr();
    // Layout or bounds update comes before the resize below, which copies the digraph's frame size
    // to the intermediate node.
    if (manager && manager->layoutNavigateToDigraphsOnCollapse())
        digraph->layout();
    else
        digraph->updateBounds();
    node->resize(digraph->pFrameBoundingRect()->width(), digraph->pFrameBoundingRect()->height());
    return node;
}

void GRNode::filterWithIntermediateRepresentation(GRDigraph* representation, int topDown)
{
    if (!representation)
        return;
    representation->initCollapsedTransform();
    GRTransform* transform = representation->pCollapsedTransform();
    const GRRect* world = transform->pWorldRect();
    GRRect* device = transform->pDeviceRect();
    *transform->pWorldRect() = *representation->pBoundingRect();
    *device = rect_;
    // Bottom-up, the contents are never enlarged.
    if (!topDown && (device->width() > world->width() || device->height() > world->height())) {
        // For a drawing of 100 by 80 in a node of 300 by 200, the device rectangle is cut to 100
        // by 80, which gives a scale of one.
        device->width(world->width());
        device->height(world->height());
    }
    transform->finalSetup();
    // The intermediate nodes are scaled first, since the next step reads their rectangles as the
    // places for the inner digraphs.
    scaleDigraphThrough(representation, transform);
    updateTransformsThroughIntermediateGraph(representation);
}

void GRNode::updateTransformsThroughIntermediateGraph(GRDigraph* representation)
{
    if (!representation)
        return;
    for (GRNode* node : GRDListObjects<GRNode>(*representation->pNodeDList())) {
        GRDigraph* digraph = node->pRepresentedDigraph();
        if (!digraph)
            continue;
        // Maps the digraph's frame onto the rectangle of the intermediate node that stands for it.
        GRTransform* transform = digraph->pCollapsedTransform();
        *transform->pWorldRect() = *digraph->pFrameBoundingRect();
        *transform->pDeviceRect() = *node->pRect();
        transform->finalSetup();
    }
}

// Fits the collapsed digraphs into the node's present rectangle again; unlike geometricCollapse it
// leaves the node's size alone.
void GRNode::updateCollapsedDigraphs()
{
    GRNavigationMgr* manager = pLiveNavigationMgr();
    if (!manager || !hasCollapsedDigraphs())
        return;
    GRDigraph* representation = createIntermediateRepresentation();
    if (!representation)
        return;
    if (representation->numberOfNodes() > 0)
        filterWithIntermediateRepresentation(representation, manager->topDown() ? 1 : 0);
    delete representation;
}

void GRNode::updateAfterMove(long dx, long dy)
{
    if (!pQueryFromNavigator())
        return;
    GRDList digraphs;
    buildCollapsedDigraphDList(&digraphs);
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(digraphs)) {
        // A move changes no size, so shifting the device rectangle is enough and no intermediate
        // drawing is built. With dx 10, an x of 50 becomes 60.
        GRTransform* transform = digraph->pCollapsedTransform();
        GRRect* device = transform->pDeviceRect();
        device->x(device->x() + dx);
        device->y(device->y() + dy);
        transform->finalSetup();
    }
}

void GRNode::updateAfterResize()
{
    updateCollapsedDigraphs();
}

// ---- Expanding ----

int GRNode::expand(int drawingOrder)
{
    // The digraphs are notified while the edges are still marked, because the marks are how they
    // are found. With none collapsed the answer is 8 if the node has relationships and 9 if not; 7
    // means it expanded.
    if (!notifyCollapsedDigraphsToExpand())
        return hasNavigateToDigraphs() ? 8 : 9;
    markEdgesNotCollapsed();
    GRDigraph* digraph = pLiveDigraph();
    if (GRNavigationMgr* manager = pLiveNavigationMgr()) {
        // The marks are already cleared, so fitting collapsed contents during the resize would
        // find none.
        if (!manager->topDown() && manager->restoreNodeSizesOnExpand() && historyRect_) {
            const long width = historyRect_->width();
            const long height = historyRect_->height();
            resize(width, height);
            // The saved size serves one expansion; the next first collapse saves it again.
            delete historyRect_;
            historyRect_ = nullptr;
        }
        if (drawingOrder)
            setDigraphDrawingOrderOf(digraph);
    }
    return 7;
}

int GRNode::notifyCollapsedDigraphsToExpand()
{
    GRDList digraphs;
    buildCollapsedDigraphDList(&digraphs);
    for (GRDigraph* digraph : GRDListObjects<GRDigraph>(digraphs))
        digraph->notifyToExpand();
    // Answers whether any digraph was collapsed, which decides if expand goes on.
    return digraphs.itemsInDList() > 0;
}

// Needs only the navigation node, so that a node that left its digraph still
// lets its collapsed digraphs go.
void GRNode::markEdgesNotCollapsed()
{
    GRNode* node = navigationNodeOf(this);
    if (!node)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pOutEdgeDList()))
        edge->collapsed(0);
}
