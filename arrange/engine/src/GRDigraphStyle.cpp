#include "GRDigraphStyle.h"

#include "gr/GRDigraph.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/GRStyleDigraph.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"

bool generatesDrawingLists(GRDigraph* digraph)
{
    GRTailor* tailor = digraph->pTailor();
    return tailor && tailor->generateDrawingLists();
}

void setDigraphDrawingOrderOf(GRDigraph* digraph)
{
    // Without a navigation manager no digraph is drawn inside another.
    if (generatesDrawingLists(digraph) && !digraph->pNavigationMgr())
        digraph->pDrawDigraphDList()->deleteAllFromDList();
}

void tellStyleViewsOfMove(GRDigraph*, GRDigraph*)
{
    // The generic style views keep no data of their own about nodes and edges.
}

void copyStyleAttributes(GRDigraph* digraph, GRDigraph* from)
{
    GRSharedView* mine = digraph->pSharedView();
    GRSharedView* theirs = from->pSharedView();
    if (!mine || !theirs)
        return;
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        auto* source = static_cast<GRStyleDigraph*>(theirs->pQueryStyleView(style));
        if (!source)
            continue;
        if (auto* target = static_cast<GRStyleDigraph*>(mine->pStyleView(style)))
            target->copyAttributes(source);
    }
}

void initDigraphOfConnectedDigraphs(GRDigraph*, GRDigraph*)
{
    // The generic style views need no preparation of a digraph of components.
}

int styleValidTopology(GRDigraph* digraph)
{
    GRStyleDigraph* view = digraph->pStyleDigraph();
    return view ? view->validTopology() : 1;
}

void placePathPads(GRPathDigraph* path)
{
    if (GRStyleBDigraph* view = path->pStyleBDigraph()) {
        view->positionPads();
        view->occlude();
    }
}
