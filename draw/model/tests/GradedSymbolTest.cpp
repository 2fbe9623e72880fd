#include "ModelFixtures.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCGradedSymbolGraphic.h>
#include <algorithm>
#include <pf/PropertyList.h>
#include <pf/RecordingContext.h>
#include <pf/String.h>

namespace {

class GradedSymbolTest : public ModelTest {
protected:
    GradedSymbolTest() { SHShapeManager::instance().instantiateAllKnownShapes(); }

    pf::Ref<ZCGradedSymbolGraphic> graded(const pf::Rect& frame)
    {
        pf::Ref<ZCGradedSymbolGraphic> g = ZCGraphic::graphicWithCanvas<ZCGradedSymbolGraphic>(canvas.get());
        g->setBounds(frame);
        g->gradedStyle().setFilled(true);
        return g;
    }

    static std::vector<pf::RecordedOperation> drawn(ZCGraphic& g, pf::Destination destination)
    {
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make(destination);
        pf::GraphicsContext::Focus focus(*context);
        g.drawGraphic();
        return context->operations();
    }
    static std::size_t count(const std::vector<pf::RecordedOperation>& ops, std::string_view name)
    {
        return static_cast<std::size_t>(std::count_if(
            ops.begin(), ops.end(), [&](const pf::RecordedOperation& op) { return op.name == name; }));
    }
};

TEST_F(GradedSymbolTest, FillTypesMakeTheirKindAndCentre)
{
    struct Case {
        int type;
        std::string_view kind;
        int center;
    };
    pf::Ref<ZCGradedSymbolStyle> style = pf::make<ZCGradedSymbolStyle>();
    for (const Case& c : {Case{0, "", 0}, Case{1, "", 0}, Case{2, "rectangle graded style", 7},
             Case{9, "rectangle graded style", 3}, Case{10, "arc graded style", 16},
             Case{18, "arc graded style", 5}, Case{19, "concentric graded style", 5}, Case{20, "", 0},
             Case{-3, "", 0}}) {
        style->setNewFillType(c.type);
        ZCGradedFill* fill = style->fill();
        EXPECT_EQ(fill ? fill->fillName() : std::string_view(), c.kind) << c.type;
        EXPECT_EQ(style->fillCenter(), c.center) << c.type;
        if (fill) {
            EXPECT_EQ(fill->delegate(), style.get());
        }
    }
}

TEST_F(GradedSymbolTest, SwappingColoursNeedsAGradient)
{
    pf::Ref<ZCGradedSymbolStyle> style = pf::make<ZCGradedSymbolStyle>();
    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
    style->setFillColor(*red);
    style->swapFillColors();
    EXPECT_TRUE(style->fillColor().isEqual(*red));
    style->setNewFillType(19);
    style->swapFillColors();
    EXPECT_TRUE(style->fillColor().isEqual(pf::Color::black()));
    EXPECT_TRUE(style->endFillColor().isEqual(*red));
}

TEST_F(GradedSymbolTest, StylesArchiveOnlyWhatDiffers)
{
    pf::Ref<ZCGradedSymbolStyle> style = pf::make<ZCGradedSymbolStyle>();
    pf::Ref<pf::MutableDictionary> plain = style->archiveDictionary();
    EXPECT_EQ(plain->objectForKey("endFillColor"), nullptr);
    EXPECT_EQ(plain->objectForKey("fill"), nullptr);

    style->setNewFillType(12);
    style->setEndFillColor(*pf::Color::calibratedRGB(0, 0, 1, 1));
    pf::Ref<ZCGradedSymbolStyle> read
        = ZCGraphicStyle::graphicStyleWithDictionary<ZCGradedSymbolStyle>(*style->archiveDictionary());
    ASSERT_NE(read->fill(), nullptr);
    EXPECT_EQ(read->fill()->fillName(), "arc graded style");
    EXPECT_EQ(read->fillCenter(), 3);
    EXPECT_EQ(read->fill()->delegate(), read.get());
    EXPECT_TRUE(read->endFillColor().isEqual(*pf::Color::calibratedRGB(0, 0, 1, 1)));
}

TEST_F(GradedSymbolTest, AGradedSymbolIsFixedTextByDefault)
{
    pf::Ref<ZCGradedSymbolGraphic> g = graded({{0, 0}, {80, 40}});
    EXPECT_FALSE(g->isFlexText());
    pf::Ref<pf::MutableDictionary> archived = g->archiveDictionary();
    EXPECT_EQ(archived->objectForKey("isFlexText"), nullptr);
    EXPECT_EQ(archived->objectForKey("type")->description(), "graded symbol");
    pf::Ref<ZCGraphic> read = ZCGraphic::graphicOfClass(
        *ZCGraphic::classForDictionary(*archived), canvas.get(), false, *archived);
    ASSERT_NE(dynamic_cast<ZCGradedSymbolGraphic*>(read.get()), nullptr);
}

TEST_F(GradedSymbolTest, PrintingPaintsTheGradientInsideTheFrame)
{
    pf::Ref<ZCGradedSymbolGraphic> g = graded({{0, 0}, {80, 40}});
    g->gradedStyle().setNewFillType(2);
    g->gradedStyle().setFramed(true);
    g->gradedStyle().setLineWidth(3);
    std::vector<pf::RecordedOperation> printed = drawn(*g, pf::Destination::Printer);
    EXPECT_GE(count(printed, "rectfill"), 50u);
    EXPECT_EQ(g->fillImage(), nullptr);

    g->gradedStyle().setNewFillType(0);
    std::vector<pf::RecordedOperation> plain = drawn(*g, pf::Destination::Printer);
    EXPECT_LT(count(plain, "rectfill"), 5u);
}

TEST_F(GradedSymbolTest, OnTheScreenTheGradientGoesThroughTheFillImage)
{
    pf::Ref<ZCGradedSymbolGraphic> g = graded({{0, 0}, {80, 40}});
    g->gradedStyle().setNewFillType(19);
    drawn(*g, pf::Destination::Screen);
    ASSERT_NE(g->fillImage(), nullptr);
    EXPECT_EQ(g->fillImage()->delegate(), g.get());

    g->startResize();
    std::vector<pf::RecordedOperation> coarse = drawn(*g, pf::Destination::Screen);
    g->finishResize();
    EXPECT_GT(coarse.size(), 0u);
}

} // namespace
