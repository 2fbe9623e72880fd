#pragma once

#include "gr/GRBDigraph.h"
#include "gr/GRGeometry.h"
#include "gr/GRText.h"
#include "gr/plain/GRCodes.h"

#include <cstdint>
#include <memory>

class GRExpert;
class GRModelFile;
class GRNavigationMgr;
class GRPathDigraph;
class GRPSControl;
class GRStyleDigraph;
class GRSubjectView;
class GRTailor;
class GRToNavigator;
class GRTransform;
class GRView;

using GRYieldFunction = void (*)();

// The digraph a client builds and lays out. Besides the basic digraph it keeps
// the layout style and the style last laid out, the bounding and frame
// rectangles, the world-to-device transform, the path digraphs of bent edges,
// progress with an optional yield function, and two user fields.
//
// A layout is run by the digraph's view for its current style (layout()); the
// view calls back for progress, bounds and topology. Every insertion and
// removal marks the digraph as needing recalculation.
class GRDigraph : public GRBDigraph {
public:
    // No navigation manager and style 0 is what a stand-alone client passes.
    // A style that is not installed leaves the style at -1 until layoutStyle
    // gives it one.
    GRDigraph(GRNavigationMgr* manager, int style);
    // A copy of the other's topology, settings, paths and rectangles; the
    // name gets "Copy Of " in front. Copying a digraph onto itself does nothing.
    GR_COPY_PROTOCOL_FROM(GRDigraph, GRDigraph&);
    ~GRDigraph() override;

    GRSubjectView* pSubjectView() override;
    // A managed digraph asks its manager to discard it.
    void discardDependentObject() override;
    GRNavigator* pNavigator() override;
    // The manager's answer for a managed digraph that no other digraph owns.
    int isCopyDependent() override;

    // Segments stand for their bent edge; a bend node is refused.
    GREdge* insertEdge(GREdge* edge, GRNode* from, GRNode* to) override;
    GREdge* removeEdge(GREdge* edge) override;
    void discardEdge(GREdge* edge) override;
    GRNode* insertNode(GRNode* node) override;
    GRNode* removeNode(GRNode* node) override;
    void discardNode(GRNode* node) override;
    void emptyContents() override;
    void emptyTopology() override;
    GREdge* newEdge() override;
    GRNode* newNode() override;
    GRSharedView* newSharedView(GRObject* subject) override;
    int vLayoutStyle() override;
    void nullInternalUserFields() override;
    void markAllNodesUnTouched() override;
    void markAllEdgesUnTraversed() override;
    void updateEdgePointers(GRDigraph* digraph, GRBDigraph* parent) override;

    virtual GRText* pNameText();
    // -1 when the current style is not installed; otherwise what the current
    // style's view answers: 6 laid out, 7 nothing to recalculate, 8 topology
    // not valid.
    virtual int layout();
    virtual void positionPads();
    virtual void occlude();
    virtual void setDrawingOrder();
    virtual void yield();
    virtual void updateBounds();
    virtual GRTailor* pTailor();
    virtual GRDigraph* newDigraph();
    virtual GRPathDigraph* newPathDigraph();
    virtual GRTransform* newTransform(GRDigraph* digraph);
    virtual int incrementalUpdateBounds(GRNode* node);
    virtual int running() const;
    virtual GRExpert* pExpert();
    virtual void discardPathDigraph(GRPathDigraph* path);
    virtual GRPathDigraph* addPathDigraph(GREdge* edge);
    virtual void preLayoutReset();
    virtual void postLayoutReset();
    virtual GRPathDigraph* insertPathDigraph(GREdge* edge, GRPathDigraph* path);
    virtual GRPathDigraph* removePathDigraph(GRPathDigraph* path);
    virtual void resizeFrameBoundingRect();
    virtual void resizeWithoutMagnifiedSpacing();
    virtual void resizeWithMagnifiedSpacing();
    virtual int running(int value);

