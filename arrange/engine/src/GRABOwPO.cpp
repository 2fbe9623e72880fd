/*
 * Keeps the order as a second digraph, poDigraph_, into which each ear and then each leftover edge
 * is moved once it is to be directed. Two nodes are compared by searching that digraph, and at the
 * end its contents move back.
 */
#include "gr/GRABOwPO.h"

#include "gr/GRCopy.h"
#include "gr/GRDigraph.h"
#include "gr/GREarDecomp.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPOBFS.h"

GRABOwPO::GRABOwPO(GRDigraph* digraph)
    : GRABOwEarDecomp(digraph)
{
}

GR_COPY_DEFINE(GRABOwPO, GRABOwEarDecomp(nullptr));

GRABOwPO::~GRABOwPO()
{
    delete poDigraph_;
}

void GRABOwPO::GRABOwPOmemberCopy(const GRABOwPO& other)
{
    // poDigraph_ isn't taken over, since each calculator deletes its own.
    if (&other != this)
        GRABOwEarDecomp::operator=(other);
}

void GRABOwPO::preConversion()
{
    if (!poDigraph_)
        poDigraph_ = pDigraph()->newDigraph();
    else
        poDigraph_->emptyTopology();
}

void GRABOwPO::postConversion()
{
    pDigraph()->moveDigraph(poDigraph_);
}

GRNode* GRABOwPO::pSmallerNode(GRNode* a, GRNode* b)
{
    GRNode* s = pEarDecomp()->pSNode();
    GRNode* t = pEarDecomp()->pTNode();
    // The two poles are settled without a search: s comes before every node and t after.
    if (a == s || b == t)
        return a;
    if (a == t || b == s)
        return b;
    GRPOBFS search(poDigraph_, 1, 0);
    return search.findSmallerNode(a, b);
}

void GRABOwPO::findEdgesWithinEar(GRDList* ear, GRDList* result)
{
    GRDigraph* digraph = pDigraph();
    digraph->prepareNodesToBeCut(ear, result);
    GRDigraph* scratch = digraph->newDigraph();
    digraph->cut(ear, result, scratch);
    poDigraph_->moveDigraph(scratch);
    delete scratch;
}

int GRABOwPO::notInEar(GREdge* edge)
{
    // Ear edges have moved to poDigraph_ by now, so those still held directly by the digraph are
    // the leftovers.
    return edge->pDigraph() == pDigraph() && edge->pParentBDigraph() == pDigraph();
}

void GRABOwPO::postEdgeEarOrientation(GREdge* edge)
{
    // Removal comes first because insertEdge leaves an edge that still has a parent where it is.
    pDigraph()->removeEdge(edge);
    poDigraph_->insertEdge(edge, edge->pFromNode(), edge->pToNode());
}
