#pragma once

#include "gr/GRTraversal.h"

// Breadth-first search on the traversal engine. After the run, vPostRecursion is
// called for every node with a parent, children before parents.
class GRBFS : public GRTraversal {
public:
    GRBFS();
    GRBFS(GRDigraph* digraph, int seedMode, int topological);
    GR_COPY_PROTOCOL(GRBFS);

    void postInitTopologicalSort() override;

    void breadthFirstSearch() { traverse(); }
};
