// The circular run: its order of steps, its resets and its hooks into the
// framework's pieces, loose nodes and trees.
#include "GRCLists.h"
#include "gr/GRDList.h"
#include "gr/GRDListIndex.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRGeometry.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRText.h"
#include "gr/circular/GRCGraph.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/plain/GRCircular.h"
#include "gr/framework/GRRows.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHTailor.h"
#include "gr/hierarchical/plain/GRHierarchical.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

using grc::append;
using grc::clusterOf;

int GRCGraph::layout()
{
    return runLayout();
}

// The order carries data: partition() builds the clusters and site lists on whose count both
// position passes branch. positionDraft() settles the orders on the circles, expandTrees() then
// lets nodes grow back into their clusters through expandNotifyRoot(), and positionFinal() places
// the fuller circles. Placing for good before the trees are back would leave out the nodes that
// return.
void GRCGraph::layoutSteps()
{
    preprocessConnectedDigraphs();
    setDefaultParameters();
    preprocessDisconnectedNodes();
    preprocessMultiEdges();
    preprocessReflexiveEdges();
    partition();
    calculateLargestRootCluster();
    progress(1);
    reduceTrees();
    positionDraft();
    expandTrees();
    positionFinal();
    postprocessReflexiveEdges();
}

// The random start scatters the nodes before the default parameters as well.
void GRCGraph::prepareRandomStart()
{
    randomizePositions(1);
}

// Edges the run reversed turn back before their paths are made: the paths
// follow the given directions.
void GRCGraph::beforeEdgePaths()
{
    pDigraph()->reverseReversedEdges();
}

// The circles were placed before the paths, in layoutSteps().
void GRCGraph::positionAfterPaths()
{
}

// The circles start at the angle the shape of the device rectangle gives them
// (rotateForAspectRatio); the expert's rotation angle does not turn them.
bool GRCGraph::rotatesDrawing() const
{
    return false;
}

// The cluster lets go of the node first, while the node still leads to it. A null node, or one in
// no cluster, goes straight to the base class.
GRNode* GRCGraph::removeNode(GRNode* node)
{
    if (GRCluster* cluster = node ? clusterOf(node) : nullptr)
        cluster->removeNode(node);
    return GRStyleDigraph::removeNode(node);
}

void GRCGraph::emptyTopology()
{
    // The clusters' lists point at nodes of this digraph, so the clusters go before the base class
    // empties it.
    discardClusters();
    GRStyleDigraph::emptyTopology();
}

void GRCGraph::emptyContents()
{
    subsiteDigraph_.reset();
    discardClusters();
    // This list owns its entries (see moveDigraph(), which deletes or takes them over), so entries
    // go along with their cells.
    subnetMaskDList_.deepDeleteAllFromDList();
    GRStyleDigraph::emptyContents();
}

void GRCGraph::preLayoutReset()
{
    GRDigraph* core = pDigraph();
    pCTailor()->undirected(1);
    totalVirtualNodes_ = 0;
    // The old cluster graph goes first: its nodes still name the old ring.
    delete clusterGraph_;
    clusterGraph_ = nullptr;
    virtualCluster_.reset();
    // Called for its effect only, right after the old ring was dropped; the result is not used.
    pVirtualCluster();
    clusterGraph_ = core->newDigraph();
    clusterGraph_->layoutStyle(GR_STYLE_CIRCULAR);
    // Arc lengths on the circles are sums of these diagonals, so they are measured anew for each
    // run.
    calculateCNodeDiagonalLengthPlus();
    maxGroupID_ = 0;
    GRStyleDigraph::preLayoutReset();
}

void GRCGraph::postLayoutReset()
{
    // This comes first, while the clusters and the site lists still stand.
    if (pCTailor()->automateGroupIDs())
        automateGroupIDs();
    // Both site lists only borrow clusters from clusterDList_. Their cells go here, before
    // discardClusters() takes the clusters away from under them.
    subSiteDList_.deleteAllFromDList();
    mainSiteDList_.deleteAllFromDList();
    looseNodes_.clear();
    discardClusters();
    GRStyleDigraph::postLayoutReset();
}

