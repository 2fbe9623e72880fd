#pragma once

#include "gr/GRStyleBDigraph.h"

class GRPathDigraph;

// What one layout style attaches to the path of a bent edge.
class GRStylePathDigraph : public GRStyleBDigraph {
public:
    explicit GRStylePathDigraph(GRSharedView* sharedView);
    GRStylePathDigraph(const GRStylePathDigraph& other);
    GRStylePathDigraph& operator=(const GRStylePathDigraph& other);
    ~GRStylePathDigraph() override;
    void vCopy(GRObject* other) override;
    void GRStylePathDigraphmemberCopy(const GRStylePathDigraph& other);

    GRPathDigraph* pPathDigraph() const;

    // Drawing lists of a path follow the tailor of its digraph's style.
    void setNodeDrawingOrder() override;
    GRNode* insertNodeIntoDrawingList(GRNode* node) override;
    GREdge* insertEdgeIntoDrawingList(GREdge* edge) override;

    virtual void disconnectFromSource();
    virtual void disconnectFromTarget();
    virtual GREdge* pSourceEdge();
    virtual GREdge* pTargetEdge();
};
