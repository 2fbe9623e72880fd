#pragma once

#include "gr/GRDList.h"
#include "gr/framework/GRStyleNode.h"

#include <vector>

class GRColumn;
class GRDigraph;
class GRDividerRow;
class GREdge;
class GRGridLine;
class GRGridSegment;
class GRODigraph;
class GROEdge;
class GROTailor;
class GRRect;
class GRRow;

// The orthogonal view of a node or bend node: its box in the grid as a list of
// vertical segments (frame-left, rect, frame-right; left to right) and of
// horizontal segments (frame-bottom, rect, frame-top; bottom to top). Rect
// rows are where edges meet the box sideways; frame rows and columns only
// make the box as large as the node. After a layout it keeps the node's
// orthogonal edges straight while the node is moved or resized (slide mode).
class GRONode : public GRStyleNode {
public:
    explicit GRONode(GRSharedView* sharedView);
    // A copy takes the flags; the box stays this node's own.
    GRONode(GRONode& other);
    GRONode& operator=(GRONode& other);
    ~GRONode() override;
    void vCopy(GRObject* other) override;
    void GRONodememberCopy(GRONode& other);

    void preLayoutReset() override;
    void postLayoutReset() override;
    void resize(long width, long height) override;
    void move(long& dx, long& dy) override;
    void preMoveAndResizeReset() override;
    void postMoveAndResizeReset() override;
    void recordOriginalSize(long width, long height) override;
    long sizeOf() override;
    virtual void deleteSegment(GRGridSegment* segment);
    // Takes the segment off the list of its orientation without deleting it.
    void unlistSegment(GRGridSegment* segment);

    // ---- Segments of the box ----
    GRDList* pVerSegmentDList() { return &verSegments_; }
    GRDList* pHorSegmentDList() { return &horSegments_; }
    GRDListOb* pFrameBottomSegmentDListOb() const { return horSegments_.pFirstDListOb(); }
    GRDListOb* pFrameTopSegmentDListOb() const { return horSegments_.pLastDListOb(); }
    GRDListOb* pFrameLeftSegmentDListOb() const { return verSegments_.pFirstDListOb(); }
    GRDListOb* pFrameRightSegmentDListOb() const { return verSegments_.pLastDListOb(); }
    GRDListOb* pRectBottomSegmentDListOb() const;
    GRDListOb* pRectTopSegmentDListOb() const;
    GRDListOb* pRectLeftSegmentDListOb() const;
    GRDListOb* pRectRightSegmentDListOb() const;
    GRDListOb* pMiddleSegmentDListOb() const;
    GRGridSegment* pFrameBottomSegment() const;
    GRGridSegment* pFrameTopSegment() const;
    GRGridSegment* pFrameLeftSegment() const;
    GRGridSegment* pFrameRightSegment() const;
    GRGridSegment* pRectBottomSegment() const;
    GRGridSegment* pRectTopSegment() const;
    GRGridSegment* pRectLeftSegment() const;
    GRGridSegment* pRectRightSegment() const;
    GRGridSegment* pMiddleSegment() const;
    GRRow* pFrameBottomRow() const;
    GRRow* pFrameTopRow() const;
    GRRow* pRectBottomRow() const;
    GRRow* pRectTopRow() const;
    GRColumn* pFrameLeftColumn() const;
    GRColumn* pFrameRightColumn() const;
    GRColumn* pRectLeftColumn() const;
    GRColumn* pRectRightColumn() const;
    GRColumn* pMiddleColumn() const;

    long numberFrameTop() const;
    long numberFrameBottom() const;
    long numberFrameLeft() const;
    long numberFrameRight() const;
    long numberRectHorSegments() const;
    long numberRectVerSegments() const;

    // The rect cell above, none at the rect top; the forcing form first adds a
    // rect row on top there.
    GRDListOb* pNextRectSegmentDListOb(GRDListOb* cell) const;
    GRDListOb* pForceNextRectSegmentDListOb(GRDListOb* cell);

