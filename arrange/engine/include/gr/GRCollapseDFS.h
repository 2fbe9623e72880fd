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
    GRCollapseDFS(const GRCollapseDFS& other);
    GRCollapseDFS& operator=(const GRCollapseDFS& other);
    void vCopy(GRObject* other) override;
    void GRCollapseDFSmemberCopy(const GRCollapseDFS& other);

    void postorderDepthFirstSearch(GRNode* node) override;
};

// Collapses, in the copies that depend on them, what is collapsed in the
// digraphs visited.
class GRDepCollapseDFS : public GRDFS {
public:
    GRDepCollapseDFS();
    explicit GRDepCollapseDFS(GRDigraph* recalculation);
    GRDepCollapseDFS(const GRDepCollapseDFS& other);
    GRDepCollapseDFS& operator=(const GRDepCollapseDFS& other);
    void vCopy(GRObject* other) override;
    void GRDepCollapseDFSmemberCopy(const GRDepCollapseDFS& other);

    void postorderDepthFirstSearch(GRNode* node) override;
};

class GRExpandDFS : public GRDFS {
public:
    GRExpandDFS();
    explicit GRExpandDFS(GRDigraph* recalculation);
    GRExpandDFS(const GRExpandDFS& other);
    GRExpandDFS& operator=(const GRExpandDFS& other);
    void vCopy(GRObject* other) override;
    void GRExpandDFSmemberCopy(const GRExpandDFS& other);

    void preorderDepthFirstSearch(GRNode* node) override;
};

// Collapses after a model file was read, keeping the geometry read.
class GRFHCCollapseDFS : public GRDFS {
public:
    GRFHCCollapseDFS();
    explicit GRFHCCollapseDFS(GRDigraph* recalculation);
    GRFHCCollapseDFS(const GRFHCCollapseDFS& other);
    GRFHCCollapseDFS& operator=(const GRFHCCollapseDFS& other);
    void vCopy(GRObject* other) override;
    void GRFHCCollapseDFSmemberCopy(const GRFHCCollapseDFS& other);

    void postorderDepthFirstSearch(GRNode* node) override;
};

// Collapses the listed nodes, each once, after a navigation file was read. A
// node of a digraph read with coordinates keeps the size and pads it was read
// with while its contents are mapped into it.
class GRFileCollapseDFS : public GRDFS {
public:
    GRFileCollapseDFS();
    GRFileCollapseDFS(GRDigraph* recalculation, GRDList* nodes);
    GRFileCollapseDFS(const GRFileCollapseDFS& other);
    GRFileCollapseDFS& operator=(const GRFileCollapseDFS& other);
    void vCopy(GRObject* other) override;
    void GRFileCollapseDFSmemberCopy(const GRFileCollapseDFS& other);

    void postorderDepthFirstSearch(GRNode* node) override;
    // Its own copy of the list; the nodes handled leave it.
    GRDList* pCollapseNodeDList() { return &nodes_; }

private:
    GRDList nodes_;
};
