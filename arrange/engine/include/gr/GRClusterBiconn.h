#pragma once

#include "gr/GRDFS.h"

class GRClusterInfo;

// Walks a block tree depth-first and turns its blocks into node clusters: each
// block's own nodes form a cluster, and each cut vertex joins the cluster of the
// block above it in the walk (or forms one of its own below the start).
class GRClusterBiconn : public GRDFS {
public:
    explicit GRClusterBiconn(GRDigraph* blockTree);
    // A copy takes the block tree only; its cluster list starts empty.
    GR_COPY_PROTOCOL(GRClusterBiconn);
    ~GRClusterBiconn() override;

    void vUnTouched(GRNode* parent, GRNode* child) override;
    GRTravInfo* newTravInfo() override;
    void vPostRecursion(GRNode* parent, GRNode* child) override;
    void postorderDepthFirstSearch(GRNode* node) override;

    // The clusters in the order made; each a list of nodes, owned by this walk.
    GRDList* pClusterDList() { return &clusterDList_; }
    GRClusterInfo* pClusterInfo(GRNode* node) const;

private:
    GRDList* newCluster();
    void deleteClusters();

    GRDList clusterDList_;
    GRNode* pendingCutvertex_ = nullptr;
};
