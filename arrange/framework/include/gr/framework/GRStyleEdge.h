#pragma once

#include "gr/GREdge.h"
#include "gr/GRStyleView.h"

class GRNode;
class GRPad;

// What one layout style attaches to an edge: its part of the run's resets,
// how its pads are placed and clipped, how its path takes over its ends, and
// hooks around connecting and disconnecting.
class GRStyleEdge : public GRStyleView {
public:
    explicit GRStyleEdge(GRSharedView* sharedView);
    GR_COPY_PROTOCOL(GRStyleEdge);
    ~GRStyleEdge() override;

    // Inline: the sweeps ask it for every edge they follow.
    GREdge* pEdge() const { return static_cast<GREdge*>(pSubject()); }

    // Clears the reversed and traversed marks and forgets the path; an edge
    // that still represents parallel edges switches their detection off for
    // this run.
    virtual void preLayoutReset();
    virtual void postLayoutReset();
    // Each pad whose node does not disable clipping goes to the node's centre.
    virtual void positionPads();
    // Each such pad is placed (position) and then clipped at its node's border.
    virtual void occlude();
    virtual void connect(GRNode* from, GRNode* to, int end);
    virtual void disconnect(int end);

    // Leaves a pad that a running layout put inside its visible node;
    // otherwise puts it on the node's centre.
    void position(GRNode* node, GRPad* pad);
    // The edge's connected ends pass to its path digraph.
    void connectPath();
};
