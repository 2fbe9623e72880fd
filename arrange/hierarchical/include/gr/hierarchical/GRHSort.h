#pragma once

#include "gr/GRDListQS.h"

// The orders in which the layered style sorts nodes, edges and reduced
// digraphs. Every sort is stable: elements that compare equal keep their list
// order, so the same input gives the same drawing on every run.

// The nodes of a level by their barycentre in direction d; for d = 0 and 2,
// ties go by the barycentre of the other direction.
class GRBaryDListQS : public GRDListQS {
public:
    GRBaryDListQS() = default;
    GRBaryDListQS(const GRBaryDListQS& other);
    GRBaryDListQS& operator=(const GRBaryDListQS& other);
    void vCopy(GRObject* other) override;
    int vCompare(GRDListOb* a, GRDListOb* b) override;

    int direction() const { return direction_; }
    int direction(int d) { return direction_ = d; }

private:
    int direction_ = 0;
};

// Nodes by their barycentre in direction d; two tree-balanced nodes compare
// equal.
class GRBaryQSDList : public GRQSDList {
public:
    GRBaryQSDList() = default;
    GRBaryQSDList(const GRBaryQSDList& other);
    GRBaryQSDList& operator=(const GRBaryQSDList& other);
    void vCopy(GRObject* other) override;
    void vFirstLoop(GRQSDListRecord* record) override;
    void vqsort(void* array, long count, unsigned long size) override;

    int direction() const { return direction_; }
    int direction(int d) { return direction_ = d; }

private:
    int direction_ = 0;
};

// Nodes by core height, tallest first.
class GRDisconnectedNodeQSDList : public GRQSDList {
public:
    GRDisconnectedNodeQSDList() = default;
    void vCopy(GRObject* other) override;
    void vqsort(void* array, long count, unsigned long size) override;
};

// Reduced digraphs grouped by their gateway node, the groups in the order in
// which their gateway nodes first appear.
class GRExpQSDList : public GRQSDList {
public:
    GRExpQSDList() = default;
    void vCopy(GRObject* other) override;
    void vqsort(void* array, long count, unsigned long size) override;
};

// Edges by the midpoint x of their end nodes.
class GRFanDrawQSDList : public GRQSDList {
public:
    GRFanDrawQSDList() = default;
    void vCopy(GRObject* other) override;
    void vqsort(void* array, long count, unsigned long size) override;
};

// Long-span edges by the sort key of their path digraph's layered view.
class GRLSEQSDList : public GRQSDList {
public:
    GRLSEQSDList() = default;
    void vCopy(GRObject* other) override;
    void vqsort(void* array, long count, unsigned long size) override;
};

// Nodes by their core top side, highest first.
class GRSortByYQSDList : public GRQSDList {
public:
    GRSortByYQSDList() = default;
    void vCopy(GRObject* other) override;
    void vqsort(void* array, long count, unsigned long size) override;
};

// Unconstrained nodes by name, named before unnamed; a pair with a
// constrained node compares equal.
class GRTileQSDList : public GRQSDList {
public:
    GRTileQSDList() = default;
    void vCopy(GRObject* other) override;
    void vqsort(void* array, long count, unsigned long size) override;
};

// The in-edges of a node by the core x of their sources, rightmost first.
class GRXInEdgeSort : public GRDListQS {
public:
    GRXInEdgeSort() = default;
    void vCopy(GRObject* other) override;
    int vCompare(GRDListOb* a, GRDListOb* b) override;
};

// The out-edges of a node by the core x of their targets, rightmost first.
class GRXOutEdgeSort : public GRDListQS {
public:
    GRXOutEdgeSort() = default;
    void vCopy(GRObject* other) override;
    int vCompare(GRDListOb* a, GRDListOb* b) override;
};

// The comparisons of the array sorts: -1, 0 or 1 for two records.
extern "C" {
int barycenterCompare(const void* a, const void* b);
int disconnectedNodeCompare(const void* a, const void* b);
// Reduced digraphs by the identity of their gateway nodes: 1 when the first's
// is the smaller, -1 when it is the larger, 0 for the same node.
int expandCompare(const void* a, const void* b);
int fanDrawCompare(const void* a, const void* b);
int longSpanEdgeCompare(const void* a, const void* b);
long longSpanEdgeKeyFromElement(const void* record);
int sortByYCompare(const void* a, const void* b);
int tileCompare(const void* a, const void* b);
}
