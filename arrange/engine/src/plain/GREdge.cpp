/*
 * Gives C callers an edge's connections, pads, nodes, path links and arrow needs. connectEdge and
 * disconnectEdge change the edge's ends, while the getters read them, and a null edge leaves both
 * of these functions without effect.
 */
#include "gr/plain/GREdge.h"

#include "gr/GREdge.h"
#include "gr/GRPlain.h"

extern "C" {

GR_PLAIN_VCOPY(GREdge)

GREdge* connectEdge(GREdge* edge, GRNode* from, GRNode* to, int end)
{
    // Whatever connect answers is dropped; the caller gets its own edge back.
    if (edge)
        edge->connect(from, to, end);
    return edge;
}

void disconnectEdge(GREdge* edge, int end)
{
    // The second argument is fixed at 1, so C callers cannot choose it.
    if (edge)
        edge->disconnect(end, 1);
}

GR_PLAIN_GETTER(GRPad*, GREdge, pFromPad, pFromPad, nullptr)
GR_PLAIN_GETTER(GRPad*, GREdge, pToPad, pToPad, nullptr)
GR_PLAIN_GETTER(GRNode*, GREdge, pFromNode, pFromNode, nullptr)
GR_PLAIN_GETTER(GRNode*, GREdge, pToNode, pToNode, nullptr)

GR_PLAIN_ACTION(GREdge, positionPads, positionPads)
GR_PLAIN_ACTION(GREdge, occlude, occlude)

GR_PLAIN_GETTER(int, GREdge, isPathEdge, isPathEdge, 0)
GR_PLAIN_GETTER(GRPathDigraph*, GREdge, pParentPathDigraph, pParentPathDigraph, nullptr)
GR_PLAIN_GETTER(GRPathDigraph*, GREdge, pChildPathDigraph, pChildPathDigraph, nullptr)
GR_PLAIN_GETTER(int, GREdge, needsArrowTail, needsArrowTail, 0)
GR_PLAIN_GETTER(int, GREdge, needsArrowHead, needsArrowHead, 0)

GR_PLAIN_CAST_DOWN(GREdge)

GR_PLAIN_GETTER(int, GRPad, connected, connected, 0)
GR_PLAIN_GETTER(long, GRPad, getPadX, x, 0)
GR_PLAIN_GETTER(long, GRPad, getPadY, y, 0)

GR_PLAIN_CAST_DOWN(GRPad)
}
