#pragma once

#include "gr/GRObject.h"

class GRDigraph;
class GRGridLine;
class GRNode;
class GROEdge;
class GRONode;
class GRStyleView;

// Directions of grid segments and path edges.
enum : int {
    GR_DIRECTION_RIGHT = 0,
    GR_DIRECTION_LEFT = 1,
    GR_DIRECTION_UP = 2,
    GR_DIRECTION_DOWN = 3,
    GR_DIRECTION_DIAGONAL = 4,
    GR_DIRECTION_NONE = 5,
};

// A piece of a node box or of an edge on one grid line. A horizontal segment
// lies on a row and spans the columns from the line of its begin segment to
// the line of its end segment; a vertical one lies on a column and spans rows.
// Begin and end are the perpendicular segments that bound it.
class GRGridSegment : public GRObject {
public:
    GRGridSegment();
    GRGridSegment(GRGridLine* line, GRGridSegment* begin, GRGridSegment* end, int direction);
    // An edge segment between two node boxes: horizontal from the begin node's
    // frame-right to the end node's frame-left segment, vertical from the
    // begin node's frame-top to the end node's frame-bottom segment.
    GRGridSegment(GRGridLine* line, int direction, GRNode* beginNode, GRNode* endNode);
    // Copies ends, line, direction, owner and general pointer; the free and
    // frame flags stay this segment's own.
    GR_COPY_PROTOCOL(GRGridSegment);
    // Tells its owner, then leaves its grid line's list.
    ~GRGridSegment() override;

    GRGridSegment* pBeginSegment() const { return begin_; }
    GRGridSegment* pBeginSegment(GRGridSegment* segment) { return begin_ = segment; }
    GRGridSegment* pEndSegment() const { return end_; }
    GRGridSegment* pEndSegment(GRGridSegment* segment) { return end_ = segment; }
    GRGridLine* pGridLine() const { return line_; }
    GRGridLine* pGridLine(GRGridLine* line) { return line_ = line; }
    GRGridLine* pBeginGridLine() const;
    GRGridLine* pEndGridLine() const;
    // The orthogonal node or edge view that owns the segment.
    GRStyleView* pOwnerView() const { return owner_; }
    GRStyleView* pOwnerView(GRStyleView* owner);
    GRONode* pOwnerNode() const;
    GRONode* pOwnerNode(GRONode* node);
    GROEdge* pOwnerEdge() const;
    GROEdge* pOwnerEdge(GROEdge* edge);
    void* pGenPointer() const { return genPointer_; }
    void* pGenPointer(void* pointer) { return genPointer_ = pointer; }

    int direction() const { return static_cast<int>(flags_ & kDirectionMask); }
    int direction(int value);
    int horizontal() const { return direction() <= GR_DIRECTION_LEFT; }
    int vertical() const { return direction() == GR_DIRECTION_UP || direction() == GR_DIRECTION_DOWN; }
    int freeAtBegin() const { return flag(kFreeAtBegin); }
    int freeAtBegin(int on) { return flag(kFreeAtBegin, on); }
    int freeAtEnd() const { return flag(kFreeAtEnd); }
    int freeAtEnd(int on) { return flag(kFreeAtEnd, on); }
    int isFrameSegment() const { return flag(kFrame); }
    int isFrameSegment(int on) { return flag(kFrame, on); }
    int ownedByNode() const { return flag(kOwnedByNode); }
    int ownedByEdge() const { return flag(kOwnedByEdge); }

    // Side 0 or 2: at the end; other sides: at the begin.
    int hasAbuttingSegment(int side);
    GRGridSegment* pAbuttingSegment(int side);
    // Mode 0: proper overlap; mode 1: touching counts; mode 2: never.
    int intersect(GRGridSegment* other, int mode) const;
    int intersectNotConsiderGridLine(GRGridSegment* other, int mode) const;
    int isValidSegment() const;
    // A naming aid for the conflict digraph of compression.
    void appendNameTextToConflictNode();

private:
    static constexpr unsigned kDirectionMask = 0x7;
    static constexpr unsigned kFreeAtBegin = 0x8;
    static constexpr unsigned kFreeAtEnd = 0x10;
    static constexpr unsigned kFrame = 0x20;
    static constexpr unsigned kOwnedByNode = 0x40;
    static constexpr unsigned kOwnedByEdge = 0x80;

    int flag(unsigned bit) const { return (flags_ & bit) ? 1 : 0; }
    int flag(unsigned bit, int on)
    {
        flags_ = on ? (flags_ | bit) : (flags_ & ~bit);
        return on ? 1 : 0;
    }

    GRGridSegment* begin_ = nullptr;
    GRGridSegment* end_ = nullptr;
    GRGridLine* line_ = nullptr;
    GRStyleView* owner_ = nullptr;
    void* genPointer_ = nullptr;
    unsigned flags_ = GR_DIRECTION_NONE | kFreeAtBegin | kFreeAtEnd;
};
