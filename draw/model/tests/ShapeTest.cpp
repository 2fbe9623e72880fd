/*
 * Checks the built-in drawing shapes: text areas, hit tests, line crossings, outline positions,
 * painting and icons. The tests look shapes up by name, or take them from their instance
 * functions, and compare the answers with tables of expected numbers. Painting is checked through
 * the operations a recording context collects or through the pixels of a bitmap. The shapes are
 * shared objects that carry an inset and an inside flag from call to call, so code that sets one
 * of these has to put it back before the shape is used again.
 */
#include "ModelFixtures.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCSymbolGraphic.h>
#include <algorithm>
#include <cmath>
#include <pf/Assertion.h>
#include <pf/Image.h>
#include <pf/RecordingContext.h>
#include <string>
#include <testsupport/DrawingFixture.h>

namespace {

// The first test compares the length of this list with the manager's own, and several tests loop
// over it. A new built-in shape needs its name here, or that comparison fails.
constexpr const char* builtInNames[] = {"Rectangle", "Rounded Rectangle", "Circle", "Semicircle", "Hexagon",
    "Horizontal Triangle", "Vertical Triangle", "Horizontal Arrow", "Vertical Arrow", "Diamond",
    "Parallelogram", "Parallel Lines", "Cylinder"};

// An unknown name yields the rectangle rather than an error, so a misspelt name in one of the
// tables below would quietly run its row against SHRectangle.
SHShape& shapeNamed(std::string_view name)
{
    return SHShapeManager::instance().findShapeNamed(name);
}

class ShapeTest : public ModelTest {
protected:
    // Runs again for each test, because gtest builds a new fixture each time while the manager
    // stays the same object. Repeated calls therefore must not register a shape twice, which the
    // first test checks.
    ShapeTest() { SHShapeManager::instance().instantiateAllKnownShapes(); }

