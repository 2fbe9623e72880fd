/*
 * Holds the state of a circular layout run and manages the life of its clusters: creating,
 * finding, unlinking and discarding them. The cluster list owns the clusters, while the site lists
 * and the nodes only refer to them. preprocessClustering fills the list of unclustered nodes that
 * the clustering steps work from, and postprocessClustering empties it. For placement,
 * calculateLargestRootCluster has to run before rotateForAspectRatio, which sets the site order
 * and starting angle that positionMainSitesRadial then uses.
 */
#include "gr/circular/GRCGraph.h"

#include "GRCLists.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/GRTransform.h"
#include "gr/circular/GRCEdge.h"
#include "gr/circular/GRCModelFile.h"
#include "gr/circular/GRCNode.h"
#include "gr/circular/GRCTailor.h"
#include "gr/circular/GRCluster.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/circular/GRNetworkCluster.h"
#include "gr/circular/plain/GRCircular.h"

#include <cmath>
#include <cstring>

using grc::append;

extern "C" void GRInstallCircularStyle()
{
    GRSetStyleFactories(GR_STYLE_CIRCULAR, GRStyleFactories::of<GRCGraph, GRCNode, GRCEdge, void>());
}

GRCGraph::GRCGraph(GRSharedView* sharedView)
    : GRStyleDigraph(sharedView)
{
}

GRCGraph::~GRCGraph()
{
    discardClusters();
    subnetMaskDList_.deepDeleteAllFromDList();
    subsiteDigraph_.reset();
}

// Copies settings, not the results of a run: the subnet masks are duplicated entry by entry, and
// the subsite digraph is created on this side only when the source has one.
void GRCGraph::vCopy(GRObject* other)
{
    if (!other || other == this)
        return;
    auto* source = static_cast<GRCGraph*>(other);
    GRStyleDigraphmemberCopy(*source);
    deepCopySubnetMaskDList(source->pSubnetMaskDList());
    maxGroupID_ = source->maxGroupID_;
    startingAngle_ = source->startingAngle_;
    if (GRDigraph* theirs = source->subsiteDigraph_.get())
        if (GRDigraph* ours = pSubsiteDigraph())
            ours->vCopy(theirs);
}

GRTailor* GRCGraph::newTailor(GRDigraph* digraph)
{
    return new GRCTailor(digraph);
}

GRStyleModelFile* GRCGraph::newStyleModelFile()
{
    return new GRCModelFile(pDigraph());
}

GRCTailor* GRCGraph::pCTailor()
{
    return static_cast<GRCTailor*>(pTailor());
}

// Made on first use and owned by this object; later calls return the same digraph. It is laid out
// hierarchically with directed edges. Without a digraph of its own the result is null.
GRDigraph* GRCGraph::pSubsiteDigraph()
{
    if (subsiteDigraph_)
        return subsiteDigraph_.get();
    GRDigraph* core = pDigraph();
    if (!core)
        return nullptr;
    subsiteDigraph_.reset(core->newDigraph());
    subsiteDigraph_->layoutStyle(GR_STYLE_HIERARCHICAL);
    subsiteDigraph_->pOwnerOfDigraph(core);
    if (GRTailor* tailor = subsiteDigraph_->pTailor())
        tailor->undirected(0);
    return subsiteDigraph_.get();
}

void GRCGraph::deepCopySubnetMaskDList(GRDList* list)
{
    // Without this test, copying the list onto itself would delete the entries before they could
    // be read.
    if (list == &subnetMaskDList_)
        return;
    subnetMaskDList_.deepDeleteAllFromDList();
    if (!list)
        return;
    for (GRDListOb* cell = list->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* entry = static_cast<GRIPAddress*>(cell->pObject());
        GRIPAddress* copy = entry->newIPAddress();
        copy->vCopy(entry);
        subnetMaskDList_.addIntoDList(subnetMaskDList_.pLastDListOb(), copy);
    }
}

GRIPAddress* GRCGraph::searchSubNetDListForDuplicateIPOctet(GRIPAddress* address)
{
    if (!address)
        return nullptr;
    for (GRDListOb* cell = subnetMaskDList_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* entry = static_cast<GRIPAddress*>(cell->pObject());
        if (entry->isTBYTEEqual(entry->pIPOctet(), address->pIPOctet()))
            return entry;
    }
    return nullptr;
}

