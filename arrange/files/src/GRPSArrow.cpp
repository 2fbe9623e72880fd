/*
 * Draws the arrowhead of an edge in PostScript. The GRARROW procedure from printPSArrowProc must
 * be in the output before anything printPS writes, since each of its lines calls that procedure.
 * printPS finds the tail of the arrow in world coordinates, maps tail and tip to the device and
 * gives the thicknesses and head length as shares of the mapped distance. The shape therefore
 * keeps its proportions at any scale.
 */
#include "gr/files/GRPSArrow.h"

#include "gr/GRArithmetic.h"
#include "gr/GRCopy.h"
#include "gr/GREdge.h"
#include "gr/files/GRPSControl.h"

#include <cmath>

namespace {

// A filled seven-point outline from the tail to the tip: a shaft of the given
// thickness, then a head narrowing to the tip.
constexpr const char* arrowProcedure = "/arrowdict 14 dict def\n"
                                       "arrowdict begin\n"
                                       "/mtrx matrix def\n"
                                       "end\n"
                                       "%\n"
                                       "% GRARROW\n"
                                       "% tailx taily tipx tipy thickness headthickness headlength\n"
                                       "/GRARROW\n"
                                       "{\n"
                                       "arrowdict begin\n"
                                       "/headlength exch def\n"
                                       "/halfheadthickness exch 2 div def\n"
                                       "/halfthickness exch 2 div def\n"
                                       "/tipy exch def\n"
                                       "/tipx exch def\n"
                                       "/taily exch def\n"
                                       "/tailx exch def\n"
                                       "/dx tipx tailx sub def\n"
                                       "/dy tipy taily sub def\n"
                                       "/arrowlength dx dx mul dy dy mul add sqrt def\n"
                                       "/angle dy dx atan def\n"
                                       "/base arrowlength headlength sub def\n"
                                       "/savematrix mtrx currentmatrix def\n"
                                       "tailx taily translate\n"
                                       "angle rotate\n"
                                       "0 halfthickness neg moveto\n"
                                       "base halfthickness neg lineto\n"
                                       "base halfheadthickness neg lineto\n"
                                       "arrowlength 0 lineto\n"
                                       "base halfheadthickness lineto\n"
                                       "base halfthickness lineto\n"
                                       "0 halfthickness lineto\n"
                                       "closepath\n"
                                       "fill\n"
                                       "savematrix setmatrix\n"
                                       "end\n"
                                       "} def\n";

} // namespace

GR_COPY_DEFINE(GRPSArrow, GRObject());

// The class has no state of its own to copy.
void GRPSArrow::GRPSArrowmemberCopy(const GRPSArrow&)
{
}

int GRPSArrow::printPSArrowProc(GRPSControl* control)
{
    return control ? control->write(arrowProcedure) : 0;
}

// Returns 0 without writing when an argument is null or the arrow has no length on the device;
// otherwise it returns the result of the write.
int GRPSArrow::printPS(GRPSControl* control, GREdge* edge)
{
    if (!control || !edge)
        return 0;
    const long x1 = edge->pFromPad()->x();
    const long y1 = edge->pFromPad()->y();
    const long x2 = edge->pToPad()->x();
    const long y2 = edge->pToPad()->y();
    // World coordinates are 32-bit; so is any sensible arrow length.
    const long length = GRSaturate32(control->arrowHeadLengthWorld());
    // A vertical edge has no finite slope, so its tail is set straight behind the tip. With y1
    // 100, y2 0 and length 10 the tail lies at y 10, on the side the edge comes from.
    long tailX = x2;
    long tailY = y2 < y1 ? y2 + length : y2 - length;
    if (x1 != x2) {
        // The angle from the slope, with a rounded half-turn added for an
        // edge running left: the rounding decides the unit a tail lands on
        // where cos × L or sin × L comes out whole.
        double angle = std::atan(static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1));
        // atan covers only the right half of the circle. For an edge from (10, 0) to (0, 0) with
        // length 5 it gives 0; the half-turn makes the cosine -1, and the tail lands at (5, 0),
        // between the two ends. Without it the tail would lie at (-5, 0), beyond the tip.
        if (x2 < x1)
            angle += 3.14159265;
        tailX = x2 - static_cast<long>(std::trunc(std::cos(angle) * static_cast<double>(length)));
        tailY = y2 - static_cast<long>(std::trunc(std::sin(angle) * static_cast<double>(length)));
    }
    const GRTransform* transform = control->pTransform();
    const double fromX = static_cast<double>(transform->xToDevice(tailX));
    const double fromY = static_cast<double>(transform->yToDevice(tailY));
    const double toX = static_cast<double>(transform->xToDevice(x2));
    const double toY = static_cast<double>(transform->yToDevice(y2));
    // Measured after mapping, because the numbers written below are device lengths.
    const double d = std::hypot(toX - fromX, toY - fromY);
    // Written as a negation so that a NaN is turned away too. With tail and tip on one point, the
    // atan in the procedure would get two zeros, which is an error in PostScript.
    if (!(d > 0.0001))
        return 0;
    // The operands follow the order in the procedure's header, which pops them from the last to
    // the first. With d 20 and percentages of 10, 50 and 40, the thickness is 2, the head
    // thickness 10 and the head length 8.
    return control->writeFormat("%f %f %f %f %f %f %f GRARROW\n", fromX, fromY, toX, toY,
        d * control->arrowTailThicknessPercent() / 100, d * control->arrowHeadThicknessPercent() / 100,
        d * control->arrowHeadLengthPercent() / 100);
}
