#pragma once

#include "gr/framework/GRStyleNode.h"

// The symmetric style's view of a node: its row in the distance tables and
// the gradient of the spring energy at the node.
class GRSNode : public GRStyleNode {
public:
    explicit GRSNode(GRSharedView* sharedView);
    GRSNode(GRSNode& other);
    GRSNode& operator=(GRSNode& other);
    ~GRSNode() override;
    void vCopy(GRObject* other) override;

    long index() const { return index_; }
    long index(long i) { return index_ = i; }
    double dEdx() const { return dEdx_; }
    double dEdy() const { return dEdy_; }
    double delta() const { return delta_; }
    void gradient(double dx, double dy, double delta)
    {
        dEdx_ = dx;
        dEdy_ = dy;
        delta_ = delta;
    }
    // One line to standard output: name (or address), centre and delta.
    void print();

private:
    long index_ = 0;
    double dEdx_ = 0.0;
    double dEdy_ = 0.0;
    double delta_ = 0.0;
};
