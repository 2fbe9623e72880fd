#pragma once

#include "gr/GRCopy.h"
#include "gr/framework/GRStylePathDigraph.h"

class GRHDigraph;
class GRHLevel;
class GRHTailor;

// The layered style's view of the path of a bent edge: one bend node in every
// level the edge crosses. It answers the framework's cutting questions (cut
// again, at which end, in which level and where) and gives the bends their
// final size, takes them out of their levels, reverses and moves the path,
// and turns it back into the caller's orientation.
class GRHPathDigraph : public GRStylePathDigraph {
public:
    explicit GRHPathDigraph(GRSharedView* sharedView);
    // Copies take the base only: a new copy's sort key is 0, and an
    // assignment keeps this view's own.
    GR_COPY_PROTOCOL(GRHPathDigraph);
    ~GRHPathDigraph() override;

    void reverseAllEdges() override;
    void emptyTopology() override;
    // 1 to cut the segment again, 0 to stop.
    int spanEdgeContinueTest(GREdge* segment, int which) override;
    // Type 1 puts the bend one level from a towards b, type 2 one level from
    // b towards a.
    int position(GRNode* a, GRNode* b, GRNode* bend, int type) override;
    // 1: the bend goes one level from the source; 2: from the target.
    int disconnectWhichEnd(GREdge* segment) override;
    void sizeDummyRepAggregateMultiEdge(GRNode* bend) override;
    void disconnectFromTarget() override;
    GREdge* pTargetEdge() override;

    virtual void setFinalDummyNodeAttributes();
    virtual void postprocessEdgeOrientationReflection();
    virtual void postprocessEdgeOrientationRotation();
    virtual void postprocessEdgeOrientationTranslation();
    virtual void postprocessNodeOrientationReflection();
    virtual void postprocessNodeOrientationRotation();
    virtual void move(long dx, long dy);

    // Places the bend in its level on the line between a and b.
    void position(GRNode* a, GRNode* b, GRNode* bend);

    GRHDigraph* pHDigraph() const;
    GRHTailor* pHTailor() const;
    long longSpanEdgeSortKey() const { return longSpanEdgeSortKey_; }
    long longSpanEdgeSortKey(long key) { return longSpanEdgeSortKey_ = key; }

private:
    // Whether the owner edge is a self-loop.
    bool isReflexivePath() const;
    void placeBend(GRNode* a, GRNode* b, GRNode* bend, GRHLevel* level);

    long longSpanEdgeSortKey_ = 0;
};
