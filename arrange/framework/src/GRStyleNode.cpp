/*
 * Gives a node its layout behaviour: it keeps the order of the node's edges across a layout run
 * and works out the weights used for bin packing. The saved edge lists and the bin-pack managers
 * live in the shared node, and the accessors at the end forward to it or answer null without one.
 * A run goes from preLayoutReset, which saves the edge order, to postLayoutReset, which deletes
 * the managers and restores that order. In between, a manager has to be created before a weight is
 * calculated, because without one the calculation does nothing.
 */
#include "gr/framework/GRStyleNode.h"

#include "GRListOrder.h"
#include "gr/GRConstraint.h"
#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRNode.h"
#include "gr/GRSharedNode.h"
#include "gr/GRTailor.h"
#include "gr/framework/GRBinPackMgr.h"
#include "gr/framework/GRDrawOrder.h"

GRStyleNode::GRStyleNode(GRSharedView* sharedView)
    : GRStyleView(sharedView)
{
}

GR_COPY_DEFINE_FROM(GRStyleNode, GRStyleNode&, GRStyleView(nullptr));

// The bin-pack managers belong to the shared view, which is already being
// torn down when its style views go; the run deletes them when it ends.
GRStyleNode::~GRStyleNode() = default;

// The source is not const because its pConstraint() may have to create the constraint before it
// can be copied.
void GRStyleNode::GRStyleNodememberCopy(GRStyleNode& other)
{
    if (&other == this)
        return;
    GRStyleView::operator=(other);
    pConstraint()->vCopy(other.pConstraint());
}

GRSharedNode* GRStyleNode::pSharedNode() const
{
    return static_cast<GRSharedNode*>(pSharedView());
}

GRConstraint* GRStyleNode::pConstraint()
{
    // The constraint is made on first use and owned by this view, so callers must not delete it.
    if (!constraint_)
        constraint_.reset(newConstraint());
    return constraint_.get();
}

GRConstraint* GRStyleNode::newConstraint()
{
    GRNode* node = pNode();
    // A view without a node still gets a constraint, only with no digraph behind it.
    return new GRConstraint(node ? node->pDigraph() : nullptr);
}

void GRStyleNode::sortInEdgesByWeight(GRDList* edges)
{
    // The list is rearranged in place. When it is the node's own edge list, postLayoutReset brings
    // back the saved order.
    GRIEWQSDList().qsortDList(edges);
}

void GRStyleNode::sortOutEdgesByWeight(GRDList* edges)
{
    GROEWQSDList().qsortDList(edges);
}

namespace {

// Undirected layouts count a node whose edges were taken away during the run
// twice, so the space of what will come back is reserved.
long weightOf(GRNode* node, GRDList* edges, bool upstream, GRBinPackMgr* (GRStyleNode::*manager)() const)
{
    // The weight is the node's area plus the weights of its neighbours on one side. An area of
    // 1200 with neighbours of 500 and 300 gives 2000. Neighbours must be weighed first, or they
    // add whatever their managers hold at that time. Two parallel edges count their neighbour
    // twice.
    long weight = node->pRect()->area();
    for (GREdge* edge : GRDListObjects<GREdge>(*edges)) {
        GRNode* other = upstream ? edge->pFromNode() : edge->pToNode();
        GRStyleNode* view = other ? other->pStyleNode() : nullptr;
        if (GRBinPackMgr* found = view ? (view->*manager)() : nullptr)
            weight += found->weight();
    }
    return weight;
}

bool lostEdges(GRStyleNode& view, GRNode* node)
{
    GRDigraph* digraph = node->pDigraph();
    GRTailor* tailor = digraph ? digraph->pTailor() : nullptr;
    if (!tailor || !tailor->undirected())
        return false;
    // The saved lists show the edges from before the run. Five saved edges against a degree of 4
    // mean that one was taken away. The lists can be used unchecked because weighEdges has already
    // found a manager, which requires a shared node.
    const long saved = view.pSaveInEdgeDList()->itemsInDList() + view.pSaveOutEdgeDList()->itemsInDList();
    return saved - node->degree() >= 1;
}

// Gives the manager `managerOf` answers the weight of the node's incoming
// (`upstream`) or outgoing edges.
void weighEdges(GRStyleNode& view, bool upstream, GRBinPackMgr* (GRStyleNode::*managerOf)() const)
{
    GRBinPackMgr* manager = (view.*managerOf)();
    GRNode* node = view.pNode();
    if (!manager || !node)
        return;
    long weight
        = weightOf(node, upstream ? node->pInEdgeDList() : node->pOutEdgeDList(), upstream, managerOf);
    // The doubled weight is the one stored, so 2000 becomes 4000 and neighbours weighed later add
    // the 4000.
    if (lostEdges(view, node))
        weight *= 2;
    manager->weight(weight);
}

} // namespace

void GRStyleNode::calculateIEWeight()
{
    weighEdges(*this, true, &GRStyleNode::pIEBinPackMgr);
}

