/*
 * Prepares a levelled digraph so that edges crossing several levels become paths with bends. The
 * long edges are gathered into one list that the later steps share: sizing reads their spans,
 * sorting orders them and conversion empties the list. Sizing and sorting take place just for high
 * quality, and must come between gathering and conversion.
 */
#include "GRHViews.h"
#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/framework/GRStylePathDigraph.h"
#include "gr/hierarchical/GRHDigraph.h"
#include "gr/hierarchical/GRHEdge.h"
#include "gr/hierarchical/GRHLevel.h"
#include "gr/hierarchical/GRHNode.h"
#include "gr/hierarchical/GRHPathDigraph.h"
#include "gr/hierarchical/GRHSort.h"
#include "gr/hierarchical/GRHTailor.h"

#include <cstdint>

namespace {

using grh::viewOf;

// Every edge that takes part in levelling: the digraph's own and the segments
// of its paths.
template <class Action> void forEachLevelledEdge(GRDigraph* digraph, Action action)
{
    // The digraph's own edges count only with both pads connected, whereas path segments are
    // passed on without that test.
    for (GREdge* edge : GRDListObjects<GREdge>(*digraph->pEdgeDList())) {
        if (edge->pFromPad()->connected() && edge->pToPad()->connected())
            action(edge);
    }
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList())) {
        for (GREdge* segment : GRDListObjects<GREdge>(*path->pEdgeDList()))
            action(segment);
    }
}

} // namespace

void GRHDigraph::makeProperHierarchy()
{
    detectLongSpanEdges();
    if (pExpert()->highQuality()) {
        setFinalDummyNodeAttributes();
        sortLongSpanEdges();
    }
    convertLongSpanEdges();
}

void GRHDigraph::detectLongSpanEdges()
{
    GRDigraph* digraph = pDigraph();
    // With two levels or fewer, no edge has a level between its ends.
    if (!digraph || pHLevelDList()->itemsInDList() <= 2)
        return;
    GRDList* list = pLongSpanEdgeDList();
    forEachLevelledEdge(digraph, [&](GREdge* edge) {
        if (viewOf(edge)->isLongSpanEdge())
            list->addIntoDList(list->pLastDListOb(), edge);
    });
}

void GRHDigraph::setFinalDummyNodeAttributes()
{
    GRDigraph* digraph = pDigraph();
    GRNode* dummy = pDummyNode();
    if (!digraph || !dummy || digraph->numberOfNodes() == 0)
        return;
    const std::int64_t n = digraph->numberOfNodes();
    const std::int64_t w = digraph->sumOfWidths();
    std::int64_t s = 0;
    // Counts the bends that exist plus those still to come, where an edge of span 4 adds 3.
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList()))
        s += path->numberOfNodes();
    for (GREdge* edge : GRDListObjects<GREdge>(*pLongSpanEdgeDList()))
        s += viewOf(edge)->span() - 1;
    // The more bends per node, the narrower they get, starting from the average node width. With n
    // = 10 and w = 1000, s = 5 gives 100, s = 20 gives 100 - 25 = 75 and s = 120 gives 50. The
    // products are formed in 64 bits.
    std::int64_t width = 0;
    if (s < n)
        width = w / n;
    else if (s > 10 * n)
        width = w / (2 * n);
    else
        width = w / n - w * s / (8 * n * n);
    // A bend is never narrower than a point.
    if (width < 1)
        width = 1;
    dummy->resize(static_cast<long>(width), dummy->height());
    if (GRHNode* view = viewOf(dummy)) {
        // The frame is wider than the node by the percentage: 60 percent on width 100 gives 160.
        const std::int64_t percent = pHTailor()->pHNodeFramePercent()->framePercent();
        view->pFrame()->width(static_cast<long>((percent + 100) * width / 100));
    }
    // Existing bends copy the dummy node, so it must have its final size by now.
    for (GRPathDigraph* path : GRDListObjects<GRPathDigraph>(*digraph->pPathDigraphDList())) {
        if (auto* view = dynamic_cast<GRHPathDigraph*>(path->pHPathDigraph()))
            view->setFinalDummyNodeAttributes();
    }
}

void GRHDigraph::sortLongSpanEdges()
{
    GRDigraph* digraph = pDigraph();
    if (!digraph)
        return;
    for (GREdge* edge : GRDListObjects<GREdge>(*pLongSpanEdgeDList())) {
        // The sort key is kept on the path's view, so a plain edge without a path gets one here.
        // Segments use the path they belong to.
        GRPathDigraph* path = edge->isPathEdge() ? edge->pParentPathDigraph() : edge->pChildPathDigraph();
        if (!path && !edge->isPathEdge())
            path = digraph->addPathDigraph(edge);
        auto* view = path ? dynamic_cast<GRHPathDigraph*>(path->pHPathDigraph()) : nullptr;
        const int span = viewOf(edge)->span();
        // The key is the number of nodes in the span per level crossed, such as 12 / 3 = 4; the
        // test also rules out division by zero.
        if (view && span > 0)
            view->longSpanEdgeSortKey(viewOf(edge)->nodesInclusiveInSpan() / span);
    }
    GRLSEQSDList().qsortDList(pLongSpanEdgeDList());
}

void GRHDigraph::convertLongSpanEdges()
{
    GRDList* list = pLongSpanEdgeDList();
    while (GRDListOb* cell = list->pFirstDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        // The cell goes before the conversion, and the loop asks for the first cell again each
        // time, so it holds no position in the list while edges are being converted.
        delete list->removeFromDList(cell);
        if (!edge->isPathEdge()) {
            pathForEdge(edge, 0);
        } else if (GRPathDigraph* path = edge->pParentPathDigraph()) {
            if (auto* view = static_cast<GRStylePathDigraph*>(path->pHPathDigraph()))
                view->convertLongSpanEdge(edge, 0);
        }
    }
}
