#pragma once

#include "gr/GRDList.h"

#include <set>
#include <vector>

class GRDigraph;
class GREdge;
class GRKLSplit;
class GRNode;

// The record of a node taking part in a two-way split, held in the node's
// internal user field while the split lives.
class GRKLSplitInfo : public GRObject {
public:
    GRKLSplitInfo() = default;
    // Copying copies nothing.
    GR_COPY_PROTOCOL(GRKLSplitInfo);

    long edgesThisPartition() const { return edgesThisPartition_; }
    long edgesThisPartition(long value) { return changed(), edgesThisPartition_ = value; }
    long edgesOtherPartition() const { return edgesOtherPartition_; }
    long edgesOtherPartition(long value) { return changed(), edgesOtherPartition_ = value; }
    GRDList* pPartition() const { return partition_; }
    GRDList* pPartition(GRDList* partition) { return changed(), partition_ = partition; }

private:
    friend class GRKLSplit;
    // A value set from outside makes the split order its halves afresh.
    void changed();

    long edgesThisPartition_ = 0;
    long edgesOtherPartition_ = 0;
    GRDList* partition_ = nullptr;
    GRKLSplit* split_ = nullptr;
    GRDListOb* cell_ = nullptr;
    // The node's key in its half's order: smaller keys stand nearer the
    // front of the half's list. listed_ says whether the node is in that
    // order now.
    long key_ = 0;
    bool listed_ = false;
    // Scratch of a pass: the edges to the node of the other half being
    // examined.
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
    // A split that touches only the listed nodes and the edges among them,
    // for a caller that splits many small sets of a large digraph: the caller
    // has cleared the digraph's internal user fields and marks, and lists the
    // nodes in the digraph's node order. The halves come out as those of the
    // split above, and the listed nodes and their edges are left clear again.
    enum ListedOnly { listedOnly };
    GRKLSplit(GRDigraph* digraph, GRDList* nodes, ListedOnly);
    // A copy has no digraph and no halves.
    GR_COPY_PROTOCOL(GRKLSplit);
    ~GRKLSplit() override;

    void split();
    void initialSplit(long count);
    // Swaps the best pair when that lowers the cut; answers its cost. The
    // digraph yields once for each pair costed, or once when none is.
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
    friend class GRKLSplitInfo;

    // A node of a half by its own-half edges less its other-half edges,
    // then by its place in the half's list.
    struct Ranked {
        long difference;
        long key;
        GRNode* node;
        bool operator<(const Ranked& other) const
        {
            return difference != other.difference ? difference < other.difference : key < other.key;
        }
    };

    GRKLSplitInfo* info(GRNode* node) const;
    bool takesPart(GRNode* node) const;
    void release();
    void selectEdge(GREdge* edge);
    void record(GRNode* node, GRDList* half);
    void moveAcross(GRNode* node, GRDList* from, GRDList* to);
    template <class F> void forEachSelectedNeighbour(GRNode* node, F&& f);
    std::set<Ranked>& orderOf(GRDList* half);
    void rankHalves();
    void list(GRNode* node);
    // Answers whether the node was in its order.
    bool unlist(GRNode* node);

    GRDigraph* digraph_ = nullptr;
    GRDList* partitionA_ = nullptr;
    GRDList* partitionB_ = nullptr;
    // Both halves ordered by Ranked, kept up to date by the swaps; made
    // again when a record was set from outside.
    std::set<Ranked> orderA_;
    std::set<Ranked> orderB_;
    bool ordered_ = false;
    long frontKey_ = 0;
    // Only with listedOnly: the nodes and edges that took part.
    bool listed_ = false;
    std::vector<GRNode*> selectedNodes_;
    std::vector<GREdge*> selectedEdges_;
};
