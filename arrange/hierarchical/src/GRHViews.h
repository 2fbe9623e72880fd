#pragma once

// Private shortcuts of the layered style's data classes: the layered views of
// core objects, integer halves as the engine takes them, and the links
// between neighbouring levels.

#include "gr/GRDListRange.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHPathDigraph.h"

class GRHDigraph;
class GRHLevel;

namespace grh {

// What pHNode and pHEdge answer, inline: the sweeps look views up for every
// edge they follow.
inline GRHNode* viewOf(GRNode* node)
{
    GRSharedView* shared = node ? node->pSharedView() : nullptr;
    return shared ? static_cast<GRHNode*>(shared->pStyleView(0)) : nullptr;
}

inline GRHEdge* viewOf(GREdge* edge)
{
    GRSharedView* shared = edge ? edge->pSharedView() : nullptr;
    return shared ? static_cast<GRHEdge*>(shared->pStyleView(0)) : nullptr;
}

inline GRHPathDigraph* viewOf(GRPathDigraph* path)
{
    return path ? static_cast<GRHPathDigraph*>(path->pHPathDigraph()) : nullptr;
}

// Runs one step on the layered view of every object of `list`.
template <class Object, class View> void eachView(GRDList& list, void (View::*step)())
{
    for (Object* object : GRDListObjects<Object>(list))
        (viewOf(object)->*step)();
}

inline GRHLevel* levelOf(GRNode* node)
{
    GRHNode* view = viewOf(node);
    return view ? view->pHLevel() : nullptr;
}

// The node in a cell of a list of nodes, and its layered view.
inline GRNode* nodeOf(GRDListOb* cell)
{
    return static_cast<GRNode*>(cell->pObject());
}

inline GRHNode* viewAt(GRDListOb* cell)
{
    return viewOf(nodeOf(cell));
}

// The two halves of a size: the lower (left, bottom) half is the floor, the
// upper half takes the odd unit.
inline long lowHalf(long size)
{
    return size / 2;
}

inline long highHalf(long size)
{
    return size / 2 + size % 2;
}

// The digraph's levels, first level first; null without a digraph.
GRDList* levelList(GRHDigraph* digraph);
// Neighbouring levels through the owning digraph; null at either end.
GRHLevel* queryPrevLevel(GRHLevel* level);
GRHLevel* queryNextLevel(GRHLevel* level);
// The neighbour, made when missing.
GRHLevel* prevLevel(GRHLevel* level);
GRHLevel* nextLevel(GRHLevel* level);
GRHLevel* addLevelAfter(GRHDigraph* digraph, GRHLevel* after);
void discardLevel(GRHDigraph* digraph, GRHLevel* level);
bool levelFramesOverlap(GRHDigraph* digraph, GRHLevel* a, GRHLevel* b);
// Whether the node still waits in the queue of the running level search.
bool waitsInLevelSearch(GRHDigraph* digraph, GRNode* node);
// The edges that were marked reversed when the run began; null without one.
GRDList* savedReversedEdges(GRHDigraph* digraph);

} // namespace grh