void GRStyleNode::calculateOEWeight()
{
    weighEdges(*this, false, &GRStyleNode::pOEBinPackMgr);
}

void GRStyleNode::newBinPackManagers()
{
    newIEBinPackManager();
    newOEBinPackManager();
}

void GRStyleNode::newIEBinPackManager()
{
    // The setter would overwrite the pointer to the old manager, so that one is deleted first and
    // repeated calls do not leak.
    deleteIEBinPackManager();
    pIEBinPackMgr(new GRBinPackMgr);
}

void GRStyleNode::newOEBinPackManager()
{
    deleteOEBinPackManager();
    pOEBinPackMgr(new GRBinPackMgr);
}

void GRStyleNode::deleteBinPackManagers()
{
    deleteIEBinPackManager();
    deleteOEBinPackManager();
}

void GRStyleNode::deleteIEBinPackManager()
{
    delete pIEBinPackMgr();
    // Clearing the pointer allows repeated calls: deleting null does nothing, while a stale
    // pointer would be deleted twice, for example by postLayoutReset.
    pIEBinPackMgr(nullptr);
}

void GRStyleNode::deleteOEBinPackManager()
{
    delete pOEBinPackMgr();
    pOEBinPackMgr(nullptr);
}

void GRStyleNode::preLayoutReset()
{
    GRNode* node = pNode();
    GRSharedNode* shared = pSharedNode();
    if (!node || !shared)
        return;
    setOccludeState();
    node->touched(1);
    GRDList* savedIn = shared->pSaveInEdgeDList();
    GRDList* savedOut = shared->pSaveOutEdgeDList();
    // Lists that are already filled mean that an outer run has saved the caller's order. Copying
    // again would replace it with the order of the moment, so only the depth is counted.
    if (savedIn->itemsInDList() > 0 || savedOut->itemsInDList() > 0) {
        ++nestedResets_;
    } else {
        savedIn->copyDList(node->pInEdgeDList());
        savedOut->copyDList(node->pOutEdgeDList());
    }
    node->preLayoutReset();
}

void GRStyleNode::postLayoutReset()
{
    deleteBinPackManagers();
    GRNode* node = pNode();
    GRSharedNode* shared = pSharedNode();
    if (!node || !shared)
        return;
    // Only the outermost reset restores. With one nested run the counter goes from 0 to 1 and back
    // to 0, and the next call then puts the order back.
    if (nestedResets_ > 0) {
        --nestedResets_;
    } else {
        gr::restoreListOrder(node->pInEdgeDList(), shared->pSaveInEdgeDList());
        gr::restoreListOrder(node->pOutEdgeDList(), shared->pSaveOutEdgeDList());
    }
    node->postLayoutReset();
}

void GRStyleNode::justifyWithin(GRNode* node)
{
    GRNode* own = pNode();
    if (node && own)
        node->moveTo(own->pRect()->x(), own->pRect()->y());
}

void GRStyleNode::scale(GRTransform* transform)
{
    GRNode* node = pNode();
    if (!transform || !node)
        return;
    node->pRect()->scale(transform);
    // The collapsed digraphs are updated after the rectangle has changed, so that they follow its
    // new size.
    node->updateCollapsedDigraphs();
}

void GRStyleNode::resize(long, long)
{
}

void GRStyleNode::move(long&, long&)
{
}

void GRStyleNode::preMoveAndResizeReset()
{
}

void GRStyleNode::postMoveAndResizeReset()
{
}

void GRStyleNode::recordOriginalSize(long, long)
{
}

void GRStyleNode::setOccludeState()
{
}

long GRStyleNode::sizeOf()
{
    // sizeof looks at the static type, so this gives the size of GRStyleNode itself, without the
    // constraint it owns or the members of a derived class.
    return static_cast<long>(sizeof(*this));
}

GRDList* GRStyleNode::pSaveInEdgeDList() const
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->pSaveInEdgeDList() : nullptr;
}

GRDList* GRStyleNode::pSaveOutEdgeDList() const
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->pSaveOutEdgeDList() : nullptr;
}

GRDList* GRStyleNode::pGatewayEdgeDList() const
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->pGatewayEdgeDList() : nullptr;
}

GRBinPackMgr* GRStyleNode::pIEBinPackMgr() const
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->pIEBinPackMgr() : nullptr;
}

GRBinPackMgr* GRStyleNode::pIEBinPackMgr(GRBinPackMgr* manager)
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->pIEBinPackMgr(manager) : nullptr;
}

GRBinPackMgr* GRStyleNode::pOEBinPackMgr() const
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->pOEBinPackMgr() : nullptr;
}

GRBinPackMgr* GRStyleNode::pOEBinPackMgr(GRBinPackMgr* manager)
{
    GRSharedNode* shared = pSharedNode();
    return shared ? shared->pOEBinPackMgr(manager) : nullptr;
}
