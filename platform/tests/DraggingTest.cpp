/*
 * Plays whole drags from one window to another and checks which messages the destination gets, in
 * which order, and what the session holds afterwards. A test first queues the mouse events with
 * gesture and then calls drag, which works through them up to the mouse going up and returns the
 * finished session. DropView writes each message into a log string shared with the fixture, so one
 * comparison covers both order and locations. What comes of a drag depends on the source's mask,
 * the destination's answers and the types on the pasteboard.
 */
#include <cmath>
#include <pf/Dragging.h>
#include <pf/Format.h>
#include <pf/Image.h>
#include <pf/Pasteboard.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <testsupport/AppKitFixture.h>

namespace {

using Types = std::vector<std::string>;
const std::string Shapes{"Test Shapes"};

// The palette the drag starts from.
class SourceView final : public pf::View, public pf::DraggingSource {
public:
    SourceView()
        : pf::View(pf::makeRect(0, 0, 100, 100))
    {
    }
    // Only drags that stay within the application get the mask; for one that leaves it, nothing is
    // allowed.
    pf::DragOperation draggingSourceOperationMaskForLocal(bool local) override
    {
        return local ? mask : pf::dragop::None;
    }
    pf::DragOperation mask{pf::dragop::Copy};
};

// A destination that notes every message with what the dragging information said.
class DropView final : public pf::View, public pf::DraggingDestination {
public:
    // The log is kept by reference, so several views can write into one string and the order
    // between them shows. The string has to outlive the view.
    DropView(const pf::Rect& frame, std::string name, std::string& log)
        : pf::View(frame)
        , name(std::move(name))
        , log(log)
    {
    }
    pf::DragOperation draggingEntered(pf::DraggingInfo& info) override
    {
        note("entered", info);
        return accepts;
    }
    std::optional<pf::DragOperation> draggingUpdated(pf::DraggingInfo& info) override
    {
        note("updated", info);
        return accepts;
    }
    void draggingExited(pf::DraggingInfo& info) override { note("exited", info); }
    bool prepareForDragOperation(pf::DraggingInfo& info) override
    {
        note("prepare", info);
        return prepares;
    }
    bool performDragOperation(pf::DraggingInfo& info) override
    {
        note("perform", info);
        // The image is sent elsewhere while the drop is being performed, which is what the
        // session's slide positions then reflect.
        if (slideTo)
            info.slideDraggedImageTo(*slideTo);
        return true;
    }
    void concludeDragOperation(pf::DraggingInfo& info) override
    {
        // The answers are stored here, while the session is still delivering the drop, so a test
        // can compare them after drag has returned.
        note("conclude", info);
        dropped = info.draggingPasteboard()->stringForType(Shapes).value_or("");
        source = info.draggingSource();
        sequence = info.draggingSequenceNumber();
        window = info.draggingDestinationWindow();
        imageLocation = info.draggedImageLocation();
    }

    // Adds an entry such as "canvas entered 60 60; " with the location as the dragging information
    // gives it, which is in the destination window's coordinates while the pointer is over one.
    void note(const char* message, pf::DraggingInfo& info)
    {
        pf::Point at = info.draggingLocation();
        log += pf::format("%s %s %g %g; ", name.c_str(), message, at.x, at.y);
    }

    std::string name;
    std::string& log;
    // A test sets these before the drag to choose the answers: accepts for entering and updating,
    // prepares for the step before the drop.
    pf::DragOperation accepts{pf::dragop::Copy};
    bool prepares{true};
    std::optional<pf::Point> slideTo;
    std::string dropped;
    // Plain pointers that own nothing; they are meant for comparison with objects the fixture
    // holds.
    pf::Object* source{nullptr};
    int sequence{0};
    pf::Window* window{nullptr};
    pf::Point imageLocation;
};

// A palette window at (0, 0) and a canvas window at (300, 0), each 200 points square; the canvas
// holds a destination inside a plain view that takes nothing.
class Dragging : public AppKitTest {
protected:
    Dragging()
    {
        palette->contentView()->addSubview(*source);
        canvas->contentView()->addSubview(*plain);
        plain->addSubview(*drop);
        palette->orderFront(nullptr);
        canvas->orderFront(nullptr);
        // Two types are registered and the board offers just the second, so one type in common has
        // to be enough.
        pf::registerForDraggedTypes(*drop, {"Other", Shapes});
        board->declareTypes({Shapes}, nullptr);
        board->setString("a circle", Shapes);
    }

