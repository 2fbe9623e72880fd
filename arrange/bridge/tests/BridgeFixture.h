#pragma once

// The canvas fixture, its view filling the window, with symbols and lines between them, with bends.

#include <ZeltArrange/ZCLCleanUp.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <testsupport/CanvasFixture.h>
#include <testsupport/CanvasLines.h>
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
    ZCLineGraphic& line(
        ZCGraphic* tail, ZCGraphic* head, std::vector<pf::Point> bends = {}, pf::Point freeEnd = {300, 300})
    {
        auto end
            = [&](ZCGraphic* attached) { return attached ? LineCorner(*attached) : LineCorner(freeEnd); };
        std::vector<LineCorner> corners{end(tail)};
        corners.insert(corners.end(), bends.begin(), bends.end());
        corners.push_back(end(head));
        return addLine(*canvas, corners, false);
    }

    void select(std::vector<ZCGraphic*> graphics)
    {
        view->clearSelection();
        for (ZCGraphic* g : graphics)
            view->addGraphicToSelection(*g);
    }
};
