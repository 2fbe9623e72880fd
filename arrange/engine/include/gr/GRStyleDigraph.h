#pragma once

#include "gr/GRStyleBDigraph.h"

class GRDList;
class GRDigraph;
class GRExpert;
class GRPathDigraph;
class GRTailor;

// What one layout style attaches to a digraph: its tailor and expert, its
// needs-recalculation flag and its layout run. This generic view lays nothing
// out (layout answers 8); each style derives its own.
class GRStyleDigraph : public GRStyleBDigraph {
public:
    explicit GRStyleDigraph(GRSharedView* sharedView);
    GRStyleDigraph(GRStyleDigraph& other);
    GRStyleDigraph& operator=(GRStyleDigraph& other);
    ~GRStyleDigraph() override;
    void vCopy(GRObject* other) override;
    // Copies the tailor and expert (made on demand), the multi-edge spacing
    // and the needs-recalculation flag.
    void GRStyleDigraphmemberCopy(GRStyleDigraph& other);

    GRDigraph* pDigraph() const;

    // Append only while the tailor generates drawing lists.
    GRNode* insertNodeIntoDrawingList(GRNode* node) override;
    GREdge* insertEdgeIntoDrawingList(GREdge* edge) override;

    // 6 laid out, 7 nothing needed recalculation, 8 topology not valid.
    virtual int layout();
    virtual GRExpert* pExpert();
    virtual GRExpert* newExpert(GRDigraph* digraph);
    virtual GRTailor* pTailor();
    virtual GRTailor* newTailor(GRDigraph* digraph);
    // Deletes the tailor, then the expert.
    virtual void emptyContents();
    // Grows the rectangle over the bends of the digraph's paths.
    virtual void updateBoundsOfPaths(GRRect* rect);
    virtual void drawInsertPathDigraph(GREdge* edge, GRPathDigraph* path);
    virtual void removePathDigraph(GRPathDigraph* path);
    virtual void drawRemovePathDigraph(GRPathDigraph* path);
    virtual int validTopology();
    virtual void copyAttributes(GRStyleDigraph* other);

    // The flag changes only while the digraph allows marking; a set flag also
    // marks the digraph that owns this one.
    int needsRecalculation(int value);
    int needsRecalculation() const { return needsRecalculation_; }
    long multiEdgeSpacing(long value) { return multiEdgeSpacing_ = value; }
    long multiEdgeSpacing() const { return multiEdgeSpacing_; }
    GRTailor* pQueryTailor() const { return tailor_; }
    GRExpert* pQueryExpert() const { return expert_; }

    // The template node of bend nodes, held by the digraph's shared view.
    GRNode* pDummyNode();
    GRDList* pSaveEdgeDList();
    GRDList* pSaveNodeDList();

private:
    long multiEdgeSpacing_ = 8;
    GRExpert* expert_ = nullptr;
    GRTailor* tailor_ = nullptr;
    int needsRecalculation_ = 0;
};