    // Topology services: checking and repairing, breaking cycles, and the
    // digraphs of components and blocks (made on first use, owned).
    virtual int validTopology();
    // Takes every disconnected edge out: deleted, or appended to the list.
    virtual int repairTopology(GRDList* edges);
    virtual GRDigraph* pDigraphOfConnectedDigraphs();
    // Stores one without deleting the one held.
    virtual GRDigraph* pDigraphOfConnectedDigraphs(GRDigraph* digraph);
    virtual GRDigraph* pBlockTree();
    virtual GRDigraph* pBlockTree(GRDigraph* digraph);
    // Lists a set of edges whose reversal makes the digraph acyclic; the
    // digraph keeps its orientation.
    virtual void buildCycleEdgeDList(GRDList* edges);
    virtual void connectDisconnectedPaths();
    virtual void disconnectConnectedPaths();
    virtual void connectDisconnectedEdges();
    virtual void disconnectConnectedEdges();
    int hasDigraphOfConnectedDigraphs() const { return connectedDigraphs_ != nullptr; }
    int hasBlockTree() const { return blockTree_ != nullptr; }
    // Reverses every back edge of a depth-first search from the roots.
    void makeAcyclic();
    // Moves the blocks out into the block tree, splitting each cut vertex into
    // one copy per block; restoreGraphFromBlockTree undoes it.
    void buildBlockTree();
    void restoreGraphFromBlockTree();
    // The nodes with the bend nodes of the connected paths: what traversals walk.
    void buildAllNodeDList(GRDList* nodes);

    // Editing: a selection is a node list and an edge list; bend nodes and
    // segments stand for their bent edge. The clip belongs to the caller.
    virtual void cut(GRDList* nodes, GRDList* edges, GRDigraph* clip);
    virtual void copy(GRDList* nodes, GRDList* edges, GRDigraph* clip);
    virtual void duplicate(GRDList* nodes, GRDList* edges, GRDList* newNodes, GRDList* newEdges);
    virtual void clear(GRDList* nodes, GRDList* edges);
    virtual void paste(GRDigraph* clip, long x, long y, GRDList* newNodes, GRDList* newEdges);
    virtual void buildTopologicalObjectLists(
        GRDList* nodes, GRDList* edges, GRDList* nodesOut, GRDList* edgesOut, int sortNodes, int sortEdges);
    virtual void sortTopologicalNodeList(GRDList* nodes);
    virtual void sortTopologicalEdgeList(GRDList* edges);
    virtual void findEdgesBetweenNodes(GRDList* nodes, GRDList* result);
    virtual void prepareNodesToBeCut(GRDList* nodes, GRDList* result);
    // Moves every node and edge of the other digraph in; the other is left empty.
    virtual void moveDigraph(GRDigraph* other);
    virtual void copyAttributes(GRDigraph* other);
    void move(long dx, long dy) override;
    // Moves the drawing so that the bounding rectangle's centre lands on (x, y).
    virtual void moveTo(long x, long y);
    virtual void copyWithinQueryRect(GRRect* rect, GRDList* nodes, GRDList* edges, int clear);
    virtual void copyNotWithinQueryRect(GRRect* rect, GRDList* nodes, GRDList* edges, int clear);

    // Files and printing. Reading names the digraph after the file and keeps
    // original sizes while nodes are resized; a failed read gives the digraph
    // back its name and that switch. The model file's codes: 0, 2 cannot be
    // opened or read, 6 no name, and the others of GRModelFile.
    virtual int readModelFile(const char* name);
    virtual int writeModelFile(const char* name, int coordinates);
    // 4 for a null name, otherwise the PostScript control's answer.
    virtual int writePostScriptFile(const char* name);
    virtual GRPSControl* newPSControl();
    virtual GRModelFile* newModelFile();
    // Made on first use; storing one deletes the one held.
    GRPSControl* pPSControl();
    GRPSControl* pPSControl(GRPSControl* control);
    GRModelFile* pModelFile();
    GRModelFile* pModelFile(GRModelFile* file);
    // After a successful read: the name keeps only the file part.
    void postReadModelFile();
    // The digraph holding folded-away nodes, made on first use.
    GRDigraph* pFoldDigraph();
    GRDigraph* pQueryFoldDigraph() const { return foldDigraph_.get(); }

