#include "ModelFixtures.h"

#include <cmath>
#include <limits>
#include <pf/Set.h>

namespace {

using GraphicTest = ModelTest;

TEST_F(GraphicTest, RotationAnglesReduceToOneTurn)
{
    struct Case {
        int given;
        int stored;
    } cases[]
        = {{-90, 270}, {360, 0}, {725, 5}, {-725, 355}, {90, 90}, {std::numeric_limits<int>::min(), 232}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
        g->setRotationAngle(c.given);
        EXPECT_EQ(g->rotationAngle(), c.stored);
    }
}

TEST_F(GraphicTest, RightAnglesHaveExactSinesAndCosines)
{
    struct Case {
        int angle;
        float sine;
        float cosine;
    } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}};
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        g->setRotationAngle(c.angle);
        EXPECT_EQ(g->rotationSine(), c.sine);
        EXPECT_EQ(g->rotationCosine(), c.cosine);
    }
}

TEST_F(GraphicTest, SettingTheSameAngleAgainRedrawsNothing)
{
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    g->setRotationAngle(45);
    view->hasPending = false;
    g->setRotationAngle(405);
    EXPECT_FALSE(view->hasPending);
    g->setRotationAngle(50);
    EXPECT_TRUE(view->hasPending);
}

// An offset (x, y) from the centre lands at (x·cos + y·sin, y·cos − x·sin) on the canvas.
TEST_F(GraphicTest, OffsetsTurnWithTheRotation)
{
    struct Case {
        int angle;
        pf::Point offset;
        pf::Point toCanvas;
    } cases[] = {
        {0, {3, 4}, {3, 4}},
        {90, {10, 0}, {0, -10}},
        {90, {0, 10}, {10, 0}},
        {180, {3, 4}, {-3, -4}},
        {270, {10, 0}, {0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
        g->setRotationAngle(c.angle);
        EXPECT_EQ(g->convertPointToGraphic(c.offset), c.toCanvas);
        EXPECT_EQ(g->convertPointFromGraphic(c.toCanvas), c.offset);
    }
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 100, 50));
    g->setRotationAngle(90);
    EXPECT_EQ(g->frameBounds(), pf::makeRect(25, -25, 50, 100));
}

TEST_F(GraphicTest, FlippingARotatedGraphicMirrorsItsAngle)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(0, 0, 10, 10));
    g->setRotationAngle(30);
    g->doHorizontalFlip(true);
    EXPECT_TRUE(g->isFlippedHorizontal());
    EXPECT_EQ(g->rotationAngle(), 330);
    g->doHorizontalFlip(true);
    EXPECT_EQ(g->rotationAngle(), 330);

    pf::Ref<StandInGroup> group = graphic<StandInGroup>(pf::makeRect(0, 0, 10, 10));
    group->setRotationAngle(30);
    pf::Ref<ZCGraphic> component = graphic(pf::makeRect(0, 0, 10, 10));
    component->setOwnerGroup(group.get());
    component->setRotationAngle(10);
    component->relativeVerticalFlip();
    EXPECT_EQ(component->rotationAngle(), 50);
    EXPECT_TRUE(component->isFlippedVertical());
}

TEST_F(GraphicTest, AGroupOrACanvasLocksItsGraphics)
{
    pf::Ref<StandInGroup> group = graphic<StandInGroup>(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> inGroup = graphic(pf::makeRect(0, 0, 10, 10));
    inGroup->setOwnerGroup(group.get());
    group->lock();
    pf::Ref<ZCGraphic> onCanvas = graphic(pf::makeRect(0, 0, 10, 10));
    EXPECT_TRUE(inGroup->isLocked());
    EXPECT_FALSE(inGroup->isLockedCheckGroup(false));
    EXPECT_FALSE(onCanvas->isLocked());
    canvas->setIsLocked(true);
    for (ZCGraphic* g : {inGroup.get(), onCanvas.get()}) {
        EXPECT_TRUE(g->isLocked());
        EXPECT_FALSE(g->isGraphicLocked());
        EXPECT_FALSE(g->willGraphicMove());
        EXPECT_FALSE(g->willDelete());
        EXPECT_FALSE(g->willRotate());
    }
}

TEST_F(GraphicTest, TheFirstSizeAboveZeroIsTheOriginalSize)
{
    pf::Ref<ZCGraphic> g = graphic(pf::ZeroRect);
    g->setBounds(pf::makeRect(5, 5, 0, 0));
    EXPECT_TRUE(g->flags() & ZCGraphic::FirstSetBounds);
    g->setBounds(pf::makeRect(0, 0, 30, 0));
    g->setBounds(pf::makeRect(0, 0, 70, 80));
    EXPECT_EQ(g->originalSize(), (pf::Size{30, 0}));
    EXPECT_FALSE(g->flags() & ZCGraphic::FirstSetBounds);
}

TEST_F(GraphicTest, KnobCodesNameThePointsOfTheFrame)
{
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(10, 20, 100, 50));
    struct Case {
        int knob;
        pf::Point point;
    } cases[] = {{16, {10, 20}}, {1, {10, 45}}, {3, {10, 70}}, {7, {60, 70}}, {15, {110, 70}},
        {13, {110, 45}}, {12, {110, 20}}, {4, {60, 20}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knob);
        EXPECT_EQ(g->pointForCorner(c.knob), c.point);
    }
}

