#pragma once

// The canvas fixture, its view in a scroll view, drawn once; the undo manager takes the
// responder-chain actions that switch recording off and on.

#include <ZeltDraw/EditorRegistration.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <pf/Dictionary.h>
#include <pf/PropertyList.h>
#include <string>
#include <testsupport/CanvasFixture.h>
#include <testsupport/CanvasLines.h>
#include <vector>

class EditorTest : public CanvasTest {
protected:
    EditorTest()
        : CanvasTest(registerZeltDrawEditorClasses, true)
    {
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
        return pf::Ref<ZCLineGraphic>(&addLine(*canvas, {a, b}));
    }

    // The canvas's archive as text, less the highest identifier, which undo does not take back.
    std::string archive() const
    {
        pf::Ref<pf::MutableDictionary> d = canvas->archiveDictionary();
        d->removeObjectForKey("highestID");
        return pf::propertyListText(*d);
    }

    std::vector<ZCGraphic*> selection() const
    {
        std::vector<ZCGraphic*> list;
        for (const pf::Ref<ZCGraphic>& g : view->selectedGraphics())
            list.push_back(g.get());
        return list;
    }
};
