#pragma once

#include "gr/GRTraversal.h"

// Breadth-first search on the traversal engine. After the run, vPostRecursion is
// called for every node with a parent, children before parents.
class GRBFS : public GRTraversal {
public:
    GRBFS();
    GRBFS(GRDigraph* digraph, int seedMode, int topological);
    GRBFS(const GRBFS& other);
    GRBFS& operator=(const GRBFS& other);
    void vCopy(GRObject* other) override;
    void GRBFSmemberCopy(const GRBFS& other);

    void postInitTopologicalSort() override;

    void breadthFirstSearch() { traverse(); }
};
