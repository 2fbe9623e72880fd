/*
 * Traverses a digraph depth first and has the untraversed incoming edges of each visited node
 * reversed. With a gateway edge the search starts at that edge's end inside the digraph, otherwise
 * at the usual seeds.
 */
#include "gr/framework/GRStretchDFS.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRStyleDigraph.h"
#include "gr/framework/plain/GRFrameworkSupport.h"

GRStretchDFS::GRStretchDFS(GRDigraph* digraph)
    : GRDFS(digraph, 1, 0)
{
}

GR_COPY_DEFINE_DEFAULT(GRStretchDFS);

void GRStretchDFS::seedTraversalQDList()
{
    GRDigraph* digraph = pDigraph();
    auto* view = digraph ? static_cast<GRStyleDigraph*>(digraph->pStyleDigraph()) : nullptr;
    GREdge* gateway = view ? view->findGatewayEdge() : nullptr;
    if (!gateway) {
        GRDFS::seedTraversalQDList();
        return;
    }
    // Marked first, so that the seed's visit does not count the gateway among the untraversed
    // edges to reverse.
    gateway->traversed(1);
    GRNode* from = gateway->pFromNode();
    GRNode* to = gateway->pToNode();
    GRDList* queue = pTraversalQDList();
    const bool fromInside = from && from->pParentBDigraph() == digraph;
    if (!fromInside && to && to->pParentBDigraph() == digraph) {
        queue->addIntoDList(queue->pLastDListOb(), to);
    } else if (fromInside) {
        queue->addIntoDList(queue->pLastDListOb(), from);
        GRPathDigraph* path = gateway->pParentPathDigraph();
        // A gateway that leaves the digraph is reversed to lead into the seed. If it is a piece of
        // a path, the edge that owns the path is reversed instead.
        GREdge* own = path && path->pOwnerEdge() ? path->pOwnerEdge() : gateway;
        own->reverse();
    }
}

void GRStretchDFS::preorderDepthFirstSearch(GRNode* node)
{
    GRDFS::preorderDepthFirstSearch(node);
    if (node) {
        node->reverseUnTraversedIncomingEdges(&reversed_);
        // The list is scratch for one visit.
        reversed_.deleteAllFromDList();
    }
}

extern "C" GRStretchDFS* GRStretchDFSCastDown(void* pointer)
{
    return static_cast<GRStretchDFS*>(pointer);
}
