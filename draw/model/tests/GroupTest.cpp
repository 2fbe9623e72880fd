#include "LineFixtures.h"

#include <ZeltDraw/ZCGroup.h>
#include <cmath>
#include <pf/Array.h>
#include <pf/Dictionary.h>
#include <pf/PropertyList.h>
#include <pf/String.h>

namespace {

class GroupTest : public LineTest {
protected:
    // Sets the components first and adds the group to the canvas afterwards, so the group arrives
    // complete.
    pf::Ref<ZCGroup> groupOf(std::vector<pf::Ref<ZCGraphic>> components)
    {
        pf::Ref<ZCGroup> group = ZCGraphic::graphicWithCanvas<ZCGroup>(canvas.get());
        group->setList(std::move(components));
        canvas->addGraphic(*group);
        return group;
    }

    static void expectRect(const pf::Rect& actual, const pf::Rect& expected)
    {
        EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
        EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
        EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
        EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
    }
};

TEST_F(GroupTest, StretchingAGroupStretchesItsComponents)
{
    pf::Ref<ZCGraphic> a = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> b = graphic(pf::makeRect(20, 0, 10, 10));
    pf::Ref<ZCGroup> group = groupOf({a, b});
    EXPECT_EQ(group->bounds(), pf::makeRect(0, 0, 30, 10));
    // The frame grows from 30 by 10 to 60 by 20, a factor of 2 each way. Sizes and offsets both
    // scale, so b moves from x 20 to 40.
    group->setBounds(pf::makeRect(0, 0, 60, 20));
    EXPECT_EQ(a->bounds(), pf::makeRect(0, 0, 20, 20));
    EXPECT_EQ(b->bounds(), pf::makeRect(40, 0, 20, 20));

    // The components' scale comes from the group's frame, and a width of 0 would lose their
    // proportions. The old frame therefore comes back, and the drag below is refused while still
    // answering the knob it was given.
    group->setBounds(pf::makeRect(0, 0, 0, 20));
    EXPECT_EQ(group->bounds(), pf::makeRect(0, 0, 60, 20)) << "a frame without width is undone";
    EXPECT_EQ(group->moveCorner(ZCKnob::MaxXMaxY, {1, 50}, false), ZCKnob::MaxXMaxY);
    EXPECT_EQ(group->bounds(), pf::makeRect(0, 0, 60, 20)) << "a frame 1 wide is refused";
}

TEST_F(GroupTest, RotatingAndFlippingCarryTheComponents)
{
    pf::Ref<ZCGraphic> a = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> b = graphic(pf::makeRect(30, 0, 10, 10));
    pf::Ref<ZCGroup> group = groupOf({a, b});
    // The frame is 40 by 10 with its centre at (20, 5). The centre of a lies 15 to the left and
    // turns to (20, 20); the centre of b lies 15 to the right and turns to (20, -10).
    group->setRotationAngle(90);
    EXPECT_EQ(a->centerPoint(), (pf::Point{20, 20}));
    EXPECT_EQ(b->centerPoint(), (pf::Point{20, -10}));
    EXPECT_EQ(b->rotationAngle(), 90);
    group->setRotationAngle(0);
    EXPECT_EQ(a->centerPoint(), (pf::Point{5, 5}));
    EXPECT_EQ(b->centerPoint(), (pf::Point{35, 5}));
    EXPECT_EQ(b->rotationAngle(), 0);

    // Given an angle of its own so that the flip can be seen to mirror it: 360 - 30 = 330. The
    // centres change sides about x 20, from 5 to 35 and back.
    b->setRotationAngle(30);

    group->setHorizontalFlip(true);
    EXPECT_EQ(a->centerPoint(), (pf::Point{35, 5}));
    EXPECT_EQ(b->centerPoint(), (pf::Point{5, 5}));
    EXPECT_EQ(b->rotationAngle(), 330);
    EXPECT_TRUE(b->isFlippedHorizontal());
}

TEST_F(GroupTest, AComponentHitIsTheGroupsHitInItsSelectionRow)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {30, 40}, {100, 0}});
    // Takes the line's own corner at (30, 40), so the vertex and the line both lie under the
    // tested point.
    pf::Ref<ZCVertex> middle(&line->cornerAtIndex(1));
    pf::Ref<ZCGroup> group = groupOf({middle, line});
    for (bool selected : {true, false}) {
        ZCGraphic::Hit hit = group->itemAtPoint({30, 40}, selected);
        // The row depends on whether the group is selected, while hitGraphic() still tells which
        // component was struck.
        EXPECT_EQ(
            hit.row, selected ? ZCHitRow::SelectedConnectableBody : ZCHitRow::UnselectedConnectableBody);
        EXPECT_EQ(group->hitGraphic(), middle.get());
    }
    group->lock();
    // A component counts as locked through its group, but its own lock is not set.
    EXPECT_TRUE(line->isLocked());
    EXPECT_FALSE(line->isGraphicLocked());
}

