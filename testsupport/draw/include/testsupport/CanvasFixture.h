#pragma once

#include <ZeltDraw/ZCCanvasView.h>
#include <testsupport/CanvasWindow.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/Hand.h>
#include <vector>

// A canvas of 600 by 400 point pages shown in the test's key window (300 by 200), filling it or in a
// scroll view, with gestures at points of the canvas view.
class CanvasTest : public ControlTest, protected CanvasWindow {
protected:
    // `registerClasses` registers the classes of the library under test and those it links.
    explicit CanvasTest(void (*registerClasses)(), bool scrolled = false)
    {
        registerClasses();
        makeCanvas({600, 400});
        show(*window, scrolled);
    }

    // Presses in the canvas view at the first point, drags through the others `interval` apart (so
    // that each drag is a step of its own) and releases at the last; `flags` are held throughout.
    void drag(std::vector<pf::Point> path, unsigned flags = 0, double interval = 0.05, int clicks = 1)
    {
        Hand hand(*view, interval);
        hand.pressView(path, flags, clicks);
        hand.settle();
    }
    void click(pf::Point p, unsigned flags = 0, int clicks = 1) { drag({p}, flags, 0.01, clicks); }
};
