#pragma once

#include "gr/GRBFS.h"

class GRDistInfo;

// Breadth-first search from a list of seed nodes that measures, for every node,
// the distance from the seed that reached it. Seeds of another digraph are
// ignored; with none left the search seeds by its mode.
class GRSeedBFS : public GRBFS {
public:
    // The seed list is not owned.
    GRSeedBFS(GRDigraph* digraph, GRDList* seeds, int seedMode, int topological);
    // Seeds at the one node (an owned one-node list).
    GRSeedBFS(GRDigraph* digraph, GRNode* seed, int seedMode, int topological);
    GR_COPY_PROTOCOL(GRSeedBFS);
    ~GRSeedBFS() override;

    void seedTraversalQDList() override;
    void vUnTouched(GRNode* parent, GRNode* child) override;
    GRTravInfo* newTravInfo() override;

    GRDList* pSeedDList() const { return seedDList_; }
    GRDList* pSeedDList(GRDList* seeds);
    GRDList* pSeedDList(GRNode* seed);
    GRDistInfo* pDistInfo(GRNode* node) const;
    // The node furthest from the given one (the first on ties); null when no
    // node lies at a distance above 0.
    GRNode* pFurthestNodeFrom(GRNode* node);

private:
    void dropOwnedSeeds();

    GRDList* seedDList_ = nullptr;
    int ownsSeedDList_ = 0;
};
