#pragma once

#include "gr/GRDList.h"
#include "gr/GRPad.h"
#include "gr/GRView.h"

class GRPathDigraph;
class GRRect;
class GRSharedEdge;
class GRStyleEdge;

// A directed edge from a from node to a to node, each end a pad. An edge can
// be reversed, can own the path digraph that draws it bent, and can represent
// parallel edges folded into it (its multi-edge list).
//
// End selectors of connect and disconnect: 1 the from end, 2 the to end,
// 3 both (from first); other values select nothing.
//
// An edge talks to its digraph (style views, the disconnected-edge list) only
// while a basic digraph holds it.
class GREdge : public GRView {
public:
    explicit GREdge(GRDigraph* digraph);
    // A copy has no digraph, no shared view, unconnected pads at the other's
    // points and the other's reversed mark.
    GR_COPY_PROTOCOL_FROM(GREdge, GREdge&);
    // Disconnects both ends and deletes the path digraph. A digraph that still
    // lists the edge loses it from its lists.
    ~GREdge() override;

    void discardDependentObject() override;
    GRSharedView* newSharedView(GRView* view) override;

    virtual void connect(GRNode* from, GRNode* to, int end);
    // keepNode 0 makes the pad forget its node as well.
    virtual void disconnect(int end, int keepNode);
    virtual void positionPads();
    virtual void occlude();
    virtual void preLayoutReset();
    virtual void postLayoutReset();
    virtual void connectIfDisconnected();
    virtual void disconnectIfConnected();

    // Swaps the ends with their pads and points, toggles the reversed mark,
    // and reverses the path digraph and the represented parallel edges too.
    void reverse();
    void privateReverse();
    int reversed() const { return flag(kReversed) ? 1 : 0; }
    int toggleReversed();
    int traversed() const { return flag(kTraversed) ? 1 : 0; }
    int traversed(int on);
    int collapsed() const { return flag(kCollapsed) ? 1 : 0; }
    int collapsed(int on);

    GRPad* pFromPad() { return &fromPad_; }
    GRPad* pToPad() { return &toPad_; }
    GRNode* pFromNode() const { return fromPad_.pNode(); }
    GRNode* pToNode() const { return toPad_.pNode(); }
    // Change the remembered node without connecting or disconnecting.
    GRNode* pFromNode(GRNode* node) { return fromPad_.pNode(node); }
    GRNode* pToNode(GRNode* node) { return toPad_.pNode(node); }

    long dxPads() const;
    long dyPads() const;
    long dxNodes() const;
    long dyNodes() const;
    int isReflexive() const { return pFromNode() == pToNode(); }
    int isMultiEdge(GREdge* other, int undirected) const;
    int isAggregateMultiEdge(GREdge* other, int undirected) const;
    GRDList* pMultiEdgeDList() { return &multiEdges_; }
    // A segment of a bent edge: held by a path digraph, not by its digraph.
    int isPathEdge();
    GRPathDigraph* pParentPathDigraph();
    GRPathDigraph* pChildPathDigraph() const { return childPathDigraph_; }
    GRPathDigraph* pChildPathDigraph(GRPathDigraph* path) { return childPathDigraph_ = path; }
    int needsArrowTail();
    int needsArrowHead();

    // Whether the straight line between the node centres meets the rectangle;
    // the centres are mapped through the collapsed transforms when asked.
    int intersectsRect(const GRRect* rect, int mapped);
    int intersectsVertical(
        long xv, long x2, long y2, long x1, long y1, long top, long bottom, double m) const;
    int intersectsHorizontal(
        long yh, long x2, long y2, long x1, long y1, long left, long right, double m) const;

    GRSharedEdge* pSharedEdge() const;
    // The view of the holding digraph's current style, made on first use.
    GRStyleEdge* pStyleEdge();
    GRStyleEdge* pHEdge();
    GRStyleEdge* pCEdge();
    GRStyleEdge* pOEdge();

private:
    friend class GRBDigraph;
    friend class GRNode;

    static constexpr std::uint32_t kReversed = 1u << 1;
    static constexpr std::uint32_t kTraversed = 1u << 2;
    static constexpr std::uint32_t kCollapsed = 1u << 3;

    void GREdgeinit();
    GRStyleEdge* pStyleEdge(int style);
    void privateConnect(GRNode* node, GRPad* pad);
    void privateDisconnect(GRPad* pad, int keepNode);
    // Keeps the end nodes' counts of traversed edges as the mark changes.
    void countTraversedAtEnds(long delta);
    // The basic digraph that holds the edge when it is not a segment.
    GRBDigraph* pOwnDisconnectedList();

    GRPad fromPad_;
    GRPad toPad_;
    GRPathDigraph* childPathDigraph_ = nullptr;
    GRDList multiEdges_;

    // Cells in the holding digraph's lists and in the end nodes' edge lists.
    GRDListOb* edgeCell_ = nullptr;
    GRDListOb* drawCell_ = nullptr;
    GRDListOb* fromCell_ = nullptr;
    GRDListOb* toCell_ = nullptr;
    GRDListOb* disconnectedCell_ = nullptr;
    GRBDigraph* disconnectedIn_ = nullptr;
    std::uint64_t disconnectStamp_ = 0;
};
