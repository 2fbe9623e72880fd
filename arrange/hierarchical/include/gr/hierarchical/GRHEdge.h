#pragma once

#include "gr/GRStyleEdge.h"

// What the layered style attaches to one edge: the ports it uses at its ends
// (0: none) and its strength, which keeps its ends on neighbouring levels
// when the expert asks for strong edges.
class GRHEdge : public GRStyleEdge {
public:
    explicit GRHEdge(GRSharedView* sharedView);
    GRHEdge(const GRHEdge& other);
    GRHEdge& operator=(const GRHEdge& other);
    ~GRHEdge() override;
    void vCopy(GRObject* other) override;
    void GRHEdgememberCopy(const GRHEdge& other);

    int fromPortNumber() const { return fromPortNumber_; }
    int fromPortNumber(int port);
    int toPortNumber() const { return toPortNumber_; }
    int toPortNumber(int port);
    int strength() const { return strength_; }
    int strength(int value);

private:
    int fromPortNumber_ = 0;
    int toPortNumber_ = 0;
    int strength_ = 0;
};
