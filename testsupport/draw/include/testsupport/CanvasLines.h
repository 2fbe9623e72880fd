#pragma once

#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <vector>

// One corner of a line made for a test: attached to a graphic, or standing free at a point.
struct LineCorner {
    LineCorner(ZCGraphic& attachedTo)
        : graphic(&attachedTo)
    {
    }
    LineCorner(pf::Point p)
        : at(p)
    {
    }

    ZCGraphic* graphic = nullptr;
    pf::Point at{};
};

// A line of the class on the canvas through the corners, tail first. The editor puts a line's
// corners on the canvas too; with `cornersOnCanvas` false they belong to the line alone.
template <class Line = ZCLineGraphic>
Line& addLine(ZCCanvas& canvas, const std::vector<LineCorner>& corners, bool cornersOnCanvas = true)
{
    pf::Ref<Line> line = ZCGraphic::graphicWithCanvas<Line>(&canvas);
    for (const LineCorner& corner : corners) {
        pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(&canvas);
        if (!corner.graphic)
            v->setPoint(corner.at);
        line->addCorner(*v);
        if (cornersOnCanvas)
            canvas.addGraphic(*v);
        if (corner.graphic)
            v->attachToGraphic(*corner.graphic);
    }
    canvas.addGraphic(*line);
    line->update();
    return *line;
}
