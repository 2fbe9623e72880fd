#pragma once

#include "gr/GRDFS.h"

// Depth-first searches over a navigation manager's recalculation digraph,
// from its roots along out-edges: a digraph is laid out after the digraphs
// its views navigate to, so inner drawings come first. Copies take only the
// traversal part.
class GRRecalcDFS : public GRDFS {
public:
    GRRecalcDFS();
    explicit GRRecalcDFS(GRDigraph* recalculation);
    GR_COPY_PROTOCOL(GRRecalcDFS);

    void postorderDepthFirstSearch(GRNode* node) override;
    // Lays the digraph out and, bottom-up, fits the node it is collapsed into
    // to the new drawing.
    virtual void layoutAndUpdateCollapsedNode(GRDigraph* digraph);
};

// Lays out only the listed digraphs, each at most once, inner ones first.
class GRListRecalcDFS : public GRRecalcDFS {
public:
    GRListRecalcDFS();
    GRListRecalcDFS(GRDigraph* recalculation, GRDList* digraphs);
    GR_COPY_PROTOCOL(GRListRecalcDFS);

    void postorderDepthFirstSearch(GRNode* node) override;
    // Its own copy of the list; the digraphs laid out leave it.
    GRDList* pDigraphDList() { return &digraphs_; }

private:
    GRDList digraphs_;
};
