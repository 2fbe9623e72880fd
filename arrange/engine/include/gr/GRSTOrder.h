#pragma once

#include "gr/GRDList.h"

#include <memory>

class GRABO;
class GRDigraph;
class GRNode;

// Lists the nodes of a digraph in an st-order: the digraph is given an acyclic
// bipolar orientation (its edges keep the new directions) and then read in a
// topological order, breadth-first or depth-first as the expert's stOrderType
// asks, so that every node comes after all nodes with an edge into it.
class GRSTOrder : public GRObject {
public:
    explicit GRSTOrder(GRDigraph* digraph);
    // A copy makes an orientation builder of its own; its list starts empty.
    GR_COPY_PROTOCOL(GRSTOrder);
    ~GRSTOrder() override;

    // s and t may be null: the ear decomposition then chooses them.
    void buildSTOrder(GRNode* s, GRNode* t);

    GRABO* pABO() const { return abo_.get(); }
    GRDList* pSTOrderDList() { return &stOrderDList_; }

private:
    std::unique_ptr<GRABO> abo_;
    GRDList stOrderDList_;
};
