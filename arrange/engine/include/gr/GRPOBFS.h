#pragma once

#include "gr/GRSeedBFS.h"

// Two searches at once, from a first and a second node, in a partial order held
// as an acyclic digraph: tells which of the two comes first.
class GRPOBFS : public GRSeedBFS {
public:
    GRPOBFS(GRDigraph* digraph, int seedMode, int topological);
    GR_COPY_PROTOCOL(GRPOBFS);

    void preInitTopologicalSort() override;
    int continueTraversal() override;
    GRDListOb* chooseDisconnectedSubDigraphRoot() override;
    void vTouched(GRNode* parent, GRNode* child) override;

    // The one of the two nodes with a directed path to the other; otherwise the
    // one the meeting distances of the two searches favour; null when undecided.
    GRNode* findSmallerNode(GRNode* first, GRNode* second);

    double meetRatioSum() const { return meetRatioSum_; }
    double numberMeets() const { return numberMeets_; }
    GRNode* pFirstNode() const { return firstNode_; }
    GRNode* pFirstNode(GRNode* node) { return firstNode_ = node; }
    GRNode* pSecondNode() const { return secondNode_; }
    GRNode* pSecondNode(GRNode* node) { return secondNode_ = node; }
    GRNode* pSmallerNode() const { return smallerNode_; }
    GRNode* pSmallerNode(GRNode* node) { return smallerNode_ = node; }

private:
    double meetRatioSum_ = 0;
    double numberMeets_ = 0;
    GRNode* firstNode_ = nullptr;
    GRNode* secondNode_ = nullptr;
    GRNode* smallerNode_ = nullptr;
    int stop_ = 0;
};
