#include "gr/framework/plain/GRTailor.h"

#include "gr/GRTailor.h"

namespace {

// A getter and setter pair over one tailor member, answering the default for
// a null tailor.
template <class Value, Value (GRTailor::*Get)() const, Value (GRTailor::*Set)(Value)> struct Parameter {
    static Value set(GRTailor* tailor, Value value, Value fallback)
    {
        return tailor ? (tailor->*Set)(value) : fallback;
    }
    static Value get(GRTailor* tailor, Value fallback) { return tailor ? (tailor->*Get)() : fallback; }
};

using Magnified = Parameter<int, &GRTailor::magnifiedSpacing, &GRTailor::magnifiedSpacing>;
using Left = Parameter<long, &GRTailor::digraphLeftSpacing, &GRTailor::digraphLeftSpacing>;
using Right = Parameter<long, &GRTailor::digraphRightSpacing, &GRTailor::digraphRightSpacing>;
using Bottom = Parameter<long, &GRTailor::digraphBottomSpacing, &GRTailor::digraphBottomSpacing>;
using Top = Parameter<long, &GRTailor::digraphTopSpacing, &GRTailor::digraphTopSpacing>;
using Undirected = Parameter<int, &GRTailor::undirected, &GRTailor::undirected>;
using Randomize = Parameter<int, &GRTailor::randomize, &GRTailor::randomize>;
using Occlude = Parameter<int, &GRTailor::occlude, &GRTailor::occlude>;
using Force = Parameter<int, &GRTailor::forceRecalculation, &GRTailor::forceRecalculation>;
using ByName = Parameter<int, &GRTailor::tileDisconnectedNodesByName, &GRTailor::tileDisconnectedNodesByName>;
using ToGrid = Parameter<int, &GRTailor::tileDisconnectedNodesToGrid, &GRTailor::tileDisconnectedNodesToGrid>;
using Stagger = Parameter<int, &GRTailor::staggerDisconnectedNodes, &GRTailor::staggerDisconnectedNodes>;
using StaggerBy
    = Parameter<long, &GRTailor::staggerDisconnectedNodesBy, &GRTailor::staggerDisconnectedNodesBy>;
using DrawingLists = Parameter<int, &GRTailor::generateDrawingLists, &GRTailor::generateDrawingLists>;
using PathNodeLists
    = Parameter<int, &GRTailor::generatePathNodeDrawingLists, &GRTailor::generatePathNodeDrawingLists>;
using Incremental = Parameter<int, &GRTailor::incrementalLayout, &GRTailor::incrementalLayout>;

} // namespace

extern "C" {

int setMagnifiedSpacing(GRTailor* tailor, int value)
{
    return Magnified::set(tailor, value, 0);
}
int getMagnifiedSpacing(GRTailor* tailor)
{
    return Magnified::get(tailor, 0);
}
long setDigraphLeftSpacing(GRTailor* tailor, long value)
{
    return Left::set(tailor, value, 40);
}
long getDigraphLeftSpacing(GRTailor* tailor)
{
    return Left::get(tailor, 40);
}
long setDigraphRightSpacing(GRTailor* tailor, long value)
{
    return Right::set(tailor, value, 40);
}
long getDigraphRightSpacing(GRTailor* tailor)
{
    return Right::get(tailor, 40);
}
long setDigraphBottomSpacing(GRTailor* tailor, long value)
{
    return Bottom::set(tailor, value, 40);
}
long getDigraphBottomSpacing(GRTailor* tailor)
{
    return Bottom::get(tailor, 40);
}
long setDigraphTopSpacing(GRTailor* tailor, long value)
{
    return Top::set(tailor, value, 40);
}
long getDigraphTopSpacing(GRTailor* tailor)
{
    return Top::get(tailor, 40);
}
int setUndirected(GRTailor* tailor, int value)
{
    return Undirected::set(tailor, value, 0);
}
int getUndirected(GRTailor* tailor)
{
    return Undirected::get(tailor, 0);
}
int setRandomize(GRTailor* tailor, int value)
{
    return Randomize::set(tailor, value, 0);
}
int getRandomize(GRTailor* tailor)
{
    return Randomize::get(tailor, 0);
}
int setOcclude(GRTailor* tailor, int value)
{
    return Occlude::set(tailor, value, 1);
}
int getOcclude(GRTailor* tailor)
{
    return Occlude::get(tailor, 1);
}
int setForceRecalculation(GRTailor* tailor, int value)
{
    return Force::set(tailor, value, 0);
}
int getForceRecalculation(GRTailor* tailor)
{
    return Force::get(tailor, 0);
}
int setTileDisconnectedNodesByName(GRTailor* tailor, int value)
{
    return ByName::set(tailor, value, 1);
}
int getTileDisconnectedNodesByName(GRTailor* tailor)
{
    return ByName::get(tailor, 1);
}
int setTileDisconnectedNodesToGrid(GRTailor* tailor, int value)
{
    return ToGrid::set(tailor, value, 1);
}
int getTileDisconnectedNodesToGrid(GRTailor* tailor)
{
    return ToGrid::get(tailor, 1);
}
int setStaggerDisconnectedNodes(GRTailor* tailor, int value)
{
    return Stagger::set(tailor, value, 0);
}
int getStaggerDisconnectedNodes(GRTailor* tailor)
{
    return Stagger::get(tailor, 0);
}
long setStaggerDisconnectedNodesBy(GRTailor* tailor, long value)
{
    return StaggerBy::set(tailor, value, 12);
}
long getStaggerDisconnectedNodesBy(GRTailor* tailor)
{
    return StaggerBy::get(tailor, 12);
}
int setGenerateDrawingLists(GRTailor* tailor, int value)
{
    return DrawingLists::set(tailor, value, 1);
}
int getGenerateDrawingLists(GRTailor* tailor)
{
    return DrawingLists::get(tailor, 1);
}
int setGeneratePathNodeDrawingLists(GRTailor* tailor, int value)
{
    return PathNodeLists::set(tailor, value, 0);
}
int getGeneratePathNodeDrawingLists(GRTailor* tailor)
{
    return PathNodeLists::get(tailor, 0);
}
int setIncrementalLayout(GRTailor* tailor, int value)
{
    return Incremental::set(tailor, value, 0);
}
int getIncrementalLayout(GRTailor* tailor)
{
    return Incremental::get(tailor, 0);
}

void digraphSpacing(GRTailor* tailor, long value)
{
    if (tailor)
        tailor->digraphSpacing(value);
}

void pDigraphFramePercent(GRTailor* tailor, GRFramePercent* percent)
{
    if (tailor)
        tailor->pDigraphFramePercent(percent);
}

GRFramePercent* pDigraphLeftFramePercent(GRTailor* tailor)
{
    return tailor ? tailor->pDigraphLeftFramePercent() : nullptr;
}

GRFramePercent* pDigraphRightFramePercent(GRTailor* tailor)
{
    return tailor ? tailor->pDigraphRightFramePercent() : nullptr;
}

GRFramePercent* pDigraphBottomFramePercent(GRTailor* tailor)
{
    return tailor ? tailor->pDigraphBottomFramePercent() : nullptr;
}

GRFramePercent* pDigraphTopFramePercent(GRTailor* tailor)
{
    return tailor ? tailor->pDigraphTopFramePercent() : nullptr;
}

void GRTailorVCopy(GRTailor* to, GRTailor* from)
{
    if (to)
        to->vCopy(from);
}

GRTailor* GRTailorCastDown(void* pointer)
{
    return static_cast<GRTailor*>(pointer);
}
}