    // What drawing the shape with an inset records.
    static std::vector<pf::RecordedOperation> recordDrawing(
        SHShape& shape, const pf::Rect& r, int mode, float inset = 0, const ZCGraphic* graphic = nullptr)
    {
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
        // draw takes no context of its own; it goes to the one that has the focus, which this
        // object holds until the function returns.
        pf::GraphicsContext::Focus focus(*context);
        shape.setInset(inset);
        shape.draw(r, graphic, mode);
        // The inset belongs to the shared shape, not to the call. Left at 5, it would shift the
        // numbers that later drawings of the same shape are compared with.
        shape.setInset(0);
        return context->operations();
    }
};

TEST_F(ShapeTest, TheManagerFindsEveryBuiltInShapeByNameAndTheRectangleForAnyOther)
{
    for (const char* name : builtInNames)
        EXPECT_EQ(shapeNamed(name).shapeName(), name);
    // Compares addresses, not names: the fallback is the shared rectangle itself, for an empty
    // name too.
    EXPECT_EQ(&shapeNamed("Blob"), &SHRectangle::instance());
    EXPECT_EQ(&shapeNamed(""), &SHRectangle::instance());
    EXPECT_EQ(&SHCircle::instance(), &SHCircle::instance());

    std::vector<SHShape*> list = SHShapeManager::instance().shapeList();
    // A count of exactly 1 catches a shape that is missing as well as one listed twice.
    for (const char* name : builtInNames)
        EXPECT_EQ(std::ranges::count(list, &shapeNamed(name)), 1) << name;
    // The list is a copy, so clearing it leaves the manager's list alone. The second instantiation
    // must add nothing to the thirteen shapes already there.
    list.clear();
    SHShapeManager::instance().instantiateAllKnownShapes();
    EXPECT_EQ(SHShapeManager::instance().shapeList().size(), std::size(builtInNames));
}

TEST_F(ShapeTest, TextRectanglesFollowEachShapesProportions)
{
    // Most text areas are fixed fractions of the bounds, moved in by the line width. A hexagon 100
    // wide keeps its middle half, 25 to 75, and a width of 2 leaves 27 to 73. An arrow keeps its
    // shaft, four fifths as long and half as thick as the bounds: 80 by 25 becomes 76 by 21. A
    // cylinder gives up a fifth of its height at both ends: 50 - 20 - 4 = 26.
    struct Case {
        const char* shape;
        pf::Rect bounds;
        float lineWidth;
        pf::Rect text;
    } cases[] = {
        {"Rectangle", {{0, 0}, {100, 50}}, 2, {{2, 2}, {96, 46}}},
        {"Parallel Lines", {{0, 0}, {100, 50}}, 2, {{2, 2}, {96, 46}}},
        {"Rounded Rectangle", {{0, 0}, {100, 50}}, 2, {{4.9288641f, 4.9288641f}, {90.142272f, 40.142272f}}},
        {"Circle", {{0, 0}, {100, 50}}, 2, {{14.539007f, 7.2695036f}, {70.921986f, 35.460993f}}},
        {"Semicircle", {{0, 0}, {100, 50}}, 2, {{14.539007f, 7.2695036f}, {70.921986f, 35.460993f}}},
        {"Hexagon", {{0, 0}, {100, 50}}, 2, {{27, 2}, {46, 46}}},
        {"Horizontal Triangle", {{0, 0}, {100, 50}}, 2, {{52, 13.5f}, {46, 23}}},
        {"Vertical Triangle", {{0, 0}, {100, 50}}, 2, {{29, 27}, {42, 21}}},
        {"Horizontal Arrow", {{0, 0}, {100, 50}}, 2, {{2, 14.5f}, {76, 21}}},
        {"Vertical Arrow", {{0, 0}, {100, 50}}, 2, {{27, 2}, {46, 36}}},
        {"Diamond", {{0, 0}, {100, 50}}, 2, {{27, 13.5f}, {46, 23}}},
        {"Parallelogram", {{0, 0}, {100, 50}}, 2, {{22, 2}, {56, 46}}},
        {"Cylinder", {{0, 0}, {100, 50}}, 2, {{2, 12}, {96, 26}}},
        {"Rectangle", {{10, 20}, {40, 80}}, 0, {{10, 20}, {40, 80}}},
        {"Rounded Rectangle", {{10, 20}, {40, 80}}, 0, {{12.343091f, 22.343091f}, {35.313817f, 75.313817f}}},
        {"Circle", {{10, 20}, {40, 80}}, 0, {{15.815603f, 31.631206f}, {28.368794f, 56.737589f}}},
        {"Hexagon", {{10, 20}, {40, 80}}, 0, {{20, 20}, {20, 80}}},
        {"Horizontal Triangle", {{10, 20}, {40, 80}}, 0, {{30, 40}, {20, 40}}},
        {"Vertical Triangle", {{10, 20}, {40, 80}}, 0, {{20, 60}, {20, 40}}},
        {"Horizontal Arrow", {{10, 20}, {40, 80}}, 0, {{10, 40}, {32, 40}}},
        {"Vertical Arrow", {{10, 20}, {40, 80}}, 0, {{20, 20}, {20, 64}}},
        {"Diamond", {{10, 20}, {40, 80}}, 0, {{20, 40}, {20, 40}}},
        {"Parallelogram", {{10, 20}, {40, 80}}, 0, {{18, 20}, {24, 80}}},
        {"Cylinder", {{10, 20}, {40, 80}}, 0, {{10, 36}, {40, 48}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " width " + std::to_string(c.lineWidth));
        // Two shapes need more than fractions. The circle divides its sides by 1.41, so 100
        // becomes 70.92, with nothing taken off for the line width of 2. The rounded rectangle has
        // a corner radius of a fifth of its shorter side, here 10, and moves in by 10 * (1 - 1 /
        // sqrt(2)) = 2.93 plus the width of 2, which gives 4.93.
        pf::Rect r = shapeNamed(c.shape).inscribedRect(c.bounds, c.lineWidth);
        // The expected numbers are rounded decimals, so they are compared with a tolerance.
        EXPECT_NEAR(r.minX(), c.text.minX(), 1e-4);
        EXPECT_NEAR(r.minY(), c.text.minY(), 1e-4);
        EXPECT_NEAR(r.width(), c.text.width(), 1e-4);
        EXPECT_NEAR(r.height(), c.text.height(), 1e-4);
    }
}

TEST_F(ShapeTest, HitTestsFollowTheOutlinesBoundariesIncluded)
{
    const pf::Rect wide{{0, 0}, {100, 50}};
    // Used for the vertical arrow, whose shaft then runs from x = 12.5 to 37.5: (10, 10) misses
    // and (20, 10) hits.
    const pf::Rect tall{{0, 0}, {50, 100}};
    // The horizontal triangle has its tip at (0, 25) and its base at x = 100. At x = 2 it is only
    // 1 high, so (2, 5) misses; at x = 99 it reaches from 0.25 to 49.75, so (99, 1) hits. The
    // parallelogram leans by a fifth of its width: at y = 45 its left side is at x = 18, and (2,
    // 45) misses.
    struct Case {
        const char* shape;
        pf::Rect bounds;
        pf::Point p;
        bool hit;
    } cases[] = {
        {"Rectangle", wide, {1, 1}, true},
        {"Rectangle", wide, {100, 25}, false},
        {"Parallel Lines", wide, {1, 1}, true},
        {"Rounded Rectangle", wide, {1, 1}, false},
        {"Rounded Rectangle", wide, {1, 25}, true},
        {"Circle", wide, {2, 25}, true},
        {"Circle", wide, {10, 5}, false},
        {"Semicircle", {{200, 300}, {100, 100}}, {250, 380}, true},
        {"Semicircle", {{200, 300}, {100, 100}}, {210, 370}, false},
        {"Hexagon", wide, {2, 2}, false},
        {"Hexagon", wide, {2, 25}, true},
        {"Horizontal Triangle", wide, {2, 25}, true},
        {"Horizontal Triangle", wide, {2, 5}, false},
        {"Horizontal Triangle", wide, {99, 1}, true},
        {"Vertical Triangle", wide, {50, 1}, true},
        {"Vertical Triangle", wide, {5, 30}, false},
        {"Horizontal Arrow", wide, {10, 10}, false},
        {"Horizontal Arrow", wide, {10, 20}, true},
        {"Horizontal Arrow", wide, {95, 25}, true},
        {"Horizontal Arrow", wide, {95, 10}, false},
        {"Vertical Arrow", tall, {10, 10}, false},
        {"Vertical Arrow", tall, {20, 10}, true},
        {"Vertical Arrow", tall, {25, 95}, true},
        {"Vertical Arrow", tall, {10, 95}, false},
        {"Diamond", wide, {2, 2}, false},
        {"Diamond", wide, {50, 1}, true},
        {"Parallelogram", wide, {2, 45}, false},
        {"Parallelogram", wide, {90, 45}, true},
        {"Parallelogram", wide, {95, 5}, false},
        {"Cylinder", wide, {1, 1}, false},
        {"Cylinder", wide, {1, 25}, true},
        // The rows and columns through the middles of the caps belong to them.
        {"Cylinder", wide, {20, 5}, true},
        {"Cylinder", wide, {50, 2}, true},
        {"Cylinder", wide, {80, 45}, true},
    };
    // The semicircle rows tell it from the circle: (210, 370) is about 44.7 from the centre (250,
    // 350), inside a circle of radius 50, yet has to miss.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " at " + std::to_string(c.p.x) + ", " + std::to_string(c.p.y));
        EXPECT_EQ(shapeNamed(c.shape).hit(c.p, c.bounds, nullptr), c.hit);
    }
    // (50, 25) is the centre of the wide rectangle, the point from which the crossing tests send
    // their lines.
    for (const char* name : builtInNames)
        EXPECT_TRUE(shapeNamed(name).hit({50, 25}, wide, nullptr)) << name;
}

TEST_F(ShapeTest, FilledOutlinesCoverExactlyWhatTheHitTestsHit)
{
    // Away from the edges, a pixel is painted exactly when its centre hits the shape.
    const pf::Rect frames[] = {{{10, 10}, {100, 50}}, {{10, 10}, {37, 90}}};
    for (const char* name : builtInNames) {
        for (const pf::Rect& frame : frames) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(frame.width()));
            SHShape& shape = shapeNamed(name);
            BitmapScene scene(120, 110);
            shape.draw(frame, nullptr, SHMode::Fill);
            int compared = 0;
            // Steps of 3 give 37 rows of 40 samples, 1480 for each frame.
            for (int y = 0; y < 110; y += 3)
                for (int x = 0; x < 120; x += 3) {
                    // Half a pixel leads from the pixel's corner to its centre.
                    pf::Point c{x + 0.5f, y + 0.5f};
                    bool in = shape.hit(c, frame, nullptr);
                    bool clear = true;
                    // A sample counts only if four points 1.5 away agree with it on being in or
                    // out. Closer to the outline a pixel may be partly covered, and its gray would
                    // then be neither 0 nor 255.
                    for (pf::Point d : {pf::Point{-1.5f, 0}, {1.5f, 0}, {0, -1.5f}, {0, 1.5f}})
                        clear = clear && shape.hit({c.x + d.x, c.y + d.y}, frame, nullptr) == in;
                    if (!clear)
                        continue;
                    ++compared;
                    EXPECT_EQ(scene.grayAt(x, y), in ? 0 : 255) << x << ", " << y;
                }
            // Without this check the test would also pass if the loop had skipped its samples and
            // compared nothing.
            EXPECT_GT(compared, 500);
        }
    }
}

