/*
 * Draws through the ps functions and the drawing helpers into a context that notes each operator
 * with its operands and matrix, then compares those notes. The functions take no context argument:
 * they go to whichever one holds the current Focus, which the Recording fixture sets up for its
 * tests. The last test works without the fixture, because it needs a moment with no current
 * context.
 */
#include <gtest/gtest.h>
#include <pf/Color.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/PS.h>
#include <pf/RecordingContext.h>

namespace {

using pf::AffineTransform;
using pf::RecordingContext;
using pf::UserPathAction;
using pf::UserPathOp;
namespace ps = pf::ps;

class Recording : public testing::Test {
protected:
    Recording()
        : context(RecordingContext::make())
        , focus(*context)
    {
    }

    // Needs at least one recorded operation, since back() on an empty list is undefined.
    const pf::RecordedOperation& last() const { return context->operations().back(); }

    pf::Ref<RecordingContext> context;
    // Declared after context so that it is destroyed first, giving up the focus while the context
    // still exists.
    pf::GraphicsContext::Focus focus;
};

TEST_F(Recording, KeepsOperandsAndTheMatrixTheyRanUnder)
{
    ps::gsave();
    ps::translate(10, 20);
    ps::scale(2, -1);
    ps::moveto(1, 2);
    ps::grestore();
    ps::lineto(3, 4);

    const auto& operations = context->operations();
    ASSERT_EQ(context->operatorNames(),
        (std::vector<std::string>{"gsave", "translate", "scale", "moveto", "grestore", "lineto"}));
    // Operands stay as the caller gave them; the transformation is kept apart, in the matrix.
    EXPECT_EQ(operations[3].operands, (std::vector<double>{1, 2}));
    EXPECT_EQ(operations[3].matrix, (AffineTransform{2, 0, 0, -1, 10, 20}));
    // grestore brought back the matrix from before gsave, here the identity.
    EXPECT_EQ(operations[5].matrix, AffineTransform{});
}

TEST_F(Recording, ConcatPutsItsOperandFirst)
{
    // A rotation about (10, 0) by a quarter turn: (10, 0) stays, (11, 0) goes to (10, 1).
    ps::translate(10, 0);
    // The operation given last acts first on a point: (11, 0) moves to (1, 0), turns to (0, 1) and
    // moves back to (10, 1).
    ps::rotate(90);
    ps::translate(-10, 0);
    auto matrix = ps::currentmatrix();
    EXPECT_EQ(matrix.apply({10, 0}), (pf::Point{10, 0}));
    EXPECT_EQ(matrix.apply({11, 0}), (pf::Point{10, 1}));

    // This matrix maps x to 30 - x, so the origin goes to (30, 0) before the earlier matrix
    // applies.
    ps::concat({-1, 0, 0, 1, 30, 0});
    EXPECT_EQ(ps::currentmatrix().apply({0, 0}), matrix.apply({30, 0}));
}

TEST_F(Recording, DashPatternsWithTheirOffset)
{
    ps::setdash({7, 6, 2, 6}, 2);
    // The offset follows the pattern as the last operand, so an empty pattern leaves just the
    // offset.
    EXPECT_EQ(last().operands, (std::vector<double>{7, 6, 2, 6, 2}));
    ps::setdash({}, 0);
    EXPECT_EQ(last().operands, (std::vector<double>{0}));

    // A negative length and a pattern of zeros alone are both refused; the latter would never
    // advance along the line.
    for (auto bad : {std::vector<float>{-1, 2}, std::vector<float>{0, 0}}) {
        SCOPED_TRACE(bad.size());
        EXPECT_THROW(ps::setdash(bad, 0), pf::Exception);
    }
}

TEST_F(Recording, UserPathsWithSixteenBitCoordinates)
{
    const std::int16_t coordinates[] = {0, 9, 108, 9, 0, 18, 108, 18};
    const UserPathOp operators[]
        = {UserPathOp::MoveTo, UserPathOp::LineTo, UserPathOp::MoveTo, UserPathOp::LineTo};
    const float box[] = {0, 9, 108, 18};
    ps::douserpath(coordinates, operators, box, UserPathAction::Stroke);

    EXPECT_EQ(last().name, "ustroke");
    // The four numbers of the bounding box come first, then the coordinates, widened to double.
    EXPECT_EQ(last().operands, (std::vector<double>{0, 9, 108, 18, 0, 9, 108, 9, 0, 18, 108, 18}));
    EXPECT_EQ(last().pathOperators, (std::vector<UserPathOp>(std::begin(operators), std::end(operators))));
}

TEST_F(Recording, UserPathsWhoseOperandsDoNotMatchAreRefused)
{
    const float box[] = {0, 0, 10, 10};
    struct Case {
        std::vector<float> coordinates;
        std::vector<UserPathOp> operators;
    } cases[] = {
        {{0, 0, 5}, {UserPathOp::MoveTo, UserPathOp::LineTo}},
        {{0, 0, 5, 5, 1}, {UserPathOp::MoveTo, UserPathOp::LineTo}},
        {{0, 0}, {UserPathOp::MoveTo, static_cast<UserPathOp>(42)}},
    };
    for (auto& [coordinates, operators] : cases) {
        SCOPED_TRACE(coordinates.size());
        EXPECT_THROW(ps::douserpath(coordinates, operators, box, UserPathAction::Fill), pf::Exception);
    }
    // Refusal comes before recording, so no part of a bad path is left behind.
    EXPECT_TRUE(context->operations().empty());
}

TEST_F(Recording, GradedFillProceduresAreOrdinaryDrawing)
{
    ps::gradedTriangle(1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(context->operatorNames(),
        (std::vector<std::string>{"setrgbcolor", "moveto", "lineto", "lineto", "closepath", "fill"}));
    EXPECT_EQ(context->operations()[1].operands, (std::vector<double>{5, 6}))
        << "the path starts at the third corner";
    EXPECT_EQ(context->operations()[3].operands, (std::vector<double>{1, 2}));

    context->clear();
    ps::gradedArcStroke(10, 20, 5, 0, 90, 1, 0, 0);
    ps::gradedCircleFill(10, 20, 2);
    // The circle takes no colour of its own and sets none, so it fills with the one left by the
    // arc stroke.
    EXPECT_EQ(
        context->operatorNames(), (std::vector<std::string>{"setrgbcolor", "arc", "stroke", "arc", "fill"}));
    // The circle is an arc from 0 to 361 degrees, one past the full turn.
    EXPECT_EQ(context->operations()[3].operands, (std::vector<double>{10, 20, 2, 0, 361}));
}

TEST_F(Recording, ColoursSetTheirComponentsThenTheirAlpha)
{
    pf::Color::lightGray().set();
    pf::Color::calibratedRGB(1, 0.5f, 0, 0.25f)->set();
    pf::Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 1)->set();
    EXPECT_EQ(context->operatorNames(),
        (std::vector<std::string>{
            "setgray", "setalpha", "setrgbcolor", "setalpha", "setcmykcolor", "setalpha"}));
    EXPECT_FLOAT_EQ(context->operations()[0].operands[0], 2.0f / 3.0f);
    // 0.25 is exact in binary, so it compares equal after widening; two thirds is not, hence the
    // tolerant comparison above.
    EXPECT_EQ(context->operations()[3].operands, (std::vector<double>{0.25}));
}

TEST_F(Recording, FramesInsideTheRectangle)
{
    pf::frameRect(pf::makeRect(10, 10, 20, 10), 2);
    ASSERT_EQ(context->operations().size(), 4u);
    EXPECT_EQ(context->operations()[0].operands, (std::vector<double>{10, 10, 20, 2}));
    // The fourth bar starts at x = 10 + 20 - 2 = 28. Its height is 10 - 2 * 2 = 6 because the
    // full-width bars already cover the corners.
    EXPECT_EQ(context->operations()[3].operands, (std::vector<double>{28, 12, 2, 6}));
}

TEST(GraphicsFocus, StacksContextsAndRaisesWithoutOne)
{
    EXPECT_EQ(pf::GraphicsContext::current(), nullptr);
    EXPECT_THROW(ps::newpath(), pf::Exception);

    auto screen = RecordingContext::make();
    auto printer = RecordingContext::make(pf::Destination::Printer);
    {
        pf::GraphicsContext::Focus outer(*screen);
        {
            pf::GraphicsContext::Focus inner(*printer);
            EXPECT_FALSE(pf::GraphicsContext::current()->isDrawingToScreen());
            ps::newpath();
        }
        // Leaving the inner scope gives the focus back to the screen context, and newpath went to
        // the printer alone.
        EXPECT_TRUE(pf::GraphicsContext::current()->isDrawingToScreen());
    }
    EXPECT_EQ(printer->operatorNames(), std::vector<std::string>{"newpath"});
    EXPECT_TRUE(screen->operations().empty());
    EXPECT_EQ(pf::GraphicsContext::current(), nullptr);
}

} // namespace
