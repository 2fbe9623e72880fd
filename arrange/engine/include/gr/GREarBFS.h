#pragma once

#include "gr/GRDList.h"
#include "gr/GRSeedBFS.h"

class GREarDecomp;
class GREarInfo;

// Breadth-first ear search: each step searches from all reached nodes at once;
// the first meeting of two waves gives the next ear.
class GREarBFS : public GRSeedBFS {
public:
    GREarBFS(GRDigraph* digraph, int seedMode, int topological, GRDList* seeds);
    GR_COPY_PROTOCOL(GREarBFS);

    void vTouched(GRNode* parent, GRNode* child) override;
    GRTravInfo* newTravInfo() override;
    int continueTraversal() override;

    void preEarDecomp();
    void createFirstEar();
    // Answers 0 when the search met no other wave.
    int createNextEars();
    GREarInfo* pEarInfo(GRNode* node) const;

    int stopBFS() const { return stopBFS_; }
    int stopBFS(int value) { return stopBFS_ = value; }
    GREarDecomp* pEarDecomp() const { return earDecomp_; }
    GREarDecomp* pEarDecomp(GREarDecomp* decomp) { return earDecomp_ = decomp; }

private:
    // The search of createNextEars, touching only the reached nodes that still
    // have edges to unreached ones and what it reaches from them: a reached
    // node without such edges finds nothing in the full search. False when it
    // met no ear, and the full search is to run instead.
    bool searchFromFrontier();
    long unreachedEdges(GRNode* node);
    void nodeReached(GRNode* node);

    GREarDecomp* earDecomp_ = nullptr;
    int stopBFS_ = 0;
    // The reached nodes in the reached list's order, less those found to
    // have no edge to an unreached node; made at the first search.
    GRDList frontier_;
    bool frontierMade_ = false;
};
