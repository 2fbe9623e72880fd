#pragma once

#include "gr/GRDListQS.h"

class GRBinTree;
class GREdge;
class GRGridLine;
class GRGridSegment;

// Orders grid lines by their place in a grid tree.
class GRGridLineSort : public GRDListQS {
public:
    explicit GRGridLineSort(GRBinTree* tree = nullptr);
    GRGridLineSort(const GRGridLineSort& other);
    GRGridLineSort& operator=(const GRGridLineSort& other);
    void vCopy(GRObject* other) override;

    int vCompare(GRDListOb* a, GRDListOb* b) override;
    // 0 when either line has no place in the tree.
    int gridLineCompare(GRGridLine* a, GRGridLine* b) const;
    GRBinTree* pBinTree() const { return tree_; }

private:
    GRBinTree* tree_ = nullptr;
};

// Orders segments by begin grid line, then by end grid line.
class GRGridSegmentSort : public GRGridLineSort {
public:
    explicit GRGridSegmentSort(GRBinTree* tree = nullptr);
    GRGridSegmentSort(const GRGridSegmentSort& other);
    GRGridSegmentSort& operator=(const GRGridSegmentSort& other);
    void vCopy(GRObject* other) override;

    int vCompare(GRDListOb* a, GRDListOb* b) override;
    int segmentCompare(const GRGridSegment* a, const GRGridSegment* b) const;
};

// Orders core edges by the column where each currently ends.
class GRInEdgeSort : public GRDListQS {
public:
    GRInEdgeSort() = default;
    GRInEdgeSort(const GRInEdgeSort& other);
    GRInEdgeSort& operator=(const GRInEdgeSort& other);
    void vCopy(GRObject* other) override;

    int vCompare(GRDListOb* a, GRDListOb* b) override;
    int compare(GREdge* a, GREdge* b) const;
};
