/*
 * Keeps six integer settings of the orthogonal style in one nested struct, whose member
 * initializers start a fresh object from the defaults. Each setting has a reader and a setter of
 * the same name that stores its argument as given and hands it back. Nothing is checked or turned
 * into 0 or 1, so a reader must cope with whatever number was stored.
 */
#pragma once

#include "gr/GRExpert.h"

// Node orders of the embedding.
enum : int {
    // nodeOrderType keeps these as a plain int, so the compiler does not stop a number outside 0
    // to 2.
    GR_NODE_ORDER_WITH_ST = 0,
    GR_NODE_ORDER_WITH_BFS = 1,
    GR_NODE_ORDER_AS_GIVEN = 2,
};

// The orthogonal style's switches for experts; all stored plainly.
class GROExpert : public GRExpert {
public:
    explicit GROExpert(GRDigraph* digraph);
    GR_COPY_PROTOCOL(GROExpert);
    ~GROExpert() override;

    int discardGrid() const { return settings_.discardGrid; }
    int discardGrid(int on) { return settings_.discardGrid = on; }
    int nodeOrderType() const { return settings_.nodeOrderType; }
    int nodeOrderType(int type) { return settings_.nodeOrderType = type; }
    int applyRotation() const { return settings_.applyRotation; }
    int applyRotation(int on) { return settings_.applyRotation = on; }
    int testInvariants() const { return settings_.testInvariants; }
    int testInvariants(int on) { return settings_.testInvariants = on; }
    int preferredLeaveSideForced() const { return settings_.preferredLeaveSideForced; }
    int preferredLeaveSideForced(int on) { return settings_.preferredLeaveSideForced = on; }
    int addNewSlotsOnTop() const { return settings_.addNewSlotsOnTop; }
    int addNewSlotsOnTop(int on) { return settings_.addNewSlotsOnTop = on; }

private:
    // Every setting, with its default; a copy takes them whole.
    struct Settings {
        int discardGrid = 1;
        int nodeOrderType = GR_NODE_ORDER_WITH_ST;
        int applyRotation = 1;
        int testInvariants = 0;
        int preferredLeaveSideForced = 0;
        int addNewSlotsOnTop = 0;
    };
    Settings settings_;
};
