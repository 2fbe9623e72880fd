#include <pf/ScrollView.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>

namespace {

class FlippedView final : public pf::View {
public:
    using pf::View::View;
    bool isFlipped() const override { return true; }
};

class PlainView final : public pf::View {
public:
    using pf::View::View;
};

// A window of 400 by 300 holding `scaled`, a flipped view at (50, 40) of 200 by 100 whose coordinates
// are doubled and start at (10, 5), and inside it `inner`, a view that is not flipped, at (20, 10)
// of 40 by 20.
class ViewGeometryTest : public AppKitTest {
protected:
    ViewGeometryTest()
    {
        window = pf::Window::make(pf::makeRect(0, 0, 400, 300));
        scaled = pf::make<FlippedView>(pf::makeRect(50, 40, 200, 100));
        inner = pf::make<PlainView>(pf::makeRect(20, 10, 40, 20));
        window->contentView()->addSubview(*scaled);
        scaled->scaleUnitSquareToSize({2, 2});
        scaled->setBoundsOrigin({10, 5});
        scaled->addSubview(*inner);
    }

    pf::Ref<pf::Window> window;
    pf::Ref<FlippedView> scaled;
    pf::Ref<PlainView> inner;
};

TEST_F(ViewGeometryTest, PointsConvertBetweenAFlippedScaledViewAndItsWindow)
{
    struct Case {
        const pf::View* view;
        pf::Point inView;
        pf::Point inWindow;
    };
    const Case cases[]{
        {scaled.get(), {10, 5}, {50, 140}}, // the bounds origin is the frame's top left corner
        {scaled.get(), {60, 30}, {150, 90}},
        {scaled.get(), {110, 55}, {250, 40}}, // the bottom right corner
        {scaled.get(), {0, 0}, {30, 150}},
        {inner.get(), {0, 0}, {70, 90}}, // not flipped inside a flipped view: its origin is at the bottom
        {inner.get(), {40, 20}, {150, 130}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.view->convertPointToView(c.inView, nullptr), c.inWindow)
            << c.inView.x << ", " << c.inView.y;
        EXPECT_EQ(c.view->convertPoint(c.inWindow, nullptr), c.inView)
            << c.inWindow.x << ", " << c.inWindow.y;
    }
    EXPECT_EQ(inner->convertPoint({60, 30}, scaled.get()), (pf::Point{40, 0}));
    EXPECT_EQ(scaled->convertSizeToView({1, 1}, nullptr), (pf::Size{2, 2}));
    EXPECT_EQ(
        scaled->convertRectToView(pf::makeRect(10, 5, 100, 50), nullptr), pf::makeRect(50, 40, 200, 100));
    EXPECT_EQ(scaled->bounds(), pf::makeRect(10, 5, 100, 50));
    EXPECT_TRUE(inner->isRotatedOrScaledFromBase());
    EXPECT_FALSE(window->contentView()->isRotatedOrScaledFromBase());
}

TEST_F(ViewGeometryTest, HitTestingFindsTheDeepestViewUnderAPoint)
{
    pf::View& content = *window->contentView();
    EXPECT_EQ(content.hitTest({60, 130}), scaled.get());
    EXPECT_EQ(content.hitTest({100, 120}), inner.get());
    EXPECT_EQ(content.hitTest({10, 10}), &content);
    EXPECT_EQ(content.hitTest({500, 10}), nullptr);
}

TEST_F(ViewGeometryTest, TheVisibleRectangleIsWhatTheAncestorsLeave)
{
    inner->setFrame(pf::makeRect(90, 40, 40, 20)); // sticks out past the scaled view's right and bottom
    EXPECT_EQ(inner->visibleRect(), pf::makeRect(0, 5, 20, 15));
    inner->setFrameOrigin({500, 500});
    EXPECT_EQ(inner->visibleRect(), pf::ZeroRect);
}

TEST_F(ViewGeometryTest, SubviewsFollowTheirAutoresizingMasks)
{
    auto holder = pf::make<PlainView>(pf::makeRect(0, 0, 100, 100));
    holder->setAutoresizesSubviews(true);
    struct Case {
        unsigned mask;
        pf::Rect after;
    };
    using namespace pf::autoresize;
    const Case cases[]{
        {NotSizable, pf::makeRect(10, 10, 20, 20)},
        {WidthSizable | HeightSizable, pf::makeRect(10, 10, 110, 70)},
        {MinXMargin | MaxYMargin, pf::makeRect(100, 10, 20, 20)},
        {MinXMargin | WidthSizable | MaxXMargin, pf::makeRect(40, 10, 50, 20)},
        {MinYMargin | HeightSizable, pf::makeRect(10, 35, 20, 45)},
    };
    for (const auto& c : cases) {
        auto child = pf::make<PlainView>(pf::makeRect(10, 10, 20, 20));
        child->setAutoresizingMask(c.mask);
        holder->setFrameSize({100, 100});
        holder->addSubview(*child);
        holder->setFrameSize({190, 150});
        EXPECT_EQ(child->frame(), c.after) << c.mask;
        child->removeFromSuperview();
    }
}

TEST_F(ViewGeometryTest, ScrollingShowsARectangleWithTheLeastMovement)
{
    auto scrollView = pf::make<pf::ScrollView>(pf::makeRect(0, 0, 100, 80));
    auto document = pf::make<FlippedView>(pf::makeRect(0, 0, 400, 300));
    scrollView->setDocumentView(document.get());
    window->contentView()->addSubview(*scrollView);
    ASSERT_EQ(document->visibleRect(), pf::makeRect(0, 0, 100, 80));
    struct Case {
        pf::Rect shown;
        bool scrolls;
        pf::Rect visible;
    };
    const Case cases[]{
        {pf::makeRect(10, 10, 20, 20), false, pf::makeRect(0, 0, 100, 80)},
        {pf::makeRect(150, 100, 20, 20), true, pf::makeRect(70, 40, 100, 80)},
        {pf::makeRect(0, 0, 10, 10), true, pf::makeRect(0, 0, 100, 80)},
        {pf::makeRect(50, 50, 300, 10), true,
            pf::makeRect(50, 0, 100, 80)}, // wider than the view: its near edge
        {pf::makeRect(390, 290, 50, 50), true, pf::makeRect(300, 220, 100, 80)}, // never past the document
    };
    for (const auto& c : cases) {
        EXPECT_EQ(document->scrollRectToVisible(c.shown), c.scrolls) << c.shown.origin.x;
        EXPECT_EQ(document->visibleRect(), c.visible) << c.shown.origin.x;
    }
    EXPECT_EQ(document->enclosingScrollView(), scrollView.get());
    EXPECT_TRUE(scrollView->contentView()->isFlipped());
}

// A document view whose frame changes under its clip view keeps the clip view inside it: scrolled
// to its far corner, it shrinks, moves or grows, and the scroll position follows only as needed.
TEST_F(ViewGeometryTest, AClipViewStaysInsideItsDocumentWhenTheDocumentChanges)
{
    struct Case {
        pf::Rect frame;
        pf::Point origin;
    };
    const Case cases[]{
        {pf::makeRect(0, 0, 200, 150), {100, 70}}, // smaller: pulled back to its far edges
        {pf::makeRect(0, 0, 800, 600), {300, 220}}, // larger: stays
        {pf::makeRect(320, 240, 400, 300), {320, 240}}, // moved past the position
        {pf::makeRect(0, 0, 60, 40), {0, 0}}, // smaller than the clip view: shown from its start
    };
    auto scrollView = pf::make<pf::ScrollView>(pf::makeRect(0, 0, 100, 80));
    auto document = pf::make<FlippedView>(pf::makeRect(0, 0, 400, 300));
    scrollView->setDocumentView(document.get());
    window->contentView()->addSubview(*scrollView);
    pf::ClipView& clip = *scrollView->contentView();
    for (const auto& c : cases) {
        document->setFrame(pf::makeRect(0, 0, 400, 300));
        clip.scrollToPoint({300, 220});
        ASSERT_EQ(clip.bounds().origin, (pf::Point{300, 220}));
        document->setFrame(c.frame);
        EXPECT_EQ(clip.bounds().origin, c.origin) << c.frame.size.width;
    }
}

} // namespace
