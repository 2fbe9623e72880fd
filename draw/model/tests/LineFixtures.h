/*
 * Builds vertices and lines on the fixture's canvas for the line tests and records what a graphic
 * draws. A test makes a line with lineThrough, draws it into a recording context with drawn, and
 * passes the operations to strokedPath to get the points that were stroked.
 */
#pragma once

#include "ModelFixtures.h"

#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCLinePath.h>
#include <ZeltDraw/ZCVertex.h>
#include <initializer_list>
#include <pf/RecordingContext.h>
#include <string>
#include <vector>

class LineTest : public ModelTest {
protected:
    pf::Ref<ZCVertex> vertexAt(pf::Point p)
    {
        pf::Ref<ZCVertex> v = ZCGraphic::graphicWithCanvas<ZCVertex>(canvas.get());
        v->setPoint(p);
        canvas->addGraphic(*v);
        return v;
    }

    // A line of the canvas through new vertices at the points, with its path computed.
    pf::Ref<ZCLineGraphic> lineThrough(
        std::initializer_list<pf::Point> points, int shape = ZCLineGraphic::Straight)
    {
        pf::Ref<ZCLineGraphic> line = ZCGraphic::graphicWithCanvas<ZCLineGraphic>(canvas.get());
        for (pf::Point p : points)
            line->addCorner(*vertexAt(p));
        canvas->addGraphic(*line);
        // The shape is set before update, so that the path computed is of that shape.
        line->setLineShape(shape);
        line->update();
        return line;
    }

    // What drawing the graphic sends to a context.
    std::vector<pf::RecordedOperation> drawn(
        ZCGraphic& g, pf::Destination destination = pf::Destination::Screen)
    {
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make(destination);
        // Drawing goes to the recording context for as long as this object lives, which is until
        // the function returns.
        pf::GraphicsContext::Focus focus(*context);
        g.drawGraphic();
        return context->operations();
    }

    // The coordinates of the first stroked user path, as points.
    static std::vector<pf::Point> strokedPath(const std::vector<pf::RecordedOperation>& operations)
    {
        std::vector<pf::Point> points;
        for (const pf::RecordedOperation& op : operations)
            if (op.name == "ustroke") {
                // The first four operands are the path's bounding box, so the points start at
                // index 4.
                for (std::size_t i = 4; i + 1 < op.operands.size(); i += 2)
                    points.push_back(
                        {static_cast<float>(op.operands[i]), static_cast<float>(op.operands[i + 1])});
                // Stopping at the first stroke leaves out decorations that are outlined after the
                // line.
                break;
            }
        return points;
    }
};
