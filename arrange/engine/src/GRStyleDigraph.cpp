/*
 * Gives a digraph its settings objects for one style, a tailor and an expert, and uses the
 * tailor's flags to decide what enters the drawing lists. Both objects are created on first use by
 * pTailor() and pExpert(), owned here and freed by emptyContents(). The dummy node and the save
 * lists are not kept per style but fetched from the GRSharedDigraph, so the views of one digraph
 * use the same ones.
 */
#include "gr/GRStyleDigraph.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRExpert.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedDigraph.h"
#include "gr/GRTailor.h"

GRStyleDigraph::GRStyleDigraph(GRSharedView* sharedView)
    : GRStyleBDigraph(sharedView)
{
}

GRStyleDigraph::GRStyleDigraph(GRStyleDigraph& other)
    : GRStyleBDigraph(nullptr)
{
    GRStyleDigraphmemberCopy(other);
}

GRStyleDigraph& GRStyleDigraph::operator=(GRStyleDigraph& other)
{
    GRStyleDigraphmemberCopy(other);
    return *this;
}

GRStyleDigraph::~GRStyleDigraph()
{
    GRStyleDigraph::emptyContents();
}

void GRStyleDigraph::vCopy(GRObject* other)
{
    if (other)
        *this = *static_cast<GRStyleDigraph*>(other);
}

void GRStyleDigraph::GRStyleDigraphmemberCopy(GRStyleDigraph& other)
{
    if (&other == this)
        return;
    // Only settings the source already has are copied; if it has no tailor yet, this object keeps
    // its own. copyAttributes() differs in that it creates missing ones on both sides first.
    if (other.tailor_)
        pTailor()->vCopy(other.tailor_);
    if (other.expert_)
        pExpert()->vCopy(other.expert_);
    multiEdgeSpacing_ = other.multiEdgeSpacing_;
    needsRecalculation_ = other.needsRecalculation_;
}

GRDigraph* GRStyleDigraph::pDigraph() const
{
    return static_cast<GRDigraph*>(pSubject());
}

GRNode* GRStyleDigraph::insertNodeIntoDrawingList(GRNode* node)
{
    // The node is returned whether or not it was listed, so the result does not tell which
    // happened.
    if (pTailor() && pTailor()->generateDrawingLists())
        GRStyleBDigraph::insertNodeIntoDrawingList(node);
    return node;
}

GREdge* GRStyleDigraph::insertEdgeIntoDrawingList(GREdge* edge)
{
    if (pTailor() && pTailor()->generateDrawingLists())
        GRStyleBDigraph::insertEdgeIntoDrawingList(edge);
    return edge;
}

int GRStyleDigraph::layout()
{
    return 8;
}

GRExpert* GRStyleDigraph::pExpert()
{
    if (!expert_)
        expert_ = newExpert(pDigraph());
    return expert_;
}

GRExpert* GRStyleDigraph::newExpert(GRDigraph* digraph)
{
    return new GRExpert(digraph);
}

GRTailor* GRStyleDigraph::pTailor()
{
    if (!tailor_)
        tailor_ = newTailor(pDigraph());
    return tailor_;
}

GRTailor* GRStyleDigraph::newTailor(GRDigraph* digraph)
{
    return new GRTailor(digraph);
}

void GRStyleDigraph::emptyContents()
{
    // Clearing the pointers after each delete lets pTailor() and pExpert() build fresh objects
    // later.
    delete tailor_;
    tailor_ = nullptr;
    delete expert_;
    expert_ = nullptr;
}

void GRStyleDigraph::updateBoundsOfPaths(GRRect* rect)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !rect)
        return;
    for (GRDListOb* cell = digraph->pPathDigraphDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        static_cast<GRPathDigraph*>(cell->pObject())->updateBoundsOfRect(rect);
}

// Appends the path's drawing entries to the end of the digraph's lists, in the path's own order: a
// digraph list of a with a path list of p, q becomes a, p, q. Edges depend on
// generateDrawingLists(), nodes also on generatePathNodeDrawingLists().
void GRStyleDigraph::drawInsertPathDigraph(GREdge*, GRPathDigraph* path)
{
    GRDigraph* digraph = pDigraph();
    GRTailor* tailor = pTailor();
    if (!digraph || !path || !tailor || !tailor->generateDrawingLists())
        return;
    // The path keeps its own drawing lists; the digraph's get their entries.
    for (GRDListOb* cell = path->pDrawEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
        digraph->pDrawEdgeDList()->addIntoDList(digraph->pDrawEdgeDList()->pLastDListOb(), cell->pObject());
    if (tailor->generatePathNodeDrawingLists()) {
        for (GRDListOb* cell = path->pDrawNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb())
            digraph->pDrawNodeDList()->addIntoDList(
                digraph->pDrawNodeDList()->pLastDListOb(), cell->pObject());
    }
}

void GRStyleDigraph::removePathDigraph(GRPathDigraph*)
{
}

void GRStyleDigraph::drawRemovePathDigraph(GRPathDigraph* path)
{
    GRDigraph* digraph = pDigraph();
    if (!digraph || !path)
        return;
    GRDList* drawEdges = digraph->pDrawEdgeDList();
    for (GRDListOb* cell = path->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        // The search takes the entry out of the list and hands it back, so it has to be deleted
        // here.
        if (GRDListOb* listed = drawEdges->searchAndRemoveFromDList(cell->pObject()))
            delete listed;
    }
}

int GRStyleDigraph::validTopology()
{
    return 1;
}

void GRStyleDigraph::copyAttributes(GRStyleDigraph* other)
{
    if (!other || other == this)
        return;
    pTailor()->vCopy(other->pTailor());
    pExpert()->vCopy(other->pExpert());
}

// Stores the flag and passes a nonzero value up to the owning digraph. The return value is the
// stored flag, which can differ from value when the digraph has disabled changes.
int GRStyleDigraph::needsRecalculation(int value)
{
    GRDigraph* digraph = pDigraph();
    if (value != needsRecalculation_ && !(digraph && digraph->disableNeedsRecalculation()))
        needsRecalculation_ = value;
    // This runs even if the flag was unchanged or blocked, so the owner still hears of it; a zero
    // is not passed on, so clearing one digraph leaves its owner marked. The test against digraph
    // keeps one that owns itself from recursing without end.
    if (value && digraph) {
        GRDigraph* owner = digraph->pOwnerOfDigraph();
        if (owner && owner != digraph)
            owner->needsRecalculation(value);
    }
    return needsRecalculation_;
}

GRNode* GRStyleDigraph::pDummyNode()
{
    auto* shared = static_cast<GRSharedDigraph*>(pSharedView());
    return shared ? shared->pDummyNode() : nullptr;
}

GRDList* GRStyleDigraph::pSaveEdgeDList()
{
    auto* shared = static_cast<GRSharedDigraph*>(pSharedView());
    return shared ? shared->pSaveEdgeDList() : nullptr;
}

GRDList* GRStyleDigraph::pSaveNodeDList()
{
    auto* shared = static_cast<GRSharedDigraph*>(pSharedView());
    return shared ? shared->pSaveNodeDList() : nullptr;
}
