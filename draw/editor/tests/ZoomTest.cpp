/*
 * The view's zoom is changed directly, by fitting, and by clicks and boxes of the zoom tool, and
 * the tests check the resulting factor and which part of the canvas is visible. Mouse points and
 * graphics are in canvas units, while the clip view is measured in screen points, so the visible
 * area shrinks as the zoom grows. A zoom also moves the visible area, so tests that need a certain
 * scroll position set it after zooming.
 */
#include "EditorFixture.h"

#include <cmath>
#include <limits>

using ZoomTest = EditorTest;

TEST_F(ZoomTest, ZoomScalesTheViewAndKeepsCanvasCoordinates)
{
    ZCSymbolGraphic& g = symbol({{20, 20}, {10, 10}});
    view->zoomTo(2);
    EXPECT_EQ(view->zoom(), 2);
    EXPECT_EQ(view->canvasViewData().zoom(), 2);
    // The frame grows with the zoom, 600 by 400 times 2, while the bounds keep canvas units; that
    // is why the graphic's origin stays put.
    EXPECT_EQ(view->frame().size, (pf::Size{1200, 800}));
    EXPECT_EQ(view->bounds().size, (pf::Size{600, 400}));
    EXPECT_EQ(g.bounds().origin, (pf::Point{20, 20}));
}

TEST_F(ZoomTest, FactorsThatCannotScaleAreIgnored)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own case: it compares false with everything, so a check for factor <= 0 alone
    // would let it through.
    for (float factor : {0.0f, -2.0f, nan, inf}) {
        view->zoomTo(factor);
        EXPECT_EQ(view->zoom(), 1) << factor;
    }
    // Fitting a canvas without pages asks for an infinite factor.
    canvas->setPageSize({0, 0});
    view->canvasViewData().updateViewSize();
    view->zoomToFit();
    EXPECT_EQ(view->zoom(), 1);
    EXPECT_TRUE(std::isfinite(view->bounds().size.width));
}

TEST_F(ZoomTest, RepeatedHalvingStaysPositive)
{
    // In float, plain halving from 1 reaches 2^-149, the smallest positive value, after 149 steps
    // and 0 at the next, so 200 steps go well past the point where a lower limit must hold.
    for (int i = 0; i < 200; ++i)
        view->zoomTo(view->zoom() / 2);
    EXPECT_GT(view->zoom(), 0);
    EXPECT_TRUE(std::isfinite(view->bounds().size.width));
}

TEST_F(ZoomTest, ZoomToFitTakesTheSmallerRatio)
{
    // 300 / 600 and 200 / 400 both give 0.5.
    view->zoomToFit();
    EXPECT_EQ(view->zoom(), 0.5f);
}

TEST_F(ZoomTest, TheCurrentFactorDoesNothingNotEvenAScroll)
{
    scroll->contentView()->scrollToPoint({50, 50});
    view->zoomTo(1);
    EXPECT_EQ(view->visibleRect().origin, (pf::Point{50, 50}));
}

TEST_F(ZoomTest, AZoomCentresOnTheSelection)
{
    ZCSymbolGraphic& g = symbol({{400, 300}, {20, 20}});
    view->addGraphicToSelection(g);
    view->zoomTo(2);
    // At zoom 2 the clip view shows 150 by 100 units, here about (335, 260) to (485, 360), so the
    // canvas edges don't shift the centre.
    pf::Rect v = view->visibleRect();
    EXPECT_NEAR(v.origin.x + v.size.width / 2, 410, 1);
    EXPECT_NEAR(v.origin.y + v.size.height / 2, 310, 1);
}

TEST_F(ZoomTest, ClicksInTheZoomModeDoubleOrHalve)
{
    view->setGraphicsMode(ZCMode::Zoom);
    view->setGraphicsMode(ZCMode::Zoom);
    click({100, 100});
    EXPECT_EQ(view->zoom(), 2);
    // Two alternate clicks take 2 to 1 and then to 0.5.
    click({100, 100}, {.flags = pf::modifier::Alternate});
    click({100, 100}, {.flags = pf::modifier::Alternate});
    EXPECT_EQ(view->zoom(), 0.5f);
}

