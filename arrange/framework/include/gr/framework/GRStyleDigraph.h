#pragma once

#include "gr/GRSharedDigraph.h"
#include "gr/GRStyleBDigraph.h"

#include <memory>

class GRBFS;
class GRDList;
class GRDListOb;
class GRDigraph;
class GRExpert;
class GRPathDigraph;
class GRRect;
class GRStyleModelFile;
class GRTailor;

// What one layout style attaches to a digraph D (its subject): the style's
// tailor and expert for D, its needs-recalculation flag, and the layout run.
//
// A run is a fixed sequence of virtual steps, kept here once. A style writes
// its layout() as runLayout() and overrides layoutSteps(), its own
// preprocessing and positioning, and any step it needs to specialise. The
// rest is the framework's: the checks that answer 7 (nothing needs
// recalculation) and 8 (topology not valid), the resets before and after, the
// random start, the finishing sequence (finishingSteps(), with a few hooks
// where the styles really differ) and the common end that answers 6. The
// framework supplies every step: the graph transformations all styles share
// (pieces, loose nodes, parallel edges, self-loops, trees, edge paths,
// drawing order, rotation, scaling) and empty hooks for the positioning work
// that is the style's own.
//
// Steps report progress on D and call D's yield() after themselves. The
// working lists of a run live in D's shared view and are shared by all of
// D's style digraphs.
class GRStyleDigraph : public GRStyleBDigraph {
public:
    explicit GRStyleDigraph(GRSharedView* sharedView);
    // Copies the tailor and expert (made on demand), the multi-edge spacing
    // and the needs-recalculation flag.
    GR_COPY_PROTOCOL_FROM(GRStyleDigraph, GRStyleDigraph&);
    ~GRStyleDigraph() override;

    GRDigraph* pDigraph() const;

    void positionPads() override;
    void occlude() override;
    void setDrawingOrder() override;
    void setNodeDrawingOrder() override;
    void setEdgeDrawingOrder() override;
    // Append only while the tailor generates drawing lists.
    GRNode* insertNodeIntoDrawingList(GRNode* node) override;
    GREdge* insertEdgeIntoDrawingList(GREdge* edge) override;
    void scaleNodes(GRTransform* transform) override;
    void scaleEdges(GRTransform* transform) override;

