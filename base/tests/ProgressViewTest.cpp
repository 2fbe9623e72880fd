/*
 * Tests the pie and bar progress views by their stored values, their redraw flag and the drawing
 * operators they send to a recording context.
 */
#include <ZeltBase/ZGProgressView.h>
#include <gtest/gtest.h>
#include <pf/RecordingContext.h>

namespace {

std::vector<std::string> drawing(pf::View& view)
{
    auto context = pf::RecordingContext::make();
    view.displayRectIgnoringOpacity(view.bounds(), *context);
    // What the view draws, without the display's own set-up around it.
    std::vector<std::string> names = context->operatorNames();
    std::erase_if(names, [](const std::string& name) {
        return name == "gsave" || name == "grestore" || name == "setmatrix" || name == "rectclip";
    });
    return names;
}

} // namespace

TEST(ProgressView, StoresOnlyChangesOfAWholeDegree)
{
    auto pie = ZGProgressView::make({{0, 0}, {40, 40}});
    EXPECT_EQ(pie->maxFloatValue(), 1);
    // With a range of 1, this is 0.36 of a degree, too little to store or redraw. The later 0.5 is
    // 180 degrees and is stored, and 3 is cut to the maximum of 1.
    pie->setFloatValue(0.001f);
    EXPECT_EQ(pie->floatValue(), 0);
    EXPECT_FALSE(pie->needsDisplay());
    pie->setFloatValue(0.5f);
    EXPECT_EQ(pie->floatValue(), 0.5f);
    EXPECT_TRUE(pie->needsDisplay());
    pie->setFloatValue(3);
    EXPECT_EQ(pie->floatValue(), 1);
    EXPECT_EQ(pie->xFromValue(0.25f), 90);
}

TEST(ProgressView, AFullPieIsTwoHalvesAndACircle)
{
    auto pie = ZGProgressView::make({{0, 0}, {40, 30}});
    pie->setFloatValue(1);
    EXPECT_EQ(drawing(*pie),
        (std::vector<std::string>{
            "setgray", "rectfill", "setgray", "moveto", "arcn", "arcn", "fill", "setgray", "arc", "stroke"}));
    pie->setFloatValue(0.25f);
    auto context = pf::RecordingContext::make();
    pie->displayRectIgnoringOpacity(pie->bounds(), *context);
    const auto& ops = context->operations();
    auto sector = std::find_if(ops.begin(), ops.end(), [](const auto& op) { return op.name == "arcn"; });
    ASSERT_NE(sector, ops.end());
    // Centre (20, 15), with a radius of half the shorter side, 30 / 2. The sector runs clockwise
    // from 90 degrees at the top to 0, a quarter of the pie for 0.25.
    EXPECT_EQ(sector->operands, (std::vector<double>{20, 15, 15, 90, 0}));
}

TEST(ProgressView, AnEmptyRangeShowsEmpty)
{
    auto bar = ZGProgressBarView::make({{0, 0}, {101, 10}});
    bar->setFloatValue(0.6f);
    // 0.6 of 101 is 60.6, which becomes a whole 61.
    EXPECT_EQ(bar->filledWidth(), 61);
    // A maximum of zero leaves no range to divide by, so positions and widths come out as zero.
    bar->setMaxFloatValue(0);
    EXPECT_EQ(bar->xFromValue(0.5f), 0);
    EXPECT_EQ(bar->filledWidth(), 0);
    auto pie = ZGProgressView::make({{0, 0}, {40, 40}});
    pie->setMaxFloatValue(0);
    pie->setFloatValue(5);
    EXPECT_EQ(pie->floatValue(), 0);
    EXPECT_NO_THROW(drawing(*pie));
}