TEST_F(GraphicTest, RaysFromTheCentreLeaveThroughTheRightSide)
{
    struct Case {
        const char* name;
        pf::Rect frame;
        float slope;
        pf::Point vector;
        pf::Point crossing;
    } cases[] = {
        {"flat to max x", pf::makeRect(0, 0, 100, 50), 0, {1, 0}, {100, 25}},
        {"flat to min x", pf::makeRect(0, 0, 100, 50), 0, {-1, 0}, {0, 25}},
        {"shallow to min x", pf::makeRect(0, 0, 100, 50), 0.2f, {-10, -2}, {0, 15}},
        {"corner takes the y edge", pf::makeRect(0, 0, 100, 50), 0.5f, {2, 1}, {100, 50}},
        {"steep to min y", pf::makeRect(0, 0, 100, 50), 2, {-1, -2}, {37.5f, 0}},
        {"vertical down", pf::makeRect(0, 0, 100, 50), 1000000, {0, 5}, {50.000025f, 50}},
        {"vertical up", pf::makeRect(0, 0, 100, 50), -1000000, {0, -5}, {50.000025f, 0}},
        {"flat through no height", pf::makeRect(0, 10, 100, 0), 0, {1, 0}, {100, 10}},
        {"flat back through no height", pf::makeRect(0, 10, 100, 0), 0, {-1, 0}, {0, 10}},
        {"steep through no width", pf::makeRect(10, 0, 0, 40), 3, {1, 3}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<ZCGraphic> g = graphic(c.frame);
        pf::Point p = g->findCrossing(c.slope, c.vector);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_FLOAT_EQ(p.x, c.crossing.x);
        EXPECT_FLOAT_EQ(p.y, c.crossing.y);
    }
}

TEST_F(GraphicTest, AFrameWithoutHeightHasAFiniteAspectRatio)
{
    EXPECT_EQ(graphic(pf::makeRect(0, 0, 30, 0))->constrainAspectRatio(), 1.0f);
    EXPECT_EQ(graphic(pf::makeRect(0, 0, 30, 15))->constrainAspectRatio(), 2.0f);
    EXPECT_FALSE(graphic(pf::makeRect(0, 0, 30, 0.001f))->isValid());
}

TEST_F(GraphicTest, AVertexAttachesAtTheCrossingTowardsItsNeighbour)
{
    pf::Ref<ZCGraphic> box = graphic(pf::makeRect(0, 0, 100, 50));
    pf::Ref<StandInVertex> free = graphic<StandInVertex>(pf::makeRect(300, 300, 0, 0));
    EXPECT_EQ(box->pointForConnection(*free), (pf::Point{0, 0}));

    pf::Ref<StandInVertex> vertex = graphic<StandInVertex>(pf::makeRect(0, 0, 0, 0));
    vertex->line = graphic(pf::ZeroRect);
    vertex->other = graphic(pf::makeRect(250, 25, 0, 0));
    EXPECT_EQ(box->pointForConnection(*vertex), (pf::Point{100, 25}));
    vertex->other = graphic(pf::makeRect(50, -200, 0, 0));
    pf::Point straightUp = box->pointForConnection(*vertex);
    EXPECT_NEAR(straightUp.x, 50, 1e-4);
    EXPECT_EQ(straightUp.y, 0);
    box->updateConnection(*vertex);
    EXPECT_EQ(vertex->bounds().origin, straightUp);
}

TEST_F(GraphicTest, DeletingAGraphicTakesItsLinesAlong)
{
    pf::Ref<ZCGraphic> box = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<ZCGraphic> lines[] = {graphic(pf::ZeroRect), graphic(pf::ZeroRect)};
    for (auto& line : lines) {
        pf::Ref<StandInVertex> vertex = graphic<StandInVertex>(pf::ZeroRect);
        vertex->line = line;
        box->addConnection(*vertex);
    }
    pf::Ref<pf::MutableSet> set = pf::MutableSet::make();
    EXPECT_TRUE(box->startDeleteWithSet(*set));
    EXPECT_EQ(set->count(), 3u);
    EXPECT_TRUE(set->containsObject(*lines[0]) && set->containsObject(*lines[1]));
    EXPECT_FALSE(box->startDeleteWithSet(*set));

    pf::Ref<StandInGroup> group = graphic<StandInGroup>(pf::ZeroRect);
    pf::Ref<ZCGraphic> component = graphic(pf::ZeroRect);
    component->setOwnerGroup(group.get());
    pf::Ref<pf::MutableSet> other = pf::MutableSet::make();
    EXPECT_FALSE(component->startDeleteWithSet(*other));
    EXPECT_EQ(other->count(), 0u);
}

TEST_F(GraphicTest, GesturesTellVerticesAndDelegates)
{
    struct Delegate final : pf::Object, ZCGraphicDelegate {
        void startMove() override { heard.push_back("startMove"); }
        void finishMove() override { heard.push_back("finishMove"); }
        void graphicBoundsDidChange(ZCGraphic&) override { heard.push_back("boundsDidChange"); }
        std::vector<std::string> heard;
    };
    pf::Ref<ZCGraphic> box = graphic(pf::makeRect(0, 0, 10, 10));
    pf::Ref<StandInVertex> vertex = graphic<StandInVertex>(pf::ZeroRect);
    box->addConnection(*vertex);
    pf::Ref<Delegate> delegate = pf::make<Delegate>();
    box->addDelegate(*delegate);
    box->startMove();
    EXPECT_TRUE(box->isMoving());
    box->moveBy({5, 5});
    box->finishMove();
    EXPECT_FALSE(box->isMoving());
    EXPECT_EQ(vertex->heard, (std::vector<std::string>{"graphicWillMove", "graphicEndedMove"}));
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"startMove", "boundsDidChange", "finishMove"}));
}

