/*
 * Posts mouse and key events with chosen times and checks when, in what order and in which run
 * loop mode they are handed out. Time is the test's own: waiting for an event moves it to that
 * event's time, so exact times can be compared. TrackingView runs a nested loop inside mouseDown
 * and notes what it saw, which lets a single sendEvent work through a whole gesture.
 */
#include <pf/Class.h>
#include <pf/Exception.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <vector>

namespace {

using pf::EventType;

// A view that tracks a press the way the libraries' drag loops do: it looks whether the press turns
// into a drag without taking the event, then takes drags until the mouse goes up.
class TrackingView final : public pf::View {
public:
    struct Step {
        EventType type;
        pf::Point location;
        double time;
    };

    using pf::View::View;

    void mouseDown(pf::Event& press) override
    {
        pf::Window& window = *this->window();
        double start = pf::RunLoop::current().now();
        // The last argument, false, leaves the event in the queue, so the loop below receives the
        // same event again as its first.
        pf::Ref<pf::Event> first = window.nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask,
            start + 0.25, pf::RunLoopMode::EventTracking, false);
        // Periodic stands for "nothing found", as the mask of the peek cannot let such an event
        // through.
        peeked = first ? first->type() : EventType::Periodic;
        queuedAfterPeek = pf::Application::shared().queuedEventCount();
        steps.push_back({press.type(), convertPoint(press.locationInWindow(), nullptr), start});
        while (true) {
            pf::Ref<pf::Event> event = window.nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask);
            steps.push_back({event->type(), convertPoint(event->locationInWindow(), nullptr),
                pf::RunLoop::current().now()});
            // The loop has no other end: a gesture without a mouse up would make nextEvent raise
            // once nothing more can come.
            if (event->type() == EventType::LeftMouseUp)
                break;
        }
    }
    bool isFlipped() const override { return true; }

    std::vector<Step> steps;
    EventType peeked{EventType::Periodic};
    std::size_t queuedAfterPeek{0};
};

class EventQueueTest : public AppKitTest {
protected:
    EventQueueTest()
    {
        window = pf::Window::make(pf::makeRect(100, 100, 200, 100));
        view = pf::make<TrackingView>(pf::makeRect(0, 0, 200, 100));
        window->setContentView(view.get());
        window->makeKeyAndOrderFront(nullptr);
    }

    // The time is counted from the start of the test, in seconds, and the location is in window
    // coordinates.
    void post(EventType type, pf::Point location, double after)
    {
        app().postEvent(*mouse(type, location, window->windowNumber(), start + after));
    }

    double start = now();
    pf::Ref<pf::Window> window;
    pf::Ref<TrackingView> view;
};

TEST_F(EventQueueTest, AGesturePostedAheadIsTrackedInOrderAndAtItsTimes)
{
    post(EventType::LeftMouseDown, {10, 90}, 0);
    post(EventType::LeftMouseDragged, {20, 80}, 0.1);
    post(EventType::LeftMouseDragged, {30, 70}, 0.2);
    post(EventType::LeftMouseUp, {40, 60}, 0.3);

    // Only the press is sent from here. The view's mouseDown takes the other three events itself
    // before sendEvent returns.
    app().sendEvent(
        *app().nextEvent(pf::AnyEventMask, pf::Application::DistantFuture, pf::RunLoopMode::Default, true));

    // The peek found the first drag at 0.1 and left it queued.
    EXPECT_EQ(view->peeked, EventType::LeftMouseDragged);
    // The events for 0.2 and 0.3 have been posted too, but one is counted only when its time has
    // come.
    EXPECT_EQ(view->queuedAfterPeek, 1u);
    using Step = TrackingView::Step;
    // The view is flipped: y counts down from its top edge.
    std::vector<Step> expected{
        {EventType::LeftMouseDown, {10, 10}, start},
        {EventType::LeftMouseDragged, {20, 20}, start + 0.1},
        {EventType::LeftMouseDragged, {30, 30}, start + 0.2},
        {EventType::LeftMouseUp, {40, 40}, start + 0.3},
    };
    ASSERT_EQ(view->steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view->steps[i].type, expected[i].type) << i;
        EXPECT_EQ(view->steps[i].location, expected[i].location) << i;
        EXPECT_DOUBLE_EQ(view->steps[i].time, expected[i].time) << i;
    }
    EXPECT_EQ(app().queuedEventCount(), 0u);
    EXPECT_EQ(app().currentEvent()->type(), EventType::LeftMouseUp);
}