// After the base class has moved the digraph, the subnet masks change hands one by one until the
// other list is empty. An entry already known here is deleted, and any other gets this digraph as
// its owner and is appended.
void GRCGraph::moveDigraph(GRDigraph* other)
{
    GRStyleDigraph::moveDigraph(other);
    GRCGraph* from = other ? pICGraph(other) : nullptr;
    // Moving a graph onto itself must stop here: an entry taken off the front would go to the back
    // of the same list, and the loop would not end.
    if (!from || from == this)
        return;
    GRDList* theirs = from->pSubnetMaskDList();
    while (GRDListOb* cell = theirs->pFirstDListOb()) {
        auto* entry = static_cast<GRIPAddress*>(cell->pObject());
        delete theirs->removeFromDList(cell);
        if (searchSubNetDListForDuplicateIPOctet(entry)) {
            delete entry;
            continue;
        }
        entry->pDigraph(pDigraph());
        append(&subnetMaskDList_, entry);
    }
}

// A source of another style gives only what the base class copies. For a circular one, the subnet
// masks are copied deeply, so the two graphs share no entries.
void GRCGraph::copyAttributes(GRStyleDigraph* other)
{
    GRStyleDigraph::copyAttributes(other);
    auto* source = dynamic_cast<GRCGraph*>(other);
    if (!source || source == this)
        return;
    deepCopySubnetMaskDList(source->pSubnetMaskDList());
    // Sub-site settings travel only where there are some: a digraph that
    // never had them gets no sub-site digraph.
    GRDigraph* theirs = source->pQuerySubsiteDigraph();
    GRDigraph* ours = theirs ? pSubsiteDigraph() : nullptr;
    if (!ours)
        return;
    pIHDigraph(ours)->pHTailor()->vCopy(pIHDigraph(theirs)->pHTailor());
    pIHDigraph(ours)->pHExpert()->vCopy(pIHDigraph(theirs)->pHExpert());
    const char* name = theirs->pNameText()->pString();
    // An unnamed source leaves the name of our sub-site digraph as it is.
    if (name && *name)
        ours->pNameText()->pString(name);
}

void GRCGraph::resetGroupIDs()
{
    GRDigraph* core = pDigraph();
    if (!core)
        return;
    for (GRNode* node : GRDListSnapshot<GRNode>(core->pNodeDList()))
        pICNode(node)->groupID(0);
    // Nodes inside path digraphs are in lists of their own, which the loop over the core's nodes
    // does not reach.
    for (GRPathDigraph* path : GRDListSnapshot<GRPathDigraph>(core->pPathDigraphDList()))
        for (GRNode* node : GRDListSnapshot<GRNode>(path->pNodeDList()))
            pICNode(node)->groupID(0);
}

// Sorts the gateways by the clusters' circles: cluster by cluster, each gateway found in the
// cluster's order moves from the list to `moved`. Gateways found in no order stay behind and end
// up after the sorted ones.
void GRCGraph::sortGatewayNodeDList()
{
    GRDList* gateways = pGatewayNodeDList();
    if (!gateways->pFirstDListOb())
        return;
    // A lone main site has no other main site to face, so its order is read from the nodes that
    // lead to its sub sites.
    const bool single = mainSiteDList_.itemsInDList() == 1 && subSiteDList_.pFirstDListOb();
    GRDList moved;
    GRDListIndex cells;
    for (GRCluster* cluster : GRDListSnapshot<GRCluster>(&clusterDList_)) {
        const std::vector<GRNode*> order = GRDListSnapshot<GRNode>(
            cluster->isMainSite() && single ? cluster->pSubSiteOutNodeDList() : cluster->pOutNodeDList());
        // From the middle of the order outwards.
        grc::fromTheMiddle(order.size(), [&](std::size_t at) {
            // A node that is no gateway, or whose cell was already taken, yields null and is
            // passed over.
            if (GRDListOb* cell = cells.take(*gateways, order[at])) {
                delete cell;
                append(&moved, order[at]);
            }
        });
    }
    // The leftovers go behind the last sorted cell, then the whole sequence returns to the emptied
    // gateway list.
    moved.moveDList(moved.pLastDListOb(), gateways);
    gateways->moveDList(nullptr, &moved);
}