TEST_F(GroupTest, GroupsArchiveTheirComponents)
{
    pf::Ref<ZCGraphic> a = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCVertex> v = vertexAt({40, 40});
    pf::Ref<ZCGroup> group = groupOf({a, v});
    pf::Ref<pf::MutableDictionary> d = group->archiveDictionary();
    auto* components = dynamic_cast<pf::Array*>(d->objectForKey("components"));
    ASSERT_NE(components, nullptr);
    ASSERT_EQ(components->count(), 2u);
    // A component of an unknown type is read as a plain graphic.
    pf::Ref<pf::MutableDictionary> first = pf::MutableDictionary::make();
    first->addEntriesFromDictionary(*components->objectAtIndexAs<pf::Dictionary>(0));
    first->setObject(pf::String::make("gizmo"), "type");
    d->setObject(pf::Array::make({first, pf::Ref<pf::Object>(components->objectAtIndex(1))}), "components");

    // Read without a canvas. The unknown type must not cost the component its bounds or its place
    // in the list, and the group must become the owner of what it reads.
    pf::Ref<ZCGroup> read = ZCGraphic::graphicWithCanvas<ZCGroup>(nullptr, false, *d);
    ASSERT_EQ(read->list().size(), 2u);
    EXPECT_EQ(&read->list()[0]->objectClass(), &ZCGraphic::classObject());
    EXPECT_EQ(read->list()[0]->bounds(), a->bounds());
    EXPECT_TRUE(read->list()[1]->isKindOf(ZCVertex::classObject()));
    EXPECT_EQ(read->list()[1]->ownerGroup(), read.get());
    EXPECT_EQ(read->bounds(), group->bounds());

    // A dictionary without any entries still gives a usable group, with no components and a zero
    // frame.
    pf::Ref<ZCGroup> empty
        = ZCGraphic::graphicWithCanvas<ZCGroup>(nullptr, false, *pf::MutableDictionary::make());
    EXPECT_TRUE(empty->list().empty());
    EXPECT_EQ(empty->bounds(), pf::ZeroRect);
}

TEST_F(GroupTest, KnobDragsFlipAcrossTheOppositeEdge)
{
    struct Case {
        int knob;
        pf::Point to;
        // The answer is the knob that the drag continues with. When the left edge is dragged past
        // the right one at 10 to x 15, the frame spans 10 to 15 and the knob becomes a right-hand
        // one.
        int answer;
        pf::Rect frame;
        bool hFlip, vFlip;
    } cases[] = {
        {ZCKnob::MinXMinY, {15, 5}, ZCKnob::MaxXMinY, pf::makeRect(10, 5, 5, 5), true, false},
        {ZCKnob::MaxXMaxY, {-5, -5}, ZCKnob::MinXMinY, pf::makeRect(-5, -5, 5, 5), true, true},
        {ZCKnob::MidXMaxY, {300, 25}, ZCKnob::MidXMaxY, pf::makeRect(0, 0, 10, 25), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
        EXPECT_EQ(g->moveCorner(c.knob, c.to, false), c.answer);
        EXPECT_EQ(g->bounds(), c.frame);
        EXPECT_EQ(g->isFlippedHorizontal(), c.hFlip);
        EXPECT_EQ(g->isFlippedVertical(), c.vFlip);
    }
}

TEST_F(GroupTest, AspectConstraintKeepsWhatLiesOppositeTheKnob)
{
    struct Case {
        int knob;
        // Width divided by height. An edge knob keeps the side being dragged and adapts the other:
        // a width of 20 at ratio 1 gives a height of 20. A corner knob cuts down the side that is
        // too long and holds the opposite corner, so from MinXMinY at ratio 4 the height falls to
        // 5 and the origin moves to y 5, leaving the far edge at 10.
        float ratio;
        pf::Rect frame;
    } cases[] = {
        {ZCKnob::MaxXMidY, 1, pf::makeRect(0, 0, 20, 20)},
        {ZCKnob::MinXMinY, 1, pf::makeRect(10, 0, 10, 10)},
        {ZCKnob::MinXMinY, 4, pf::makeRect(0, 5, 20, 5)},
        {ZCKnob::MidXMaxY, 1, pf::makeRect(0, 0, 10, 10)},
        {ZCKnob::MaxXMaxY, 2, pf::makeRect(0, 0, 20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 20, 10));
        g->constrainCorner(c.knob, c.ratio);
        EXPECT_EQ(g->bounds(), c.frame);
    }
}

TEST_F(GroupTest, RotatedComponentsFindTheSizeAndAngleOfTheirNewBox)
{
    struct Case {
        const char* name;
        int groupAngle;
        int angle; // the component's, set after grouping
        pf::Rect newBox;
        int expectedAngle;
        // A width of 0 means that the exact size isn't compared for this case; the size must still
        // be finite and its width positive.
        pf::Size expectedSize;
    } cases[] = {
        // Maximum 30, times the ratio 0.1; the box's diagonal angle (5.7) is larger.
        {"flattened", 0, 30, pf::makeRect(-40, 5, 100, 10), 3, {0, 0}},
        // Exactly representable in whole degrees: 30 stays 30.
        {"square at 30", 0, 30, pf::makeRect(-10, -10, 40, 40), 30, {0, 0}},
        // At 45 degrees both sides are the box's width times the square root of a half.
        {"45 degrees", 0, 45, pf::makeRect(-10, -10, 40, 40), 45, {28.2843f, 28.2843f}},
        // 10 in a group at 300 is 70 relative, not -290.
        {"relative 70", 300, 10, pf::makeRect(-10, -10, 40, 40), 10, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 20, 20));
        pf::Ref<ZCGroup> group = groupOf({g});
        // The group is turned first, because that turns its component as well; the component's own
        // angle is then set over the result.
        group->setRotationAngle(c.groupAngle);
        g->setRotationAngle(c.angle);
        g->setGroupComponentBounds(c.newBox, g->groupComponentBounds());
        EXPECT_EQ(g->rotationAngle(), c.expectedAngle);
        if (c.expectedSize.width > 0) {
            EXPECT_NEAR(g->bounds().size.width, c.expectedSize.width, 1e-3);
            EXPECT_NEAR(g->bounds().size.height, c.expectedSize.height, 1e-3);
        }
        EXPECT_TRUE(std::isfinite(g->bounds().size.width) && g->bounds().size.width > 0);
        // Whatever angle and size are found, the component must be centred in its new box.
        EXPECT_NEAR(g->centerPoint().x, c.newBox.midX(), 1e-4);
        EXPECT_NEAR(g->centerPoint().y, c.newBox.midY(), 1e-4);
    }
}

