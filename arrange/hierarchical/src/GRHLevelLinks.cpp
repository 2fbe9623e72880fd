#include "GRHViews.h"
#include "gr/hierarchical/GRHBFS.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"

namespace grh {

GRDList* levelList(GRHDigraph* digraph)
{
    return digraph ? digraph->pHLevelDList() : nullptr;
}

GRHLevel* queryPrevLevel(GRHLevel* level)
{
    GRHDigraph* digraph = level ? level->pHDigraph() : nullptr;
    return digraph ? digraph->pQueryPrevHLevel(level) : nullptr;
}

GRHLevel* queryNextLevel(GRHLevel* level)
{
    GRHDigraph* digraph = level ? level->pHDigraph() : nullptr;
    return digraph ? digraph->pQueryNextHLevel(level) : nullptr;
}

GRHLevel* prevLevel(GRHLevel* level)
{
    GRHDigraph* digraph = level ? level->pHDigraph() : nullptr;
    return digraph ? digraph->pPrevHLevel(level) : nullptr;
}

GRHLevel* nextLevel(GRHLevel* level)
{
    GRHDigraph* digraph = level ? level->pHDigraph() : nullptr;
    return digraph ? digraph->pNextHLevel(level) : nullptr;
}

GRHLevel* addLevelAfter(GRHDigraph* digraph, GRHLevel* after)
{
    return digraph ? digraph->addHLevel(after) : nullptr;
}

void discardLevel(GRHDigraph* digraph, GRHLevel* level)
{
    if (digraph)
        digraph->discardHLevel(&level);
}

bool levelFramesOverlap(GRHDigraph* digraph, GRHLevel* a, GRHLevel* b)
{
    return digraph && digraph->overlappingLevelFrames(a, b);
}

bool waitsInLevelSearch(GRHDigraph* digraph, GRNode* node)
{
    GRHBFS* search = digraph ? digraph->pHBFS() : nullptr;
    return search && search->pUnFiredQDList()->searchDList(node);
}

GRDList* savedReversedEdges(GRHDigraph* digraph)
{
    return digraph ? digraph->pSaveReversedEdgeDList() : nullptr;
}

} // namespace grh