    // Posts a drag through the points (screen coordinates, given in the palette window as the events
    // of a drag are) and lets go at the last.
    void gesture(const std::vector<pf::Point>& path)
    {
        // The last point becomes the mouse going up and those before it become drags, so a path of
        // two points is one drag and one release.
        for (std::size_t i = 0; i < path.size(); ++i) {
            auto type = i + 1 == path.size() ? pf::EventType::LeftMouseUp : pf::EventType::LeftMouseDragged;
            app().postEvent(*mouse(type, path[i], palette->windowNumber(), now()));
        }
    }

    pf::Ref<pf::DraggingSession> drag()
    {
        // The press is at (20, 30) and the image starts at (10, 10), so the image stays 10 left of
        // the pointer and 20 below it for the whole drag. The events must already be queued, as
        // nothing posts more once the drag runs.
        auto down = mouse(pf::EventType::LeftMouseDown, {20, 30}, palette->windowNumber(), now());
        return pf::dragImage(*source, image.get(), {10, 10}, {0, 0}, *down, *board, source.get(), true);
    }

    pf::Ref<pf::Window> palette = pf::Window::make(pf::makeRect(0, 0, 200, 200));
    pf::Ref<pf::Window> canvas = pf::Window::make(pf::makeRect(300, 0, 200, 200));
    pf::Ref<SourceView> source = pf::make<SourceView>();
    pf::Ref<pf::View> plain = pf::make<pf::View>(pf::makeRect(0, 0, 200, 200));
    // Declared before drop, because members are made in this order and destroyed in reverse: the
    // view is given a string that already exists.
    std::string log;
    pf::Ref<DropView> drop = pf::make<DropView>(pf::makeRect(50, 50, 100, 100), "canvas", log);
    pf::Ref<pf::Image> image = pf::Image::make({16, 16});
    pf::Ref<pf::Pasteboard> board = pf::Pasteboard::named(pf::DragPboard);
};

TEST_F(Dragging, ADropGoesThroughTheDestinationMessages)
{
    // The canvas window begins at x = 300, so (360, 60) on the screen arrives as 60 60. The first
    // point lies over the palette, where no view is registered, and leaves no entry. The release
    // at (390, 100) gives one more update before the drop is prepared.
    gesture({{100, 100}, {360, 60}, {380, 90}, {390, 100}});
    pf::Ref<pf::DraggingSession> session = drag();
    EXPECT_EQ(log,
        "canvas entered 60 60; canvas updated 80 90; canvas updated 90 100; canvas prepare 90 100; "
        "canvas perform 90 100; canvas conclude 90 100; ");
    EXPECT_EQ(drop->dropped, "a circle");
    EXPECT_EQ(drop->source, source.get());
    EXPECT_EQ(drop->sequence, session->draggingSequenceNumber());
    // In window coordinates: 390 - 10 - 300 = 80 and 100 - 20 = 80.
    EXPECT_EQ(drop->window, canvas.get());
    // The image keeps its place under the pointer: 10 left of it and 20 below, as at the press.
    EXPECT_EQ(drop->imageLocation, (pf::Point{80, 80}));
    EXPECT_EQ(session->operation(), pf::dragop::Copy);
    EXPECT_EQ(session->destination(), drop.get());
    EXPECT_TRUE(session->slidePositions().empty());
    EXPECT_EQ(session->endLocation(), (pf::Point{390, 100}));
    // The drag took each event that was posted, the release included.
    EXPECT_EQ(app().queuedEventCount(), 0u);
}

TEST_F(Dragging, ARefusedDropSlidesBackToWhereTheImageStarted)
{
    // The operation must be both accepted by the destination and allowed by the source: Copy
    // against Link leaves None. A refusal by either ends in an exit message, while a destination
    // that fails to prepare gets no further message.
    struct Case {
        const char* name;
        pf::DragOperation accepts;
        pf::DragOperation allowed;
        bool prepares;
        const char* log;
    };
    const Case cases[] = {
        {"refused", pf::dragop::None, pf::dragop::Copy, true,
            "canvas entered 60 60; canvas updated 60 60; canvas exited 60 60; "},
        {"not allowed", pf::dragop::Copy, pf::dragop::Link, true,
            "canvas entered 60 60; canvas updated 60 60; canvas exited 60 60; "},
        {"not prepared", pf::dragop::Copy, pf::dragop::Copy, false,
            "canvas entered 60 60; canvas updated 60 60; canvas prepare 60 60; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's objects serve all three cases, so the log is emptied and each answer set
        // anew before the events are posted.
        log.clear();
        drop->accepts = c.accepts;
        drop->prepares = c.prepares;
        source->mask = c.allowed;
        gesture({{360, 60}, {360, 60}});
        pf::Ref<pf::DraggingSession> session = drag();
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(session->operation(), pf::dragop::None);
        EXPECT_EQ(session->destination(), nullptr);
        // From (350, 40) back to (10, 10): 341.3 points in 9 steps.
        const auto& slide = session->slidePositions();
        // No step may be longer than 40 points: 341.3 / 40 = 8.5, which rounds up to 9 steps of
        // about 37.9 each.
        ASSERT_EQ(slide.size(), 9u);
        EXPECT_EQ(slide.back(), (pf::Point{10, 10}));
        EXPECT_EQ(session->startLocation(), (pf::Point{10, 10}));
        pf::Point last{350, 40};
        for (pf::Point step : slide) {
            EXPECT_LE(std::hypot(step.x - last.x, step.y - last.y), 40.0f);
            last = step;
        }
    }
}

TEST_F(Dragging, ADestinationCanSendTheImageElsewhere)
{
    // The release at (380, 80) leaves the image at (370, 60). The way to (400, 100) is 30 across
    // and 40 up, so 50 points, which takes two steps of 25.
    drop->slideTo = pf::Point{400, 100};
    gesture({{360, 60}, {380, 80}});
    pf::Ref<pf::DraggingSession> session = drag();
    EXPECT_EQ(session->operation(), pf::dragop::Copy);
    // From (370, 60), 50 points away.
    EXPECT_EQ(session->slidePositions(), (std::vector<pf::Point>{{385, 80}, {400, 100}}));
}

TEST_F(Dragging, LeavingOneDestinationForAnotherExitsTheFirst)
{
    // The corner view covers 150 to 200 both ways and only touches the first destination, which
    // ends at 150, so the pointer is in one of them at a time.
    auto other = pf::make<DropView>(pf::makeRect(150, 150, 50, 50), "corner", log);
    canvas->contentView()->addSubview(*other);
    pf::registerForDraggedTypes(*other, {Shapes});
    gesture({{360, 60}, {460, 160}, {250, 100}, {470, 170}});
    pf::Ref<pf::DraggingSession> session = drag();
    // The point (250, 100) lies in the gap between the windows, which end at 200 and begin at 300.
    // With no window under it the exit reports the screen location unchanged. The release enters
    // the corner view afresh and goes straight on to prepare, with no update between.
    EXPECT_EQ(log,
        "canvas entered 60 60; canvas exited 160 160; corner entered 160 160; corner exited 250 100; "
        "corner entered 170 170; corner prepare 170 170; corner perform 170 170; corner conclude 170 170; ");
    EXPECT_EQ(session->destination(), other.get());
}

TEST_F(Dragging, OnlyViewsRegisteredForAnOfferedTypeAreDestinations)
{
    EXPECT_EQ(pf::registeredDraggedTypes(*drop), (Types{"Other", Shapes}));
    // Registering again adds to the earlier types and keeps their order; Shapes, named twice, is
    // listed once.
    pf::registerForDraggedTypes(*drop, {Shapes, "More"});
    EXPECT_EQ(pf::registeredDraggedTypes(*drop), (Types{"Other", Shapes, "More"}));

    // First the board offers a type the view did not register, then a matching type after the view
    // has withdrawn. In both cases the view is not even asked, so the log stays empty throughout.
    board->declareTypes({"Unrelated"}, nullptr);
    gesture({{360, 60}, {360, 60}});
    EXPECT_EQ(drag()->operation(), pf::dragop::None);
    EXPECT_EQ(log, "");

    board->declareTypes({Shapes}, nullptr);
    pf::unregisterDraggedTypes(*drop);
    EXPECT_TRUE(pf::registeredDraggedTypes(*drop).empty());
    gesture({{360, 60}, {360, 60}});
    EXPECT_EQ(drag()->operation(), pf::dragop::None);
    EXPECT_EQ(log, "");
}

TEST_F(Dragging, ASessionCanBeHandedToADestinationDirectly)
{
    // Without an explicit mask the session asks its source, and with no source the answer is None.
    // A mask given to make is used even when there is no source.
    auto session = pf::DraggingSession::make(*board, source.get());
    EXPECT_EQ(session->draggingSourceOperationMask(), pf::dragop::Copy) << "asked of the source";
    EXPECT_EQ(pf::DraggingSession::make(*board, nullptr)->draggingSourceOperationMask(), pf::dragop::None);
    EXPECT_EQ(pf::DraggingSession::make(*board, nullptr, pf::dragop::Link)->draggingSourceOperationMask(),
        pf::dragop::Link);
    // No window or event is involved here, so the location set is the one the destination reads.
    session->setDraggingLocation({5, 6});
    EXPECT_EQ(drop->draggingEntered(*session), pf::dragop::Copy);
    EXPECT_EQ(log, "canvas entered 5 6; ");
}

} // namespace
