#pragma once

#include "gr/GRDListQS.h"

// Drawing order of nodes: higher centres first, then left to right.
class GRNDrawQSDList : public GRQSDList {
public:
    GRNDrawQSDList() = default;
    GRNDrawQSDList(const GRNDrawQSDList& other);
    GRNDrawQSDList& operator=(const GRNDrawQSDList& other);
    void vCopy(GRObject* other) override;
    void GRNDrawQSDListmemberCopy(const GRNDrawQSDList& other);
    void vqsort(void* array, long count, unsigned long size) override;
};

// Drawing order of edges: the higher midpoint of the end nodes' centres first.
class GREDrawQSDList : public GRQSDList {
public:
    GREDrawQSDList() = default;
    GREDrawQSDList(const GREDrawQSDList& other);
    GREDrawQSDList& operator=(const GREDrawQSDList& other);
    void vCopy(GRObject* other) override;
    void GREDrawQSDListmemberCopy(const GREDrawQSDList& other);
    void vqsort(void* array, long count, unsigned long size) override;
};

// Edges by the weight of the in-edge bin-pack manager of their from-nodes,
// heavier first; a missing manager compares equal.
class GRIEWQSDList : public GRQSDList {
public:
    GRIEWQSDList() = default;
    GRIEWQSDList(const GRIEWQSDList& other);
    GRIEWQSDList& operator=(const GRIEWQSDList& other);
    void vCopy(GRObject* other) override;
    void GRIEWQSDListmemberCopy(const GRIEWQSDList& other);
    void vqsort(void* array, long count, unsigned long size) override;
};

// Edges by the weight of the out-edge bin-pack manager of their to-nodes.
class GROEWQSDList : public GRQSDList {
public:
    GROEWQSDList() = default;
    GROEWQSDList(const GROEWQSDList& other);
    GROEWQSDList& operator=(const GROEWQSDList& other);
    void vCopy(GRObject* other) override;
    void GROEWQSDListmemberCopy(const GROEWQSDList& other);
    void vqsort(void* array, long count, unsigned long size) override;
};
