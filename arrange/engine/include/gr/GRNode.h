#pragma once

#include "gr/GRDList.h"
#include "gr/GRGeometry.h"
#include "gr/GRView.h"

class GREdge;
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
    GRNode(GRNode& other);
    GRNode& operator=(GRNode& other);
    // Deletes the edges still attached to it.
    ~GRNode() override;
    void vCopy(GRObject* other) override;
    void GRNodememberCopy(GRNode& other);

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
    GRObject* pParentObject() const { return parentObject_; }
    GRObject* pParentObject(GRObject* object) { return parentObject_ = object; }

    GRSharedNode* pSharedNode() const;
    // The view of the digraph's current style, made on first use; null while
    // no digraph holds the node.
    GRStyleNode* pStyleNode();
    GRStyleNode* pHNode();
    GRStyleNode* pCNode();
    GRStyleNode* pSNode();
    GRStyleNode* pONode();

    // The digraph, while a digraph holds the node.
    GRDigraph* pLiveDigraph();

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

    GRRect rect_;
    GRObject* parentObject_ = nullptr;
    GRDigraph* representedDigraph_ = nullptr;
    GRDList inEdges_;
    GRDList outEdges_;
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
