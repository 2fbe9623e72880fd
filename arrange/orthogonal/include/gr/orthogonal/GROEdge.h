#pragma once

#include "gr/framework/GRStyleEdge.h"

class GRColumn;
class GRDList;
class GRGridLine;
class GRGridSegment;
class GRRow;

// The orthogonal view of a core edge or of a path edge: a path edge owns one
// grid segment, always running right or up.
class GROEdge : public GRStyleEdge {
public:
    explicit GROEdge(GRSharedView* sharedView);
    GR_COPY_PROTOCOL(GROEdge);
    ~GROEdge() override;

    void preLayoutReset() override;
    void postLayoutReset() override;
    void positionPads() override;
    void occlude() override;
    virtual void deleteSegment(GRGridSegment* segment);

    GRGridSegment* pSegment() const { return segment_; }
    GRGridSegment* pSegment(GRGridSegment* segment, int owns);
    int direction() const;
    int horizontal() const;
    int vertical() const;
    int withStandardDirection() const;
    int againstStandardDirection() const;

    int isEmbedded();
    int isEmbedded(int on);
    int fixedXCoordinate() const { return flag(kFixedX); }
    int fixedXCoordinate(int on) { return flag(kFixedX, on); }
    int offsetsDefined() const { return flag(kOffsetsDefined); }
    int offsetsDefined(int on) { return flag(kOffsetsDefined, on); }
    int ownsSegment() const { return flag(kOwnsSegment); }
    int ownsSegment(int on) { return flag(kOwnsSegment, on); }
    long fromOffset() const { return fromOffset_; }
    long fromOffset(long offset) { return fromOffset_ = offset; }
    long toOffset() const { return toOffset_; }
    long toOffset(long offset) { return toOffset_ = offset; }

    void emptyPlaceInformation();
    void deletePlaceInformation();

    GRNode* pLastPathNode();
    GRColumn* pLastColumn();
    GRRow* pLastRow();
    void extendPathOneEdge(int direction, GRGridLine* line, GRGridLine* crossingLine);
    void finishPath(int direction, GRGridLine* line);
    GRColumn* findLastColumnAndFinish();
    void treatNewInsertedEdge(int direction, GRGridLine* line);
    void setSegmentByDirection(int direction, GRGridLine* line);
    void treatDiagonalEdge();
    void addSegmentIntoGridLine();
    int validSegment(GRDList* horizontal, GRDList* vertical);

    void clipExtraNodeSegments();
    void computePadOffsets();
    void setOrientation();
    void postprocessOrientationRotation();
    void postprocessOrientationTranslation();
    void postprocEndOrientRot(GRNode* node, GRPad* pad);
    void postprocEndOrientTrans(GRNode* node, GRPad* pad);

private:
    static constexpr unsigned kFixedX = 0x1;
    static constexpr unsigned kOffsetsDefined = 0x2;
    static constexpr unsigned kOwnsSegment = 0x4;
    static constexpr unsigned kEmbedded = 0x8;

    // One more path edge from the path's last node: to a new bend node where
    // the line meets the crossing line, or, finishing, into the edge's target.
    void appendPathEdge(int direction, GRGridLine* line, GRGridLine* crossingLine, bool finish);
    // The path edge's ends in the run's orientation: exchanged when reversed;
    // false when either node is missing.
    bool placedEnds(GRNode*& a, GRNode*& b, GRPad*& padA, GRPad*& padB);
    int endBeingMoved();

    int flag(unsigned bit) const { return (flags_ & bit) ? 1 : 0; }
    int flag(unsigned bit, int on)
    {
        flags_ = on ? (flags_ | bit) : (flags_ & ~bit);
        return on ? 1 : 0;
    }

    unsigned flags_ = kFixedX;
    GRGridSegment* segment_ = nullptr;
    long fromOffset_ = -1;
    long toOffset_ = -1;
};