    // Nesting. A digraph of a navigation manager can be collapsed into a node
    // of another digraph of the manager and drawn inside it, scaled through
    // its collapsed transform; the nodes' geometry getters then answer in the
    // outermost drawing's world. A node can fold what hangs below it into the
    // fold digraph.
    virtual GRToNavigator* pToNavigator();
    GRToNavigator* pQueryToNavigator() const { return toNavigator_; }
    GRNavigationMgr* pNavigationMgr(GRNavigationMgr* manager) { return navigationMgr_ = manager; }
    void initCollapsedTransform();
    GRNode* pCollapsedIntoNode();
    int isCollapsed() { return pCollapsedIntoNode() != nullptr; }
    // The node of this digraph that shows the given node inside it, through
    // one or more collapses; null when there is none.
    GRNode* pContainsNode(GRNode* node);
    // Appends the nodes that have digraphs collapsed into them.
    void nodesCollapsed(GRDList* nodes);
    // Every node collapses (expands); when something changed the digraph is
    // laid out again unless its manager works top-down.
    virtual void collapse();
    virtual void expand();
    virtual void collapseDependent();
    virtual void fileHasCoordinatesCollapse();
    // This digraph, then the digraphs drawn inside it, level by level.
    void buildDrawDigraphDList(GRDList* digraphs);
    virtual void buildDrawDigraphDListRecursive(GRDList* digraphs);
    void deleteRefsToDigraph(GRDigraph* digraph);
    void notifyToExpand();
    // Drops a relationship of the inserted view to this digraph itself.
    virtual void preventCyclicNavigationRelationshipOnInsert(GRView* view);
    void discardNavigationInformation();
    // Converts the point, given in this drawing's world, into the world of the
    // innermost collapsed digraph that contains it, and answers that digraph;
    // null, leaving the point, when none does. The second stops at `stop`.
    virtual GRDigraph* positionWithinMostCollapsedGraph(long& x, long& y);
    virtual GRDigraph* positionWithinInputCollapsedGraph(GRDigraph* stop, long& x, long& y);

    // Style choice. Switching to a style other than the one last laid out
    // suspends incremental layout in that style's tailor for one run.
    int layoutStyle(int style);
    int layoutStyle() const { return layoutStyle_; }
    int lastLayoutStyle(int style) { return lastLayoutStyle_ = style; }
    int lastLayoutStyle() const { return lastLayoutStyle_; }
    int isLayoutStyleInstalled(int style) const;
    // The view of the current style, made on first use; null while the
    // digraph has no installed style.
    GRStyleDigraph* pStyleDigraph();
    GRStyleDigraph* pHDigraph();
    GRStyleDigraph* pCGraph();
    GRStyleDigraph* pSGraph();
    GRStyleDigraph* pODigraph();

    int needsRecalculation();
    int needsRecalculation(int value);
    int disableNeedsRecalculation(int value) { return disableNeedsRecalculation_ = value; }
    int disableNeedsRecalculation() const { return disableNeedsRecalculation_; }
    int updateOriginalsOnResize(int value) { return updateOriginalsOnResize_ = value; }
    int updateOriginalsOnResize() const { return updateOriginalsOnResize_; }

    // Progress: stored only within 0 to 100, and the percentage only while running.
    int beginPercentageComplete(int value);
    int beginPercentageComplete() const { return beginPercentage_; }
    int endPercentageComplete(int value);
    int endPercentageComplete() const { return endPercentage_; }
    int percentageComplete(int value);
    int addToPercentageComplete(int delta);
    // begin + (end - begin) * stored / 100.
    int percentageComplete() const;
    GRYieldFunction yieldFunction(GRYieldFunction function) { return yieldFunction_ = function; }
    GRYieldFunction yieldFunction() const { return yieldFunction_; }

