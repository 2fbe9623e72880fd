#include "gr/files/GRPSArrow.h"

#include "gr/files/GRPSControl.h"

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

GRPSArrow::GRPSArrow(const GRPSArrow&)
    : GRObject()
{
}

GRPSArrow& GRPSArrow::operator=(const GRPSArrow&)
{
    return *this;
}

void GRPSArrow::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRPSArrow*>(other);
}

void GRPSArrow::GRPSArrowmemberCopy(const GRPSArrow&)
{
}

int GRPSArrow::printPSArrowProc(GRPSControl* control)
{
    return control ? control->write(arrowProcedure) : 0;
}
