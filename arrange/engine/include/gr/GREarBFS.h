#pragma once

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
    GREarDecomp* earDecomp_ = nullptr;
    int stopBFS_ = 0;
};
