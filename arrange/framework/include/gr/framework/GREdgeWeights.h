#pragma once

#include "gr/GRBFS.h"
#include "gr/GRDFS.h"

// Weighs a tree from its roots down: once every in-edge of a node has been
// traversed, the node's view computes its in-edge weight and orders its
// in-edges by it.
class GRIEWBFS : public GRBFS {
public:
    GRIEWBFS() = default;
    GRIEWBFS(GRDigraph* digraph, int seedMode, int topological);
    GRIEWBFS(const GRIEWBFS& other);
    GRIEWBFS& operator=(const GRIEWBFS& other);
    void vCopy(GRObject* other) override;
    void GRIEWBFSmemberCopy(const GRIEWBFS& other);

    void vTouched(GRNode* parent, GRNode* child) override;
    void vUnTouched(GRNode* parent, GRNode* child) override;

    int allIncomingTraversed(GRNode* node) const;

private:
    void weigh(GRNode* node);
};

// Weighs a tree from its leaves up: after a node's subtree, its view computes
// its out-edge weight and orders its out-edges by it.
class GROEWDFS : public GRDFS {
public:
    GROEWDFS() = default;
    explicit GROEWDFS(GRDigraph* digraph);
    GROEWDFS(const GROEWDFS& other);
    GROEWDFS& operator=(const GROEWDFS& other);
    void vCopy(GRObject* other) override;
    void GROEWDFSmemberCopy(const GROEWDFS& other);

    void postorderDepthFirstSearch(GRNode* node) override;
};
