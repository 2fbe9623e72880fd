#pragma once

// The canvas fixture, its view filling the window, with the inspectors' classes registered.

#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLabeledLineGraphic.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/Registration.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <initializer_list>
#include <pf/Class.h>
#include <testsupport/CanvasFixture.h>
#include <testsupport/CanvasLines.h>

class PanelsTest : public CanvasTest {
protected:
    PanelsTest()
        : CanvasTest(registerZeltDrawPanelsClasses)
    {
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
    ZCGradedSymbolStyle& gradedStyle(ZCGradedSymbolGraphic& g)
    {
        return dynamic_cast<ZCGradedSymbolStyle&>(g.graphicStyle());
    }

    template <class Line = ZCLineGraphic>
    Line& line(std::initializer_list<pf::Point> points, bool select = true)
    {
        Line& l = addLine<Line>(*canvas, std::vector<LineCorner>(points.begin(), points.end()));
        if (select)
            view->addGraphicToSelection(l);
        return l;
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
};
