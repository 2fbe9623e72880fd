#pragma once

#include "gr/GRCache.h"
#include "gr/GRDList.h"
#include "gr/GRGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class GRHConstraint;
class GRHDigraph;
class GRHClump;
class GRHNode;
class GRNode;

// One level of the layered drawing: its nodes from left to right, the
// rectangles that frame it, and the per-level steps of crossing reduction and
// coordinate assignment. The owning GRHDigraph creates, numbers and discards
// levels; a level reaches its neighbours only through that digraph.
//
// The level does not own its nodes. It owns its list cells, its clumps (only
// inside positionByBarycenters), its rectangles and its constraint. A node is
// in at most one level, and its GRHNode points back at it.
class GRHLevel : public GRObject {
public:
    explicit GRHLevel(GRHDigraph* digraph);
    // Copies take the number, the crossing cache, the constrained counts, the
    // rectangles, the constraint and the digraph; never the lists or the cost.
    GR_COPY_PROTOCOL(GRHLevel);
    // Clears the level of every node view still listed here.
    ~GRHLevel() override;

    // Numbers count from 0 down the owning digraph's list. They are kept
    // against the digraph's offset, so that a level added at either end
    // renumbers the shorter side of the list, not every level after it.
    int number() const { return number_ + (offset_ ? *offset_ : 0); }
    int number(int value)
    {
        number_ = value - (offset_ ? *offset_ : 0);
        return value;
    }
    void shiftNumber(int by) { number_ += by; }
    long lookAheadCost() const { return lookAheadCost_; }
    long lookAheadCost(long value) { return lookAheadCost_ = value; }
    int parallelToFlowConstrainedNodes() const { return parallelConstrained_; }
    int parallelToFlowConstrainedNodes(int value) { return parallelConstrained_ = value; }
    int perpendicularToFlowConstrainedNodes() const { return perpendicularConstrained_; }
    int perpendicularToFlowConstrainedNodes(int value) { return perpendicularConstrained_ = value; }

    GRDList* pHNodeDList() { return &nodes_; }
    GRDList* pGatewayNodeDList() { return &gatewayNodes_; }
    GRDList* pExpandNodeDList() { return &expandNodes_; }
    GRDList* pOnceExpandedNodeDList() { return &onceExpandedNodes_; }
    GRDList* pHClumpDList() { return &clumps_; }
    GRRect* pSolidWidthFrameRect() { return &solidWidthFrame_; }
    GRRect* pBoundsRect() { return &bounds_; }
    GRRect* pTopFrameBoundingRect() { return &topFrame_; }
    GRRect* pBottomFrameBoundingRect() { return &bottomFrame_; }
    GRRect* pFrameRect() { return &frame_; }
    GRHConstraint* pHConstraint() { return constraint_.get(); }
    GRHDigraph* pHDigraph() const { return digraph_; }
    // Keeps the level's number.
    GRHDigraph* pHDigraph(GRHDigraph* digraph);
    // The cell of the owning digraph's level list that holds this level. The
    // digraph keeps it as it links and unlinks the level; a copy has none.
    GRDListOb* pHLevelDListOb() const;
    void pHLevelDListOb(GRDListOb* cell) { levelCell_ = cell; }

    // Membership. A node already in a level leaves it first.
    GRDListOb* insertNode(GRDListOb* after, GRNode* node);
    GRDListOb* insertNode(GRDListOb* after, GRDListOb* cell);
    // After the last node whose core x is not greater than the node's.
    GRDListOb* insertNodeByPosition(GRNode* node, GRDListOb* cell = nullptr);
    // Unlinks the cell; the caller deletes it.
    GRDListOb* removeNode(GRDListOb* cell);
    void resizeOnInsert(GRNode* node);
    void resizeOnRemove(GRNode* node);
    void discoverNewConstrainedState(GRHConstraint* constraint, int inserting);
    void touchedInHLevelAllNodes(int on);

