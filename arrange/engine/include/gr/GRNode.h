#pragma once

#include "gr/GRDList.h"
#include "gr/GRGeometry.h"
#include "gr/GRView.h"

class GREdge;
class GRNavigationMgr;
class GRPad;
class GRSharedNode;
class GRStyleNode;

// A vertex of a digraph: a rectangle in integer world coordinates (a centre
// with a width and a height, y growing upward) with its incoming and outgoing
// edges in connection order. Moving or resizing a node keeps the pads of its
// edges at the node and tells its style view before and after.
//
// A node talks to its digraph (style views, recalculation marks, bounds) only
// while a digraph holds it; a removed node keeps its edges but changes no
// digraph.
class GRNode : public GRView {
public:
    explicit GRNode(GRDigraph* digraph);
    // A copy has no digraph, no shared view and no edges; it takes the view
    // part, the rectangle and the occlusion flags of the other.
    GR_COPY_PROTOCOL_FROM(GRNode, GRNode&);
    // Deletes the edges still attached to it.
    ~GRNode() override;

    void discardDependentObject() override;
    GRDigraph* setpDigraph(GRDigraph* digraph) override;
    GRSharedView* newSharedView(GRView* view) override;

    virtual void move(long dx, long dy);
    virtual void moveTo(long x, long y);
    virtual void resize(long width, long height);
    virtual void moveWithoutOcclude(long dx, long dy);
    virtual void movePadsSimple(long dx, long dy);
    virtual void movePadsComplex();
    virtual void setOccludeState();
    // Before a run the node takes back its original size.
    virtual void preLayoutReset();
    virtual void postLayoutReset();
    virtual long sizeOf();
    virtual void randomize(long randMax);
    virtual void resizeWithoutTransformUpdate(long width, long height);
    virtual void resizeWithoutOcclude(long width, long height);

    // Geometry, mapped through the digraph's collapsed transform when it has one.
    long x();
    long y();
    long left();
    long right();
    long bottom();
    long top();
    long width();
    long height();
    // The rectangle itself, in world coordinates of the node's digraph.
    GRRect* pRect() { return &rect_; }
    long applyXCollapsedTransform(long x);
    long applyYCollapsedTransform(long y);

    void moveIncomingPadsComplex();
    void moveOutgoingPadsComplex();

    // Original size: the size before a layout first changed it.
    int originalRectExists();
    void recordOriginalSize(long width, long height);
    long originalWidth(long width);
    long originalHeight(long height);
    long originalWidth();
    long originalHeight();
    void removeOriginal();
    void restoreOriginalSize();
    // The size before the node was first collapsed, made on first use.
    GRRect* pHistoryRect();
    GRRect* pQueryHistoryRect() const { return historyRect_; }

    int allowOcclusion() const { return flag(kAllowOcclusion) ? 1 : 0; }
    int allowOcclusion(int on);
    int occlude() const { return flag(kOcclude) ? 1 : 0; }
    int occlude(int on);
    int disableClipping() const { return flag(kDisableClipping) ? 1 : 0; }
    int disableClipping(int on);
    int isCutvertex() const { return flag(kCutVertex) ? 1 : 0; }
    int isCutvertex(int on);
    // Traversal marks: the touched mark (stored inverted, so a new node is
    // untouched) and the mark that the internal user field holds a record.
    int touched() const { return flag(kUntouched) ? 0 : 1; }
    int touched(int on);
    int hasTravInfo() const { return flag(kRecordMark) ? 1 : 0; }
    int hasTravInfo(int on);
    // Takes every traversal record off the internal user field and deletes
    // it, giving back the field each record kept.
    void deleteAllTravInfos();

    GRDList* pInEdgeDList() { return &inEdges_; }
    GRDList* pOutEdgeDList() { return &outEdges_; }
    long inDegree() const { return inEdges_.itemsInDList(); }
    long outDegree() const { return outEdges_.itemsInDList(); }
    long degree() const { return inDegree() + outDegree(); }
    int isRoot() const { return inDegree() == 0; }
    int isLeaf() const { return outDegree() == 0; }
    int isDisconnected() const { return degree() == 0; }
    // Whether some edge end remembers this node without being connected.
    int hasWaitingPads() const { return waitingPads_ != nullptr; }
    // A bend node of a path digraph: its digraph is not the basic digraph
    // that holds it.
    int isPathNode();
    int connectsToSameParentAs(GRNode* other);
    int connectsToSameChildAs(GRNode* other);
    void disconnectIncidentEdges();
    void disconnectIncidentEdges(GRDList* edges);
    void replaceEndNodesOfEdges(GRDList* edges, GRNode* newNode);
    int unTraversedInEdges();
    int unTraversedOutEdges();
    void reverseUnTraversedIncomingEdges(GRDList* reversed);

    GRDigraph* pConnectedDigraph();
    GRDigraph* pConnectedDigraph(GRDigraph* digraph);
    GRDigraph* pBiconnectedDigraph();
    GRDigraph* pBiconnectedDigraph(GRDigraph* digraph);
    GRDList* pListOfCutvertices();
    GRDList* pListOfBlockCopies() { return pListOfCutvertices(); }
    GRNode* pBlockTreeNode() const { return blockTreeNode_; }
    GRNode* pBlockTreeNode(GRNode* node) { return blockTreeNode_ = node; }
    // On a node of a navigation digraph: the view or digraph it stands for.
    GRObject* pParentObject() const { return parentObject_; }
    GRObject* pParentObject(GRObject* object) { return parentObject_ = object; }
    // On a node of a recalculation digraph or of an intermediate drawing: the
    // digraph it stands for.
    GRDigraph* pRepresentedDigraph() const { return representedDigraph_; }
    GRDigraph* pRepresentedDigraph(GRDigraph* digraph) { return representedDigraph_ = digraph; }

