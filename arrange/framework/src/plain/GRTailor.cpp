/*
 * Offers the settings of a tailor to C callers, mostly through macros, with two functions written
 * out by hand for the calls that set a spacing or frame percentage as a whole.
 */
#include "gr/framework/plain/GRTailor.h"

#include "gr/GRPlain.h"
#include "gr/GRTailor.h"

extern "C" {

// The first argument is the type of the setting: long for spacings and the stagger distance, int
// for flags.
GR_PLAIN_SETTING(int, GRTailor, MagnifiedSpacing, magnifiedSpacing, 0)
GR_PLAIN_SETTING(long, GRTailor, DigraphLeftSpacing, digraphLeftSpacing, 40)
GR_PLAIN_SETTING(long, GRTailor, DigraphRightSpacing, digraphRightSpacing, 40)
GR_PLAIN_SETTING(long, GRTailor, DigraphBottomSpacing, digraphBottomSpacing, 40)
GR_PLAIN_SETTING(long, GRTailor, DigraphTopSpacing, digraphTopSpacing, 40)
GR_PLAIN_SETTING(int, GRTailor, Undirected, undirected, 0)
GR_PLAIN_SETTING(int, GRTailor, Randomize, randomize, 0)
GR_PLAIN_SETTING(int, GRTailor, Occlude, occlude, 1)
GR_PLAIN_SETTING(int, GRTailor, ForceRecalculation, forceRecalculation, 0)
GR_PLAIN_SETTING(int, GRTailor, TileDisconnectedNodesByName, tileDisconnectedNodesByName, 1)
GR_PLAIN_SETTING(int, GRTailor, TileDisconnectedNodesToGrid, tileDisconnectedNodesToGrid, 1)
GR_PLAIN_SETTING(int, GRTailor, StaggerDisconnectedNodes, staggerDisconnectedNodes, 0)
GR_PLAIN_SETTING(long, GRTailor, StaggerDisconnectedNodesBy, staggerDisconnectedNodesBy, 12)
GR_PLAIN_SETTING(int, GRTailor, GenerateDrawingLists, generateDrawingLists, 1)
GR_PLAIN_SETTING(int, GRTailor, GeneratePathNodeDrawingLists, generatePathNodeDrawingLists, 0)
GR_PLAIN_SETTING(int, GRTailor, IncrementalLayout, incrementalLayout, 0)

void digraphSpacing(GRTailor* tailor, long value)
{
    // There is no answer through which a null tailor could be reported, so the call simply does
    // nothing.
    if (tailor)
        tailor->digraphSpacing(value);
}

void pDigraphFramePercent(GRTailor* tailor, GRFramePercent* percent)
{
    // Only the tailor is checked. The percent pointer is passed on as it comes, so the caller
    // answers for it.
    if (tailor)
        tailor->pDigraphFramePercent(percent);
}

// The sides are reached one at a time through pointers, unlike the function above, which takes one
// percentage.
GR_PLAIN_GETTER(GRFramePercent*, GRTailor, pDigraphLeftFramePercent, pDigraphLeftFramePercent, nullptr)
GR_PLAIN_GETTER(GRFramePercent*, GRTailor, pDigraphRightFramePercent, pDigraphRightFramePercent, nullptr)
GR_PLAIN_GETTER(GRFramePercent*, GRTailor, pDigraphBottomFramePercent, pDigraphBottomFramePercent, nullptr)
GR_PLAIN_GETTER(GRFramePercent*, GRTailor, pDigraphTopFramePercent, pDigraphTopFramePercent, nullptr)

GR_PLAIN_VCOPY(GRTailor)

GR_PLAIN_CAST_DOWN(GRTailor)
}
