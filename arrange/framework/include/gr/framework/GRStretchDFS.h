#pragma once

#include "gr/GRDFS.h"

// Turns a reduced tree into a tree directed away from its gateway: the search
// starts at the tree's end of the gateway edge and reverses every edge that
// reaches a node before the search does.
class GRStretchDFS : public GRDFS {
public:
    GRStretchDFS() = default;
    explicit GRStretchDFS(GRDigraph* digraph);
    GRStretchDFS(const GRStretchDFS& other);
    GRStretchDFS& operator=(const GRStretchDFS& other);
    void vCopy(GRObject* other) override;
    void GRStretchDFSmemberCopy(const GRStretchDFS& other);

    void seedTraversalQDList() override;
    void preorderDepthFirstSearch(GRNode* node) override;

private:
    GRDList reversed_;
};
