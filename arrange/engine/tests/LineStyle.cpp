#include "LineStyle.h"

#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRSharedView.h"
#include "gr/GRStyleRegistry.h"
#include "gr/GRTailor.h"

#include <array>

int LineDigraph::layout()
{
    GRDigraph* digraph = pDigraph();
    GRTailor* tailor = pTailor();
    if (!digraph->needsRecalculation() && (digraph->running() || !tailor->forceRecalculation()))
        return 7;
    for (GRDListOb* cell = digraph->pEdgeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* edge = static_cast<GREdge*>(cell->pObject());
        if (!edge->pFromPad()->connected() || !edge->pToPad()->connected())
            return 8;
    }
    digraph->running(1);
    digraph->percentageComplete(0);
    digraph->preLayoutReset();

    long left = 0;
    for (GRDListOb* cell = digraph->pNodeDList()->pFirstDListOb(); cell; cell = cell->pNextDListOb()) {
        auto* node = static_cast<GRNode*>(cell->pObject());
        const long width = node->width();
        node->moveTo(left + width / 2, 0);
        left += width + spacing;
        digraph->addToPercentageComplete(1);
        digraph->yield();
    }

    digraph->reverseReversedEdges();
    digraph->updateBounds();
    digraph->postLayoutReset();
    digraph->percentageComplete(100);
    needsRecalculation(0);
    for (int style = 0; style < GRSharedView::styleCount; ++style) {
        auto* other = static_cast<GRStyleDigraph*>(pSharedView()->pQueryStyleView(style));
        if (other && other != this)
            other->needsRecalculation(1);
    }
    digraph->lastLayoutStyle(style_);
    digraph->running(0);
    return 6;
}

namespace {

template <int Style> GRStyleDigraph* newLineDigraph(GRSharedView* shared)
{
    return new LineDigraph(shared, Style);
}

constexpr std::array<GRStyleDigraph* (*)(GRSharedView*), 4> lineFactories{
    newLineDigraph<0>, newLineDigraph<1>, newLineDigraph<2>, newLineDigraph<3>};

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
    factories.newDigraph = lineFactories[static_cast<std::size_t>(style)];
    saved[static_cast<std::size_t>(style)] = GRSetStyleFactories(style, factories);
}

void removeLineStyle(int style)
{
    if (style >= 0 && style <= 3)
        GRSetStyleFactories(style, saved[static_cast<std::size_t>(style)]);
}
}
