#pragma once

#include "gr/GRDList.h"

class GRDigraph;
class GRNode;

// Levels read off the nodes' positions for an incremental layout: nodes laid
// out before keep the level whose line they lie on, new nodes join the first
// level within maxVariance of their y or start a level of their own.
class GRCLFP : public GRObject {
public:
    // Only the listed nodes take part (all of the digraph's for null).
    GRCLFP(GRDigraph* digraph, GRDList* nodes);
    // A copy shares nothing: it starts without levels or digraph.
    GRCLFP(const GRCLFP& other);
    GRCLFP& operator=(const GRCLFP& other);
    ~GRCLFP() override;
    void vCopy(GRObject* other) override;

    void constructLevelsFromPositions();

    long maxVariance() const { return maxVariance_; }
    long maxVariance(long value) { return maxVariance_ = value; }
    GRDigraph* pDigraph() const { return digraph_; }
    GRDigraph* pDigraph(GRDigraph* digraph) { return digraph_ = digraph; }
    // Lists of nodes, top level first, each from left to right.
    GRDList* pListOfLevels() { return &levels_; }

private:
    long lineOf(GRNode* node) const;
    void place(GRNode* node, bool exact);
    void deleteLevels();

    long maxVariance_ = 0;
    GRDList levels_;
    GRDigraph* digraph_ = nullptr;
    int justification_ = 0;
};