    // ---- Flags ----
    int isEmbedded() const { return flag(kEmbedded); }
    int isEmbedded(int on) { return flag(kEmbedded, on); }
    int slideMode() const { return flag(kSlideMode); }
    int slideMode(int on) { return flag(kSlideMode, on); }
    int preserveAspectRatio() const { return flag(kPreserveAspectRatio); }
    int preserveAspectRatio(int on) { return flag(kPreserveAspectRatio, on); }
    int beingMovedOrResizedInteractively() const { return flag(kBeingMoved); }
    int beingMovedOrResizedInteractively(int on) { return flag(kBeingMoved, on); }
    int disableSlideMode() const { return flag(kDisableSlideMode); }
    int disableSlideMode(int on) { return flag(kDisableSlideMode, on); }
    GREdge* pEdgeLeavingUpward() const { return edgeLeavingUpward_; }
    GREdge* pEdgeLeavingUpward(GREdge* edge) { return edgeLeavingUpward_ = edge; }
    int upwardExitUsed() const { return edgeLeavingUpward_ != nullptr; }
    long embeddedIncidentEdges();

    // ---- Sides and growth ----
    // The rect segment an edge leaves along, and the side: 0 right, 1 left,
    // 2 the upward exit (no segment). Preferred: 0 right, 1 left, 2 either,
    // 3 right only, 4 left only, 5 none (as 0).
    GRDListOb* pFreeSegmentDListOb(int& preferred, int& side, GRDListOb* start);
    int preferredLeaveDirection(GRDListOb*& cell);
    GRColumn* pRightmostColumnOfEdges(GRDListOb* start);
    GRColumn* pLeftmostColumnOfEdges(GRDListOb* start);
    // Kind 0 rect row, 1 frame-bottom row, 2 frame-top row.
    GRGridSegment* addSegmentOnTop(int kind);
    void deleteSegmentOnTop(int keepFrame);
    void deleteSegmentOnBottom(int keepFrame);
    void updateNewFrameTopSegment(GRGridSegment* segment);
    void updateNewFrameBottomSegment(GRGridSegment* segment);
    // The core edges whose path meets this box with a vertical piece: only
    // those can begin or end at the box's top or bottom, so a growing box
    // asks them rather than every edge at the node.
    void noteVerticalPathEnd(GREdge* edge);
    void forgetVerticalPathEnd(GREdge* edge);
    // -1 when not embedded.
    long slotNumber();

    void deleteEmbeddingInformation();
    void deleteSegmentsFromDList(GRDList* list);

    // ---- Turning the drawing ----
    void preprocessOrientation();
    void postprocessOrientation();
    void swapRectangle();
    virtual void postEmbedding();

    // ---- Slide mode ----
    int isPadMoveInRange(GREdge* pathEdge, GRRect* rect, int atTarget);
    int isMoveInRange(GRRect* rect);
    int isMoveInVerticalRange(GRRect* rect);
    int isMoveInHorizontalRange(GRRect* rect);
    void movePads(GRRect* rect);
    void positionIncidentPad(GREdge* pathEdge, GRRect* rect, int atTarget);
    void straightenPadsOnAdjacentNodes();
    void straightenIncidentPads(GRRect* rect, GRNode* node);

    // ---- Compression and final placement (defined with the compaction code) ----
    void markStrongEdges(GRDigraph* conflicts, GRDList* segments);
    void mapLogicalToReal();
    int validSegments(GRDList* horizontal, GRDList* vertical);

    GRODigraph* pODigraph() const;
    GROTailor* pOTailor() const;

private:
    static constexpr unsigned kSlideMode = 0x1;
    static constexpr unsigned kPreserveAspectRatio = 0x2;
    static constexpr unsigned kEmbedded = 0x4;
    static constexpr unsigned kBeingMoved = 0x8;
    static constexpr unsigned kDisableSlideMode = 0x10;

    int flag(unsigned bit) const { return (flags_ & bit) ? 1 : 0; }
    int flag(unsigned bit, int on)
    {
        flags_ = on ? (flags_ | bit) : (flags_ & ~bit);
        return on ? 1 : 0;
    }
    // Which of the in- and out-edges' adjacent path edges pass the test.
    int allPadsInRange(GRRect* rect, int which);
    // Where a search for a free rect side from the rect bottom may start.
    GRDListOb* pFirstUntakenRectSegmentDListOb() const;
    void passTakenRectSegments(GRDListOb* cell);

    GRDList verSegments_;
    GRDList horSegments_;
    unsigned flags_ = kSlideMode | kPreserveAspectRatio;
    GREdge* edgeLeavingUpward_ = nullptr;
    std::vector<GREdge*> verticalPathEnds_;
    // Every rect segment below this cell is taken on both sides. Sides are
    // only freed again for segments at or above it, so searches that would
    // start at the rect bottom start here; null, or no longer a rect
    // segment, means the rect bottom.
    GRDListOb* takenBelow_ = nullptr;
};
