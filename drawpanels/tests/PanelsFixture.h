#pragma once

// A canvas of 600 by 400 points in a canvas view that is the key window's first responder, with an
// undo manager that records its changes, and the inspectors' classes registered.

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/Registration.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <editledger/CMEditLedger.h>
#include <initializer_list>
#include <pf/Class.h>
#include <pf/Window.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/LedgerFixture.h>

class PanelsTest : public ControlTest {
protected:
    PanelsTest()
    {
        registerZeltDrawPanelsClasses();
        canvas = ZCCanvas::canvas();
        canvas->setPageSize({600, 400});
        view = ZCCanvasView::make(pf::Rect{{0, 0}, {600, 400}}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        window->setContentView(view.get());
        window->makeFirstResponder(view.get());
        window->setDelegate(ledger.get());
    }

    ZCSymbolGraphic& symbol(pf::Rect frame, bool select = true)
    {
        pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
        g->setBounds(frame);
        canvas->addGraphic(*g);
        if (select)
            view->addGraphicToSelection(*g);
        return *g;
    }

    // A symbol that carries text and takes graded fills, as the editor makes them.
    ZCGradedSymbolGraphic& textSymbol(pf::Rect frame, bool select = true)
    {
        pf::Ref<ZCGradedSymbolGraphic> g = ZCGraphic::graphicWithCanvas<ZCGradedSymbolGraphic>(canvas.get());
        g->setBounds(frame);
        canvas->addGraphic(*g);
        if (select)
            view->addGraphicToSelection(*g);
        return *g;
    }
    ZCGradedSymbolStyle& gradedStyle(ZCGradedSymbolGraphic& g) { return dynamic_cast<ZCGradedSymbolStyle&>(g.graphicStyle()); }

    template <class Line = ZCLineGraphic> Line& line(std::initializer_list<pf::Point> points, bool select = true)
    {
        pf::Ref<Line> l = ZCGraphic::graphicWithCanvas<Line>(canvas.get());
        for (pf::Point p : points) {
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
            v->setPoint(p);
            canvas->addGraphic(*v);
            l->addCorner(*v);
        }
        canvas->addGraphic(*l);
        l->update();
        if (select)
            view->addGraphicToSelection(*l);
        return *l;
    }

    // A new inspector with its view loaded.
    template <class T> pf::Ref<T> inspector()
    {
        pf::Ref<T> made = pf::make<T>();
        made->view();
        return made;
    }

    // One whole inspection, as the framework runs it.
    static bool show(ZCICanvasInspector& inspector)
    {
        bool can = inspector.canInspect();
        inspector.beginInspection();
        inspector.inspect();
        inspector.endInspection();
        return can;
    }

    // Undoes one step and answers whether that emptied the history.
    bool undoOnce()
    {
        ledger->undo(nullptr);
        return !ledger->canUndo();
    }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<ZCCanvas> canvas;
    pf::Ref<ZCCanvasView> view;
};