TEST_F(EventQueueTest, APeekThatFindsNothingWaitsOutItsTime)
{
    post(EventType::LeftMouseDown, {10, 90}, 0);
    post(EventType::LeftMouseUp, {10, 90}, 0.4);
    // Taking the press first leaves a release that is due at 0.4, after the peek's limit of 0.25.
    pf::Ref<pf::Event> press
        = app().nextEvent(pf::LeftMouseDownMask, start, pf::RunLoopMode::EventTracking, true);
    ASSERT_TRUE(press);
    pf::Ref<pf::Event> peek = app().nextEvent(
        pf::LeftMouseUpMask | pf::LeftMouseDraggedMask, start + 0.25, pf::RunLoopMode::EventTracking, false);
    EXPECT_FALSE(peek);
    EXPECT_DOUBLE_EQ(now(), start + 0.25);
    // The pointer is where the last event that happened put it, not where a later one will.
    EXPECT_EQ(window->mouseLocationOutsideOfEventStream(), (pf::Point{10, 90}));
}

TEST_F(EventQueueTest, PeriodicEventsComeAfterTheDelayThenEveryPeriodOneAtATime)
{
    app().startPeriodicEvents(0.1, 0.05);
    // A second start raises while the first is still running.
    EXPECT_THROW(app().startPeriodicEvents(0.1, 0.1), pf::Exception);
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        pf::Ref<pf::Event> tick = window->nextEvent(pf::PeriodicMask);
        times.push_back(tick->timestamp() - start);
    }
    EXPECT_NEAR(times[0], 0.1, 1e-9);
    EXPECT_NEAR(times[1], 0.15, 1e-9);
    EXPECT_NEAR(times[2], 0.2, 1e-9);
    // While nobody takes them, one waits at a time.
    clock.advance(1.0, pf::RunLoopMode::EventTracking);
    // One second holds twenty periods of 0.05, yet they leave a single event. Stopping then
    // removes that one as well.
    EXPECT_EQ(app().queuedEventCount(), 1u);
    app().stopPeriodicEvents();
    EXPECT_EQ(app().queuedEventCount(), 0u);
}

TEST_F(EventQueueTest, EventsPostedAtTheStartComeFirst)
{
    app().postEvent(*key("a", window->windowNumber(), start));
    post(EventType::LeftMouseUp, {1, 1}, 0);
    // All three events have the same time, so only the way of posting orders them: this one is
    // posted last, but goes to the front.
    app().postEvent(*mouse(EventType::LeftMouseDown, {2, 2}, window->windowNumber(), start), true);
    std::vector<EventType> order;
    while (app().queuedEventCount())
        order.push_back(app().nextEvent(pf::AnyEventMask, start, pf::RunLoopMode::Default, true)->type());
    EXPECT_EQ(order, (std::vector{EventType::LeftMouseDown, EventType::KeyDown, EventType::LeftMouseUp}));
}

TEST_F(EventQueueTest, WaitingForeverForAnEventThatCannotComeRaises)
{
    // Nothing is queued and no limit is given, so the wait could not end.
    EXPECT_THROW(window->nextEvent(pf::LeftMouseUpMask), pf::Exception);
}

// Counts the messages the run loop sends it.
struct Counter final : pf::Object {
    PF_CLASS();
    void count(pf::Object*) { ++fired; }
    int fired{0};
};

pf::Class& Counter::classObject()
{
    // Made on the first call and kept, so the class and its "count:" method are defined once.
    static pf::Class& defined = []() -> pf::Class& {
        auto& c = pf::Class::define("EventQueueTestCounter", &pf::Object::classObject());
        c.addMethod("count:", &Counter::count);
        return c;
    }();
    return defined;
}

TEST_F(EventQueueTest, ATrackingLoopLetsOnlyTheTimersOfItsModeFire)
{
    auto counter = pf::make<Counter>();
    // The timer is due at 0.1, well before the release at 0.3, but the window's wait runs in the
    // tracking mode and passes over it. It stays due and fires as soon as a wait in the default
    // mode gives it a chance.
    pf::RunLoop::current().performSelector(*counter, "count:", nullptr, 0.1);
    post(EventType::LeftMouseUp, {1, 1}, 0.3);
    window->nextEvent(pf::LeftMouseUpMask);
    EXPECT_EQ(counter->fired, 0);
    app().nextEvent(pf::AnyEventMask, now() + 0.01, pf::RunLoopMode::Default, true);
    EXPECT_EQ(counter->fired, 1);
}

} // namespace
