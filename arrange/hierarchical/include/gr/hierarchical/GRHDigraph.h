#pragma once

#include "gr/GRDList.h"
#include "gr/framework/GRStyleDigraph.h"

#include <utility>
#include <vector>

class GRBFS;
class GRBinPackMgr;
class GRHBFS;
class GRHExpert;
class GRHLevel;
class GRHTailor;

// The layered style's view of a digraph. layout() puts the nodes on levels
// along the flow, orders each level to reduce crossings, gives every node its
// coordinates, routes an edge that crosses levels through bend nodes of its
// path, and turns the picture to the tailor's orientation.
//
// The run is the framework's: layout() is runLayout(), layoutSteps() calls
// the steps in this style's order, and three hooks put the orientation and
// the staggering into the framework's random start and finishing sequence.
// The levels live in the level list, first (top) level first; every node view
// points back at its level.
class GRHDigraph : public GRStyleDigraph {
public:
    explicit GRHDigraph(GRSharedView* sharedView);
    GRHDigraph(GRHDigraph& other);
    GRHDigraph& operator=(GRHDigraph& other);
    ~GRHDigraph() override;
    void vCopy(GRObject* other) override;

    // ---- The run, resets, orientation and drawing order ----

    void occlude() override;
    void setNodeDrawingOrder() override;
    void setEdgeDrawingOrder() override;
    GRNode* insertNode(GRNode* node) override;
    GRNode* removeNode(GRNode* node) override;
    void emptyTopology() override;
    // 6 laid out, 7 nothing needed recalculation, 8 topology not valid.
    int layout() override;
    void transferPartitionInfo(GRDigraph* piece) override;
    void transferPartitionInfoBack() override;
    GRExpert* newExpert(GRDigraph* digraph) override;
    GRTailor* newTailor(GRDigraph* digraph) override;
    void initDigraphOfConnectedDigraphs() override;
    void updateBoundsOfPaths(GRRect* rect) override;
    void preLayoutReset() override;
    void postLayoutReset() override;
    GRStyleModelFile* newStyleModelFile() override;
    void setDefaultParameters() override;
    void setDefaultDummyNodeAttributes() override;
    void sortNodesInPaths() override;
    void removePathDigraph(GRPathDigraph* path) override;
    void setupConnectedGraph(GRDigraph* piece) override;

    virtual void preprocessOrientation();
    virtual void postprocessOrientation();

    GRHTailor* pHTailor();
    GRHExpert* pHExpert();

    // 1 while the nodes are in the top-to-bottom working frame.
    int reoriented() const { return reoriented_; }
    int reoriented(int on) { return reoriented_ = on; }
    int reducePass() const { return reducePass_; }
    int reducePass(int pass) { return reducePass_ = pass; }
    int saveHLevelJustification() const { return saveHLevelJustification_; }
    int saveHLevelJustification(int value) { return saveHLevelJustification_ = value; }
    GRHBFS* pHBFS() const { return hbfs_; }
    GRHBFS* pHBFS(GRHBFS* search) { return hbfs_ = search; }
    GRDList* pHLevelDList() { return &levels_; }
    // Added to every level's own number; see GRHLevel::number.
    const int* pLevelNumberOffset() const { return &levelNumberOffset_; }
    GRDList* pLongSpanEdgeDList() { return &longSpanEdges_; }
    GRDList* pSaveReversedEdgeDList() { return &saveReversedEdges_; }

    static int oppositeDirection(int direction) { return 2 - direction; }

    // ---- Tree reduction and expansion ----

    void reduceTrees() override;
    void expandTrees() override;
    void stretchReducedGraphs() override;
    int reduceAllow(GRNode* node) override;
    void reduceNotify(GRNode* cut, GRNode* hungFrom) override;
    void markTemporarilyDisconnected(GRNode* node) override;
    void setReducedGraphTailoringParameters() override;
    int allowGroupingToContinue(GRNode* node) override;
    void invertTree(GRDigraph* tree, GREdge* gateway, int& flag) override;
    void balanceTree(GRDigraph* tree, GREdge* gateway) override;
    void expandTreesFromGatewayNodes() override;
    GRNode* trueRootNode(GREdge* edge, GRNode* root, GRNode* other) override;
    GRNode* trueLeafNode(GREdge* edge, GRNode* leaf, GRNode* other) override;
    void expandNotifyRoot(GREdge* edge, GRNode* root, GRNode* node) override;
    void expandNotifyLeaf(GREdge* edge, GRNode* leaf, GRNode* node) override;

    void setInitialDegree();
    GRNode* chooseHighDegreeCenterNode();
    void setInitialLookAheadCost();
    void compareCostsAndAct(GRDigraph* tree, GREdge* gateway, int& flag);
    void calculateCosts(GRDigraph* tree, GREdge* gateway, long& cost, long& invertedCost);
    long calculateExpansionCost(GREdge* gateway);
    void addEmptyLevelsForExpansionCosting(GRHLevel* a, GRHLevel* b);
    void updateLookAheadCost(GREdge* gateway);
    int endNodesWillAttachLater(GRNode* node);
    int singleEndNode(GREdge* gateway);
    void nodesAttached(GREdge* gateway, long& in, long& out);
    void nodesAttachedCommon(GRNode* node, long& in, long& out);
    void assignGatewayNodesToLevels();
    void assignExpandNodesToLevels();
    void placeExpandingNode(GREdge* edge, GRHLevel* level, GRNode* node, GRNode* placed, GRBinPackMgr* bins);
    int favorLeft(GRNode* node, GRHLevel* level);

    // ---- Disconnected nodes, self-loops and parallel edges ----