    // 6 laid out, 7 nothing needed recalculation, 8 topology not valid. The
    // generic view lays nothing out and answers 8; styles answer runLayout().
    virtual int layout();
    virtual void restoreRepresentationOfConnectedDigraphs(GRNode* node, int scaleIntoBlock);
    virtual void transferPartitionInfo(GRDigraph* piece);
    virtual void transferPartitionInfoBack();
    virtual GRExpert* pExpert();
    virtual GRExpert* newExpert(GRDigraph* digraph);
    virtual GRTailor* pTailor();
    virtual GRTailor* newTailor(GRDigraph* digraph);
    // Deletes the tailor, then the expert.
    virtual void emptyContents();
    virtual void rotate();
    virtual void preResizeNodesToLabels();
    // Sets up this view of a new digraph of connected digraphs, whose nodes
    // stand for whole pieces: no splitting, no tiling, magnified spacing.
    virtual void initDigraphOfConnectedDigraphs();
    virtual void scale(GRTransform* transform);
    virtual void setDigraphDrawingOrder();
    // Grows the rectangle over the bends of the digraph's paths.
    virtual void updateBoundsOfPaths(GRRect* rect);
    virtual void updateCollapsedDigraphs();
    virtual void preLayoutReset();
    virtual void postLayoutReset();
    virtual void moveDigraph(GRDigraph* other);
    virtual void newBinPackManagers();
    virtual void newIEBinPackManagers();
    virtual void newOEBinPackManagers();
    virtual void deleteBinPackManagers();
    // The style's model-file section; here the shared keywords under the
    // style's own section line, for styles that bring no section of their own.
    virtual GRStyleModelFile* newStyleModelFile();
    virtual void stretchReducedGraphs();
    virtual void stretchReducedGraph();
    virtual void postReadModelFile();
    virtual GRBFS* newBFS(GRDigraph* digraph);
    // -1: use the stored spacing.
    virtual long vMultiEdgeSpacing();
    virtual void postPostLayoutReset();
    virtual void sortGatewayNodeDList();
    virtual void setDefaultParameters();
    virtual void randomizePositions(int seed);
    virtual void partition();
    virtual void reduceTrees();
    virtual void reduceTreesEngine();
    virtual void postReduceTreesEngine();
    virtual void expandTrees();
    virtual int samePartition(GREdge* edge);
    virtual int reduceAllow(GRNode* node);
    virtual void reduceNotify(GRNode* cut, GRNode* hungFrom);
    virtual void setReducedGraphTailoringParameters();
    virtual int allowGroupingToContinue(GRNode* node);
    virtual void invertTree(GRDigraph* tree, GREdge* gateway, int& inverted);
    virtual void balanceTree(GRDigraph* tree, GREdge* gateway);
    virtual void expandTreesFromGatewayNodes();
    virtual void prepareGatewayNodeForExpansion(GRNode* gateway);
    virtual GRNode* trueRootNode(GREdge* edge, GRNode* farEnd, GRNode* node);
    virtual GRNode* trueLeafNode(GREdge* edge, GRNode* farEnd, GRNode* node);
    virtual void expandNotifyRoot(GREdge* edge, GRNode* root, GRNode* node);
    virtual void expandNotifyLeaf(GREdge* edge, GRNode* leaf, GRNode* node);
    // The digraph a node is expanded into: its own, or for a bend node the
    // digraph of its path's source node (target node when sourceEnd is false).
    static GRBDigraph* expansionDigraphOf(GRNode* node, bool sourceEnd);
    virtual void expandRoots(GRNode* node);
    virtual void expandLeaves(GRNode* node);
    virtual void postPlaceAndQueueLeafNodes(GRNode* node);
    virtual void postPlaceAndQueueRootNodes(GRNode* node);
    virtual void preprocessMultiEdges();
    virtual void breakTwoCycles();
    virtual void aggregateMultiEdges();
    virtual void aggregateMultiEdge(GRDList* partition);
    virtual int slotsAvailable(GREdge* edge);
    virtual void postprocessMultiEdges();
    virtual void postprocessMultiEdgesPassOne();
    virtual void postprocessMultiEdgesPassTwo();
    virtual int xMultiEdgeMove(GREdge* edge, int index, int count);
    virtual int yMultiEdgeMove(GREdge* edge, int index, int count);
    virtual void xSpaceForMultiEdges();
    virtual void ySpaceForMultiEdges();
    virtual void preprocessReflexiveEdges();
    virtual void prePostProcessReflexiveEdges();
    virtual void markTemporarilyDisconnected(GRNode* node);
    virtual void postprocessReflexiveEdges();
    virtual void postprocessReflexiveEdge(GREdge* edge);
    virtual void minimizeEdgeCrossings();
    virtual void positionDraft();
    virtual void positionFinal();
    virtual void pathsForEachEdge();
    virtual GRPathDigraph* pathForEdge(GREdge* edge, int mode);
    virtual void connectDisconnectedPaths();
    virtual void disconnectConnectedPaths();
    virtual void connectDisconnectedEdges();
    virtual void setDefaultDummyNodeAttributes();
    virtual void setDefaultMultiEdgeSpacing();
    virtual void sortNodesInPaths();
    virtual void preprocessConnectedDigraphs();
    virtual void preprocessDisconnectedNodes();
    virtual void preprocessDisconnectedNode(GRNode* node);
    virtual void postprocessDisconnectedNodes();
    virtual void prePostprocessDisconnectedNodes();
    virtual void postPostprocessDisconnectedNodes();
    virtual void postprocessDisconnectedNode(GRDListOb* cell);
    virtual void setPathNodeDrawingOrder();
    virtual void setPathEdgeDrawingOrder();
    virtual void postprocessConnectedDigraphs();
    virtual void gatherSingleNodeGraphs();
    virtual void layoutEachConnectedGraph();
    virtual void setupConnectedGraph(GRDigraph* piece);
    virtual void layoutConnectedGraph(GRDigraph* piece);
    virtual void layoutProxyGraph(GRDigraph* piece);
    virtual void preLayoutBiasForInterGraphEdges();
    virtual void postLayoutBiasForInterGraphEdges();
    virtual void postprocessMultiEdgePassOne(GREdge* edge);
    virtual void postprocessMultiEdgePassTwo(GREdge* edge);
    virtual void moveMultiEdgePath(GREdge* edge, int index, int count);
    virtual void passInfoFrom(GRDigraph* other);
    virtual void adjustConnectedGraphTailoring(GRDigraph* other);
    virtual void drawInsertPathDigraph(GREdge* edge, GRPathDigraph* path);
    virtual void removePathDigraph(GRPathDigraph* path);
    virtual void drawRemovePathDigraph(GRPathDigraph* path);
    virtual int validTopology();
    virtual void copyAttributes(GRStyleDigraph* other);