TEST_F(GraphicTest, ExtendedBoundsHoldTheKnobsAndReachTheViews)
{
    pf::Ref<StandInView> view = StandInView::showing(*canvas);
    pf::Ref<ZCGraphic> g = graphic(pf::makeRect(10, 10, 100, 50));
    EXPECT_EQ(g->extendedBounds(), pf::makeRect(6, 6, 108, 58));
    canvas->setCurrentDisplayView(view.get());
    view->zoomFactor = 0.5f;
    g->setCalcExtendedBound(true);
    EXPECT_EQ(g->extendedBounds(), pf::makeRect(2, 2, 116, 66));
    view->zoomFactor = 0;
    EXPECT_EQ(g->zoom(), 1.0f);
    view->zoomFactor = 2;
    EXPECT_EQ(g->zoom(), 2.0f);
    view->hasPending = false;
    g->invalidateExtendedBounds();
    EXPECT_EQ(view->pending, pf::makeRect(2, 2, 116, 66));
}

TEST_F(GraphicTest, GraphicsSortByOriginThenByTheOtherAxis)
{
    pf::Ref<ZCGraphic> a = graphic(pf::makeRect(10, 5, 1, 1));
    pf::Ref<ZCGraphic> b = graphic(pf::makeRect(10, 9, 1, 1));
    EXPECT_EQ(a->compareOriginX(*b), -1);
    EXPECT_EQ(b->compareOriginY(*a), 1);
    EXPECT_EQ(a->compareOriginX(*a), 0);
    EXPECT_EQ(a->compareUniqueID(*b), -1);
    EXPECT_EQ(b->compareUniqueID(*a), 1);
    EXPECT_EQ(compareFloats(2, 2), 0);
}

} // namespace