    // Order and barycentres, in direction d (0 above, 1 both, 2 below).
    void markNodesNeedRecalculation(int on);
    void initializeBarycentersByPosition(int onlyTreeBalanced);
    int computeBarycenter(int d, int usePorts, int o);
    void adjustOrphanBarycenter(int d);
    int sortByBarycenters(int d);
    void positionByBarycenters(int d);
    void formInitialHClumps(int d);
    void mergeOverlappingHClumps(int d);
    int mergeTwoAdjacentClumps(GRHClump* left, GRHClump* right, int d);
    int clumpsOverlap(GRHClump* left, GRHClump* right, int d);
    void positionHClumps(int d);
    void deleteHClumps();
    void computeAndPosition(int d);
    // Crossings between this level and the next, cached until either changes.
    long numberOfCrossings();
    void numberOfCrossings(long count);
    // The order or the places of the nodes changed: the counts of this level
    // and of the level above are stale.
    void crossingsChanged();
    void sortInEdgesByX();
    void sortOutEdgesByX();

    // Placement.
    void position();
    void positionHorizontally();
    void center(long x);
    void positionConstrainedSet(GRDListOb* first, GRDListOb* begin, GRDListOb* end, int flag);
    void spaceBetweenConstraints(GRDListOb* left, GRDListOb* right, int flag);
    void positionLeft(GRDListOb* stop, GRDListOb* from);
    void positionRight(GRDListOb* from, GRDListOb* stop);
    void positionVertically();
    void positionNodesVerticallyOnLine();
    void updateBounds();
    void updateFrame();
    void updateTopAndBottomFrame();
    void updateTopFrame();
    void positionFrame();
    void positionBounds();
    void positionNodesVerticallyWithinBounds();
    void positionNodesVerticallyCommon();

    // Stretching, staggering and drawing lists.
    int hasStretchableNodes();
    void finalStretchStretchables(int d);
    void competeForStretchingSpace(GRNode* left, GRNode* right, int d);
    void takeAllStretchingSpace(GRNode* node, GRNode* other, int d, int side);
    void staggerDisconnectedNodes(long dy);
    void staggerAroundInvertibleNodes();
    void setNodeDrawingOrder();
    void setEdgeDrawingOrder();

    // Tree expansion: where the leaves of reduced trees go. Defined with the
    // expansion nodes.
    void sortExpandNodes();
    void prepareExpandNodes(int d);
    void createBinDList(GRDList* bins);
    void computePossibleAddLeafPlaces(GRDList* bins, int d);
    void computeAdmissableAddLeafPlaces(GRDList* bins);
    void resolveConflictToLeft(GRDListOb* cell);
    void resolveConflictToRight(GRDListOb* cell);
    void addDummyNodesForBins(GRDList* bins);
    void copyBinsIntoOneBinEachNode(int d);
    void deleteDummyNodes();

private:
    // A node of the level with its cell and layered view.
    struct Member {
        GRDListOb* cell;
        GRNode* node;
        GRHNode* view;
    };
    // The level's nodes in list order, remade when the list's stamp moves:
    // the sweeps go over every level many times between changes.
    const std::vector<Member>& members();

    long stretchMargin();
    void positionByRuns(int d);
    bool findInXIndex(long x, std::size_t& slot, GRDListOb*& after);

    struct XEntry {
        long x;
        GRDListOb* cell;
        // The cell's node, checked without going through the cell.
        GRNode* node;
    };

    GRLCache crossings_;
    // Every change takes a new stamp; a count holds while the stamps of this
    // level and of its next level are those it was made with.
    std::uint64_t stamp_;
    std::uint64_t countedStamp_ = 0;
    std::uint64_t countedNextStamp_ = 0;
    // The cells in list order with their x, while the level is in x order.
    std::vector<XEntry> xIndex_;
    std::uint64_t xIndexStamp_ = 0;
    std::uint64_t unsortedStamp_ = 0;
    std::vector<Member> members_;
    std::uint64_t membersStamp_ = 0;
    int number_ = 0;
    long lookAheadCost_ = 0;
    int parallelConstrained_ = 0;
    int perpendicularConstrained_ = 0;
    GRDList nodes_;
    GRDList gatewayNodes_;
    GRDList expandNodes_;
    GRDList onceExpandedNodes_;
    GRDList clumps_;
    GRRect solidWidthFrame_{0, 0};
    GRRect bounds_{0, 0};
    GRRect topFrame_;
    GRRect bottomFrame_;
    GRRect frame_;
    std::unique_ptr<GRHConstraint> constraint_;
    GRDListOb* levelCell_ = nullptr;
    const int* offset_ = nullptr;
    GRHDigraph* digraph_ = nullptr;
};
