// Breaking the cycles of a digraph.
#include "gr/GRBiconn.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRTravInfo.h"

#include <vector>

void GRDigraph::makeAcyclic()
{
    GRBiconn search(this, 1);
    search.depthFirstSearch();
    // u lies in the depth-first subtree of v exactly when number(v) < number(u)
    // < number(v) + descendants(v): then the edge from u to v closes a cycle.
    for (GREdge* edge : GRDListObjects<GREdge>(*pEdgeDList())) {
        GRBicInfo* from = search.pBicInfo(edge->pFromNode());
        GRBicInfo* to = search.pBicInfo(edge->pToNode());
        if (to->travNumber() < from->travNumber()
            && from->travNumber() < to->travNumber() + to->descendants())
            edge->reverse();
    }
}

void GRDigraph::buildCycleEdgeDList(GRDList* edges)
{
    if (!edges)
        return;
    // Edges may carry the reversed mark from earlier: list and turn back only
    // those that the cycle breaking reverses now.
    std::vector<char> wasReversed;
    wasReversed.reserve(static_cast<std::size_t>(numberOfEdges()));
    for (GREdge* edge : GRDListObjects<GREdge>(*pEdgeDList()))
        wasReversed.push_back(static_cast<char>(edge->reversed()));
    makeAcyclic();
    edges->deleteAllFromDList();
    std::size_t index = 0;
    for (GREdge* edge : GRDListObjects<GREdge>(*pEdgeDList())) {
        if (edge->reversed() != wasReversed[index++])
            edges->addIntoDList(edges->pLastDListOb(), edge);
    }
    for (GREdge* edge : GRDListObjects<GREdge>(*edges))
        edge->reverse();
}
