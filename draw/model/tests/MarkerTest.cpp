/*
 * Checks markers on their own, stacked in a collection beside a graphic, and tracked with the
 * mouse in a view. The fixture ties a canvas, its display data and a MarkerView together and makes
 * that view the canvas's current one, which tracking depends on. A press travels from the view's
 * mouseDown to the marker in `pressed`; the outcome is read from the marker's state, the action
 * received by the target and the rectangles the view was told to redraw.
 */
#include <ZeltDraw/Registration.h>
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCMarker.h>
#include <pf/Assertion.h>
#include <pf/Exception.h>
#include <pf/Image.h>
#include <testsupport/ControlFixture.h>

namespace {

// A flipped view that shows a canvas and hands a press on a marker to the marker, as the canvas
// view does.
class MarkerView final : public pf::View, public ZCCanvasDisplayer {
public:
    using pf::View::View;
    bool isFlipped() const override { return true; }
    pf::Object& displayerObject() override { return *this; }
    ZCCanvas* displayedCanvas() const override { return shown.get(); }
    void doInvalidateRect(const pf::Rect& r) override { invalid.push_back(r); }
    void doDrawInvalid() override { ++flushes; }
    // Holding back drawing has no effect here, so damage lands in `invalid` as soon as it is
    // reported.
    void doDisableDrawInvalid() override { }
    void doReenableDrawInvalid() override { }
    void mouseDown(pf::Event& event) override
    {
        // A press does nothing while no marker has been put in `pressed`.
        if (ZCMarker* marker = pressed.get())
            marker->trackEvent(event);
    }

    pf::Weak<ZCCanvas> shown;
    pf::Weak<ZCMarker> pressed;
    pf::Ref<ZCDisplayData> data;
    std::vector<pf::Rect> invalid;
    int flushes{0};
};

pf::Ref<pf::Image> picture(float width, float height)
{
    return pf::Image::make({width, height});
}

// States left out of the list get no image: {0, 2} makes a marker with a gap at 1. Main and
// alternate image have the same size.
pf::Ref<ZCMarker> markerWithStates(std::initializer_list<int> states, pf::Size size = {10, 10})
{
    pf::Ref<ZCMarker> marker = ZCMarker::marker();
    for (int state : states) {
        marker->setImage(picture(size.width, size.height).get(), state);
        marker->setAltImage(picture(size.width, size.height).get(), state);
    }
    return marker;
}

class MarkerTest : public ControlTest {
protected:
    MarkerTest()
    {
        registerZeltDrawModelClasses();
        view = pf::make<MarkerView>(pf::makeRect(0, 0, 300, 200));
        add(view);
        // The canvas exists before this body runs, because its member initialiser comes first;
        // view and collection are built here from it.
        view->shown = canvas.get();
        view->data = pf::make<ZCDisplayData>();
        view->data->setDisplayView(view.get());
        canvas->addDisplayData(*view->data);
        canvas->setCurrentDisplayView(view.get());
        collection = ZCMarkerCollection::collectionWithCanvas(canvas.get());
    }
    // Members are destroyed in reverse order, so the view's reference goes before the canvas's.
    // The canvas lets go of the view first.
    ~MarkerTest() override { canvas->setCurrentDisplayView(nullptr); }