    // The frame of every style's run: unless it answers 7 or 8 first,
    // preLayoutReset(); layoutSteps(), or the random start when the tailor
    // randomizes (prepareRandomStart(), setDefaultParameters(),
    // randomizePositions(1)); finishingSteps(); then D's reverseReversedEdges()
    // and updateBounds(), postLayoutReset(), D's lastLayoutStyle, and
    // postPostLayoutReset(). Answers 6. The nodes' touched marks survive it.
    int runLayout();

    // The flag changes only while D allows marking; a set flag also marks the
    // digraph that owns D.
    int needsRecalculation(int value);
    int needsRecalculation() const { return needsRecalculation_; }
    long multiEdgeSpacing(long value) { return multiEdgeSpacing_ = value; }
    // vMultiEdgeSpacing() unless that is -1, else the stored spacing.
    long multiEdgeSpacing();
    void spaceForMultiEdges();
    void scaleWithoutTest(GRTransform* transform);
    // Puts the list back in the saved order by identity and empties the saved
    // list; objects the run added follow, objects it took out stay out.
    void restoreDList(GRDList* list, GRDList* saved);
    void outputStatistics();
    GRTailor* pQueryTailor() const { return tailor_.get(); }
    GRExpert* pQueryExpert() const { return expert_.get(); }

    // Tree reduction and expansion.
    int reduceRoots();
    int reduceLeaves();
    void groupReducedDigraphs(GRNode* node);
    // The first partly connected edge whose unconnected end lies in another
    // digraph; null when none.
    GREdge* findGatewayEdge();
    void findGatewayNodes(GRDList* reducedDigraphs);
    void findGatewayEdgesAtNode(GRNode* node);
    void expandAllNodes();
    void expandNode(GRNode* node);
    void placeAndQueueRootNode(GREdge* edge, GRNode* root, GRNode* node);
    void placeAndQueueLeafNode(GREdge* edge, GRNode* leaf, GRNode* node);
    void discardEmptyReducedDigraphs();
    void discardReducedDigraphs();

    // Pieces.
    void partitionIntoConnectedDigraphs();
    void representationOfConnectedDigraphs();

    void connectDisconnectedEdges(GRDList* edges);
    void disconnectConnectedEdges(GRDList* edges);

    // The working lists, held by D's shared view.
    GRDList* pSaveEdgeDList() { return shared()->pSaveEdgeDList(); }
    GRDList* pSaveNodeDList() { return shared()->pSaveNodeDList(); }
    GRDList* pReducedDigraphDList() { return shared()->pReducedDigraphDList(); }
    GRDList* pReflexiveEdgeDList() { return shared()->pReflexiveEdgeDList(); }
    GRDList* pGatewayNodeDList() { return shared()->pGatewayNodeDList(); }
    GRDList* pExpandNodeDList() { return shared()->pExpandNodeDList(); }
    GRDList* pProcessedDisconnectedNodeDList() { return shared()->pProcessedDisconnectedNodeDList(); }
    GRDList* pInterGraphEdgeDList() { return shared()->pInterGraphEdgeDList(); }
    // The template node of bend nodes, held by D's shared view.
    GRNode* pDummyNode() { return shared()->pDummyNode(); }

protected:
    // The style's own preprocessing and positioning, from the reset digraph
    // to nodes ready for their edge paths. The default runs the shared
    // preprocessing and the positioning hooks.
    virtual void layoutSteps();

