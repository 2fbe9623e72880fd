#include "GRDigraphStyle.h"

#include "gr/GRDListRange.h"
#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRSharedView.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"
#include "gr/GRTransform.h"
#include "gr/framework/GRStyleDigraph.h"

bool generatesDrawingLists(GRDigraph* digraph)
{
    GRTailor* tailor = digraph->pTailor();
    return tailor && tailor->generateDrawingLists();
}

void setDigraphDrawingOrderOf(GRDigraph* digraph)
{
    if (GRStyleDigraph* view = digraph ? digraph->pStyleDigraph() : nullptr)
        view->setDigraphDrawingOrder();
}

void scaleDigraphThrough(GRDigraph* digraph, GRTransform* transform)
{
    if (!digraph || !transform)
        return;
    if (GRStyleDigraph* view = digraph->pStyleDigraph()) {
        view->scale(transform);
        return;
    }
    // Without a style only the nodes have a place to scale.
    for (GRNode* node : GRDListObjects<GRNode>(*digraph->pNodeDList()))
        node->pRect()->scale(transform);
    digraph->pBoundingRect()->scale(transform);
    digraph->pFrameBoundingRect()->scale(transform);
}

namespace {

// Calls visit on each style view the digraph already has, of an installed style.
template <class Visit> void forEachStyleView(GRDigraph* digraph, Visit visit)
{
    GRSharedView* shared = digraph->pSharedView();
    if (!shared)
        return;
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        if (!IsLayoutStyleInstalled(style))
            continue;
        if (auto* view = static_cast<GRStyleDigraph*>(shared->pQueryStyleView(style)))
            visit(view);
    }
}

} // namespace

void tellStyleViewsOfMove(GRDigraph* digraph, GRDigraph* from)
{
    forEachStyleView(digraph, [from](GRStyleDigraph* view) { view->moveDigraph(from); });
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

void initDigraphOfConnectedDigraphs(GRDigraph* owner, GRDigraph* components)
{
    GRSharedView* mine = owner->pSharedView();
    GRSharedView* theirs = components->pSharedView();
    if (!mine || !theirs)
        return;
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        // The pieces are arranged in the new digraph's own style, so its view
        // of that style is set up even where the owner has none: otherwise
        // how the pieces lie would hang on which views the owner happened to
        // make, for one by getting its nodes before its style.
        const bool used = mine->pQueryStyleView(style) || style == components->layoutStyle();
        if (!IsLayoutStyleInstalled(style) || !used)
            continue;
        if (auto* view = static_cast<GRStyleDigraph*>(theirs->pStyleView(style)))
            view->initDigraphOfConnectedDigraphs();
    }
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

void applyStyleSwitch(GRDigraph* digraph, StyleSwitch which)
{
    GRStyleDigraph* view = digraph->pStyleDigraph();
    if (!view)
        return;
    switch (which) {
    case StyleSwitch::connectPaths:
        view->connectDisconnectedPaths();
        break;
    case StyleSwitch::disconnectPaths:
        view->disconnectConnectedPaths();
        break;
    case StyleSwitch::connectEdges:
        view->connectDisconnectedEdges();
        break;
    case StyleSwitch::disconnectEdges:
        view->disconnectConnectedEdges(digraph->pEdgeDList());
        break;
    }
}
