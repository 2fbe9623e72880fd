/*
 * Plays whole mouse gestures through ZDDragger and ZDRectDragger and checks which hooks run, where
 * the image lands, when periodic events come and what state is left afterwards. A gesture is a
 * path of window points: pressAlong queues what follows the press, and the drag call then works
 * through the queue before it returns, so a test can read the results straight after it.
 * RecordingDragger collects them by overriding the hooks, Listener by being the delegate. The
 * cursor test alone needs no gesture.
 */
#include <ZeltFolio/ZDDragger.h>
#include <functional>
#include <pf/Color.h>
#include <pf/Cursor.h>
#include <pf/Exception.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <testsupport/ControlFixture.h>

namespace {

// Writes down every hook with the image's place after it.
class RecordingDragger : public ZDDragger {
public:
    void beginningDrag(pf::Event&) override { steps.push_back("begin"); }
    void imageDragged(pf::Event&) override
    {
        // Throws before the push, so a failing drag leaves no "dragged" in steps.
        if (failOnDrag)
            throw pf::Exception("Test", "drag failed");
        steps.push_back("dragged");
    }
    // Places come from this hook alone and it adds nothing to steps, so the two lists can't be
    // matched index by index.
    void imageDidDrag(pf::Event&) override { places.push_back(currentRect().origin); }
    void imageDropped(pf::Event&) override { steps.push_back("dropped"); }
    void timerEvent(pf::Event&) override { timerTimes.push_back(pf::RunLoop::current().now()); }

    std::vector<std::string> steps;
    std::vector<pf::Point> places;
    std::vector<double> timerTimes;
    bool failOnDrag{false};
};

class DraggerTest : public ControlTest {
protected:
    // The press of a gesture along the path (the window's base coordinates), a step every `interval`
    // seconds; what follows the press is posted ahead.
    pf::Ref<pf::Event> pressAlong(const std::vector<pf::Point>& path, double interval)
    {
        return Hand(*window->contentView()).post(Gesture(path, {.interval = interval}));
    }

    // Presses at the path's first point, moves 3 points right (the move that starts the drag, taken
    // by the threshold), drags through the rest of the path and lets go at its last point.
    void drag(ZDDragger& dragger, std::vector<pf::Point> path, double interval = 0.001,
        const pf::Rect* bounds = nullptr)
    {
        // The path is taken by value because it gains a point here; it must not be empty. {50,
        // 50}, {60, 70} becomes {50, 50}, {53, 50}, {60, 70}.
        path.insert(path.begin() + 1, {path.front().x + 3, path.front().y});
        // The temporary Ref from pressAlong lives until the end of this statement, which keeps the
        // press alive for the whole drag. The offset {-5, -5} puts the image's origin at {45, 45}
        // for a press at {50, 50}.
        dragger.dragImage(*image, *window, bounds, *pressAlong(path, interval), {-5, -5});
    }

