#pragma once

#include "gr/GRObject.h"

class GREdge;
class GRPSControl;

// Writes the arrow-head procedure of the PostScript prolog and the arrow at the
// target end of each directed edge.
class GRPSArrow : public GRObject {
public:
    GRPSArrow() = default;
    GR_COPY_PROTOCOL(GRPSArrow);

    // The procedure GRARROW: tail x and y, tip x and y, shaft thickness, head
    // thickness and head length. 0, the write's code, or 0 for a null control.
    int printPSArrowProc(GRPSControl* control);
    // The arrow over the last arrow-head length of the edge, at its to pad;
    // none when it would have no length on the page. 0 for a null argument.
    int printPS(GRPSControl* control, GREdge* edge);
};
