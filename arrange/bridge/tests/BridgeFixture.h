#pragma once

// A canvas of 600 by 400 point pages shown by a canvas view that fills the test's key window, with
// an undo manager that records the view's changes; symbols and lines between them, with bends.

#include <ZeltArrange/ZCLCleanUp.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <editledger/CMEditLedger.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/LedgerFixture.h>
#include <vector>

class BridgeTest : public ControlTest {
protected:
    BridgeTest()
    {
        registerZeltArrangeClasses();
        canvas = ZCCanvas::canvas();
        canvas->setPageSize({600, 400});
        view = ZCCanvasView::make(pf::Rect{{0, 0}, {600, 400}}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        window->setContentView(view.get());
        window->makeFirstResponder(view.get());
        window->setDelegate(ledger.get());
    }

    ZCSymbolGraphic& symbol(pf::Rect frame)
    {
        pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
        g->setBounds(frame);
        g->graphicStyle().setFramed(true);
        canvas->addGraphic(*g);
        return *g;
    }

    // A line from tail to head (either may be null: a free end at the given point) through the bends.
    ZCLineGraphic& line(ZCGraphic* tail, ZCGraphic* head, std::vector<pf::Point> bends = {},
        pf::Point freeEnd = {300, 300})
    {
        pf::Ref<ZCLineGraphic> l = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
        auto corner = [&](ZCGraphic* attached, pf::Point at) {
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
            l->addCorner(*v);
            if (attached)
                v->attachToGraphic(*attached);
            else
                v->setPoint(at);
        };
        corner(tail, freeEnd);
        for (pf::Point bend : bends)
            corner(nullptr, bend);
        corner(head, freeEnd);
        canvas->addGraphic(*l);
        l->update();
        return *l;
    }

    void select(std::vector<ZCGraphic*> graphics)
    {
        view->clearSelection();
        for (ZCGraphic* g : graphics)
            view->addGraphicToSelection(*g);
    }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<ZCCanvas> canvas;
    pf::Ref<ZCCanvasView> view;
};
