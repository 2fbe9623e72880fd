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
        if (failOnDrag)
            throw pf::Exception("Test", "drag failed");
        steps.push_back("dragged");
    }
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
    // Queues a first move of 3 points that starts the drag (and is taken by the threshold), the
    // drags (at their times from now) and the release, then presses at `down`.
    void drag(ZDDragger& dragger, pf::Point down, std::vector<std::pair<pf::Point, double>> moves,
        double releaseAt, const pf::Rect* bounds = nullptr)
    {
        int number = window->windowNumber();
        double start = now();
        app().postEvent(
            *mouse(pf::EventType::LeftMouseDragged, {down.x + 3, down.y}, number, start + 0.0001));
        for (const auto& [point, at] : moves)
            app().postEvent(*mouse(pf::EventType::LeftMouseDragged, point, number, start + at));
        pf::Point last = moves.empty() ? down : moves.back().first;
        app().postEvent(*mouse(pf::EventType::LeftMouseUp, last, number, start + releaseAt));
        pf::Ref<pf::Event> press = mouse(pf::EventType::LeftMouseDown, down, number, start);
        dragger.dragImage(*image, *window, bounds, *press, {-5, -5});
    }

    pf::Ref<pf::Image> image = pf::Image::make({20, 10});
};

TEST_F(DraggerTest, TheMouseMustMoveMoreThanTwoPointsToDrag)
{
    for (float distance : {2.0f, 2.5f}) {
        SCOPED_TRACE(distance);
        pf::Ref<RecordingDragger> dragger = pf::make<RecordingDragger>();
        int number = window->windowNumber();
        app().postEvent(*mouse(pf::EventType::LeftMouseDragged, {50 + distance, 50}, number, now() + 0.01));
        app().postEvent(*mouse(pf::EventType::LeftMouseUp, {50 + distance, 50}, number, now() + 0.02));
        pf::Ref<pf::Event> press = mouse(pf::EventType::LeftMouseDown, {50, 50}, number, now());
        dragger->dragImage(*image, *window, nullptr, *press, {-5, -5});
        std::vector<std::string> expected;
        if (distance > 2)
            expected = {"begin", "dropped"};
        EXPECT_EQ(dragger->steps, expected);
    }
}

TEST_F(DraggerTest, ConstraintsAndBordersDecideWhereTheImageGoes)
{
    using P = pf::Point;
    const pf::Rect narrow{{0, 0}, {15, 200}};
    const pf::Rect box{{0, 0}, {100, 100}};
    struct Case {
        const char* what;
        int constraint;
        int border;
        const pf::Rect* bounds;
        std::vector<P> path;
        std::vector<P> places;
    };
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
        std::vector<std::pair<P, double>> moves;
        double at = 0;
        for (P point : each.path)
            moves.push_back({point, at += 0.001});
        drag(*dragger, {50, 50}, moves, at + 0.001, each.bounds);
        ASSERT_EQ(dragger->places.size(), each.places.size());
        for (std::size_t i = 0; i < each.places.size(); ++i) {
            EXPECT_FLOAT_EQ(dragger->places[i].x, each.places[i].x);
            EXPECT_FLOAT_EQ(dragger->places[i].y, each.places[i].y);
        }
        EXPECT_FLOAT_EQ(dragger->homePoint().x, 45);
    }
}

TEST_F(DraggerTest, PeriodicEventsComeOnlyWhileTheMouseStandsStill)
{
    pf::Ref<RecordingDragger> dragger = pf::make<RecordingDragger>();
    double start = now();
    drag(*dragger, {50, 50}, {{{60, 60}, 0.001}, {{61, 60}, 0.3}}, 0.5);
    ASSERT_FALSE(dragger->timerTimes.empty());
    std::vector<double> beforeMove, afterMove;
    for (double time : dragger->timerTimes)
        (time < start + 0.3 ? beforeMove : afterMove).push_back(time - start);
    ASSERT_FALSE(beforeMove.empty());
    ASSERT_FALSE(afterMove.empty());
    EXPECT_NEAR(beforeMove.front(), 0.101, 0.002);
    EXPECT_NEAR(afterMove.front(), 0.4, 0.002);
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
    EXPECT_EQ(&pf::Cursor::currentCursor(), link);
    dragger->setArrowCursor();
    EXPECT_EQ(&pf::Cursor::currentCursor(), &pf::Cursor::arrowCursor());
}

TEST_F(DraggerTest, AFailingHookLeavesTheWindowAsItWas)
{
    window->setAcceptsMouseMovedEvents(false);
    pf::Ref<RecordingDragger> dragger = pf::make<RecordingDragger>();
    dragger->failOnDrag = true;
    EXPECT_THROW(drag(*dragger, {50, 50}, {{{60, 60}, 0.001}, {{70, 60}, 0.002}}, 0.003), pf::Exception);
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
    void draggerTimerEvent(ZDRectDragger&, pf::Event&) override { }
    std::vector<std::string> heard;
    pf::Size size;
};

TEST_F(DraggerTest, RectangleDragsForwardEachStepToTheDelegate)
{
    pf::View& view = add(pf::make<pf::View>());
    view.setFrame({{10, 10}, {200, 150}});
    Listener listener;
    pf::Ref<ZDRectDragger> dragger = pf::make<ZDRectDragger>();
    dragger->setDelegate(&listener);
    int number = window->windowNumber();
    app().postEvent(*mouse(pf::EventType::LeftMouseDragged, {53, 50}, number, now() + 0.0005));
    app().postEvent(*mouse(pf::EventType::LeftMouseDragged, {70, 70}, number, now() + 0.001));
    app().postEvent(*mouse(pf::EventType::LeftMouseUp, {70, 70}, number, now() + 0.002));
    pf::Ref<pf::Event> press = mouse(pf::EventType::LeftMouseDown, {50, 50}, number, now());
    dragger->dragImageInRect({{30, 30}, {40, 20}}, view, {{0, 0}, {200, 150}}, *press, pf::Color::clear());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"will", "did", "dropped"}));
    EXPECT_FLOAT_EQ(listener.size.width, 42);
    EXPECT_FLOAT_EQ(listener.size.height, 22);
    // The image keeps its offset from the mouse: the rectangle's corner sat 10 points below and left.
    EXPECT_FLOAT_EQ(dragger->currentRect().origin.x, 60);
    EXPECT_FLOAT_EQ(dragger->currentRect().origin.y, 60);
}

} // namespace
