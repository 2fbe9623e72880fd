#pragma once

#include "gr/GRDList.h"
#include "gr/framework/GRStyleDigraph.h"

#include <memory>
#include <vector>

class GRCluster;
class GRCTailor;
class GREdge;
class GRIPAddress;
class GRNode;

// The circular style's view of a digraph: its tailoring, the networks with
// explicit subnet masks, and the private digraph whose settings govern the
// trees of sub sites.
class GRCGraph : public GRStyleDigraph {
public:
    explicit GRCGraph(GRSharedView* sharedView);
    GRCGraph(const GRCGraph&) = delete;
    GRCGraph& operator=(const GRCGraph&) = delete;
    ~GRCGraph() override;
    void vCopy(GRObject* other) override;

    // The run: clusters on circles, the clusters' own graph deciding which
    // circles ring the centre and which hang off them as trees.
    int layout() override;
    GRNode* removeNode(GRNode* node) override;
    void emptyTopology() override;
    GRTailor* newTailor(GRDigraph* digraph) override;
    void emptyContents() override;
    void preLayoutReset() override;
    void postLayoutReset() override;
    void moveDigraph(GRDigraph* other) override;
    GRStyleModelFile* newStyleModelFile() override;
    void sortGatewayNodeDList() override;
    void partition() override;
    int samePartition(GREdge* edge) override;
    void expandNotifyRoot(GREdge* edge, GRNode* root, GRNode* parent) override;
    void expandNotifyLeaf(GREdge* edge, GRNode* leaf, GRNode* parent) override;
    void positionDraft() override;
    void positionFinal() override;
    void gatherSingleNodeGraphs() override;
    void copyAttributes(GRStyleDigraph* other) override;
    GRCTailor* pCTailor();
    // Group 0 on every node of the digraph and of its paths.
    void resetGroupIDs();

    // Made on first use: a layered digraph owned by the core digraph.
    GRDigraph* pSubsiteDigraph();
    GRDigraph* pQuerySubsiteDigraph() const { return subsiteDigraph_.get(); }
    // Owned addresses of the networks whose masks were set explicitly.
    GRDList* pSubnetMaskDList() { return &subnetMaskDList_; }
    // Deletes this list's entries, then appends a copy of every entry of list.
    virtual void deepCopySubnetMaskDList(GRDList* list);
    // The first entry whose address octets equal those of address, or null.
    virtual GRIPAddress* searchSubNetDListForDuplicateIPOctet(GRIPAddress* address);
    // Rebuilds the list from the nodes: one entry per network present, in
    // sorted order, keeping the masks of entries that were there before.
    virtual void buildSubnetMaskDList();

    // Clusters, in the order they were made; owned.
    GRDList* pClusterDList() { return &clusterDList_; }
    GRDList* pMainSiteDList() { return &mainSiteDList_; }
    GRDList* pSubSiteDList() { return &subSiteDList_; }
    // The nodes the clustering has not placed yet.
    GRDList* pUnclusteredNodeDList() { return &unclusteredNodeDList_; }
    int maxGroupID() const { return maxGroupID_; }
    int maxGroupID(int group) { return maxGroupID_ = group; }

    // A new empty cluster appended to the list; null (nothing made) unless
    // the tailor's clusterPositioning is 1.
    GRCluster* addCluster();
    GRCluster* addCluster(int group);
    GRCluster* addCluster(GRNode* node);
    // Takes the cluster out of the lists without deleting it.
    virtual void removeCluster(GRCluster* cluster);
    // Deletes every cluster; no node keeps naming one.
    void discardClusters();
    GRCluster* findClusterByGroupID(int group);
    // The first cluster whose network is the address's network.
    GRCluster* findClusterByIPNetwork(GRIPAddress* address);
    // The first cluster whose network address has exactly these octets.
    GRCluster* findClusterBySubnetMask(GRIPAddress* address);

    virtual void preprocessClustering();
    virtual void postprocessClustering();
    // One fixed cluster per classful network of the unclustered nodes, when
    // the tailor's clusterByIPAddress is on.
    void clusterByIPAddress();
    // Splits network clusters by the explicit subnet masks, when the
    // tailor's clusterByIPAddress is on and the list has entries.
    virtual void clusterBySubnetMask();

    // The whole clustering: groups, networks, then the structure, then the
    // size limits.
    virtual void clusterCNodes();
    // One cluster per biconnected block of the unclustered nodes.
    void clusterByBlocks();
    // Fills every node's C-edge list.
    void createEdgeDLists();
    // Clusters of the nodes' groups, when the tailor's clusterByGroupID is on.
    void clusterByGroupID();
    // Clusters the rest by edge counts, until every node that can be is in a
    // cluster.
    void finishClustering();
    void clusterByMinimumEdgeDegree();
    void clusterByDefault();
    void completeDefaultClusters();
    // Merges clusters below the minimum size into their smallest neighbours.
    void mergeSmallerClusters();
    GRCluster* findSmallestAvailableNeighboringCluster(GRCluster* cluster);
    // Neither fixed, and together within the maximum size.
    int OKToMerge(GRCluster* a, GRCluster* b);
    // The smaller (b on a tie) goes into the other and is deleted.
    virtual void mergeClusters(GRCluster* a, GRCluster* b);
    // One-node clusters of leaves, and chains of them, join the cluster they
    // hang from while the size limit allows.
    void mergeBranchNodeClusters();
    // One-node clusters of nodes on paths join their neighbours.
    void mergeDegreeTwoNodeClusters();
    // Halves clusters above the maximum size until none is left.
    void splitBiggerClusters();
    static GRNode* findNodeHighestEdgeDegree(GRDList* nodes);
    void sortUnclusteredNodeDListByEdgeDegree();
    // Adjacent swaps of an ordered list while they remove crossings among
    // the swapped nodes' edges: kind 1 their in-C-edges, 2 their out-C-edges,
    // 3 their sub-site edges.
    int swapCNodePositions(GRDList* nodes, int kind);
    // Crossing pairs of an edge of a and an edge of b, by node centres.
    static long numberOfCrossings(GRDList* a, GRDList* b);
    // Whether the segment between the centres of p and q crosses the segment
    // (x1, y1)-(x2, y2) of slope m; shared end points, overlaps and nearly
    // parallel segments do not cross.
    static int checkIfEdgesCross(GRNode* p, GRNode* q, long x1, long y1, long x2, long y2, double m);
    static void swapNodeCenters(GRNode* a, GRNode* b);
    static void swapObjectPointers(GRDListOb* a, GRDListOb* b);