// Clusters the nodes by IP network only to learn which networks exist, then throws the clusters
// away, so any clusters present before the call are lost. If the old list held networks A and B
// and the graph now has B and C, the result is B with its old settings and a new C; A is deleted
// with the saved list.
void GRCGraph::buildSubnetMaskDList()
{
    // The entries go aside while the list is rebuilt, so the masks set on
    // them survive.
    GRDList saved;
    saved.moveDList(nullptr, &subnetMaskDList_);
    discardClusters();
    preprocessClustering();
    // Networks are gathered whatever the tailor says about clustering by them.
    GRIPCluster().cluster(this);
    GRDigraph* core = pDigraph();
    for (GRCluster* cluster : GRDListObjects<GRCluster>(clusterDList_)) {
        if (GRIPAddress* network = cluster->pNetworkIPAddress()) {
            // The entry is a new object because the cluster it comes from is discarded right after
            // this loop.
            GRIPAddress* entry = network->newIPAddress();
            entry->vCopy(network);
            entry->pDigraph(core);
            append(&subnetMaskDList_, entry);
        }
    }
    discardClusters();
    postprocessClustering();
    GRNetQSDList().qsortDList(&subnetMaskDList_);
    for (GRIPAddress* old : GRDListObjects<GRIPAddress>(saved)) {
        if (GRIPAddress* entry = searchSubNetDListForDuplicateIPOctet(old))
            entry->copy(old);
    }
    saved.deepDeleteAllFromDList();
}

// Returns null when the tailor's cluster positioning isn't 1, so callers have to be ready for a
// refusal. The new cluster belongs to the cluster list, and it remembers its cell there so that
// removeCluster can unlink it without a search.
GRCluster* GRCGraph::addCluster()
{
    GRCTailor* tailor = pDigraph() ? pCTailor() : nullptr;
    if (tailor && tailor->clusterPositioning() != 1)
        return nullptr;
    auto* cluster = new GRCluster;
    cluster->pParentCGraph(this);
    cluster->clusterCell_ = clusterDList_.addIntoDList(clusterDList_.pLastDListOb(), cluster);
    return cluster;
}

GRCluster* GRCGraph::addCluster(int group)
{
    GRCluster* cluster = addCluster();
    if (cluster && group != 0)
        cluster->groupID(group);
    return cluster;
}

GRCluster* GRCGraph::addCluster(GRNode* node)
{
    GRCluster* cluster = addCluster();
    if (cluster)
        cluster->insertNode(node);
    return cluster;
}

namespace {

// The cell holding the object, searched from both ends at once: clusters
// leave mostly near one end of their lists, as merging walks along chains.
GRDListOb* searchFromBothEnds(GRDList* list, GRObject* object)
{
    GRDListOb* front = list->pFirstDListOb();
    GRDListOb* back = list->pLastDListOb();
    while (front && back) {
        if (front->pObject() == object)
            return front;
        if (back->pObject() == object)
            return back;
        // Both cells have been compared by now, so the search ends when the two meet or stand side
        // by side. Five cells are checked as 1 and 5, 2 and 4, then 3; four cells as 1 and 4, then
        // 2 and 3.
        if (front == back || front->pNextDListOb() == back)
            break;
        front = front->pNextDListOb();
        back = back->pPrevDListOb();
    }
    return nullptr;
}

void removeFromList(GRDList* list, GRObject* object)
{
    if (GRDListOb* cell = searchFromBothEnds(list, object))
        delete list->removeFromDList(cell);
}

} // namespace

// Takes the cluster out of the cluster graph, its site list and the cluster list, but doesn't
// delete it: ownership passes to the caller, as in mergeClusters. The members' references to the
// cluster aren't touched here.
void GRCGraph::removeCluster(GRCluster* cluster)
{
    if (!cluster)
        return;
    if (GRNode* standIn = searchClusterGraphForClusterNode(cluster))
        clusterGraph_->discardNode(standIn);
    GRDList* sites = cluster->isMainSite() ? &mainSiteDList_ : &subSiteDList_;
    removeFromList(sites, cluster);
    if (GRDListOb* cell = cluster->clusterCell_) {
        cluster->clusterCell_ = nullptr;
        delete clusterDList_.removeFromDList(cell);
    } else {
        removeFromList(&clusterDList_, cluster);
    }
}

// Everything that refers to a cluster is cleared before the clusters themselves are deleted at the
// end. The site lists lose only their cells, since the same clusters are also in the cluster list;
// deleting through both would free them twice.
void GRCGraph::discardClusters()
{
    const auto forget = [](GRNode* node) {
        if (GRCNode* view = pICNode(node))
            view->pCluster(nullptr);
    };
    for (GRCluster* cluster : GRDListObjects<GRCluster>(clusterDList_)) {
        for (GRNode* node : GRDListObjects<GRNode>(*cluster->pNodeDList()))
            forget(node);
    }
    // Nodes taken out of a cluster still name it until it is gone.
    if (GRDigraph* core = pDigraph()) {
        for (GRNode* node : GRDListObjects<GRNode>(*core->pNodeDList()))
            forget(node);
    }
    mainSiteDList_.deleteAllFromDList();
    subSiteDList_.deleteAllFromDList();
    // The cluster graph's nodes name the ring, so the graph goes first.
    delete clusterGraph_;
    clusterGraph_ = nullptr;
    virtualCluster_.reset();
    largestRootCluster_ = nullptr;
    clusterDList_.deepDeleteAllFromDList();
}

