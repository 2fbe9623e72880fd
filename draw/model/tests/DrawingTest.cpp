#include "ModelFixtures.h"

#include <ZeltDraw/ZCMarker.h>
#include <functional>
#include <pf/AffineTransform.h>
#include <pf/RecordingContext.h>

namespace {

class Drawn final : public ZCGraphic {
public:
    void drawGraphic() override { ++drawings; }
    bool isConnectable() const override { return connectable; }
    int drawings{0};
    bool connectable{true};
};

// Markers show only beside a selected graphic unless they ask otherwise.
class ShyMarker final : public ZCMarker {
public:
    void draw() override { ++drawings; }
    int drawings{0};
};

class DrawingTest : public ModelTest {
protected:
    DrawingTest()
        : view(StandInView::showing(*canvas))
    {
        canvas->setCurrentDisplayView(view.get());
    }

    std::vector<pf::RecordedOperation> record(const std::function<void()>& drawing)
    {
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
        // Makes the context current until the function returns, so operations issued by the
        // callback land in it.
        pf::GraphicsContext::Focus focus(*context);
        drawing();
        return context->operations();
    }

    pf::Ref<StandInView> view;
};

TEST_F(DrawingTest, KnobsSitOnWholePointsAroundTheFrame)
{
    using Origins = std::array<pf::Point, 8>;
    // At zoom 1 an origin is the knob's point moved by (-3, 3). At zoom 2 the shift halves to 1.5,
    // and the listed results round halves to the even number: 25 + 1.5 gives 26 and 50 + 1.5 gives
    // 52. Turned by 90 degrees about (50, 25), the corner (0, 0) moves to (25, 75) and its origin
    // to (22, 78).
    struct Case {
        float zoom;
        int angle;
        Origins origins;
    } cases[] = {
        {1, 0, {{{-3, 3}, {-3, 28}, {-3, 53}, {97, 3}, {97, 28}, {97, 53}, {47, 3}, {47, 53}}}},
        {2, 0, {{{-2, 2}, {-2, 26}, {-2, 52}, {98, 2}, {98, 26}, {98, 52}, {48, 2}, {48, 52}}}},
        {1, 90, {{{22, 78}, {47, 78}, {72, 78}, {22, -22}, {47, -22}, {72, -22}, {22, 28}, {72, 28}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", angle " << c.angle);
        view->zoomFactor = c.zoom;
        pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 100, 50));
        g->setRotationAngle(c.angle);
        EXPECT_EQ(g->knobOrigins(), c.origins);
    }
}

TEST_F(DrawingTest, KnobsAreCompositedInOneRunUnlessAGestureIsUnderWay)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 100, 50));
    auto operations = record([&] { g->drawKnobs(pf::makeRect(0, 0, 500, 500)); });
    // One operation per knob, with no state saved around them. Index 3 is the first knob at the
    // maximum x, with the origin (97, 3).
    ASSERT_EQ(operations.size(), 8u);
    EXPECT_EQ(operations[3].name, "composite");
    EXPECT_EQ(operations[3].operands, (std::vector<double>{0, 0, 6, 6, 97, 3, 2}));
    EXPECT_TRUE(record([&] { g->drawKnobs(pf::makeRect(300, 300, 5, 5)); }).empty());
    g->startMove();
    EXPECT_TRUE(record([&] { g->drawKnobs(pf::makeRect(0, 0, 500, 500)); }).empty());
}

TEST_F(DrawingTest, OnlyGraphicsWithAnAreaInTheDamageAreDrawn)
{
    pf::Ref<Drawn> g = graphic<Drawn>(pf::makeRect(10, 10, 20, 20));
    g->draw(pf::makeRect(0, 0, 100, 100));
    g->draw(pf::makeRect(200, 200, 10, 10));
    EXPECT_EQ(g->drawings, 1);
    // The width is above zero but counts as no area, so the graphic is skipped even inside the
    // damage.
    g->setBounds(pf::makeRect(10, 10, 0.00005f, 20));
    g->draw(pf::makeRect(0, 0, 100, 100));
    EXPECT_EQ(g->drawings, 1);
}

TEST_F(DrawingTest, HitRowsTellWhatLiesUnderThePoint)
{
    // The frame runs from (10, 10) to (110, 60): x from its minimum up to but not including its
    // maximum, y above its minimum up to and including its maximum.
    struct Case {
        pf::Point p;
        bool selected;
        bool connectable;
        bool locked;
        int row;
        int knob;
    } cases[] = {
        {{60, 35}, false, true, false, ZCHitRow::UnselectedConnectableBody, 0},
        {{60, 35}, true, true, false, ZCHitRow::SelectedConnectableBody, 0},
        {{60, 35}, false, false, false, ZCHitRow::UnselectedBody, 0},
        {{60, 35}, true, false, false, ZCHitRow::SelectedBody, 0},
        {{60, 35}, true, true, true, ZCHitRow::LockedBody, 0},
        {{10, 35}, false, true, false, ZCHitRow::UnselectedConnectableBody, 0},
        {{10, 35}, true, true, false, ZCHitRow::Knob, ZCKnob::MinXMidY},
        {{7, 35}, true, true, false, ZCHitRow::Knob, ZCKnob::MinXMidY},
        {{7, 35}, false, true, false, ZCHitRow::Nothing, 0},
        {{110, 35}, false, true, false, ZCHitRow::Nothing, 0},
        {{60, 10}, false, true, false, ZCHitRow::Nothing, 0},
        {{60, 60}, false, true, false, ZCHitRow::UnselectedConnectableBody, 0},
        {{112, 62}, true, true, false, ZCHitRow::Knob, ZCKnob::MaxXMaxY},
        {{112, 62}, true, true, true, ZCHitRow::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << (c.selected ? " selected" : ""));
        pf::Ref<Drawn> g = graphic<Drawn>(pf::makeRect(10, 10, 100, 50));
        g->connectable = c.connectable;
        g->setLocked(c.locked);
        ZCGraphic::Hit hit = g->itemAtPoint(c.p, c.selected);
        EXPECT_EQ(hit.row, c.row);
        EXPECT_EQ(hit.knob, c.knob);
    }
}

