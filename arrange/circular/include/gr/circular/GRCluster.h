#pragma once

#include "gr/GRCopy.h"
#include "gr/GRDList.h"
#include "gr/GRDListIndex.h"
#include "gr/GRObject.h"

#include <memory>
#include <vector>

class GRCGraph;
class GRCListRanks;
class GRDigraph;
class GREdge;
class GRIPAddress;
class GRNode;

// A set of nodes drawn on one circle. The lists name nodes without owning
// them; a cluster made from a network owns its network address.
class GRCluster : public GRObject {
public:
    GRCluster();
    // A copy takes the numeric fields, the lists' contents (the same nodes
    // and children) and, with the star mark, the hub among those nodes; not
    // the network address, the digraph or the parent cluster.
    GR_COPY_PROTOCOL(GRCluster);
    ~GRCluster() override;

    // A fixed cluster (made from a group or a network) is never merged,
    // absorbed or split.
    int fixed() const { return flags_ & 1; }
    int fixed(int on) { return flags_ = on ? (flags_ | 1) : (flags_ & ~1), fixed(); }
    int groupID() const { return groupID_; }
    int groupID(int group) { return groupID_ = group; }
    int isMainSite() const { return isMainSite_; }
    int isMainSite(int on) { return isMainSite_ = on; }
    GRCGraph* pParentCGraph() const { return parentCGraph_; }
    GRCGraph* pParentCGraph(GRCGraph* graph) { return parentCGraph_ = graph; }
    GRIPAddress* pNetworkIPAddress() const { return networkAddress_.get(); }
    // Takes ownership; the address held before is deleted.
    GRIPAddress* pNetworkIPAddress(GRIPAddress* address);

    // A star's hub stands at the centre, out of the ring.
    int isStar() const { return isStar_; }
    int isStar(int on) { return isStar_ = on; }
    GRNode* pHub() const { return hub_; }
    GRNode* pHub(GRNode* hub) { return hub_ = hub; }

    // Orders the in nodes by a depth-first walk over the edges among them,
    // starting beside the out nodes, so that neighbours sit together; then
    // the sub-site out nodes go to the middle.
    void orderInNodes();
    double radius() const { return radius_; }
    double radius(double r) { return radius_ = r; }
    double maxHalfDiagonal() const { return maxHalfDiagonal_; }
    // The radius of a ring on which the members touch, wide enough for the
    // largest of them (beside the hub of a star); stored and answered.
    double calculateRadius();
    // A cluster of four or more whose first in node joins all the others,
    // which have few inner edges themselves, is a star around that hub.
    void checkIfStar();
    // Adds the node count of this cluster and of all below it.
    void calculateRelativeSize(long& size);
    GRDList* pChildDList() { return &children_; }
    // Members joined to the parent or to a main site are out nodes.
    void calculateInAndOutNodes();
    // Sorts each member's C-edges into inner, outgoing and sub-site edges.
    void calculateInAndOutCEdges();

    long centerX() const { return centerX_; }
    long centerY() const { return centerY_; }
    void center(long x, long y) { centerX_ = x, centerY_ = y; }
    double angle() const { return angle_; }
    double angle(double a) { return angle_ = a; }
    double outAngle() const { return outAngle_; }
    double outAngleOnParent() const { return outAngleOnParent_; }
    double spacing() const { return spacing_; }
    // Distance from the parent's centre: its radius plus this one's, less
    // where the out nodes reach into the parent's ring.
    double clusterSpacing();
    // Half the angle the listed nodes take on this circle (and on the
    // parent's), when there are two or more; answers the angle here.
    double calculateExtremeOutNodeAngle(GRDList* nodes);
    // The direction from (cx, cy) toward (px, py), in [0, 2pi).
    static double calcThetaStartChildCluster(long px, long cx, long py, long cy);
    // Places a sub site's nodes on its circle, the out nodes facing the
    // parent and the in nodes on around the ring.
    void positionSelf();
    // Puts the nodes on the circle in list order, each touching the one
    // before, the first centred at angle a; answers the angle after the last.
    double placeAround(const std::vector<GRNode*>& nodes, double a, double previousHalf);

    // Places a main site takes on the circle of main sites.
    long virtualNodes() const { return virtualNodes_; }
    long virtualNodes(long count) { return virtualNodes_ = count; }
    // A first count of those places from the site's out and in nodes and
    // children.
    void dummyNodeInitialGuess();
    double totalArcLengthForVirtualNodes() const { return totalArc_; }
    double totalArcLengthForVirtualNodes(double arc) { return totalArc_ = arc; }
    // A main site's in nodes on its ring, beginning across from its angle past
    // the out nodes; a hub at the centre.
    void positionInNodes();
    // A main site's out nodes on the arc of its ring that faces the centre of
    // the ring of main sites, where the two rings meet.
    void positionMainSitesOutNodes(double factor);
    // The only main site's ring: the in nodes follow the sub-site out
    // nodes, which are centred on angle a.
    void positionInNodes(double a);
    void positionSubSiteOutNodes(double a);

