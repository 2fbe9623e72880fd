/*
 * Groups the nodes of a graph into clusters by a depth-first walk over its tree of blocks and
 * cutvertices. A block's ordinary nodes form a cluster when vUnTouched reports the block, and a
 * finished cutvertex is handed up to its parent block. The clusters belong to this object; the
 * nodes do not.
 */
#include "gr/GRClusterBiconn.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

GRClusterBiconn::GRClusterBiconn(GRDigraph* blockTree)
    : GRDFS(blockTree, 2, 0)
{
}

GR_COPY_DEFINE(GRClusterBiconn, GRDFS());

GRClusterBiconn::~GRClusterBiconn()
{
    deleteClusters();
}

void GRClusterBiconn::GRClusterBiconnmemberCopy(const GRClusterBiconn& other)
{
    if (&other != this)
        GRDFS::operator=(other);
}

void GRClusterBiconn::deleteClusters()
{
    // Deleting the cells of clusterDList_ leaves the lists they point to alone, so those go first.
    for (GRDList* cluster : GRDListObjects<GRDList>(clusterDList_))
        delete cluster;
    clusterDList_.deleteAllFromDList();
}

GRTravInfo* GRClusterBiconn::newTravInfo()
{
    return new GRClusterInfo(this);
}

GRClusterInfo* GRClusterBiconn::pClusterInfo(GRNode* node) const
{
    return static_cast<GRClusterInfo*>(pTravInfo(node));
}

GRDList* GRClusterBiconn::newCluster()
{
    auto* cluster = new GRDList;
    clusterDList_.addIntoDList(clusterDList_.pLastDListOb(), cluster);
    return cluster;
}

void GRClusterBiconn::vUnTouched(GRNode*, GRNode* child)
{
    if (child->isCutvertex())
        return;
    GRDList* cluster = nullptr;
    for (GRNode* node : GRDListObjects<GRNode>(*child->pBiconnectedDigraph()->pNodeDList())) {
        if (node->isCutvertex())
            continue;
        // Created on the first ordinary node, so a block of nothing but cutvertices leaves no
        // empty cluster.
        if (!cluster)
            cluster = newCluster();
        cluster->addIntoDList(cluster->pLastDListOb(), node);
    }
    if (cluster)
        pClusterInfo(child)->pCluster(cluster);
}

void GRClusterBiconn::postorderDepthFirstSearch(GRNode* node)
{
    if (node->isCutvertex())
        pendingCutvertex_ = node;
}

void GRClusterBiconn::vPostRecursion(GRNode* parent, GRNode*)
{
    // GRDFS calls this right after the child's postorder step, which is where pendingCutvertex_
    // was set.
    if (parent->isCutvertex() || !pendingCutvertex_)
        return;
    GRClusterInfo* info = pClusterInfo(parent);
    if (info->pCluster() && info->pParent()) {
        GRDList* cluster = info->pCluster();
        cluster->addIntoDList(cluster->pLastDListOb(), pendingCutvertex_);
    } else {
        // A block with no parent gets a separate cluster for each cutvertex below it, even when it
        // already has one.
        GRDList* cluster = newCluster();
        cluster->addIntoDList(nullptr, pendingCutvertex_);
        info->pCluster(cluster);
    }
    pendingCutvertex_ = nullptr;
}