    // Every node's room on its circle from the tailor's spacing multiplier.
    virtual void calculateCNodeDiagonalLengthPlus();

    // The cluster whose ring carries the main sites; owned, made on demand.
    GRCluster* pVirtualCluster();
    double startingAngle() const { return startingAngle_; }
    double startingAngle(double a) { return startingAngle_ = a; }
    long totalVirtualNodes() const { return totalVirtualNodes_; }
    long totalVirtualNodes(long count) { return totalVirtualNodes_ = count; }
    // The places of every main site, first guessed, then widened for large
    // sites until nothing changes.
    void dummyNodesForMainSiteDraft();
    void dummyNodesForMainSiteFinal();
    // The arcs of the main sites and the radius of their ring.
    void virtualClusterRadius();
    // The first main site whose cluster tree is larger than all before it.
    virtual void calculateLargestRootCluster();
    GRCluster* pLargestRootCluster() const { return largestRootCluster_; }
    // Starts the main sites at the largest root and turns the ring's start to
    // the long side of the device rectangle.
    virtual void rotateForAspectRatio();
    // The main sites around the virtual cluster's ring, each taking the arc
    // it needs.
    virtual void positionMainSitesRadial();

    // Gives the nodes of every cluster without a group a new group.
    virtual void automateGroupIDs();

    // The clusters' own graph: a node per cluster, an edge per pair of
    // clusters joined by an edge; made by the pre-layout reset.
    GRDigraph* pClusterGraph() const { return clusterGraph_; }
    GRDigraph* pClusterGraph(GRDigraph* graph) { return clusterGraph_ = graph; }
    void buildClusterGraph();
    GRNode* searchClusterGraphForClusterNode(GRCluster* cluster);
    // The clusters that do not hang off the cluster graph as trees become
    // the main sites; the others are linked to the clusters they hang from.
    void partitionParentGraph();
    void calculateVirtualCluster();
    void calculateSiteDLists();
    void calculateInAndOutNodes();
    void calculateInAndOutCEdges();
    void calculateStarClusters();
    void calculateClusterRadii();
    // One cluster: one circle around the origin.
    virtual void positionOneCluster();
    virtual void establishParentChildRelationship(GRCluster* parent, GRCluster* child);

    // Orders on the circles.
    void orderMainSiteInNodes();
    void orderSubSiteInNodes();
    void swapMainSiteOutNodes();
    void swapMainSiteInNodes();
    void swapSubSiteOutNodes();
    void swapSubSiteInNodes();
    void swapSingleMainSiteSubSiteOutNodes();
    // The main sites in the order of the virtual cluster's ring.
    void orderMainSites();
    void swapMainSites();
    void buildMainSiteDListFromVirtualCluster();

    // Placement.
    void calculateMainSiteExtremeOutNodeAngle();
    virtual void positionMainSites();
    virtual void positionMainSiteOutNodes();
    virtual void positionMainSiteInNodes();
    virtual void positionMainSiteSubSiteOutNodes();
    virtual void positionSingleMainSiteNodesDraft();
    virtual void positionSingleMainSiteNodesFinal();
    virtual void positionSubSitesDraft();
    virtual void positionSubSitesFinal();
    // Widens the ring of main sites where the sites, with the trees of sub
    // sites hanging from them, would overlap.
    void separateMainSites();
    // Nodes without edges that the run put back before the circles were
    // placed go in rows under the drawing.
    void placeLooseNodes();

protected:
    void layoutSteps() override;
    void prepareRandomStart() override;
    void beforeEdgePaths() override;
    void positionAfterPaths() override;
    bool rotatesDrawing() const override;

private:
    void mergeBranchNodeClusters(GRNode* from, GRNode* node);
    void mergeDegreeTwoNodeClusters(GRNode* from, GRNode* node);

    std::unique_ptr<GRDigraph> subsiteDigraph_;
    GRDList clusterDList_;
    GRDList mainSiteDList_;
    GRDList subSiteDList_;
    GRDList unclusteredNodeDList_;
    GRDList subnetMaskDList_;
    int maxGroupID_ = 0;
    std::unique_ptr<GRCluster> virtualCluster_;
    double startingAngle_ = 0.78539816;
    long totalVirtualNodes_ = 0;
    GRCluster* largestRootCluster_ = nullptr;
    GRDigraph* clusterGraph_ = nullptr;
    std::vector<GRNode*> looseNodes_;
};

// Hands the circular views to the style registry as style 1.
extern "C" void GRInstallCircularStyle();
