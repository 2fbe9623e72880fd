#pragma once

#include "gr/GRDList.h"

class GRDigraph;
class GRNode;

// The record of a node taking part in a two-way split, held in the node's
// internal user field while the split lives.
class GRKLSplitInfo : public GRObject {
public:
    GRKLSplitInfo() = default;
    // Copying copies nothing.
    GR_COPY_PROTOCOL(GRKLSplitInfo);

    long edgesThisPartition() const { return edgesThisPartition_; }
    long edgesThisPartition(long value) { return edgesThisPartition_ = value; }
    long edgesOtherPartition() const { return edgesOtherPartition_; }
    long edgesOtherPartition(long value) { return edgesOtherPartition_ = value; }
    GRDList* pPartition() const { return partition_; }
    GRDList* pPartition(GRDList* partition) { return partition_ = partition; }

private:
    friend class GRKLSplit;

    long edgesThisPartition_ = 0;
    long edgesOtherPartition_ = 0;
    GRDList* partition_ = nullptr;
    // Scratch of a pass: the node's rank in its half and the edges to the node
    // of the other half being examined.
    long rank_ = 0;
    long edgesToExamined_ = 0;
};

// Splits a set of nodes in two halves with few edges between them, after
// Kernighan and Lin: from an even split by list position, the one swap of a
// node pair that removes the most crossing edges is made again and again until
// no swap helps (at most 500 passes). The nodes taking part are the selected
// ones (touched), the edges counted the selected ones (traversed).
class GRKLSplit : public GRObject {
public:
    // Null lists stand for the digraph's own nodes and edges. The split is made here.
    GRKLSplit(GRDigraph* digraph, GRDList* nodes, GRDList* edges);
    // A copy has no digraph and no halves.
    GR_COPY_PROTOCOL(GRKLSplit);
    ~GRKLSplit() override;

    void split();
    void initialSplit(long count);
    // Swaps the best pair when that lowers the cut; answers its cost.
    long calculateAndSwap();
    // The change in crossing edges that swapping the two would bring.
    long calculateCost(GRNode* a, GRNode* b);
    void swap(GRDListOb* cellA, GRDListOb* cellB);

    GRDigraph* pDigraph() const { return digraph_; }
    GRDigraph* pDigraph(GRDigraph* digraph) { return digraph_ = digraph; }
    GRDList* pPartitionA() const { return partitionA_; }
    GRDList* pPartitionB() const { return partitionB_; }

    GRDList* pPartition(GRNode* node) const;
    GRDList* pPartition(GRNode* node, GRDList* partition);
    long edgesThisPartition(GRNode* node) const;
    long edgesThisPartition(GRNode* node, long value);
    long edgesOtherPartition(GRNode* node) const;
    long edgesOtherPartition(GRNode* node, long value);

private:
    GRKLSplitInfo* info(GRNode* node) const;
    bool takesPart(GRNode* node) const;
    void release();
    void moveAcross(GRNode* node, GRDList* from, GRDList* to);
    template <class F> void forEachSelectedNeighbour(GRNode* node, F&& f);

    GRDigraph* digraph_ = nullptr;
    GRDList* partitionA_ = nullptr;
    GRDList* partitionB_ = nullptr;
};
