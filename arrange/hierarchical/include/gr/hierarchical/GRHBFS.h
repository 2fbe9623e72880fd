#pragma once

#include "gr/GRBFS.h"
#include "gr/GRTravInfo.h"

#include <unordered_map>
#include <vector>

class GRHDigraph;

// The level search's record on a node: its level number in the current walk,
// and the numbers of the walk from the sources and of the walk from the sinks
// when levels are averaged.
class GRLevelInfo : public GRTravInfo {
public:
    explicit GRLevelInfo(GRTraversal* owner);
    GR_COPY_PROTOCOL(GRLevelInfo);
    // A new walk starts every node on level 1 again.
    void emptyTravInfo() override;

    int levelNumber() const { return levelNumber_; }
    int levelNumber(int value) { return levelNumber_ = value; }
    int forwardLevelNumber() const { return forwardLevelNumber_; }
    int forwardLevelNumber(int value) { return forwardLevelNumber_ = value; }
    int backwardLevelNumber() const { return backwardLevelNumber_; }
    int backwardLevelNumber(int value) { return backwardLevelNumber_ = value; }

private:
    int levelNumber_ = 1;
    int forwardLevelNumber_ = 1;
    int backwardLevelNumber_ = 1;
};

// The topological breadth-first search that puts the nodes of a digraph on
// the levels of its layered view: a node lies one level below the lowest of
// its parents (the longest path from the sources), strong edges pull their
// ends onto neighbouring levels, and an incremental layout keeps the levels
// that the nodes' positions give.
class GRHBFS : public GRBFS {
public:
    explicit GRHBFS(GRDigraph* digraph);
    GRHBFS(const GRHBFS& other);
    GRHBFS& operator=(const GRHBFS& other);
    ~GRHBFS() override;
    void vCopy(GRObject* other) override;

    void vUnTouched(GRNode* from, GRNode* to) override;
    GRTravInfo* newTravInfo() override;
    void seedTraversalQDList() override;
    void vTouchedWithEdge(GRNode* from, GRNode* to, GREdge* edge) override;
    void vConnectedSubDigraph(GRNode* node) override;
    void vDisconnectedSubDigraph(GRNode* node) override;
    GRDListOb* chooseDisconnectedSubDigraphRoot() override;

    // Empties the view's levels and builds them anew.
    void buildLevels();
    GRLevelInfo* pLevelInfo(GRNode* node) const;
    // The node's level changed: strong edges pull their other ends after it.
    // With flag 0 the children (the parents when walking from the sinks)
    // follow too.
    void treatNewLevelNumber(GRNode* node, int flag);

private:
    GRHDigraph* pView() const;
    int incremental() const;
    void buildLevelsFromNumbers();
    void buildLevelsIncrementally();
    void twoNodeCycle(GRNode* node);
    // Raises the node's number when that keeps it within the bound; answers
    // whether it changed.
    bool raise(GRNode* node, int number);
    // The strong edges of the node's list toward which strong edges pull,
    // in list order. A node may be raised once for each of a great many
    // edges, so while the levels are built they are found once per node
    // and kept until a new piece of the walk reverses or splits edges.
    const std::vector<GREdge*>& strongEdgesToward(GRNode* node, GRDList* edges);
    void forgetStrongEdges() { ++listsChanged_; }

    struct StrongEdges {
        GRDList* edges;
        long listsChanged;
        std::vector<GREdge*> strong;
    };
    int bound_ = 0;
    bool building_ = false;
    long listsChanged_ = 0;
    std::unordered_map<GRNode*, StrongEdges> strongToward_;
    std::vector<GREdge*> scratch_;
};
