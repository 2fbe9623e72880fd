/*
 * Lays nodes out in a row and plugs that behaviour into an engine style. Installing registers a
 * factory that makes LineDigraph objects and keeps the factories it replaces; removing puts those
 * back, so each install has to come before its removal. During a run, the placement walks the
 * saved node list and then hands over to the base class.
 */
#include "LineStyle.h"

#include "gr/GRDigraph.h"
#include "gr/GRNode.h"
#include "gr/GRStyleRegistry.h"

#include <array>

int LineDigraph::layout()
{
    return runLayout();
}

// Placed once everything the framework took out for the run is back.
void LineDigraph::positionFinal()
{
    long left = 0;
    for (GRDListOb* cell = pSaveNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        if (node->pParentBDigraph() != pDigraph())
            continue;
        const long width = node->width();
        // moveTo takes the centre, so half the width is added to the left side.
        node->moveTo(left + width / 2, 0);
        left += width + spacing;
        pDigraph()->yield();
    }
    GRStyleDigraph::positionFinal();
}

namespace {

GRStyleDigraph* newLineDigraph(GRSharedView* shared)
{
    return new LineDigraph(shared);
}

std::array<GRStyleFactories, 4> saved{};

} // namespace

LineStyleInstalled::LineStyleInstalled(int style)
    : style_(style)
{
    installLineStyle(style);
}

LineStyleInstalled::~LineStyleInstalled()
{
    removeLineStyle(style_);
}

extern "C" {

void installLineStyle(int style)
{
    if (style < 0 || style > 3)
        return;
    GRStyleFactories factories;
    factories.newDigraph = newLineDigraph;
    saved[static_cast<std::size_t>(style)] = GRSetStyleFactories(style, factories);
}

void removeLineStyle(int style)
{
    if (style >= 0 && style <= 3)
        GRSetStyleFactories(style, saved[static_cast<std::size_t>(style)]);
}
}
