#include <gtest/gtest.h>
#include <pf/Font.h>
#include <pf/Image.h>
#include <testsupport/DrawingFixture.h>
#include <utility>

namespace {

using pf::CompositingOperation;
using pf::UserPathAction;
using pf::UserPathOp;
namespace ps = pf::ps;

constexpr int black = 0;
constexpr int white = 255;

TEST(CairoDrawing, DashedRectangleAlternatesDashesAndGaps)
{
    BitmapScene scene(100, 60);
    ps::setlinewidth(2);
    ps::setdash({10, 5}, 0);
    ps::rectstroke(10, 10, 80, 40);
    scene.save("dashed");

    // The bottom edge runs from (10, 10) to the right: on for 10, off for 5, on again.
    struct Case {
        int x;
        int gray;
    } cases[] = {{15, black}, {22, white}, {30, black}, {37, white}, {45, black}};
    for (auto [x, gray] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(scene.grayAt(x, 10), gray);
    }
    EXPECT_EQ(scene.grayAt(50, 30), white) << "the inside stays unpainted";
}

TEST(CairoDrawing, UserPathClippedToARectangle)
{
    BitmapScene scene(100, 100);
    ps::gsave();
    ps::rectclip(20, 20, 40, 40);
    // A triangle much larger than the clip, as one user path.
    const float coordinates[] = {0, 0, 100, 0, 0, 100};
    const UserPathOp operators[]
        = {UserPathOp::MoveTo, UserPathOp::LineTo, UserPathOp::LineTo, UserPathOp::ClosePath};
    const float box[] = {0, 0, 100, 100};
    ps::douserpath(coordinates, operators, box, UserPathAction::Fill);
    ps::grestore();
    scene.save("clipped");

    EXPECT_EQ(scene.grayAt(25, 25), black);
    EXPECT_EQ(scene.grayAt(58, 21), black);
    EXPECT_EQ(scene.grayAt(10, 10), white) << "inside the triangle, outside the clip";
    EXPECT_EQ(scene.grayAt(58, 58), white) << "inside the clip, outside the triangle";
    EXPECT_EQ(scene.grayAt(65, 25), white);
}

// As in PostScript, gsave keeps the current path: a path filled inside gsave and grestore is there
// again to stroke (a page picture white inside with a black outline), and a path made in between goes.
TEST(CairoDrawing, GrestoreBringsBackThePathOfItsGsave)
{
    BitmapScene scene(60, 60);
    ps::setgray(0.5f);
    ps::rectfill(0, 0, 60, 60);
    ps::newpath();
    ps::moveto(10, 10);
    ps::lineto(50, 10);
    ps::lineto(50, 50);
    ps::lineto(10, 50);
    ps::closepath();
    ps::gsave();
    ps::setgray(pf::gray::White);
    ps::fill();
    ps::moveto(0, 0);
    ps::lineto(60, 60);
    ps::grestore();
    ps::setgray(pf::gray::Black);
    ps::setlinewidth(2);
    ps::stroke();
    scene.save("outlined");

    EXPECT_EQ(scene.grayAt(30, 30), white) << "filled";
    for (auto [x, y] : {std::pair{10, 30}, {49, 30}, {30, 10}, {30, 49}})
        EXPECT_EQ(scene.grayAt(x, y), black) << "the outline at " << x << ", " << y;
    EXPECT_EQ(scene.grayAt(5, 5), 128) << "the path made after the gsave is gone";
}

TEST(CairoDrawing, CompositeWithAlphaBlendsWhilePaintReplaces)
{
    BitmapScene scene(60, 20);
    ps::setgray(pf::gray::Black);
    ps::setalpha(0.5f);
    ps::compositerect(0, 0, 20, 20, CompositingOperation::SourceOver);
    // Painting with an alpha below 1 replaces what lies under the paint: here it clears.
    ps::setalpha(0);
    ps::rectfill(20, 0, 20, 20);
    scene.save("alpha");

    auto blended = scene.at(10, 10);
    EXPECT_NEAR(blended.red, 128, 1);
    EXPECT_EQ(blended.alpha, 255);
    EXPECT_EQ(scene.at(30, 10).alpha, 0);
    EXPECT_EQ(scene.at(50, 10), (pf::BitmapImageRep::Pixel{255, 255, 255, 255}));
}

TEST(CairoDrawing, ThinnestLineIsOnePixel)
{
    BitmapScene scene(40, 40);
    ps::scale(4, 4);
    ps::setlinewidth(0);
    ps::moveto(0, 5.125f);
    ps::lineto(10, 5.125f);
    ps::stroke();

    // Device row 20.5 with a pen one pixel wide covers rows 20 and 21 half each, nothing beyond.
    EXPECT_LT(scene.grayAt(20, 20), white);
    EXPECT_EQ(scene.grayAt(20, 18), white);
    EXPECT_EQ(scene.grayAt(20, 23), white);
}

TEST(CairoDrawing, TextSitsOnItsBaselineUprightInBothOrientations)
{
    auto font = pf::Font::named("Helvetica", 40);
    ASSERT_TRUE(font);
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        BitmapScene scene(120, 80, flipped);
        ps::setfont(*font);
        ps::moveto(10, 40);
        ps::show("H");
        ps::show("H");
        scene.save(flipped ? "text-flipped" : "text");

        // H in Helvetica: stems from 0.079 em to 0.198 em, cap height 0.729 em.
        int stem = 10 + static_cast<int>(0.13f * 40);
        int up = flipped ? -1 : 1;
        EXPECT_EQ(scene.grayAt(stem, 40 + up * 1), black) << "just above the baseline";
        EXPECT_EQ(scene.grayAt(stem, 40 + up * 27), black) << "just below the cap height";
        EXPECT_EQ(scene.grayAt(stem, 40 + up * 32), white) << "above the cap height";
        EXPECT_EQ(scene.grayAt(stem, 40 - up * 2), white) << "below the baseline";
        // show moved the current point by the advance of H, 0.722 em.
        int secondStem = stem + static_cast<int>(0.722f * 40);
        EXPECT_EQ(scene.grayAt(secondStem, 40 + up * 10), black);
    }
}

TEST(CairoDrawing, ImageCompositesAtItsLowerLeftCornerUnscaled)
{
    auto image = pf::Image::make({10, 10});
    image->lockFocus();
    ps::setgray(pf::gray::Black);
    ps::rectfill(0, 0, 10, 5);
    image->unlockFocus();

    BitmapScene scene(60, 60);
    ps::scale(2, 2);
    image->compositeToPoint({10, 10}, CompositingOperation::SourceOver);
    scene.save("composite");

    // (10, 10) is the device point (20, 20); the image keeps its 10 by 10 pixels.
    EXPECT_EQ(scene.grayAt(20, 20), black);
    EXPECT_EQ(scene.grayAt(29, 24), black);
    EXPECT_EQ(scene.grayAt(25, 25), white) << "the transparent upper half";
    EXPECT_EQ(scene.grayAt(31, 21), white);
    EXPECT_EQ(scene.grayAt(19, 21), white);
}

} // namespace
