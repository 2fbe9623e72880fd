#pragma once

#include "gr/GRDList.h"
#include "gr/GRDListIndex.h"
#include "gr/circular/GRIPAddress.h"
#include "gr/framework/GRStyleNode.h"

class GRCluster;
class GREdge;

// What the circular style attaches to one node: its network address and its
// group, both chosen by the client and kept in the model file, and its
// cluster while a layout runs.
class GRCNode : public GRStyleNode {
public:
    explicit GRCNode(GRSharedView* sharedView);
    GRCNode(const GRCNode&) = delete;
    GRCNode& operator=(const GRCNode&) = delete;
    ~GRCNode() override;
    // Copies the framework's part, the group and the room on a circle.
    void vCopy(GRObject* other) override;
    long sizeOf() override;
    // No cluster, no place and undecided sides before a run; empty edge lists
    // and no room on a circle after it.
    void preLayoutReset() override;
    void postLayoutReset() override;

    // The address marks the node's digraph when it changes.
    GRIPAddress* pIPAddress();
    int groupID() const { return groupID_; }
    // A different group marks the node's digraph first; answers the group.
    int groupID(int group);

    // Every edge at the node, in-edges first; its length is the node's edge
    // count in the clustering.
    GRDList* pCEdgeDList() { return &cEdges_; }
    long edgeCount() const { return cEdges_.itemsInDList(); }
    // The node at e's other end.
    GRNode* pOther(GREdge* e);

    // The node's edges inside its cluster, those leaving it, and those to a
    // sub site.
    GRDList* pInCEdgeDList() { return &inCEdges_; }
    GRDList* pOutCEdgeDList() { return &outCEdges_; }
    GRDList* pSubSiteOutEdgeDList() { return &subSiteOutEdges_; }
    // Appends e to, or takes its first cell out of (answered, not deleted),
    // the edge list, the inner or the outgoing list, without searching a
    // hub's long lists.
    GRDListOb* addCEdge(GRDList* list, GREdge* e);
    GRDListOb* takeCEdge(GRDList* list, GREdge* e);
    // Which side of its parent the next tree child goes to: 1 before, 2
    // after, 3 not decided yet.
    int placeKey() const { return placeKey_; }
    int placeKey(int key) { return placeKey_ = key; }
    int togglePlaceKey() { return placeKey_ = placeKey_ == 1 ? 2 : 1; }

    // The room the node takes on its circle: its diagonal times factor.
    double diagonalLengthPlus(double factor);
    double diagonalLengthPlus() const { return diagonalLengthPlus_; }
    double halfDiagonalLengthPlus() const { return halfDiagonalLengthPlus_; }

    // The cluster the node belongs to; null outside a run.
    GRCluster* pCluster() const { return cluster_; }
    GRCluster* pCluster(GRCluster* cluster) { return cluster_ = cluster; }
    // For a node of the cluster graph: the cluster it stands for.
    GRCluster* pChildCluster() const { return childCluster_; }
    GRCluster* pChildCluster(GRCluster* cluster) { return childCluster_ = cluster; }
    // The node's place index on its circle.
    int whereAmI() const { return whereAmI_; }
    int whereAmI(int place) { return whereAmI_ = place; }
    int subSiteOutNode() const { return flags_ & 1; }
    int subSiteOutNode(int on) { return flags_ = on ? (flags_ | 1) : (flags_ & ~1), subSiteOutNode(); }

private:
    GRDList cEdges_;
    GRDList inCEdges_;
    GRDList outCEdges_;
    GRDList subSiteOutEdges_;
    GRDListIndex cEdgeCells_;
    GRDListIndex inCEdgeCells_;
    GRDListIndex outCEdgeCells_;
    GRDListIndex& cEdgeIndex(GRDList* list);
    int placeKey_ = 3;
    double diagonalLengthPlus_ = 0.0;
    double halfDiagonalLengthPlus_ = 0.0;
    GRCluster* cluster_ = nullptr;
    GRCluster* childCluster_ = nullptr;
    GRIPAddress ipAddress_;
    int groupID_ = 0;
    int whereAmI_ = 0;
    int flags_ = 0;
};