    pf::Ref<pf::Image> image = pf::Image::make({20, 10});
};

TEST_F(DraggerTest, TheMouseMustMoveMoreThanTwoPointsToDrag)
{
    // 2 is exactly the threshold and must not start a drag; 2.5 is just past it.
    for (float distance : {2.0f, 2.5f}) {
        SCOPED_TRACE(distance);
        pf::Ref<RecordingDragger> dragger = pf::make<RecordingDragger>();
        pf::Ref<pf::Event> press = pressAlong({{50, 50}, {50 + distance, 50}}, 0.01);
        dragger->dragImage(*image, *window, nullptr, *press, {-5, -5});
        std::vector<std::string> expected;
        // No "dragged" is expected: the move that crosses the threshold starts the drag but isn't
        // reported as a step of it. Below the threshold even "dropped" stays away.
        if (distance > 2)
            expected = {"begin", "dropped"};
        EXPECT_EQ(dragger->steps, expected);
    }
}

TEST_F(DraggerTest, ConstraintsAndBordersDecideWhereTheImageGoes)
{
    using P = pf::Point;
    // Narrower than the 20 point image, so the image can't fit and clamping has to pick an edge.
    const pf::Rect narrow{{0, 0}, {15, 200}};
    const pf::Rect box{{0, 0}, {100, 100}};
    struct Case {
        const char* what;
        int constraint;
        int border;
        const pf::Rect* bounds;
        // Leaves out the press at {50, 50} and the threshold move; places then holds one entry for
        // each point here.
        std::vector<P> path;
        std::vector<P> places;
    };
    // Unhindered, a place is the mouse less 5 on both axes. A constraint holds the other axis at
    // its home value of 45. In the narrow bounds x becomes 15 - 20 = -5, so the right edges meet.
    // With border 2, leaving the box puts the image at {45, 45} until the mouse returns. With
    // border 1 and no bounds, x stops at 280, where the image's right edge is at 300.
    const std::vector<Case> cases{
        {"free", 0, 0, nullptr, {{60, 70}}, {{55, 65}}},
        {"horizontal", 1, 0, nullptr, {{60, 70}, {80, 10}}, {{55, 45}, {75, 45}}},
        {"vertical", 2, 0, nullptr, {{60, 70}}, {{45, 65}}},
        {"clamped to narrow bounds", 0, 1, &narrow, {{60, 70}}, {{-5, 65}}},
        {"sent home and back", 0, 2, &box, {{120, 50}, {60, 60}}, {{45, 45}, {55, 55}}},
        {"kept in the content view", 0, 1, nullptr, {{400, 50}}, {{280, 45}}},
        {"free to leave", 0, 0, nullptr, {{400, 50}}, {{395, 45}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        pf::Ref<RecordingDragger> dragger = pf::make<RecordingDragger>();
        dragger->setConstraint(each.constraint).setBorderBehaviour(each.border);
        std::vector<P> path{{50, 50}};
        path.insert(path.end(), each.path.begin(), each.path.end());
        drag(*dragger, path, 0.001, each.bounds);
        // Stops the test on a mismatch, since the loop below indexes both lists by the same count.
        ASSERT_EQ(dragger->places.size(), each.places.size());
        for (std::size_t i = 0; i < each.places.size(); ++i) {
            EXPECT_FLOAT_EQ(dragger->places[i].x, each.places[i].x);
            EXPECT_FLOAT_EQ(dragger->places[i].y, each.places[i].y);
        }
        // Home is 50 - 5 whatever the case did: neither the threshold move nor the borders may
        // shift it.
        EXPECT_FLOAT_EQ(dragger->homePoint().x, 45);
    }
}

TEST_F(DraggerTest, PeriodicEventsComeOnlyWhileTheMouseStandsStill)
{
    pf::Ref<RecordingDragger> dragger = pf::make<RecordingDragger>();
    // Taken before the gesture is posted, so the times below count from the press.
    double start = now();
    // A step every 0.305 s: the drag starts at 0.305 and moves at 0.61 and 0.915. Each move puts the
    // periodic events off for 0.1 s; then they come every 0.01 s until the next.
    drag(*dragger, {{50, 50}, {60, 60}, {61, 60}}, 0.305);
    ASSERT_FALSE(dragger->timerTimes.empty());
    std::vector<double> beforeMove, afterMove;
    for (double time : dragger->timerTimes)
        (time < start + 0.915 ? beforeMove : afterMove).push_back(time - start);
    ASSERT_FALSE(beforeMove.empty());
    ASSERT_FALSE(afterMove.empty());
    // 0.61 + 0.1. The 0.305 s between the start of the drag and the first move would have had room
    // for periodic events, so this also checks that none come before that move.
    EXPECT_NEAR(beforeMove.front(), 0.71, 0.002);
    // 0.915 + 0.1: the second move starts the wait afresh.
    EXPECT_NEAR(afterMove.front(), 1.015, 0.002);
    for (std::size_t i = 1; i < beforeMove.size(); ++i)
        EXPECT_NEAR(beforeMove[i] - beforeMove[i - 1], 0.01, 1e-6);
    EXPECT_FALSE(app().arePeriodicEventsRunning());
}

TEST_F(DraggerTest, TheLinkCursorIsTheLibrarysImageHeldAtItsCorner)
{
    pf::Cursor* link = ZDDragger::linkCursor();
    ASSERT_NE(link, nullptr);
    EXPECT_FLOAT_EQ(link->hotSpot().x, 0);
    EXPECT_FLOAT_EQ(link->hotSpot().y, 0);
    pf::Ref<ZDDragger> dragger = pf::make<ZDDragger>();
    dragger->setLinkCursor();
    // Compares addresses, so linkCursor must hand out the same object that setLinkCursor puts in
    // place.
    EXPECT_EQ(&pf::Cursor::currentCursor(), link);
    dragger->setArrowCursor();
    EXPECT_EQ(&pf::Cursor::currentCursor(), &pf::Cursor::arrowCursor());
}

TEST_F(DraggerTest, AFailingHookLeavesTheWindowAsItWas)
{
    // Sets a known value first, so that the last check can tell whether it survived the exception.
    window->setAcceptsMouseMovedEvents(false);
    pf::Ref<RecordingDragger> dragger = pf::make<RecordingDragger>();
    dragger->failOnDrag = true;
    EXPECT_THROW(drag(*dragger, {{50, 50}, {60, 60}, {70, 60}}), pf::Exception);
    EXPECT_FALSE(window->isFlushWindowDisabled());
    EXPECT_FALSE(app().arePeriodicEventsRunning());
    EXPECT_FALSE(window->acceptsMouseMovedEvents());
}

// Hears what a rectangle drag forwards.
class Listener : public ZDRectDraggerDelegate {
public:
    void draggerWillDrag(ZDRectDragger&, pf::Event&) override { heard.push_back("will"); }
    void draggerDidDrag(ZDRectDragger&, pf::Event&) override { heard.push_back("did"); }
    void draggerDropped(ZDRectDragger& dragger, pf::Event&) override
    {
        heard.push_back("dropped");
        size = dragger.dragImage()->size();
    }
    // Left empty so that heard depends on the gesture alone and not on timing.
    void draggerTimerEvent(ZDRectDragger&, pf::Event&) override { }
    std::vector<std::string> heard;
    pf::Size size;
};

TEST_F(DraggerTest, RectangleDragsForwardEachStepToTheDelegate)
{
    pf::View& view = add(pf::make<pf::View>());
    view.setFrame({{10, 10}, {200, 150}});
    // Declared before the dragger so that it is destroyed after it; the dragger is given its
    // address.
    Listener listener;
    pf::Ref<ZDRectDragger> dragger = pf::make<ZDRectDragger>();
    dragger->setDelegate(&listener);
    // The threshold move {53, 50} is written out here because drag() would call dragImage with the
    // fixture's own image. One move remains after it, hence a single "did".
    pf::Ref<pf::Event> press = pressAlong({{50, 50}, {53, 50}, {70, 70}}, 0.0005);
    dragger->dragImageInRect({{30, 30}, {40, 20}}, view, {{0, 0}, {200, 150}}, *press, pf::Color::clear());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"will", "did", "dropped"}));
    // The 40 by 20 rectangle gives an image one point larger on each side: 40 + 2 and 20 + 2.
    EXPECT_FLOAT_EQ(listener.size.width, 42);
    EXPECT_FLOAT_EQ(listener.size.height, 22);
    // The image keeps its offset from the mouse: the rectangle's corner sat 10 points below and left.
    EXPECT_FLOAT_EQ(dragger->currentRect().origin.x, 60);
    EXPECT_FLOAT_EQ(dragger->currentRect().origin.y, 60);
}

} // namespace
