#pragma once

// A canvas of 600 by 400 points shown by a canvas view in a scroll view that fills the test's key
// window (300 by 200), with an undo manager that records the view's changes and takes the
// responder-chain actions that switch recording off and on.

#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <editledger/CMEditLedger.h>
#include <pf/Event.h>
#include <pf/ScrollView.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/LedgerFixture.h>
#include <vector>

class EditorTest : public ControlTest {
protected:
    EditorTest()
    {
        registerZeltDrawEditorClasses();
        canvas = ZCCanvas::canvas();
        canvas->setPageSize({600, 400});
        scroll = pf::make<pf::ScrollView>(pf::Rect{{0, 0}, {300, 200}});
        view = ZCCanvasView::make(pf::Rect{{0, 0}, {600, 400}}, canvas.get());
        canvas->addDisplayData(*view->viewData());
        scroll->setDocumentView(view.get());
        window->setContentView(scroll.get());
        window->makeFirstResponder(view.get());
        window->setDelegate(ledger.get());
        window->display();
    }

    // A rectangle symbol at the front of the canvas.
    ZCSymbolGraphic& symbol(pf::Rect frame)
    {
        pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
        g->setBounds(frame);
        canvas->addGraphic(*g);
        return *g;
    }

    // A line whose two ends are attached to the graphics.
    pf::Ref<ZCLineGraphic> lineBetween(ZCGraphic& a, ZCGraphic& b)
    {
        pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
        for (ZCGraphic* end : {&a, &b}) {
            pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
            line->addCorner(*v);
            canvas->addGraphic(*v);
            v->attachToGraphic(*end);
        }
        canvas->addGraphic(*line);
        line->update();
        return line;
    }

    // Presses in the canvas view at the first point, drags through the others 0.05 s apart (so
    // that each drag is a step of its own) and releases at the last; `flags` are held throughout.
    void drag(std::vector<pf::Point> path, unsigned flags = 0, double interval = 0.05, int clicks = 1)
    {
        int number = window->windowNumber();
        double at = now();
        for (std::size_t i = 1; i < path.size(); ++i)
            app().postEvent(*mouse(pf::EventType::LeftMouseDragged, base(*view, path[i]), number, at += interval, flags));
        app().postEvent(*mouse(pf::EventType::LeftMouseUp, base(*view, path.back()), number, at += interval, flags));
        // The press arrives through the queue, as the pointer's location does.
        app().postEvent(*mouse(pf::EventType::LeftMouseDown, base(*view, path.front()), number, now(), flags, clicks), true);
        view->mouseDown(*app().nextEvent(pf::LeftMouseDownMask, now(), pf::RunLoopMode::Default, true));
        // What the gesture left (a click's release, the rest of a failed drag) goes to the
        // application's loop, which has nothing to do with it.
        while (app().nextEvent(pf::AnyEventMask, at, pf::RunLoopMode::Default, true)) {
        }
    }
    void click(pf::Point p, unsigned flags = 0, int clicks = 1) { drag({p}, flags, 0.01, clicks); }

    std::vector<ZCGraphic*> selection() const
    {
        std::vector<ZCGraphic*> list;
        for (const pf::Ref<ZCGraphic>& g : view->selectedGraphics())
            list.push_back(g.get());
        return list;
    }

    pf::Ref<CMEditLedger> ledger = pf::make<CMEditLedger>();
    TestLedgerLocator locator{ledger.get()};
    pf::Ref<ZCCanvas> canvas;
    pf::Ref<pf::ScrollView> scroll;
    pf::Ref<ZCCanvasView> view;
};
