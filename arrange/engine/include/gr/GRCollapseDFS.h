#pragma once

#include "gr/GRDFS.h"

// Depth-first searches over a navigation manager's recalculation digraph that
// collapse or expand every digraph at once. Collapsing visits the inner
// digraphs before those that contain them, expanding the outer ones first.
// Copies take only the traversal part.
class GRCollapseDFS : public GRDFS {
public:
    GRCollapseDFS();
    explicit GRCollapseDFS(GRDigraph* recalculation);
    GR_COPY_PROTOCOL(GRCollapseDFS);

    void postorderDepthFirstSearch(GRNode* node) override;
};

// Collapses, in the copies that depend on them, what is collapsed in the
// digraphs visited.
class GRDepCollapseDFS : public GRDFS {
public:
    GRDepCollapseDFS();
    explicit GRDepCollapseDFS(GRDigraph* recalculation);
    GR_COPY_PROTOCOL(GRDepCollapseDFS);

    void postorderDepthFirstSearch(GRNode* node) override;
};

class GRExpandDFS : public GRDFS {
public:
    GRExpandDFS();
    explicit GRExpandDFS(GRDigraph* recalculation);
    GR_COPY_PROTOCOL(GRExpandDFS);

    void preorderDepthFirstSearch(GRNode* node) override;
};

// Collapses after a model file was read, keeping the geometry read.
class GRFHCCollapseDFS : public GRDFS {
public:
    GRFHCCollapseDFS();
    explicit GRFHCCollapseDFS(GRDigraph* recalculation);
    GR_COPY_PROTOCOL(GRFHCCollapseDFS);

    void postorderDepthFirstSearch(GRNode* node) override;
};

// Collapses the listed nodes, each once, after a navigation file was read. A
// node of a digraph read with coordinates keeps the size and pads it was read
// with while its contents are mapped into it.
class GRFileCollapseDFS : public GRDFS {
public:
    GRFileCollapseDFS();
    GRFileCollapseDFS(GRDigraph* recalculation, GRDList* nodes);
    GR_COPY_PROTOCOL(GRFileCollapseDFS);

    void postorderDepthFirstSearch(GRNode* node) override;
    // Its own copy of the list; the nodes handled leave it.
    GRDList* pCollapseNodeDList() { return &nodes_; }

private:
    GRDList nodes_;
};
