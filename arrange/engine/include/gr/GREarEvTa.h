#pragma once

#include "gr/GREarDFS.h"

class GREvTaInfo;

// Even-Tarjan ear search: the depth-first search of GREarDFS, handing out one
// ear per step from the low points, the node last added to the reached list
// searched next.
class GREarEvTa : public GREarDFS {
public:
    explicit GREarEvTa(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GREarEvTa);

    GRTravInfo* newTravInfo() override;
    void preorderDepthFirstSearch(GRNode* node) override;
    void postorderDepthFirstSearch(GRNode* node) override;
    void newLowFromBelow(GRNode* parent, GRNode* child) override;
    void newLowFromAbove(GRNode* node, GRNode* ancestor) override;
    int createNextEars() override;
    int findEarsFromNode(GRNode* node, int stopAtFirst) override;
    GRDListOb* pFirstInEdgeDListOb(GRNode* node) override;
    GRDListOb* pFirstOutEdgeDListOb(GRNode* node) override;
    void notifyIncomingEdgeChecked(GRNode* node, GRDListOb* cell) override;
    void notifyOutgoingEdgeChecked(GRNode* node, GRDListOb* cell) override;

    GREvTaInfo* pEvTaInfo(GRNode* node) const;
};