GRCluster* GRCGraph::findClusterByGroupID(int group)
{
    // Zero stands for no group, so it must not match a cluster that has none.
    if (group == 0)
        return nullptr;
    for (GRDListOb* cell = clusterDList_.pFirstDListOb(); cell; cell = cell->pNextDListOb())
        if (auto* cluster = static_cast<GRCluster*>(cell->pObject()); cluster->groupID() == group)
            return cluster;
    return nullptr;
}

GRCluster* GRCGraph::findClusterByIPNetwork(GRIPAddress* address)
{
    for (GRDListOb* cell = clusterDList_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* cluster = static_cast<GRCluster*>(cell->pObject());
        if (GRIPAddress* network = cluster->pNetworkIPAddress(); network && network->sameNetwork(address))
            return cluster;
    }
    return nullptr;
}

GRCluster* GRCGraph::findClusterBySubnetMask(GRIPAddress* address)
{
    for (GRDListOb* cell = clusterDList_.pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* cluster = static_cast<GRCluster*>(cell->pObject());
        GRIPAddress* network = cluster->pNetworkIPAddress();
        // The first four bytes must match exactly; no mask is applied.
        if (network && address && std::memcmp(network->pIPOctet(), address->pIPOctet(), 4) == 0)
            return cluster;
    }
    return nullptr;
}

void GRCGraph::preprocessClustering()
{
    unclusteredNodeDList_.deleteAllFromDList();
    if (GRDigraph* core = pDigraph())
        unclusteredNodeDList_.copyDList(core->pNodeDList());
}

void GRCGraph::postprocessClustering()
{
    unclusteredNodeDList_.deleteAllFromDList();
}

void GRCGraph::clusterByIPAddress()
{
    if (pCTailor()->clusterByIPAddress())
        GRIPCluster().cluster(this);
}

void GRCGraph::clusterBySubnetMask()
{
    // Needs at least one mask entry in addition to the tailor's IP setting.
    if (pCTailor()->clusterByIPAddress() && subnetMaskDList_.pFirstDListOb())
        GRNetMaskCluster().cluster(this);
}

GRCluster* GRCGraph::pVirtualCluster()
{
    if (!virtualCluster_) {
        virtualCluster_ = std::make_unique<GRCluster>();
        virtualCluster_->pParentCGraph(this);
    }
    return virtualCluster_.get();
}

// Spreads the main sites around the ring, giving each an angle in proportion to its arc length.
// With radius 100, a starting angle of 0 and arcs of 100 and 200, the half angles are 0.5 and 1.0:
// the first site sits at 0 and the second at 1.5. A radius of 0 makes every half angle 0.
void GRCGraph::positionMainSitesRadial()
{
    GRCluster* ring = pVirtualCluster();
    const double radius = ring->radius();
    double a = startingAngle_;
    bool first = true;
    for (GRCluster* site : GRDListObjects<GRCluster>(mainSiteDList_)) {
        const double half = radius > 0.0 ? site->totalArcLengthForVirtualNodes() / radius / 2.0 : 0.0;
        if (!first)
            a += half;
        first = false;
        site->angle(a);
        const double d = site->clusterSpacing();
        site->center(static_cast<long>(std::cos(a) * d), static_cast<long>(std::sin(a) * d));
        a += half;
    }
}

void GRCGraph::calculateLargestRootCluster()
{
    long largest = 0;
    largestRootCluster_ = nullptr;
    for (GRCluster* site : GRDListObjects<GRCluster>(mainSiteDList_)) {
        long size = 0;
        site->calculateRelativeSize(size);
        // On equal sizes the earlier site stays. If no site has a size above 0, the result remains
        // null and rotateForAspectRatio does nothing.
        if (size > largest) {
            largest = size;
            largestRootCluster_ = site;
        }
    }
}

// Turns the site list until the largest root is first, keeping the circular order. That cluster
// must be in the main site list, because the loop ends only on reaching it or on an empty list.
void GRCGraph::rotateForAspectRatio()
{
    if (!largestRootCluster_)
        return;
    // The sites before the largest root move behind the last one.
    while (
        mainSiteDList_.pFirstDListOb() && mainSiteDList_.pFirstDListOb()->pObject() != largestRootCluster_) {
        GRDListOb* first = mainSiteDList_.removeFromDList(mainSiteDList_.pFirstDListOb());
        mainSiteDList_.insertIntoDList(mainSiteDList_.pLastDListOb(), first);
    }
    GRTransform* transform = pDigraph()->pTransform();
    const double w = transform ? static_cast<double>(transform->pDeviceRect()->width()) : 0.0;
    const double h = transform ? static_cast<double>(transform->pDeviceRect()->height()) : 0.0;
    // Radians: a clearly wide area starts at 0, a clearly tall one at a quarter turn, and anything
    // between at an eighth. 1000 by 800 is wide, as 1000 exceeds 880; 1000 by 950 is neither, as
    // 1000 is below 1045. Without a transform both sizes are 0, which also gives the eighth.
    startingAngle_ = w > 1.1 * h ? 0.0 : h > 1.1 * w ? 1.57079633 : 0.78539816;
}