TEST_F(GroupTest, AnImpossibleBoxKeepsTheComponentsOwnSize)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 20, 10));
    pf::Ref<ZCGroup> group = groupOf({g});
    // A box without extent can't yield a size, so the component keeps its 20 by 10 and is centred
    // on the point (50, 50), which puts its origin at (40, 45).
    g->setGroupComponentBounds(pf::makeRect(50, 50, 0, 0), g->bounds());
    EXPECT_EQ(g->bounds(), pf::makeRect(40, 45, 20, 10));
    // Equal sizes only translate, rotated or not.
    g->setRotationAngle(30);
    pf::Rect before = g->bounds();
    g->setGroupComponentBounds(pf::makeRect(10, 10, 5, 5), pf::makeRect(0, 0, 5, 5));
    EXPECT_EQ(g->bounds(), pf::offsetRect(before, 10, 10));
    EXPECT_EQ(g->rotationAngle(), 30);
}

TEST_F(GroupTest, GridCommandsSnapOnlyWithAView)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(5, 5, 3, 3));
    // The canvas has no current display view yet, so each of these commands must leave the graphic
    // alone.
    g->sizeToGrid();
    g->alignToGrid();
    g->fitInView();
    EXPECT_EQ(g->bounds(), pf::makeRect(5, 5, 3, 3)) << "no view, no snapping";

    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    canvas->setCurrentDisplayView(view.get());
    canvas->grid().setGridSpacing(9);
    g->sizeToGrid();
    // The origin 5 rounds to 9. The size 3 would round to 0 but becomes one whole spacing, so a
    // graphic can't vanish.
    EXPECT_EQ(g->bounds(), pf::makeRect(9, 9, 9, 9));
    g->moveTo({13, 3});
    g->alignToGrid();
    EXPECT_EQ(g->bounds().origin, (pf::Point{9, 0}));
}

TEST_F(GroupTest, FittingInViewBringsBackOnlyWhatLiesOutside)
{
    canvas->setPageSize({612, 792});
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    canvas->setCurrentDisplayView(view.get());
    // Turned off so that the expected position isn't subject to snapping.
    canvas->grid().setGridEnabled(false);
    view->visible = pf::makeRect(0, 0, 200, 100);
    view->hasVisible = true;
    // Reaches well beyond the visible 200 by 100, but overlaps it at the corner, and that is
    // enough for it to be left where it is.
    pf::Ref<ZCGraphic> inside = graphic(pf::makeRect(190, 90, 40, 40));
    inside->fitInView();
    EXPECT_EQ(inside->bounds(), pf::makeRect(190, 90, 40, 40));
    pf::Ref<ZCGraphic> outside = graphic(pf::makeRect(400, 50, 10, 10));
    outside->fitInView();
    // The origin ends at the middle of the visible rectangle, (100, 50), not the graphic's centre.
    EXPECT_EQ(outside->bounds(), pf::makeRect(100, 50, 10, 10));
}

} // namespace

