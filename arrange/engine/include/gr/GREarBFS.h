#pragma once

#include "gr/GRDList.h"
#include "gr/GRSeedBFS.h"

#include <vector>

class GREarDecomp;
class GREarInfo;
class GREdge;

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
    // A node joins the frontier with the seed key given: its unreached
    // neighbours learn of it.
    void joinFrontier(GRNode* node, long key);
    // The meeting the search would find while going through the seeds
    // themselves, when there is one: the first seed that reaches a node an
    // earlier seed reached. False when the waves meet only further out.
    bool meetAtSeeds();
    // The meeting the search would find while going through the ring of
    // unreached nodes next to the seeds, when each has one seed: the seeds in
    // their order and each ring node as its seed reaches it, so the search
    // stops where the meeting is, not after touching every seed and ring
    // node. False when the ring holds no meeting or the state is not the
    // one this reading relies on; the search then runs as before.
    bool meetInFirstRing();
    enum class Ring { Open, Met, Unsure };
    Ring ringNodeMeets(GRNode* node, GRNode* seed, std::vector<GRNode*>& touched);
    // The records the full search leaves on a seed and on a node it reaches.
    void seedRecord(GRNode* seed);
    void touchRecord(GRNode* parent, GRNode* child, GREdge* edge, std::vector<GRNode*>& touched);

    GREarDecomp* earDecomp_ = nullptr;
    int stopBFS_ = 0;
    // The reached nodes in the reached list's order, less those found to
    // have no edge to an unreached node; made at the first search.
    GRDList frontier_;
    bool frontierMade_ = false;
    // Seed keys fall as nodes join the frontier at its front.
    long lowestKey_ = 0;
    // Frontier nodes of another digraph or outside the run: the frontier
    // search gives way to the full one.
    long strangeFrontier_ = 0;
    // Unreached nodes by the key of the second seed that reaches them, least
    // first; an entry stands while its node is on no ear and keeps that key.
    struct Meeting {
        long key;
        GRNode* seed;
        GRNode* node;
    };
    std::vector<Meeting> meetings_;
};