// Builds the clusters, then their roles. With two or more, partitionParentGraph() must come first,
// since calculateInAndOutNodes() reads the main and sub site lists it fills. With none, only the
// loose nodes are noted.
void GRCGraph::partition()
{
    GRStyleDigraph::partition();
    createEdgeDLists();
    clusterCNodes();
    // Noted before the postprocessing below, because placeLooseNodes() needs them at the very end
    // of the run.
    looseNodes_ = GRDListSnapshot<GRNode>(pProcessedDisconnectedNodeDList());
    postprocessDisconnectedNodes();
    const long count = clusterDList_.itemsInDList();
    if (count >= 2) {
        partitionParentGraph();
        calculateInAndOutNodes();
        calculateInAndOutCEdges();
        calculateStarClusters();
        calculateClusterRadii();
        virtualClusterRadius();
    } else if (count == 1) {
        auto* only = static_cast<GRCluster*>(clusterDList_.pFirstDListOb()->pObject());
        // With no other cluster to face, every node of the only cluster is an in node and each of
        // its edges an in edge.
        only->pInNodeDList()->deleteAllFromDList();
        only->pInNodeDList()->copyDList(only->pNodeDList());
        only->isMainSite(1);
        for (GRNode* node : GRDListSnapshot<GRNode>(only->pNodeDList())) {
            GRCNode* view = pICNode(node);
            view->pInCEdgeDList()->deleteAllFromDList();
            view->pInCEdgeDList()->copyDList(view->pCEdgeDList());
        }
        positionOneCluster();
    }
    progress(17);
}

// Without a cluster graph the digraph counts as one partition. Otherwise the two ends must share a
// cluster, and two ends that both have none count as the same.
int GRCGraph::samePartition(GREdge* edge)
{
    if (!clusterGraph_)
        return 1;
    return clusterOf(edge->pFromNode()) == clusterOf(edge->pToNode()) ? 1 : 0;
}

void GRCGraph::expandNotifyRoot(GREdge*, GRNode* root, GRNode* parent)
{
    if (clusterGraph_ || clusterDList_.itemsInDList() == 1) {
        if (GRCluster* cluster = clusterOf(root)) {
            // The node is placed beside its parent only if both belong to the same circle. A
            // parent in another cluster says nothing about the place on this one.
            if (clusterOf(parent) == cluster)
                cluster->placeNode(root, parent);
            cluster->insertNode(root);
        }
        return;
    }
    // A digraph of clusters: the node that grows back hangs its cluster
    // from its parent's.
    establishParentChildRelationship(pICNode(parent)->pChildCluster(), pICNode(root)->pChildCluster());
}

void GRCGraph::expandNotifyLeaf(GREdge* edge, GRNode* leaf, GRNode* parent)
{
    expandNotifyRoot(edge, leaf, parent);
}

// Alternates placing with swapping, because swaps judge an order by where the nodes stand at that
// moment. After each change to the sites, whatever stands on them has to be placed again.
void GRCGraph::positionDraft()
{
    GRStyleDigraph::positionDraft();
    const long count = clusterDList_.itemsInDList();
    if (count >= 2) {
        calculateMainSiteExtremeOutNodeAngle();
        positionMainSiteOutNodes();
        orderMainSites();
        positionMainSites();
        swapMainSites();
        // The turn changes the angles at which the sites stand, so the sites are placed once more
        // right after it.
        rotateForAspectRatio();
        positionMainSites();
        if (mainSiteDList_.itemsInDList() == 1) {
            positionSingleMainSiteNodesDraft();
        } else {
            // The sites have moved since the out nodes were first placed, so these are placed
            // again before their swaps.
            positionMainSiteOutNodes();
            swapMainSiteOutNodes();
            orderMainSiteInNodes();
            positionMainSiteInNodes();
            swapMainSiteInNodes();
        }
        positionSubSitesDraft();
        // This needs the sub sites in place, since it measures each main site together with its
        // whole tree.
        separateMainSites();
    } else if (count == 1) {
        orderMainSiteInNodes();
        positionMainSiteInNodes();
        swapMainSiteInNodes();
    }
}