    void preprocessDisconnectedNodes() override;
    void preprocessDisconnectedNode(GRNode* node) override;
    void prePostprocessDisconnectedNodes() override;
    void postPostprocessDisconnectedNodes() override;
    void postprocessDisconnectedNode(GRDListOb* cell) override;
    void prePostProcessReflexiveEdges() override;
    void postprocessReflexiveEdge(GREdge* edge) override;
    void aggregateMultiEdge(GRDList* partition) override;
    int xMultiEdgeMove(GREdge* edge, int index, int count) override;
    int yMultiEdgeMove(GREdge* edge, int index, int count) override;
    void xSpaceForMultiEdges() override;
    void postprocessMultiEdgePassOne(GREdge* edge) override;
    virtual void tileSort();

    void positionDisconnectedNode(GRNode* node);
    // Side 0 is the right end of a level, 1 the left end.
    void binpack(GRNode* node, GRHLevel* level, int side);
    GRHLevel* pMostSpaciousHLevel(GRNode* node, int& side, int mustFit);
    void tileDisconnectedNodesByName();
    int allNodesSameSize();
    void staggerDisconnectedNodes();

    // ---- Levels and level assignment ----

    // A level's number is its position in the list, 0 for the first.
    GRHLevel* addHLevel(GRHLevel* after);
    // Appends the node to the level after `after` (made when missing) and
    // positions that level.
    GRHLevel* addHLevel(GRHLevel* after, GRNode* node);
    GRHLevel* insertHLevel(GRHLevel* after, GRHLevel* level);
    void removeHLevel(GRHLevel* level);
    void discardHLevel(GRHLevel** level);
    void discardHLevels();
    void discardEmptyHLevels();
    // The neighbour, made when missing (a new first level for null).
    GRHLevel* pPrevHLevel(GRHLevel* level);
    GRHLevel* pNextHLevel(GRHLevel* level);
    // The neighbour, or null.
    GRHLevel* pQueryPrevHLevel(GRHLevel* level);
    GRHLevel* pQueryNextHLevel(GRHLevel* level);
    // Steps forward (positive) or backward; null off either end.
    GRHLevel* pFindHLevel(GRHLevel* from, int steps);

    void makeAcyclic();
    void connectPaths();
    void partition() override;
    GRBFS* newBFS(GRDigraph* digraph) override;
    virtual void topologicalBuildLevels();
    void makeEdgesPointDown();
    void pushDownParents();
    void pullUpChildren();
    void distributeBetweenLevels();
    void levelsBetweenInvertibleNodes();
    void verticalOverlapWithEdges();
    void verticalOverlapWithoutEdges();
    void makeProperHierarchy();
    void detectLongSpanEdges();
    virtual void setFinalDummyNodeAttributes();
    void sortLongSpanEdges();
    void convertLongSpanEdges();
    void adjustNodeLevelsOfEdge(GRNode* from, GRNode* to);
    void levelRoots();
    void levelLeaves();
    int canLevelLeavesOrRoots(GRNode* node);
    // Moves each node of `cells` (cells of `level`) into the level at the
    // same place of `targets`.
    void moveToNewLevels(GRHLevel* level, GRDList* cells, GRDList* targets);
    void markNodesNeedRecalculation(int on);
    void markStrongChildren(GRNode* node);
    void markStrongParents(GRNode* node);
    void checkStrongChildren(GRNode* node);
    void checkStrongParents(GRNode* node);
    void pullBackChild(GRNode* node);
    void pushBackParent(GRNode* node);

    // ---- Crossing reduction ----

    void minimizeEdgeCrossings() override;
    void decreaseEdgeCrossings();
    void decreaseEdgeCrossingsHighQuality();
    void decreaseEdgeCrossingsDraftQuality();
    // Improves on the schedule's orders by neighbour swaps and, with
    // `search`, by median sweeps and sifting; keeps them only when they
    // count fewer crossings.
    void refineLevelOrders(bool search = true);
    // One complete sweep schedule; answers whether an order changed.
    int computeAndPosition(GRHLevel* start, int sort, int direction);
    int iterateUntilAllRecalculated(GRHLevel* start, int sort, int& direction, int starting);
    int computeAndPositionAllPossible(GRHLevel* start, int sort, int direction, int& changed, int starting);
    GRDListOb* findStartLevel(int direction);
    GRDListOb* pWidestHLevel();
    long numberOfCrossings();
    void initializeBarycentersByPosition();
    void computeBarycenter();
    void adjustBarycentersOfAdjacentLevels(GRHLevel* level, int direction);

    // ---- Coordinates ----

    void positionDraft() override;
    void positionFinal() override;
    void positionHorizontallyDraft();
    void positionVerticallyDraft();
    void positionHorizontallyFinal();
    void positionVerticallyFinal();
    void sweepOutward();
    void finalStretchStretchables();
    void resizeStretchableNodes();
    void staggerAroundInvertibleNodes();
    long smallestHeight();
    int overlappingLevelFrames(GRHLevel* a, GRHLevel* b);
    void sortInEdgesByX();
    void sortOutEdgesByX();
    void adjustNeighborsOfStretchables();

protected:
    void layoutSteps() override;
    void prepareRandomStart() override;
    void afterPathsSorted() override;
    void afterOcclusion() override;

private:
    int reoriented_ = 0;
    int reducePass_ = 0;
    GRDList levels_;
    int levelNumberOffset_ = 0;
    GRDList longSpanEdges_;
    GRDList saveReversedEdges_;
    GRHBFS* hbfs_ = nullptr;
    int saveHLevelJustification_ = 1;
    // Levels of a piece's nodes while the nodes move into this digraph.
    std::vector<std::pair<GRNode*, GRHLevel*>> parkedLevels_;
};

// Installs the layered views as style 0 of the style registry; done once
// when the library is loaded.
extern "C" void GRInstallHierarchicalStyle();
