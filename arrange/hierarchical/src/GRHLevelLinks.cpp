/*
 * Gives null-tolerant free functions for walking, growing and querying a digraph's list of levels;
 * a null digraph, or a level without one, yields null, false or no action. The query forms only
 * look up a neighbour, while `prevLevel` and `nextLevel` go through calls that add a level when
 * none is there.
 */
#include "GRHViews.h"
#include "gr/hierarchical/GRHBFS.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHLevel.h"

namespace grh {

GRDList* levelList(GRHDigraph* digraph)
{
    return digraph ? digraph->pHLevelDList() : nullptr;
}

namespace {

// The neighbour of the level that its owning digraph answers.
GRHLevel* neighbour(GRHLevel* level, GRHLevel* (GRHDigraph::*of)(GRHLevel*))
{
    GRHDigraph* digraph = level ? level->pHDigraph() : nullptr;
    return digraph ? (digraph->*of)(level) : nullptr;
}

} // namespace

GRHLevel* queryPrevLevel(GRHLevel* level)
{
    return neighbour(level, &GRHDigraph::pQueryPrevHLevel);
}

GRHLevel* queryNextLevel(GRHLevel* level)
{
    return neighbour(level, &GRHDigraph::pQueryNextHLevel);
}

GRHLevel* prevLevel(GRHLevel* level)
{
    return neighbour(level, &GRHDigraph::pPrevHLevel);
}

// A null level answers null here, although `pNextHLevel` itself would add a front level for null.
GRHLevel* nextLevel(GRHLevel* level)
{
    return neighbour(level, &GRHDigraph::pNextHLevel);
}

GRHLevel* addLevelAfter(GRHDigraph* digraph, GRHLevel* after)
{
    return digraph ? digraph->addHLevel(after) : nullptr;
}

// Only the local copy of the pointer is cleared, so the caller must drop its own.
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