// Keeps the orders of the draft and only places again. That is needed because separateMainSites()
// moved centres and not nodes, and because nodes have grown back since.
void GRCGraph::positionFinal()
{
    GRStyleDigraph::positionFinal();
    const long count = clusterDList_.itemsInDList();
    if (count >= 2) {
        if (mainSiteDList_.itemsInDList() == 1) {
            positionSingleMainSiteNodesFinal();
        } else {
            positionMainSiteOutNodes();
            positionMainSiteInNodes();
            positionMainSiteSubSiteOutNodes();
        }
        positionSubSitesFinal();
    } else if (count == 1) {
        positionMainSiteInNodes();
    }
    // Last, because the rows go below the finished drawing and need its extent.
    placeLooseNodes();
}

void GRCGraph::placeLooseNodes()
{
    std::vector<GRNode*> loose;
    // The swap empties the member, so a second call finds nothing to place.
    loose.swap(looseNodes_);
    GRDigraph* core = pDigraph();
    // Nodes that now belong to another digraph, or that have edges, are no longer loose and keep
    // their places.
    std::erase_if(loose, [core](GRNode* node) { return node->pDigraph() != core || node->degree() != 0; });
    if (loose.empty())
        return;
    const std::unordered_set<GRNode*> aside(loose.begin(), loose.end());
    long left = 0;
    long right = 0;
    long bottom = 0;
    long top = 0;
    bool any = false;
    for (GRNode* node : GRDListSnapshot<GRNode>(core->pNodeDList())) {
        if (aside.count(node))
            continue;
        // x() and y() are the centre. The far side is taken as near side plus width, which keeps
        // odd sizes whole: width 5 at x 10 spans 8 to 13.
        const long x0 = node->x() - node->width() / 2;
        const long y0 = node->y() - node->height() / 2;
        // The first node sets the box outright; starting from the zeros would pull the origin into
        // it.
        left = any ? std::min(left, x0) : x0;
        right = any ? std::max(right, x0 + node->width()) : x0 + node->width();
        bottom = any ? std::min(bottom, y0) : y0;
        top = any ? std::max(top, y0 + node->height()) : y0 + node->height();
        any = true;
    }
    const GRRect drawing(left, bottom, right, top);
    GRPlaceInRowsBelow(loose, any ? &drawing : nullptr);
}

// Splits each piece without edges into its clusters and gives every cluster a digraph and a block
// of its own, so that each is drawn as a separate circle.
void GRCGraph::gatherSingleNodeGraphs()
{
    GRStyleDigraph::gatherSingleNodeGraphs();
    GRDigraph* core = pDigraph();
    GRDigraph* blocks = core->pDigraphOfConnectedDigraphs();
    std::vector<GRDigraph*> made;
    for (GRNode* block : GRDListSnapshot<GRNode>(blocks->pNodeDList())) {
        GRDigraph* piece = block->pConnectedDigraph();
        if (!piece || piece->numberOfEdges() != 0)
            continue;
        GRCGraph* loose = pICGraph(piece);
        // The piece is clustered by its own graph object, so it first needs the masks and settings
        // of this one.
        loose->deepCopySubnetMaskDList(&subnetMaskDList_);
        loose->pCTailor()->vCopy(pCTailor());
        loose->preprocessClustering();
        loose->clusterByGroupID();
        loose->clusterByIPAddress();
        loose->clusterBySubnetMask();
        loose->postprocessClustering();
        for (GRCluster* cluster : GRDListSnapshot<GRCluster>(loose->pClusterDList())) {
            GRDigraph* circle = core->newDigraph();
            made.push_back(circle);
            for (GRNode* node : GRDListSnapshot<GRNode>(cluster->pNodeDList())) {
                piece->removeNode(node);
                pICNode(node)->pCluster(nullptr);
                circle->insertNode(node);
            }
        }
        if (piece->numberOfNodes() > 0) {
            loose->discardClusters();
        } else {
            loose->discardClusters();
            // The block lets go of the piece before the piece is deleted, so that discarding the
            // block meets no dangling pointer.
            block->pConnectedDigraph(nullptr);
            delete piece;
            blocks->discardNode(block);
        }
    }
    for (GRDigraph* circle : made) {
        GRNode* block = blocks->addNode();
        block->pConnectedDigraph(circle);
        circle->layoutStyle(GR_STYLE_CIRCULAR);
        // These circles have no edges, so detection would take every node for a disconnected one
        // and break up the circle again.
        circle->pExpert()->detectDisconnectedNodes(0);
    }
}
