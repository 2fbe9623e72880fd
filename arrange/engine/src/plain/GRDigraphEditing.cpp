/*
 * Gives C callers the editing side of a digraph: topology checks and repair, moving, copying
 * attributes, and clipboard-like work on chosen nodes and edges. For cutSelected and copySelected
 * the clip digraph is the last argument; pasteSelected takes it second, followed by the position.
 * The lists are passed on as given, and a null digraph makes the written-out functions do nothing.
 */
#include "gr/plain/GRDigraphEditing.h"

#include "gr/GRDigraph.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_GETTER(int, GRDigraph, validTopology, validTopology, 0)

int repairTopology(GRDigraph* digraph, GRDList* edges)
{
    return digraph ? digraph->repairTopology(edges) : 0;
}

void buildCycleEdgeDList(GRDigraph* digraph, GRDList* edges)
{
    if (digraph)
        digraph->buildCycleEdgeDList(edges);
}

GR_PLAIN_GETTER(GRDigraph*, GRDigraph, pDigraphOfConnectedDigraphs, pDigraphOfConnectedDigraphs, nullptr)

GR_PLAIN_CHAINED_XY(GRDigraph, moveDigraph, move, dx, dy)
GR_PLAIN_CHAINED_XY(GRDigraph, moveDigraphTo, moveTo, x, y)

void copyAttributes(GRDigraph* digraph, GRDigraph* other)
{
    // Needs both digraphs; with either one null no attribute changes.
    if (digraph && other)
        digraph->copyAttributes(other);
}

int copyWithinQueryRect(GRDigraph* digraph, GRRect* rect, GRDList* nodes, GRDList* edges, int clear)
{
    // The answer is 0 with or without a digraph, so it says nothing about the copying.
    if (digraph)
        digraph->copyWithinQueryRect(rect, nodes, edges, clear);
    return 0;
}

int copyNotWithinQueryRect(GRDigraph* digraph, GRRect* rect, GRDList* nodes, GRDList* edges, int clear)
{
    if (digraph)
        digraph->copyNotWithinQueryRect(rect, nodes, edges, clear);
    return 0;
}

void cutSelected(GRDigraph* digraph, GRDList* nodes, GRDList* edges, GRDigraph* clip)
{
    if (digraph)
        digraph->cut(nodes, edges, clip);
}

void copySelected(GRDigraph* digraph, GRDList* nodes, GRDList* edges, GRDigraph* clip)
{
    if (digraph)
        digraph->copy(nodes, edges, clip);
}

void duplicateSelected(
    GRDigraph* digraph, GRDList* nodes, GRDList* edges, GRDList* newNodes, GRDList* newEdges)
{
    if (digraph)
        digraph->duplicate(nodes, edges, newNodes, newEdges);
}

void clearSelected(GRDigraph* digraph, GRDList* nodes, GRDList* edges)
{
    if (digraph)
        digraph->clear(nodes, edges);
}

void pasteSelected(GRDigraph* digraph, GRDigraph* clip, long x, long y, GRDList* newNodes, GRDList* newEdges)
{
    if (digraph)
        digraph->paste(clip, x, y, newNodes, newEdges);
}

} // extern "C"
