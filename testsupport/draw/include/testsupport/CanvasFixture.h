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

    // Gestures at points of the canvas view, whose press goes to the view itself (it may be larger
    // than the window); each drag event is a step of its own.
    void drag(const std::vector<pf::Point>& path, GestureOptions options = {})
    {
        Hand(*view, Hand::ToView).drag(path, options);
    }
    void click(pf::Point p, GestureOptions options = {}) { Hand(*view, Hand::ToView).click(p, options); }
};
