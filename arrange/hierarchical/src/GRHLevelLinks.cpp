#include "GRHViews.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"

// FIXME: the level list and the level search of the layered digraph are not
// in yet; until they are, levels have no neighbours and no run state.
namespace grh {

GRDList* levelList(GRHDigraph*)
{
    return nullptr;
}

GRHLevel* queryPrevLevel(GRHLevel*)
{
    return nullptr;
}

GRHLevel* queryNextLevel(GRHLevel*)
{
    return nullptr;
}

GRHLevel* prevLevel(GRHLevel*)
{
    return nullptr;
}

GRHLevel* nextLevel(GRHLevel*)
{
    return nullptr;
}

GRHLevel* addLevelAfter(GRHDigraph*, GRHLevel*)
{
    return nullptr;
}

void discardLevel(GRHDigraph*, GRHLevel*)
{
}

bool levelFramesOverlap(GRHDigraph*, GRHLevel*, GRHLevel*)
{
    return false;
}

bool waitsInLevelSearch(GRHDigraph*, GRNode*)
{
    return false;
}

GRDList* savedReversedEdges(GRHDigraph*)
{
    return nullptr;
}

} // namespace grh