namespace {

TEST_F(GroupTest, GroupedLinesFindTheirCornersWhenTheCanvasWakes)
{
    pf::Ref<ZCLineGraphic> line = lineThrough({{0, 0}, {60, 30}});
    // The line goes in ahead of its corners, so that reading meets it before the vertices it
    // refers to. The cast below also relies on it being at index 0.
    std::vector<pf::Ref<ZCGraphic>> members{line};
    for (const pf::Ref<ZCVertex>& corner : line->corners()) {
        // Line and corners leave the canvas before they are grouped, so that they are written as
        // members of the group and not also as graphics of their own.
        canvas->removeGraphic(*corner);
        members.push_back(corner);
    }
    canvas->removeGraphic(*line);
    pf::Ref<ZCGroup> group = groupOf(members);

    pf::Ref<ZCCanvas> read = ZCCanvas::canvasWithDictionary(*canvas->archiveDictionary());
    // Looked up by the identifier of the original group, which must survive the round trip.
    auto* copy = dynamic_cast<ZCGroup*>(read->graphicsList().graphicWithID(group->uniqueID()));
    ASSERT_NE(copy, nullptr);
    auto* readLine = dynamic_cast<ZCLineGraphic*>(copy->list()[0].get());
    ASSERT_NE(readLine, nullptr);
    EXPECT_EQ(readLine->cornerCount(), 2u);
    EXPECT_EQ(readLine->bounds(), line->bounds());
    EXPECT_EQ(copy->bounds(), group->bounds());
}

} // namespace

namespace {

// A damaged diagram whose group holds members with no extent (a line without corners, an empty
// group): they take no part in the group's frame, so the first write reads back as the diagram read.
TEST_F(GroupTest, MembersWithoutExtentLeaveTheFrameToTheOthers)
{
    const std::string caption = "{type = symbol; id = 2; bounds = {x = 10; y = 426; w = 120; h = 36;};}";
    // Together with the caption this spans y 340 to 462 and x 10 to 130, hence the expected frame
    // of 120 by 122 in the last case.
    const std::string picture = "{type = symbol; id = 4; bounds = {x = 30; y = 340; w = 60; h = 50;};}";
    struct Case {
        const char* name;
        std::string empty;
        pf::Rect expected;
    };
    // If a member without extent counted as a zero rectangle at the origin, the first frame would
    // grow to (0, 0, 130, 462) instead of staying with the caption.
    const Case cases[] = {
        {"a line without corners", "{type = line; id = 1; corners = ();}", pf::makeRect(10, 426, 120, 36)},
        {"an empty group", "{type = group; id = 1; components = ();}", pf::makeRect(10, 426, 120, 36)},
        {"a group of a line without corners",
            "{type = group; id = 1; components = ({type = line; id = 5; corners = ();});}",
            pf::makeRect(10, 426, 120, 36)},
        {"a line without corners beside two symbols", "{type = line; id = 1; corners = ();}, " + picture,
            pf::makeRect(10, 340, 120, 122)},
    };
    auto parse = [](const std::string& text) {
        return pf::dynamicCast<pf::Dictionary>(pf::propertyListFromText(text));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The group's stored bounds deliberately match none of the expected frames, so a pass
        // shows that the frame was found from the members.
        const std::string text = "{graphics = ({type = group; id = 3; bounds = {x = 9; y = 333; w = 120; h = "
                                 "126;}; components = ("
            + c.empty + ", " + caption + ");}); highestID = 5;}";
        pf::Ref<ZCCanvas> first = ZCCanvas::canvasWithDictionary(*parse(text));
        ZCGraphic& group = first->graphicsList().objectAtIndex(0);
        EXPECT_EQ(group.bounds(), c.expected);
        // The corrected frame must be stable: reading the written text and writing it again has to
        // give the same text, character for character.
        std::string written = pf::propertyListText(*first->archiveDictionary());
        pf::Ref<ZCCanvas> second = ZCCanvas::canvasWithDictionary(*parse(written));
        EXPECT_EQ(second->graphicsList().objectAtIndex(0).bounds(), c.expected);
        EXPECT_EQ(pf::propertyListText(*second->archiveDictionary()), written);
    }
}

} // namespace