    // The tree of sub sites below this main site, laid out as a layered
    // drawing of stand-ins, one per cluster.
    void positionSubSitesDraft();
    // Every sub site below this cluster places its nodes around its centre.
    void positionSubSitesFinal();
    void buildSubSiteTreeDraft(GRDigraph* tree, GRNode* node, double a);
    GRNode* subsiteRepresentative(GRDigraph* tree);
    // The stand-in edge leaves its parent at the average place of the
    // parent's nodes the child is joined to.
    void assignPortNumbers(GREdge* edge);
    void adjustPortNumbers(GRNode* node);
    void transferSubsiteTreeRepresentation(GRDigraph* tree, GRNode* node);

    // Moves each sub-site out node toward the middle of the order where that
    // adds no crossings among the cluster's inner edges; answers whether a
    // node moved. Moved nodes trade centres, so a ring of nodes of different
    // sizes is placed again in its new order afterwards.
    int positionSubSiteOutNodes();
    int findBetterPositionForSubSiteNode(GRNode* node, GRDList* edges);
    // Rebuilds the members' C-edge lists from their core edges.
    void createEdgeDList();
    // Every edge between two members, once.
    void buildAllInCEdgesDList(GRDList* edges);
    // A main site's is the virtual cluster, a sub site's the cluster it hangs
    // from.
    GRCluster* pParentCluster() const { return parentCluster_; }
    GRCluster* pParentCluster(GRCluster* parent) { return parentCluster_ = parent; }
    // Puts a tree node back into the in nodes beside its parent, alternating
    // sides for the children of one parent.
    void placeNode(GRNode* node, GRNode* parent);
    // Moves the sub-site out nodes among the in nodes to the middle of the
    // order (a star's hub at the end).
    void centreSubSiteOutNodes();

    GRDList* pNodeDList() { return &nodes_; }
    GRDList* pInNodeDList() { return &inNodes_; }
    GRDList* pOutNodeDList() { return &outNodes_; }
    GRDList* pSubSiteOutNodeDList() { return &subSiteOutNodes_; }
    long numberOfNodes() const { return nodes_.itemsInDList(); }

    // Appends n; a node that was in a cluster before goes back into the in,
    // out or sub-site-out list it was taken from.
    void insertNode(GRNode* n);
    // Takes n out of every list; n keeps naming its cluster so that
    // insertNode can restore its lists.
    void removeNode(GRNode* n);
    // Takes each of the nodes out as removeNode does, walking every list
    // once, for many nodes leaving a large cluster.
    void removeNodes(const std::vector<GRNode*>& leaving);
    // Takes n out of every list without asking its view, for a node that is
    // being destroyed.
    void forgetNode(GRNode* n);
    // A cluster without a group gives its nodes group m + 1 and answers
    // it; one with a group answers m.
    int automateGroupIDs(int m);

private:
    friend class GRCGraph;

    // As positionOf on the list, from kept ranks once the list is long.
    long positionIn(GRDList& list, GRDListIndex& cells, std::unique_ptr<GRCListRanks>& ranks, GRNode* n);

    int flags_ = 0;
    int groupID_ = 0;
    int isMainSite_ = 0;
    int isStar_ = 0;
    GRNode* hub_ = nullptr;
    std::unique_ptr<GRIPAddress> networkAddress_;
    GRDList nodes_;
    GRDList inNodes_;
    GRDList outNodes_;
    GRDList subSiteOutNodes_;
    // Where the members sit in the four lists above, so that a large
    // cluster's members come and go without searches.
    GRDListIndex nodeCells_;
    GRDListIndex inCells_;
    GRDListIndex outCells_;
    GRDListIndex subSiteCells_;
    // Positions in the in, out and sub-site-out lists, for the side a
    // tree's children take.
    std::unique_ptr<GRCListRanks> inRanks_;
    std::unique_ptr<GRCListRanks> outRanks_;
    std::unique_ptr<GRCListRanks> subSiteRanks_;
    GRCGraph* parentCGraph_ = nullptr;
    GRCluster* parentCluster_ = nullptr;
    GRDList children_;
    double radius_ = 0.0;
    long centerX_ = 0;
    long centerY_ = 0;
    double angle_ = 0.0;
    double outAngle_ = 0.0;
    double outAngleOnParent_ = 0.0;
    double spacing_ = 0.0;
    double totalArc_ = 0.0;
    long virtualNodes_ = 0;
    double maxHalfDiagonal_ = 0.0;
    // The cluster's cell in its digraph's cluster list, so that leaving the
    // list costs no search.
    GRDListOb* clusterCell_ = nullptr;
};
