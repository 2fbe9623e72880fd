#pragma once

#include "gr/framework/GRStyleEdge.h"

#include <memory>

class GRDList;
class GRHDigraph;
class GRHTailor;

// What the layered style attaches to one edge: the ports it uses at its ends,
// its strength for level assignment and the edges it stands for while level
// distribution aggregates them. It places the edge's pads on the facing sides
// of its end nodes and turns them back into the caller's orientation.
//
// A port number outside 1 ... the node's port count (0 included) means the
// end has no port and is placed as if ports were off.
class GRHEdge : public GRStyleEdge {
public:
    explicit GRHEdge(GRSharedView* sharedView);
    // Copies take the port numbers and the strength, never the aggregate list.
    GR_COPY_PROTOCOL(GRHEdge);
    ~GRHEdge() override;

    void preLayoutReset() override;
    void postLayoutReset() override;
    void positionPads() override;
    void occlude() override;

    GRHDigraph* pHDigraph() const;
    GRHTailor* pHTailor() const;

    int fromPortNumber() const { return fromPortNumber_; }
    int fromPortNumber(int port);
    int toPortNumber() const { return toPortNumber_; }
    int toPortNumber(int port);
    // A segment of a bent edge answers the port of the edge that owns it.
    int fromPortNumberOfOwnerEdge();
    int toPortNumberOfOwnerEdge();
    int strength() const { return strength_; }
    int strength(int value) { return strength_ = value; }
    // Made on first request.
    GRDList* pAggregateEdgeDList();
    int isAggregateEdge() const;

    void positionPadsHorizontal(long ySource, long yTarget);
    void positionPadsVertical(long xSource, long xTarget);

    // Levels crossed; 0 while an end has no level.
    int span();
    int isLongSpanEdge() { return span() > 1; }
    int pointsDown();
    int spanEdgeOverlap(GREdge* other);
    long nodesInclusiveInSpan();

    void postprocessOrientationReflection();
    void postprocessOrientationRotation();
    void postprocessOrientationTranslation();
    void postprocEndOrientReflection(GRPad* pad);
    void postprocEndOrientRot(GRNode* node, GRPad* pad);
    void postprocEndOrientTrans(GRNode* node, GRPad* pad);

private:
    int fromPortNumber_ = 0;
    int toPortNumber_ = 0;
    int strength_ = 0;
    std::unique_ptr<GRDList> aggregateEdges_;
};
