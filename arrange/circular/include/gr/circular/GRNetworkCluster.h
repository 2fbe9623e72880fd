#pragma once

#include "gr/GRDListQS.h"
#include "gr/GRObject.h"

class GRCGraph;

// Puts every unclustered node with an address into one fixed cluster per
// classful network.
class GRIPCluster : public GRObject {
public:
    void cluster(GRCGraph* graph);
};

// Divides network clusters whose network has an explicit, non-default mask
// into one cluster per masked network.
class GRNetMaskCluster : public GRObject {
public:
    virtual void cluster(GRCGraph* graph);

private:
    void copySubnetMasks(GRCGraph* graph);
};

// Orders network addresses by their dotted text (so 10.0.0.0 comes before
// 9.0.0.0, as stored lists have always been ordered).
class GRNetQSDList : public GRDListQS {
public:
    int vCompare(GRDListOb* a, GRDListOb* b) override;
};