    // The finishing sequence every run ends with, after layoutSteps() or the
    // random start. What holds after each step (hooks in brackets):
    //   [beforeEdgePaths]
    //   pathsForEachEdge              every edge of D has a path digraph
    //   [positionAfterPaths]          nodes and bend nodes have their coordinates
    //   postprocessMultiEdgesPassOne  parallel edges set aside are back in D on their representative's route
    //   sortNodesInPaths              each path's nodes run from its source to its target
    //   [afterPathsSorted]
    //   setDrawingOrder               the drawing lists are rebuilt (when the tailor keeps them)
    //   disconnectConnectedPaths      no path digraph is connected to its end nodes
    //   connectDisconnectedEdges      every edge of D is connected to its end nodes
    //   positionPads                  every edge end sits at its node
    //   postprocessMultiEdgesPassTwo  parallel edges lie multiEdgeSpacing() apart
    //   occlude                       edge ends are clipped at node outlines (when the tailor occludes)
    //   [afterOcclusion]
    //   postprocessConnectedDigraphs  the pieces are back in D, each in its block
    //   rotate                        the drawing is turned by the expert's angle (if rotatesDrawing())
    //   updateCollapsedDigraphs       the digraphs collapsed into nodes fit their nodes
    // setDrawingOrder() moves after connectDisconnectedEdges() when
    // ordersDrawingAfterReconnecting().
    void finishingSteps();

    // Where the styles' runs differ. Each hook runs at the point named.
    // Before a random start's setDefaultParameters(); nothing by default.
    virtual void prepareRandomStart();
    // First in the finishing sequence; nothing by default.
    virtual void beforeEdgePaths();
    // Places the nodes once every edge has its path: positionFinal() by default.
    virtual void positionAfterPaths();
    // After sortNodesInPaths(), before the drawing order; nothing by default.
    virtual void afterPathsSorted();
    // Whether the drawing lists are ordered after the edges are reconnected
    // rather than before; false by default.
    virtual bool ordersDrawingAfterReconnecting() const;
    // After occlude(), before the pieces go back; nothing by default.
    virtual void afterOcclusion();
    // Whether the run ends by turning the drawing with rotate(); true by default.
    virtual bool rotatesDrawing() const;

    // Adds to D's progress and yields.
    void progress(int percent);
    void yield();

private:
    GRSharedDigraph* shared() const { return static_cast<GRSharedDigraph*>(pSharedView()); }
    // prepareRandomStart(), setDefaultParameters(), randomizePositions(1).
    void randomStart();
    void addToExpansionQueue(GRNode* node);
    // expandLeaves() (leaves) or expandRoots(): the node's far ends in other
    // digraphs come back, each placed and queued.
    void expandEnds(GRNode* node, bool leaves);
    // A tree end not on a path moves from its reduced digraph into D; false
    // when there is no end or no D.
    bool takeBackIntoDigraph(GRNode* end);
    // Cuts every root (or leaf) whose one edge stays in its partition, from the last node back.
    int reduceTreeEnds(bool roots);

    // The reduced digraphs by the end nodes of their gateway edges, so that
    // grouping a cut node does not ask every reduced digraph for its gateway.
    struct GatewayIndex;
    GatewayIndex& gatewayIndex();
    std::shared_ptr<GatewayIndex> gatewayIndex_;

    long multiEdgeSpacing_ = 8;
    std::unique_ptr<GRExpert> expert_;
    std::unique_ptr<GRTailor> tailor_;
    int needsRecalculation_ = 0;
};
