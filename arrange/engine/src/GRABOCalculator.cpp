/*
 * Supplies the frame on which orientation calculators are built. The ear version walks the ears in
 * order, turns each one so that it starts at its smaller end, directs its edges along it, and last
 * treats the edges that belong to no ear. Derived classes supply the order through pSmallerNode
 * and keep it up to date in the hooks, which do nothing here.
 */
#include "gr/GRABOCalculator.h"

#include "gr/GRCopy.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREarDecomp.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"

GRABOCalculator::GRABOCalculator(GRDigraph* digraph)
    : digraph_(digraph)
{
}

GR_COPY_DEFINE(GRABOCalculator, GRObject());

void GRABOCalculator::GRABOCalculatormemberCopy(const GRABOCalculator& other)
{
    if (&other != this)
        digraph_ = other.digraph_;
}

void GRABOCalculator::buildBiconnectedABO(GRNode*, GRNode*)
{
}

void GRABOCalculator::buildABOFromEarDecomp(GREarDecomp*)
{
}

GRABOwEarDecomp::GRABOwEarDecomp(GRDigraph* digraph)
    : GRABOCalculator(digraph)
{
}

GR_COPY_DEFINE(GRABOwEarDecomp, GRABOCalculator(nullptr));

void GRABOwEarDecomp::GRABOwEarDecompmemberCopy(const GRABOwEarDecomp& other)
{
    if (&other == this)
        return;
    GRABOCalculator::operator=(other);
    earDecomp_ = other.earDecomp_;
}

void GRABOwEarDecomp::buildABOFromEarDecomp(GREarDecomp* decomp)
{
    // A null argument keeps the decomposition given earlier; without one, nothing is done.
    if (decomp)
        earDecomp_ = decomp;
    if (!earDecomp_ || !pDigraph())
        return;
    preConversion();
    for (GRDList* ear : GRDListObjects<GRDList>(*earDecomp_->pEarDecompDList())) {
        preEarOrientation(ear);
        auto* first = static_cast<GRNode*>(ear->pFirstDListOb()->pObject());
        auto* last = static_cast<GRNode*>(ear->pLastDListOb()->pObject());
        // A null answer means the order of the ends isn't known, and the ear keeps its direction.
        // Equal ends are a closed ear, which has no smaller end.
        if (pSmallerNode(first, last) == last && last != first)
            ear->reverseDList();
        // Has to follow the turn above, since edges are directed from earlier to later nodes of
        // the list.
        reverseEdgesOfEar(ear);
        // Runs after the edges are set, so that a derived class can enter the ear's nodes into its
        // order before the next ear is compared.
        postEarOrientation(ear);
        pDigraph()->yield();
    }
    processEdgesNotInEar();
    postConversion();
}

void GRABOwEarDecomp::preConversion()
{
}

void GRABOwEarDecomp::postConversion()
{
}

void GRABOwEarDecomp::preEarOrientation(GRDList*)
{
}

void GRABOwEarDecomp::postEarOrientation(GRDList*)
{
}

void GRABOwEarDecomp::preEdgeEarOrientation(GREdge*)
{
}

void GRABOwEarDecomp::postEdgeEarOrientation(GREdge*)
{
}

GRNode* GRABOwEarDecomp::pSmallerNode(GRNode*, GRNode*)
{
    return nullptr;
}

void GRABOwEarDecomp::reverseEdgesOfEar(GRDList* ear)
{
    GRDList edges;
    findEdgesWithinEar(ear, &edges);
    pDigraph()->reverseEdgesWithNodeDList(ear, &edges);
}

void GRABOwEarDecomp::findEdgesWithinEar(GRDList* ear, GRDList* result)
{
    pDigraph()->findEdgesBetweenNodes(ear, result);
}

void GRABOwEarDecomp::processEdgesNotInEar()
{
    // Edges may leave the list as they are oriented; the walk has read the next one.
    for (GREdge* edge : GRDListObjects<GREdge>(*pDigraph()->pEdgeDList())) {
        if (!notInEar(edge))
            continue;
        preEdgeEarOrientation(edge);
        // The edge is turned when its target comes first in the order; a reflexive edge would be
        // the same after turning.
        if (pSmallerNode(edge->pFromNode(), edge->pToNode()) == edge->pToNode() && !edge->isReflexive())
            edge->reverse();
        postEdgeEarOrientation(edge);
    }
}

int GRABOwEarDecomp::notInEar(GREdge*)
{
    // No edge counts as outside the ears until a derived class says so, so the loop above passes
    // over all of them.
    return 0;
}