TEST_F(ZoomTest, AZoomBoxMustExceedTwentyScreenPoints)
{
    view->zoomTo(2);
    view->setGraphicsMode(ZCMode::Zoom);
    view->setGraphicsMode(ZCMode::Zoom);
    scroll->contentView()->scrollToPoint({0, 0});
    // 9 units at zoom 2 are 18 screen points, too small for a box; the drag doesn't count as a
    // click either, which would have doubled the zoom.
    drag({{10, 10}, {15, 15}, {19, 19}});
    EXPECT_EQ(view->zoom(), 2);
    // 100 by 50 canvas units into a clip view of 300 by 200 points.
    drag({{10, 10}, {60, 30}, {110, 60}});
    // The smaller of 300 / 100 = 3 and 200 / 50 = 4, so the whole box fits.
    EXPECT_EQ(view->zoom(), 3);
    EXPECT_EQ(view->canvasMode(), ZCMode::Zoom);
}

// A 600 by 400 canvas in a 300 by 200 clip view. Each case starts at a zoom with the visible area's
// top left at a canvas point, zooms by the menu's factor or by a click of the zoom tool, and checks
// where the visible area is centred and that the clip view shows nothing but the document.
TEST_F(ZoomTest, ZoomingInAndOutKeepsItsCentreInsideTheDocument)
{
    enum class By { Menu, Click, AlternateClick };
    struct Case {
        const char* what;
        float zoom;
        pf::Point topLeft;
        pf::Rect selected; // none when empty
        By by;
        float factor; // the menu's
        pf::Point click;
        pf::Point centre;
    };
    // Edge cases stop where the visible area meets the canvas edge: at zoom 1 it is 300 by 200, so
    // its centre gets no further than (600 - 150, 400 - 100) = (450, 300), though the selection's
    // centre is (570, 370).
    const Case cases[] = {
        {"in, the visible centre", 1, {100, 100}, {}, By::Menu, 2, {}, {250, 200}},
        {"out, the visible centre", 2, {200, 150}, {}, By::Menu, 1, {}, {275, 200}},
        {"out to a quarter, the whole canvas", 1, {200, 150}, {}, By::Menu, 0.25f, {}, {300, 200}},
        {"in, the selection", 1, {0, 0}, {{400, 300}, {20, 20}}, By::Menu, 2, {}, {410, 310}},
        {"out, the selection", 2, {350, 250}, {{360, 280}, {20, 20}}, By::Menu, 1, {}, {370, 290}},
        {"out, a selection at the edge", 2, {0, 0}, {{560, 360}, {20, 20}}, By::Menu, 1, {}, {450, 300}},
        {"in, a click", 1, {0, 0}, {}, By::Click, 0, {250, 180}, {250.5f, 180.5f}},
        {"out, an alternate click", 2, {175, 130}, {}, By::AlternateClick, 0, {250, 180}, {250.5f, 180.5f}},
        {"out, an alternate click at the edge", 2, {450, 300}, {}, By::AlternateClick, 0, {590, 390},
            {450, 300}},
    };
    pf::ClipView& clip = *scroll->contentView();
    for (const Case& c : cases) {
        // A selection left from the previous case would decide the centre of this one's zooms.
        canvas->graphicsList().removeAllObjects();
        view->clearSelection();
        view->zoomTo(c.zoom);
        view->scrollPoint(c.topLeft);
        ASSERT_EQ(view->visibleRect().origin, c.topLeft) << c.what;
        if (!pf::isEmptyRect(c.selected))
            view->addGraphicToSelection(symbol(c.selected));
        float expected = c.factor;
        if (c.by == By::Menu) {
            view->zoomTo(c.factor);
        } else {
            view->setGraphicsMode(ZCMode::Zoom);
            bool alternate = c.by == By::AlternateClick;
            click(c.click, {.flags = alternate ? pf::modifier::Alternate : 0u});
            expected = alternate ? c.zoom / 2 : c.zoom * 2;
        }
        EXPECT_EQ(view->zoom(), expected) << c.what;
        pf::Rect v = view->visibleRect();
        EXPECT_NEAR(v.midX(), c.centre.x, 1) << c.what;
        EXPECT_NEAR(v.midY(), c.centre.y, 1) << c.what;
        // The clip view's own bounds are compared because they can reach past the document. Only
        // the 0.25 case does so: the document is then 150 by 100 points in a 300 by 200 view.
        pf::Rect document = clip.documentRect();
        pf::Rect shown = clip.bounds();
        // Along an axis where the document is smaller than the clip view it is shown from its start.
        bool wide = document.size.width >= shown.size.width;
        bool high = document.size.height >= shown.size.height;
        EXPECT_TRUE(wide ? shown.minX() >= document.minX() && shown.maxX() <= document.maxX()
                         : shown.minX() == document.minX())
            << c.what;
        EXPECT_TRUE(high ? shown.minY() >= document.minY() && shown.maxY() <= document.maxY()
                         : shown.minY() == document.minY())
            << c.what;
    }
}