TEST_F(ShapeTest, LinesFromTheCentreLeaveTheOutlineWhereItIs)
{
    const pf::Rect wide{{0, 0}, {100, 50}};
    const pf::Rect square{{0, 0}, {100, 100}};
    // Lines start at the centre of the bounds. At slope 10 the rectangle's edge y = 50 is 25 away,
    // so x moves by 25 / 10 and the crossing is (52.5, 50). On the circle at slope 1, t * t / 2500
    // + t * t / 625 = 1 gives t = 22.36, hence (72.36, 47.36).
    struct Case {
        const char* shape;
        pf::Rect bounds;
        pf::Point direction;
        float slope;
        pf::Point crossing;
    } cases[] = {
        {"Rectangle", wide, {1, 0}, 0, {100, 25}},
        {"Rectangle", wide, {1, 1}, 10, {52.5f, 50}},
        {"Circle", wide, {1, 0}, 0, {100, 25}},
        {"Circle", wide, {1, 1}, 1, {72.360680f, 47.360680f}},
        {"Circle", wide, {0, -1}, -1000000, {50, 0}},
        {"Semicircle", wide, {1, 1}, 1, {72.360680f, 47.360680f}},
        {"Diamond", square, {1, 1}, 1, {75, 75}},
        {"Hexagon", square, {-1, 0}, 0, {0, 50}},
        {"Rounded Rectangle", wide, {1, 0}, 0, {100, 25}},
        {"Rounded Rectangle", wide, {-1, -1}, 100, {49.75f, 0}},
        {"Horizontal Arrow", wide, {1, 0}, 0, {100, 25}},
        {"Horizontal Arrow", wide, {-1, 0}, 0, {0, 25}},
        {"Vertical Arrow", {{0, 0}, {50, 100}}, {1, 0}, 0, {37.5f, 50}},
        {"Horizontal Triangle", wide, {1, 0}, 0, {100, 25}},
        {"Vertical Triangle", wide, {1, 0}, 0, {75, 25}},
        {"Parallelogram", wide, {1, 0}, 0, {90, 25}},
        {"Cylinder", wide, {1, 0}, 0, {100, 25}},
        {"Cylinder", wide, {0, 1}, 1000000, {50, 50}},
        {"Parallel Lines", wide, {1, 0}, 0, {100, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " slope " + std::to_string(c.slope));
        // A slope alone fits two opposite points, so the direction decides between them: (-1, -1)
        // with slope 100 leaves the rounded rectangle at y = 0, 25 / 100 left of the centre, at x
        // = 49.75.
        pf::Point p = shapeNamed(c.shape).findCrossing(c.direction, c.slope, c.bounds);
        EXPECT_NEAR(p.x, c.crossing.x, 1e-3);
        EXPECT_NEAR(p.y, c.crossing.y, 1e-3);
    }
}

// Every shape gives the lines attached to it a place, a point of its rectangle, also when the
// rectangle has no width or no height, whatever the direction the line comes from (as the line forms
// it: dy / dx, or a steep slope for a vertical line; none when the other end's graphic is centred on
// this one).
TEST_F(ShapeTest, EveryCrossingIsAPointOfTheRectangleEvenWithoutWidthOrHeight)
{
    // No width, no height, neither, and an ordinary rectangle. With the first three, dividing by a
    // side would give infinity or NaN.
    const pf::Rect rectangles[]
        = {{{10, 10}, {0, 40}}, {{10, 10}, {40, 0}}, {{10, 10}, {0, 0}}, {{10, 10}, {40, 20}}};
    const pf::Point directions[] = {{1, 1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {1, -3}, {0, 0}};
    for (const char* name : builtInNames)
        for (const pf::Rect& r : rectangles)
            for (pf::Point d : directions) {
                // The direction (0, 0) gets the steep positive slope, because d.y < 0 is false for
                // it.
                float slope = d.x != 0 ? d.y / d.x : d.y < 0 ? -1000000.0f : 1000000.0f;
                pf::Point p = shapeNamed(name).findCrossing(d, slope, r);
                SCOPED_TRACE(testing::Message()
                    << name << " " << r.size.width << " x " << r.size.height << " toward (" << d.x << ", "
                    << d.y << "): (" << p.x << ", " << p.y << ")");
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
                const float e = 1e-3f;
                EXPECT_TRUE(
                    p.x >= r.minX() - e && p.x <= r.maxX() + e && p.y >= r.minY() - e && p.y <= r.maxY() + e);
            }
}

TEST_F(ShapeTest, PositionsNameOutlinePoints)
{
    const pf::Rect wide{{0, 0}, {100, 50}};
    // A position is a fraction of a turn that starts at the middle of the right side and heads for
    // y = 0 first. On the rectangle 0.125 is the corner (100, 0), although the real angle to that
    // corner is about 26.6 degrees, not 45. Position 1 comes round to the same point as 0.
    struct Case {
        const char* shape;
        float position;
        pf::Point point;
    } cases[] = {
        {"Circle", 0, {100, 25}},
        {"Circle", 0.25f, {50, 0}},
        {"Circle", 0.5f, {0, 25}},
        {"Rectangle", 0, {100, 25}},
        {"Rectangle", 0.125f, {100, 0}},
        {"Rectangle", 0.375f, {0, 0}},
        {"Rectangle", 0.875f, {100, 50}},
        {"Rectangle", 1, {100, 25}},
    };
    for (const Case& c : cases) {
        pf::Point p = shapeNamed(c.shape).pointForPosition(c.position, wide);
        EXPECT_NEAR(p.x, c.point.x, 1e-3) << c.shape << " " << c.position;
        EXPECT_NEAR(p.y, c.point.y, 1e-3) << c.shape << " " << c.position;
    }
}

TEST_F(ShapeTest, ModesFillStrokeClipOrOutlineTheStroke)
{
    SHShape& hexagon = SHHexagon::instance();
    const pf::Rect r{{0, 0}, {100, 50}};
    // Clipping takes three operations, since the current path is emptied before and after it; the
    // other modes take one.
    struct Case {
        int mode;
        std::vector<std::string> names;
    } cases[] = {
        {SHMode::Fill, {"ufill"}},
        {SHMode::Stroke, {"ustroke"}},
        {SHMode::Clip, {"newpath", "uclip", "newpath"}},
        {SHMode::StrokeOutline, {"ustrokepath"}},
    };
    for (const Case& c : cases) {
        std::vector<pf::RecordedOperation> ops = recordDrawing(hexagon, r, c.mode);
        std::vector<std::string> names;
        for (const auto& op : ops)
            names.push_back(op.name);
        EXPECT_EQ(names, c.names) << c.mode;
    }
    std::vector<pf::RecordedOperation> filled = recordDrawing(hexagon, r, SHMode::Fill, 5);
    ASSERT_EQ(filled.size(), 1u);
    // The first four operands are the box, moved in by 5. The path starts a quarter of the
    // remaining width along, at 5 + 90 / 4 = 27.5, and continues in relative steps through (72.5,
    // 5), (95, 25), (72.5, 45), (27.5, 45) and (5, 25). Filling closes the sixth side.
    EXPECT_EQ(filled[0].operands,
        (std::vector<double>{5, 5, 95, 45, 27.5, 5, 45, 0, 22.5, 20, -22.5, 20, -45, 0, -22.5, -20}));
    // An inset of 30 on both sides of 50 leaves 50 - 60 = -10, so nothing at all is recorded.
    EXPECT_TRUE(recordDrawing(SHCircle::instance(), {{0, 0}, {50, 50}}, SHMode::Fill, 30).empty());

    pf::AssertionFailure failure;
    // The handler stores the failure and lets the test go on. It refers to a local variable, so
    // the previous handler has to be back before the function ends.
    pf::AssertionHandler previous
        = pf::setAssertionHandler([&](const pf::AssertionFailure& f, bool) { failure = f; });
    recordDrawing(hexagon, r, 9);
    pf::setAssertionHandler(previous);
    EXPECT_EQ(failure.file, "SHHexagon");
}

TEST_F(ShapeTest, AnIconIsTheShapeInWhiteWithABlackOutlineOnGray)
{
    pf::Ref<pf::Image> icon = pf::Image::make({24, 24});
    SHDiamond::instance().drawIcon(*icon);
    BitmapScene scene(24, 24);
    icon->compositeToPoint({0, 0}, pf::CompositingOperation::SourceOver);
    // The gray beside the diamond is two thirds of 255. At (12, 12) the pixel lies inside the
    // diamond, which is white.
    EXPECT_EQ(scene.grayAt(4, 4), 170);
    EXPECT_EQ(scene.grayAt(12, 12), 255);
    EXPECT_EQ(scene.grayAt(1, 1), 255);
    EXPECT_LT(scene.grayAt(12, 2), 128);
}

TEST_F(ShapeTest, TheRectangleAndParallelLinesPaintWithRectangleOperators)
{
    const pf::Rect r{{0, 0}, {100, 50}};
    auto names = [](const std::vector<pf::RecordedOperation>& ops) {
        std::vector<std::string> out;
        for (const auto& op : ops)
            out.push_back(op.name);
        return out;
    };
    EXPECT_EQ(names(recordDrawing(SHRectangle::instance(), r, SHMode::Stroke, 2)),
        (std::vector<std::string>{"rectstroke"}));
    // Rectangle operators take x, y, width and height, whereas the box of a user path holds two
    // opposite corners. An inset of 2 turns 100 by 50 into 96 by 46.
    EXPECT_EQ(recordDrawing(SHRectangle::instance(), r, SHMode::Stroke, 2)[0].operands,
        (std::vector<double>{2, 2, 96, 46}));
    EXPECT_EQ(names(recordDrawing(SHParallelLines::instance(), r, SHMode::Fill)),
        (std::vector<std::string>{"rectfill"}));
    // Stroking gives one path of two separate segments without a closing operator, so the other
    // two sides stay open, while filling covers the whole rectangle.
    std::vector<pf::RecordedOperation> lines = recordDrawing(SHParallelLines::instance(), r, SHMode::Stroke);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pathOperators,
        (std::vector<pf::UserPathOp>{pf::UserPathOp::MoveTo, pf::UserPathOp::RLineTo, pf::UserPathOp::MoveTo,
            pf::UserPathOp::RLineTo}));
}

TEST_F(ShapeTest, TheCylinderStrokesTheNearHalfOfItsTopCapToo)
{
    std::vector<pf::RecordedOperation> ops
        = recordDrawing(SHCylinder::instance(), {{0, 0}, {100, 50}}, SHMode::Stroke);
    // The closed outline comes first. The second path is an open arc for the cap's front edge,
    // which lies inside that outline; filling therefore needs just the first.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].pathOperators.back(), pf::UserPathOp::ClosePath);
    EXPECT_EQ(ops[1].pathOperators,
        (std::vector<pf::UserPathOp>{
            pf::UserPathOp::MoveTo, pf::UserPathOp::CurveTo, pf::UserPathOp::CurveTo}));
    // From (100, 5) through (50, 10) to (0, 5).
    EXPECT_EQ(ops[1].operands[4], 100);
    // After the four numbers of the box come two for the moveto and six for each curve, ending
    // with its end point. So 4 and 5 hold the start, 10 and 11 the end of the first curve. The cap
    // is a fifth of 50 high, which puts its middle at y = 5.
    EXPECT_EQ(ops[1].operands[5], 5);
    EXPECT_EQ(ops[1].operands[10], 50);
    EXPECT_EQ(ops[1].operands[11], 10);
    EXPECT_EQ(recordDrawing(SHCylinder::instance(), {{0, 0}, {100, 50}}, SHMode::Fill).size(), 1u);
}

TEST_F(ShapeTest, AnArrowInsetBeyondHalfItsHeadLengthLosesItsHead)
{
    // The head takes a fifth of the length, 20 here, and the inset of 25 is more than half of
    // that.
    std::vector<pf::RecordedOperation> ops
        = recordDrawing(SHHorizontalArrow::instance(), {{0, 0}, {100, 100}}, SHMode::Fill, 25);
    ASSERT_EQ(ops.size(), 1u);
    const std::vector<double>& c = ops[0].operands;
    // The bounding box is the given rectangle; the tip and the head's base meet at x = 80.
    EXPECT_EQ((std::vector<double>(c.begin(), c.begin() + 4)), (std::vector<double>{0, 0, 100, 100}));
    // Counted after the box, 4 and 6 are the x of the first two points, and 7 is half the height.
    // 10 is the tail of the shaft, moved in from 0 by the inset.
    EXPECT_EQ(c[4], 80);
    EXPECT_EQ(c[6], 80);
    EXPECT_EQ(c[7], 50);
    EXPECT_EQ(c[10], 25);
}

TEST_F(ShapeTest, ARoundedRectangleFilledInsideAFrameFollowsTheFramesInnerEdge)
{
    // The plain radius is 50 / 5 = 10. A frame 6 wide takes half its width off, 10 - 3 = 7. For 30
    // the same sum gives -5, which cannot be a radius, and 10 is expected.
    struct Case {
        float lineWidth;
        double radius;
    } cases[] = {{6, 7}, {30, 10}};
    for (const Case& c : cases) {
        pf::Ref<ZCSymbolStyle> style = pf::make<ZCSymbolStyle>();
        style->setFramed(true);
        style->setLineWidth(c.lineWidth);
        pf::Ref<ZCSymbolGraphic> symbol = ZCSymbolGraphic::symbolGraphicWithCanvas(
            canvas.get(), &SHRoundedRectangle::instance(), style.get());
        SHShape& shape = SHRoundedRectangle::instance();
        shape.setInside(true);
        std::vector<pf::RecordedOperation> ops
            = recordDrawing(shape, {{0, 0}, {100, 50}}, SHMode::Fill, 0, symbol.get());
        // Reset ahead of the ASSERT, which leaves the function when it fails and would otherwise
        // leave the shared shape marked as inside.
        shape.setInside(false);
        ASSERT_EQ(ops.size(), 1u);
        // Box, moveto, then the first arc's centre and radius.
        EXPECT_EQ(ops[0].operands[8], c.radius) << c.lineWidth;
    }
    std::vector<pf::RecordedOperation> plain
        = recordDrawing(SHRoundedRectangle::instance(), {{0, 0}, {100, 50}}, SHMode::Fill);
    EXPECT_EQ(plain[0].operands[8], 10);
}

} // namespace
