#pragma once

// The canvas fixture, its view filling the window, with symbols and lines between them, with bends.

#include <ZeltArrange/ZCLCleanUp.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <testsupport/CanvasFixture.h>
#include <vector>

class BridgeTest : public CanvasTest {
protected:
    BridgeTest()
        : CanvasTest(registerZeltArrangeClasses)
    {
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
};