    GRRect* pBoundingRect() { return &boundingRect_; }
    GRRect* pFrameBoundingRect() { return &frameBoundingRect_; }
    // Made on first use; storing one does not delete the one held.
    GRTransform* pTransform();
    GRTransform* pTransform(GRTransform* transform) { return transform_ = transform; }
    GRTransform* pAspectRatioTransform() { return pTransform(); }
    GRTransform* pAspectRatioTransform(GRTransform* transform) { return pTransform(transform); }
    // The mapping used while the digraph is drawn collapsed into a node.
    GRTransform* pCollapsedTransform();
    GRTransform* pQueryCollapsedTransform() const { return collapsedTransform_; }

    GRDList* pPathDigraphDList() { return &pathDigraphs_; }
    GRDList* pDrawDigraphDList() { return &drawDigraphs_; }
    // Discards path digraphs until none is left or a pass discards nothing.
    void discardPathDigraphs();
    // The traversal records of the nodes and of the bend nodes.
    void deleteAllTravInfos();
    // Adds, for every listed path digraph whose owner edge has a copy (its
    // internal user field), a copy of that path to the copied edge.
    void copyPaths(GRDList* paths);
    int someNodesHaveNames();

    void* pUserField(void* value) { return userField_ = value; }
    void* pUserField() const { return userField_; }
    void* pIUserField(void* value) { return iUserField_ = value; }
    void* pIUserField() const { return iUserField_; }
    static const char* pARKVersion();
    int isCopyDependent(int value) { return isCopyDependent_ = value; }
    GRDigraph* pOwnerOfDigraph(GRDigraph* owner) { return ownerDigraph_ = owner; }
    GRDigraph* pOwnerOfDigraph() const { return ownerDigraph_; }
    GRNavigationMgr* pNavigationMgr() const { return navigationMgr_; }
    int nullInternalUserFieldsPostMemberCopy(int on);
    int nullInternalUserFieldsPostMemberCopy() const { return (flags_ & kNullInternalUserFields) ? 1 : 0; }

private:
    friend class GRView;

    // Whether the digraph needs a layout, given the view of its style (or null).
    int needsRecalculationOf(GRStyleDigraph* view) const;
    static constexpr std::uint32_t kNullInternalUserFields = 1u << 0;

    void GRDigraphinit(GRNavigationMgr* manager, int style);
    GRStyleDigraph* pStyleDigraph(int style);
    void copyQueryRect(GRRect* rect, GRDList* nodes, GRDList* edges, int clear, bool within);
    // Deletes the digraphs of components and blocks; copies the other's.
    void releaseDerivedDigraphs();
    void copyDerivedDigraphs(GRDigraph& other);
    void emptyFileContents();
    // Takes the nested digraphs collapsed into the node out of the drawing.
    void forgetCollapsedDigraphsOf(GRNode* node);

    std::uint32_t flags_ = 0;
    int layoutStyle_ = -1;
    int lastLayoutStyle_ = -1;
    GRNavigationMgr* navigationMgr_ = nullptr;
    GRTransform* transform_ = nullptr;
    GRTransform* collapsedTransform_ = nullptr;
    GRRect boundingRect_;
    GRRect frameBoundingRect_;
    GRDigraph* connectedDigraphs_ = nullptr;
    GRDigraph* blockTree_ = nullptr;
    GRToNavigator* toNavigator_ = nullptr;
    GRDList pathDigraphs_;
    GRDList drawDigraphs_;
    GRText name_;
    int disableNeedsRecalculation_ = 0;
    int running_ = 0;
    int isCopyDependent_ = 0;
    GRSubjectView* subjectView_ = nullptr;
    GRDigraph* ownerDigraph_ = nullptr;
    // The first of the views whose digraph field names this digraph, linked
    // through the views; they forget it when it goes.
    GRView* namingViews_ = nullptr;
    void* userField_ = nullptr;
    void* iUserField_ = nullptr;
    GRYieldFunction yieldFunction_ = nullptr;
    int beginPercentage_ = 0;
    int percentage_ = 0;
    int endPercentage_ = 100;
    int updateOriginalsOnResize_ = 1;
    std::unique_ptr<GRPSControl> psControl_;
    std::unique_ptr<GRModelFile> modelFile_;
    std::unique_ptr<GRDigraph> foldDigraph_;
};