TEST_F(DrawingTest, KnobHitsAnswerTheFirstKnobInTheirOrder)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(10, 10, 100, 50));
    // With the flag false no knob is answered: (8, 35) lies in the square of the MinXMidY knob yet
    // gives 0, meaning near the graphic but on no knob, while -1 means a miss.
    EXPECT_EQ(g->knobHit({5, 35}, false), -1);
    EXPECT_EQ(g->knobHit({8, 35}, false), 0);
    pf::Ref<ZCGraphic> tiny = graphic(pf::makeRect(10, 10, 2, 2));
    // Squares of a small frame overlap: the one tested first answers.
    EXPECT_EQ(tiny->knobHit({11, 11}, true), ZCKnob::MinXMinY);
    // The MinXMinY square covers y from 7 to 13 and misses 13.5; the next one, around (10, 11),
    // reaches 14.
    EXPECT_EQ(tiny->knobHit({12.5f, 13.5f}, true), ZCKnob::MinXMidY);
    pf::Ref<ZCGraphic> turned = graphic(pf::makeRect(0, 0, 100, 50));
    turned->setRotationAngle(90);
    // The minimum corner of the frame lands at (25, 75) on the canvas.
    EXPECT_EQ(turned->knobHit({25, 75}, true), ZCKnob::MinXMinY);
    // Turned, the frame covers x 25 to 75 and y -25 to 75. (50, 70) is inside it now, and (90,
    // 25), inside the unturned frame, is not.
    EXPECT_TRUE(turned->hit({50, 70}));
    EXPECT_FALSE(turned->hit({90, 25}));
}

TEST_F(DrawingTest, MarkersHiddenWhenUnselectedAreNeitherDrawnNorHit)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(10, 10, 100, 50));
    pf::Ref<ZCMarkerCollection> markers = pf::make<ZCMarkerCollection>();
    pf::Ref<ShyMarker> marker = pf::make<ShyMarker>();
    marker->setImage(pf::Image::make({10, 10}).get(), 0);
    markers->addMarker(*marker);
    markers->setOrigin({120, 10});
    // The marker is now 10 by 10 at (120, 10), clear of the frame that ends at x 110, so the body
    // cannot answer for it at (125, 15).
    markers->positionMarkers();
    g->setMarkerCollection(markers.get());
    g->drawMarkersInRect(pf::makeRect(0, 0, 500, 500), false);
    EXPECT_EQ(marker->drawings, 0);
    EXPECT_EQ(g->itemAtPoint({125, 15}, false).row, ZCHitRow::Nothing);
    g->drawMarkersInRect(pf::makeRect(0, 0, 500, 500), true);
    EXPECT_EQ(marker->drawings, 1);
    ZCGraphic::Hit hit = g->itemAtPoint({125, 15}, true);
    EXPECT_EQ(hit.row, ZCHitRow::Marker);
    EXPECT_EQ(hit.marker, marker.get());
    g->setCalcExtendedBound(true);
    // The frame grows by 4 on each side, to x 6 to 114 and y 6 to 64; taking in the marker extends
    // x to 130, hence the width 124.
    EXPECT_EQ(g->extendedBounds(), pf::makeRect(6, 6, 124, 58));
}

TEST_F(DrawingTest, TransformsRotateAboutTheCentreThenMirror)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(10, 20, 100, 50));
    EXPECT_TRUE(record([&] { EXPECT_FALSE(g->applyTransformationsInRect(g->bounds())); }).empty());

    g->setHorizontalFlip(true);
    auto flipped = record([&] { EXPECT_TRUE(g->applyTransformationsInRect(g->bounds())); });
    ASSERT_EQ(flipped.size(), 2u);
    EXPECT_EQ(flipped[0].name, "gsave");
    // x becomes 120 - x, which mirrors about the centre x 60 and takes the left edge 10 to 110.
    EXPECT_EQ(flipped[1].operands, (std::vector<double>{-1, 0, 0, 1, 120, 0}));

    g->setRotationAngle(90);
    auto turned = record([&] { EXPECT_TRUE(g->applyTransformationsInRect(g->bounds())); });
    ASSERT_EQ(turned.size(), 3u);
    // About the centre (60, 45): a point of the drawing lands at the centre plus its turned offset.
    EXPECT_EQ(turned[1].operands, (std::vector<double>{0, -1, 1, 0, 15, 105}));
    pf::AffineTransform rotation{0, -1, 1, 0, 15, 105};
    pf::Point offset = g->convertPointToGraphic({50, 0});
    // The matrix gives x' = y + 15 and y' = 105 - x, so (110, 45) lands at (60, -5) while the
    // centre stays put.
    EXPECT_EQ(rotation.apply({110, 45}), (pf::Point{60 + offset.x, 45 + offset.y}));
    auto removed = record([&] { EXPECT_TRUE(g->removeTransformationsInRect(g->bounds())); });
    ASSERT_EQ(removed.size(), 3u);
    // Removal undoes the steps in reverse order. The mirror is its own inverse, so the same
    // operands serve; the rotation needs the inverse matrix, which takes (60, -5) back to (110,
    // 45).
    EXPECT_EQ(removed[1].operands, flipped[1].operands);
    EXPECT_EQ(removed[2].operands, (std::vector<double>{0, 1, -1, 0, 105, -15}));
}

} // namespace
