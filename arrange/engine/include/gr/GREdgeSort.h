#pragma once

#include "gr/GRDListQS.h"

class GRNode;

// Sorts a node's in-edges by where they come from and its out-edges by where
// they go, comparing the far nodes with nodeCompare.
class GREdgeSort : public GRDListQS {
public:
    GREdgeSort() = default;
    // Copies the base part only.
    GR_COPY_PROTOCOL(GREdgeSort);

    int vCompare(GRDListOb* a, GRDListOb* b) override;
    // The base finds all nodes equal.
    virtual int nodeCompare(GRNode* a, GRNode* b);

    int sortInEdges(GRNode* node);
    int sortOutEdges(GRNode* node);

private:
    int outEdges_ = 0;
};

// Compares nodes by the GRLCache each carries in its traversal field; a node
// without one equals every other.
class GRLongEdgeSort : public GREdgeSort {
public:
    GRLongEdgeSort() = default;
    GR_COPY_PROTOCOL(GRLongEdgeSort);

    int nodeCompare(GRNode* a, GRNode* b) override;
};
