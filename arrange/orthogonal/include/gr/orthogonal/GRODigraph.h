#pragma once

#include "gr/framework/GRStyleDigraph.h"

#include <memory>

class GRColumn;
class GRDListOb;
class GRGrid;
class GRGridSegment;
class GROExpert;
class GROTailor;
class GRONode;
class GRRow;

// The orthogonal style's view of a digraph: every edge a chain of horizontal
// and vertical pieces, every node a box of grid rows and columns. A run turns
// the drawing when that suits its crowded nodes, embeds the nodes one by one
// into the grid, compresses the grid and turns grid lines into coordinates.
class GRODigraph : public GRStyleDigraph {
public:
    explicit GRODigraph(GRSharedView* sharedView);
    // A copy takes the framework's members, the turn flag and the expert's
    // values; never the grid.
    GRODigraph(GRODigraph& other);
    GRODigraph& operator=(GRODigraph& other);
    ~GRODigraph() override;
    void vCopy(GRObject* other) override;
    void GRODigraphmemberCopy(GRODigraph& other);

    void occlude() override;
    void setNodeDrawingOrder() override;
    void setEdgeDrawingOrder() override;
    GRNode* removeNode(GRNode* node) override;
    GREdge* removeEdge(GREdge* edge) override;
    void emptyTopology() override;
    // 6 laid out, 7 nothing needed recalculation, 8 topology not valid.
    int layout() override;
    GRExpert* newExpert(GRDigraph* digraph) override;
    GRTailor* newTailor(GRDigraph* digraph) override;
    void emptyContents() override;
    void preResizeNodesToLabels() override;
    void preLayoutReset() override;
    void scaleSpacingsToNodes();
    void postLayoutReset() override;
    GRStyleModelFile* newStyleModelFile() override;
    void postReadModelFile() override;
    long vMultiEdgeSpacing() override;
    void setDefaultParameters() override;
    int reduceAllow(GRNode* node) override;
    void reduceNotify(GRNode* cut, GRNode* hungFrom) override;
    void setReducedGraphTailoringParameters() override;
    void expandNotifyRoot(GREdge* edge, GRNode* root, GRNode* node) override;
    void expandNotifyLeaf(GREdge* edge, GRNode* leaf, GRNode* node) override;
    void postPlaceAndQueueLeafNodes(GRNode* node) override;
    void postPlaceAndQueueRootNodes(GRNode* node) override;
    void aggregateMultiEdge(GRDList* partition) override;
    int slotsAvailable(GREdge* edge) override;
    int xMultiEdgeMove(GREdge* edge, int index, int count) override;
    int yMultiEdgeMove(GREdge* edge, int index, int count) override;
    void prePostProcessReflexiveEdges() override;
    void postprocessReflexiveEdge(GREdge* edge) override;
    void minimizeEdgeCrossings() override;
    void positionDraft() override;
    void positionFinal() override;
    void pathsForEachEdge() override;
    void setDefaultDummyNodeAttributes() override;
    void sortNodesInPaths() override;
    void preprocessDisconnectedNode(GRNode* node) override;
    void prePostprocessDisconnectedNodes() override;
    void postPostprocessDisconnectedNodes() override;
    void postprocessMultiEdgePassOne(GREdge* edge) override;
    void moveMultiEdgePath(GREdge* edge, int index, int count) override;
    int validTopology() override;

    virtual void preprocessOrientation();
    virtual void sortEdgesInPaths();
    virtual void postprocessOrientation();

    GRGrid* pGrid() const { return grid_.get(); }
    int reoriented() const { return reoriented_; }
    int reoriented(int value) { return reoriented_ = value; }
    GROExpert* pOExpert();
    GROTailor* pOTailor();

    // The compression phase: the flow step (which changes nothing) when the
    // expert asks for high quality, then compressDrawing.
    void postProcessOrthogonal();
    void applyFlowAlgorithm();
    // Whether the crowded nodes are mostly wider than high.
    int applyRotation();
    void computeNodeOrdering();
    void moveInDegreeOneNodesToEnd();
    void setEdgeOrientation();
    void emptyPathsForEdges();

    // ---- Node embedding (defined with the embedding code) ----
    void embedNode(GRNode* node);
    void tryEmbedInOldSlot(GRNode* node);
    void embedNodeInNewSlot(GRNode* node);
    void embedInSameSlot(GRNode* predecessor, GRNode* node);
    void embedNodeWithParameters(GRNode* node, GRRow* row, GRColumn* column, long leftCount, long rightCount);
    GRNode* findHighestPredecessor(GRNode* node, int& tie);
    void reverseEdgesWithEmbedStatus(GRNode* node);
    void removeAllEdgesBetween(GRNode* predecessor, GRNode* node, GRDList* edges);
    void insertAllEdgesBetween(GRNode* predecessor, GRNode* node, GRDList* edges);
    void connectAllEdgesToFromNode(GRNode* predecessor, GRNode* node, GRDList* edges);
    int canEmbedNodeWithoutIncoming(
        GRNode* predecessor, GRNode* node, GRDList* edges, GRColumn*& column, int& side, GRDListOb*& segment);
    int canEmbedNodeWithIncoming(
        GRNode* predecessor, GRNode* node, GRDList* edges, GRColumn*& column, int& side, GRDListOb*& segment);
    void reserveRowSpaceAtOld(GRNode* predecessor, GRNode* node, GRDList* edges, GRColumn*& column, int side,
        GRDListOb*& segment, GRRow*& row);
    GRColumn* firstStepIncomingEdges(GRNode* node, long leftCount, long rightCount);
    long medianOfInEdges(GRNode* node, long leftCount, long rightCount);
    void secondStepIncomingEdges(GRNode* node, long leftCount, long rightCount);
    void extendEdgeOutFromNode(GRDListOb* inEdge, int preferred);
    void placeNode(GRNode* node, GRRow* row, GRColumn* column);
    void findColumnsAndCreateSegments(GRNode* node, GRColumn* column);
    void findRowsAndCreateSegments(GRNode* node, GRRow* row);
    long computeFrameRowsBottom(GRNode* node);
    long computeFrameRowsTop(GRNode* node);
    long computeFrameColumnsLeft(GRNode* node);
    long computeFrameColumnsRight(GRNode* node);
    long computeRectRowsBySpacing(GRNode* node);
    long computeRectColumnsBySpacing(GRNode* node);
    void resizeNodesOrRows();
    void resizeRowSpacingByNodes();
    void resizeNodesByRowSpacing();
    void addExtraSegmentsForNodes();
    void addExtraHorizontalSegments(GRNode* node);
    void addExtraColumns(GRNode* node);
    void addExtraSegmentsIntoExistingColumns(GRNode* node);

    // ---- Compression and final placement (defined with the compaction code) ----
    void compressDrawing();
    void positionNodesAtGridLines();
    void clipExtraNodeSegments();
    void computePadOffsets();
    int validInvariants();

protected:
    void layoutSteps() override;
    void positionAfterPaths() override;
    bool ordersDrawingAfterReconnecting() const override;

private:
    std::unique_ptr<GRGrid> grid_;
    int reoriented_ = 0;
};

// Installs the orthogonal views as style 3 of the style registry; done once
// when the library is loaded.
extern "C" void GRInstallOrthogonalStyle();