    // Navigation. The node of a navigation digraph takes the object as the
    // one it stands for, and the object's navigator takes the node.
    virtual void addNavigationAssociation(GRObject* object);
    virtual void discardNavigationAssociation();
    int hasNavigateToDigraphs();

    // Collapsing draws the digraphs this node navigates to inside it; the
    // answers are 7 something newly collapsed, 8 nothing new, 9 nothing new
    // but an inner digraph needs recalculation (bottom-up), 10 no manager or
    // no relationship. Expanding answers 7 expanded, 8 nothing collapsed, 9
    // no relationship. A non-zero flag has the drawing order of nested
    // digraphs rebuilt.
    virtual int collapse(int drawingOrder);
    virtual int expand(int drawingOrder);
    virtual int topologicalCollapse();
    // Sizes the node (bottom-up) and maps the collapsed digraphs into it.
    virtual void geometricCollapse();
    int markCollapsedAlongEdge(GREdge* navigationEdge);
    // 0 when the inner digraph shows, directly or further in, the digraph.
    int preventCyclicCollapse(GRDigraph* digraph, GRDigraph* inner);
    int collapsedGraphsNeedsRecalculation();
    void setupHistoryRectangle();
    int notifyCollapsedDigraphsToExpand();
    void markEdgesNotCollapsed();
    int hasCollapsedDigraphs();
    // Empties the list, then appends the digraphs collapsed into the node.
    void buildCollapsedDigraphDList(GRDList* digraphs);
    // A small drawing with one node per collapsed digraph, laid out in the
    // node's digraph's style and mapped onto the node; the caller deletes it.
    GRDigraph* createIntermediateRepresentation();
    GRNode* addIntermediateNode(GRDigraph* representation, GRDigraph* digraph);
    void filterWithIntermediateRepresentation(GRDigraph* representation, int topDown);
    void updateTransformsThroughIntermediateGraph(GRDigraph* representation);
    // Fits the collapsed drawings to the node as it is now.
    void updateCollapsedDigraphs();
    void updateAfterMove(long dx, long dy);
    void updateAfterResize();

    // Folding hides what hangs below (children) or above (parents) the node
    // in the digraph's fold digraph; both ways when the drawing is undirected.
    // A zero flag moves nothing: the lists only receive what would move.
    // Unfolding brings back `levels` levels (-1 all) counted from the node.
    // Directions: 1 along out-edges, 2 along in-edges, 3 both.
    void foldChildren(GRDList* nodes, GRDList* edges, int remove);
    void foldParents(GRDList* nodes, GRDList* edges, int remove);
    void fold(int direction, GRDList* nodes, GRDList* edges, int remove);
    void foldRecursively(int direction);
    void unfoldChildren(int levels, GRDList* nodes, GRDList* edges, int bringBack);
    void unfoldParents(int levels, GRDList* nodes, GRDList* edges, int bringBack);
    void unfold(int direction, int levels, GRDList* nodes, GRDList* edges, int bringBack);
    void unfoldAux(int direction, int levels, GRDList* nodes, GRDList* edges, int insert);
    void unfoldAuxRecursively(int direction, int levels);
    // The folded edges that wait at this node, in the fold digraph's order.
    void buildFoldedEdgeDList(GRDList* edges);
    // Brings back one folded edge with its folded end node; null when the
    // edge is not a folded edge of this node.
    GREdge* unfoldEdge(GREdge* edge);

    GRSharedNode* pSharedNode() const;
    // The view of the digraph's current style, made on first use; null while
    // no digraph holds the node.
    GRStyleNode* pStyleNode();
    GRStyleNode* pHNode();
    GRStyleNode* pCNode();
    GRStyleNode* pSNode();
    GRStyleNode* pONode();

private:
    friend class GRBDigraph;
    friend class GREdge;
    friend class GRPad;

    static constexpr std::uint32_t kUntouched = 1u << 1;
    static constexpr std::uint32_t kAllowOcclusion = 1u << 2;
    static constexpr std::uint32_t kOcclude = 1u << 3;
    static constexpr std::uint32_t kRecordMark = 1u << 4;
    static constexpr std::uint32_t kCutVertex = 1u << 5;
    static constexpr std::uint32_t kDisableClipping = 1u << 6;

    void GRNodeinit();
    GRStyleNode* pStyleNode(int style);
    void markDigraph();
    GRNavigationMgr* pLiveNavigationMgr();
    int foldDirection(int direction);

    GRRect rect_;
    GRObject* parentObject_ = nullptr;
    GRDigraph* representedDigraph_ = nullptr;
    GRDList inEdges_;
    GRDList outEdges_;
    // How many edges of each list carry the traversed mark, kept by the edges,
    // so that asking for an untraversed one does not scan the list.
    long traversedInEdges_ = 0;
    long traversedOutEdges_ = 0;
    GRRect* historyRect_ = nullptr;
    GRDigraph* connectedDigraph_ = nullptr;
    GRDList* cutVertexList_ = nullptr;
    GRNode* blockTreeNode_ = nullptr;

    // Cells in the holding digraph's node and drawing lists.
    GRDListOb* nodeCell_ = nullptr;
    GRDListOb* drawCell_ = nullptr;
    // Pads of edges that remember this node without being connected to it.
    GRPad* waitingPads_ = nullptr;
};
