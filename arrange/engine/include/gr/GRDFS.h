#pragma once

#include "gr/GRTraversal.h"

#include <cstddef>
#include <vector>

// Depth-first search on the traversal engine. A node made ready is explored at
// once, before its parent looks at its next edge; vPostRecursion follows when the
// child's subtree is finished. The search keeps its own stack of open nodes, so
// its depth is not limited by the call stack.
class GRDFS : public GRTraversal {
public:
    GRDFS();
    GRDFS(GRDigraph* digraph, int seedMode, int topological);
    GR_COPY_PROTOCOL(GRDFS);

    void preorderTraversal(GRNode* node) override;
    void postorderTraversal(GRNode* node) override;
    void actOnReadyChild(GRNode* parent, GRNode* child, GREdge* edge) override;
    // Explores the whole depth-first subtree of the node.
    void traversalWrapper(GRNode* node) override;

    virtual void preorderDepthFirstSearch(GRNode* node);
    virtual void postorderDepthFirstSearch(GRNode* node);

    void depthFirstSearch() { traverse(); }

protected:
    bool deferTouchedAfterChild(GRNode* parent, GRNode* child, GREdge* edge) override;

private:
    struct Frame {
        GRNode* node;
        GRNode* parent; // for vPostRecursion; null for the node a walk starts at
        GREdge* deferredTouchedEdge;
        GRDListOb* cursor;
        GRDList* lists[2];
        int listCount;
        int list;
        bool started;
    };
    std::vector<Frame> stack_;
};
