#pragma once

#include "gr/GRStyleDigraph.h"

class GRHExpert;
class GRHTailor;

// The layered style's view of a digraph. layout() puts the nodes on levels
// along the flow, orders each level to reduce crossings, gives every node its
// coordinates, routes an edge that crosses levels through bend nodes of its
// path, and turns the picture to the tailor's orientation.
class GRHDigraph : public GRStyleDigraph {
public:
    explicit GRHDigraph(GRSharedView* sharedView);
    GRHDigraph(GRHDigraph& other);
    GRHDigraph& operator=(GRHDigraph& other);
    ~GRHDigraph() override;
    void vCopy(GRObject* other) override;

    // 6 laid out, 7 nothing needed recalculation, 8 topology not valid.
    int layout() override;
    GRExpert* newExpert(GRDigraph* digraph) override;
    GRTailor* newTailor(GRDigraph* digraph) override;
    GRStyleModelFile* newStyleModelFile() override;

    GRHTailor* pHTailor();
    GRHExpert* pHExpert();

    // 1 while the nodes are in the top-to-bottom working frame.
    int reoriented() const { return reoriented_; }
    int reoriented(int on) { return reoriented_ = on; }
    int reducePass() const { return reducePass_; }
    int reducePass(int pass) { return reducePass_ = pass; }
    int saveHLevelJustification() const { return saveHLevelJustification_; }
    int saveHLevelJustification(int value) { return saveHLevelJustification_ = value; }
    // Levels of the last run.
    long numberOfHLevels() const { return levels_; }

    static int oppositeDirection(int direction) { return 2 - direction; }

private:
    int reoriented_ = 0;
    int reducePass_ = 0;
    int saveHLevelJustification_ = 1;
    long levels_ = 0;
};

// Installs the layered views as style 0 of the style registry; done once
// when the library is loaded.
extern "C" void GRInstallHierarchicalStyle();