    pf::Ref<ZCCanvas> canvas = ZCCanvas::canvas();
    pf::Ref<MarkerView> view;
    pf::Ref<ZCMarkerCollection> collection;
};

TEST_F(MarkerTest, MarkersStackBesideTheirGraphic)
{
    pf::Ref<ZCMarker> first = markerWithStates({0}, {15, 10});
    pf::Ref<ZCMarker> second = markerWithStates({0}, {5, 20});
    collection->addMarker(*first);
    collection->addMarker(*second);
    // Width is that of the widest marker, 15. Height is 10 + 20 plus a gap of 4 between the two.
    EXPECT_EQ(collection->bounds().size, (pf::Size{15, 34}));
    EXPECT_EQ(first->collection(), collection.get());

    pf::Ref<ZCGraphic> g = ZCGraphic::graphicWithCanvas(canvas.get());
    g->setMarkerCollection(collection.get());
    g->setBounds(pf::makeRect(100, 50, 40, 40));
    // The stack stands to the left of the graphic with the same gap of 4: 100 - 15 - 4 = 81. The
    // second marker starts at 50 + 10 + 4 = 64 and shares the left edge.
    EXPECT_EQ(collection->bounds().origin, (pf::Point{81, 50}));
    EXPECT_EQ(first->origin(), (pf::Point{81, 50}));
    EXPECT_EQ(second->origin(), (pf::Point{81, 64}));

    collection->removeMarker(*second);
    collection->removeMarker(*first);
    EXPECT_EQ(first->collection(), nullptr);
    // Size is that of the first marker alone; taking out the last marker does not shrink it to
    // zero.
    EXPECT_EQ(collection->bounds().size, (pf::Size{15, 10}));
}

TEST_F(MarkerTest, StatesStepAndStayAmongThoseWithImages)
{
    struct Case {
        std::initializer_list<int> states;
        int from;
        // The step goes to the next state that has an image and wraps at the end, so a marker with
        // a single state returns to itself.
        int next;
    } steps[] = {{{0, 2}, 0, 2}, {{0, 2}, 2, 0}, {{0}, 0, 0}, {{0, 1, 2}, 1, 2}};
    for (const Case& c : steps)
        EXPECT_EQ(markerWithStates(c.states)->stateAfterState(c.from), c.next) << c.from;

    struct Set {
        int asked;
        int kept;
    } sets[] = {{2, 2}, {7, 2}, {-1, 0}, {1, 0}};
    pf::Ref<ZCMarker> marker = markerWithStates({0, 2});
    // One marker runs through the whole table, so each request starts from the state the row
    // before left behind.
    for (const Set& s : sets) {
        marker->setState(s.asked);
        EXPECT_EQ(marker->state(), s.kept) << s.asked;
    }

    try {
        marker->setImage(picture(1, 1).get(), 3);
        ADD_FAILURE() << "no assertion";
    } catch (const pf::Exception& e) {
        EXPECT_EQ(e.reason(), "Attempt to set image for invalid state");
    }
    EXPECT_EQ(marker->size(), (pf::Size{10, 10}));
    // State 0 is current after the loop. Without its main image the marker has no size, although
    // its alternate image and those of state 2 remain.
    marker->setImage(nullptr, 0);
    EXPECT_EQ(marker->size(), pf::ZeroSize);
}

TEST_F(MarkerTest, AClickReleasedInsideStepsTheStateAndSendsTheAction)
{
    struct Case {
        const char* gesture;
        std::vector<pf::Point> path;
        bool sent;
    } cases[] = {
        {"press and release", {{55, 45}, {56, 46}}, true},
        {"drag out", {{55, 45}, {90, 90}}, false},
        {"drag out and back", {{55, 45}, {90, 90}, {52, 48}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        pf::Ref<ZCMarker> marker = markerWithStates({0, 2});
        collection->addMarker(*marker);
        // The marker now covers x 50 to 60 and y 40 to 50, so (90, 90) is the one point of the
        // gestures outside it.
        marker->setOrigin({50, 40});
        marker->setTarget(target.get());
        marker->setAction(pf::Selector("act:"));
        view->pressed = marker.get();
        target->received.clear();
        view->invalid.clear();
        press(*view, c.path);
        EXPECT_EQ(marker->state(), c.sent ? 2 : 0);
        ASSERT_EQ(target->received.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(target->received[0].sender, marker.get());
            // A single rectangle is expected even after dragging out and back, which is why
            // `invalid` is emptied just before the press.
            EXPECT_EQ(view->invalid, (std::vector<pf::Rect>{pf::makeRect(50, 40, 10, 10)}));
        }
        // The collection is shared by the rounds of the loop, so each marker has to leave it
        // before the next one joins.
        collection->removeMarker(*marker);
    }
}

TEST_F(MarkerTest, TrackingNeedsAViewAndSendsOnlyACompleteAction)
{
    pf::Ref<ZCMarker> marker = markerWithStates({0, 1});
    collection->addMarker(*marker);
    marker->setOrigin({50, 40});
    marker->setTarget(target.get());
    view->pressed = marker.get();
    press(*view, {{55, 45}});
    // The state steps from 0 to 1 although no action is set; a target alone sends nothing.
    EXPECT_EQ(marker->state(), 1);
    EXPECT_TRUE(target->received.empty());

    canvas->setCurrentDisplayView(nullptr);
    marker->setAction(pf::Selector("act:"));
    press(*view, {{55, 45}});
    // With a view this press would wrap the state to 0. Target and action are both set by now, so
    // the missing view is what stops it.
    EXPECT_EQ(marker->state(), 1);
    EXPECT_TRUE(target->received.empty());
}

} // namespace
