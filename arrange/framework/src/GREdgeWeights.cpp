/*
 * Weighs nodes in two traversals and sorts their edges by the result. The breadth-first one
 * handles a node's incoming side once all its incoming edges are traversed; the depth-first one
 * handles the outgoing side in postorder.
 */
#include "gr/framework/GREdgeWeights.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/framework/GRStyleNode.h"
#include "gr/framework/plain/GRFrameworkSupport.h"

GRIEWBFS::GRIEWBFS(GRDigraph* digraph, int seedMode, int topological)
    : GRBFS(digraph, seedMode, topological)
{
}

GR_COPY_DEFINE_DEFAULT(GRIEWBFS);

int GRIEWBFS::allIncomingTraversed(GRNode* node) const
{
    for (GREdge* edge : GRDListObjects<GREdge>(*node->pInEdgeDList())) {
        if (!edge->traversed())
            return 0;
    }
    return 1;
}

void GRIEWBFS::weigh(GRNode* node)
{
    // Called each time the search reaches the node, but goes on only when the last incoming edge
    // has been traversed.
    if (!node || !allIncomingTraversed(node))
        return;
    if (GRStyleNode* view = node->pStyleNode()) {
        view->calculateIEWeight();
        // Sorting follows the weighing, here and in the depth-first search.
        view->sortInEdgesByWeight(node->pInEdgeDList());
    }
}

void GRIEWBFS::vTouched(GRNode*, GRNode* child)
{
    weigh(child);
}

void GRIEWBFS::vUnTouched(GRNode*, GRNode* child)
{
    weigh(child);
}

GROEWDFS::GROEWDFS(GRDigraph* digraph)
    : GRDFS(digraph, 1, 0)
{
}

GR_COPY_DEFINE_DEFAULT(GROEWDFS);

void GROEWDFS::postorderDepthFirstSearch(GRNode* node)
{
    // The base step runs first, then the node is weighed.
    GRDFS::postorderDepthFirstSearch(node);
    if (GRStyleNode* view = node ? node->pStyleNode() : nullptr) {
        view->calculateOEWeight();
        view->sortOutEdgesByWeight(node->pOutEdgeDList());
    }
}

extern "C" {

GRIEWBFS* GRIEWBFSCastDown(void* pointer)
{
    return static_cast<GRIEWBFS*>(pointer);
}

GROEWDFS* GROEWDFSCastDown(void* pointer)
{
    return static_cast<GROEWDFS*>(pointer);
}
}
