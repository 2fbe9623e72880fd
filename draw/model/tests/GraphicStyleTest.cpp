#include "ModelFixtures.h"

#include <ZeltDraw/ZCGraphicStyle.h>
#include <pf/Dictionary.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/PropertyList.h>
#include <pf/RecordingContext.h>
#include <pf/View.h>

namespace {

using GraphicStyleTest = ModelTest;

TEST_F(GraphicStyleTest, DefaultsArchiveToNothing)
{
    pf::Ref<ZCGraphicStyle> style = pf::make<ZCGraphicStyle>();
    style->initWithDictionary(nilDictionary());
    EXPECT_EQ(style->archiveDictionary()->count(), 0u);
    EXPECT_EQ(style->lineWidth(), 1.0f);
    EXPECT_EQ(style->shadowVector(), (pf::Point{4, 4}));
    EXPECT_TRUE(style->frameColor().isEqual(pf::Color::black()));
}

TEST_F(GraphicStyleTest, EveryValueTravelsUnderItsKey)
{
    pf::Ref<ZCGraphicStyle> style = pf::make<ZCGraphicStyle>();
    style->setLineWidth(2.5f);
    style->setLineType(2);
    style->setFilled(true);
    style->setShadowed(true);
    style->setShadowVector({1, -3});
    style->setFillColor(*pf::Color::calibratedRGB(1, 0, 0, 1));
    style->setFrameColor(*pf::Color::calibratedWhite(0.5f, 1));
    style->setShadowColor(*pf::Color::calibratedWhite(0.25f, 1));
    pf::Ref<pf::MutableDictionary> archive = style->archiveDictionary();
    std::vector<std::string_view> keys = archive->keys();
    EXPECT_EQ(keys,
        (std::vector<std::string_view>{"width", "styleType", "filled", "frameColor", "fillColor", "shadowed",
            "shadowX", "shadowY", "shadowColor"}));
    pf::Ref<ZCGraphicStyle> read = ZCGraphicStyle::graphicStyleWithDictionary(*archive);
    EXPECT_TRUE(read->archiveDictionary()->isEqual(*archive));
    pf::Ref<ZCGraphicStyle> copy = style->copy();
    EXPECT_EQ(&copy->objectClass(), &ZCGraphicStyle::classObject());
    EXPECT_TRUE(copy->archiveDictionary()->isEqual(*archive));
}

TEST_F(GraphicStyleTest, LineTypesOutsideTheFourAreRefused)
{
    pf::Ref<ZCGraphicStyle> style = pf::make<ZCGraphicStyle>();
    style->setLineType(3);
    style->setLineType(4);
    style->setLineType(-1);
    EXPECT_EQ(style->lineType(), 3);
}

TEST_F(GraphicStyleTest, DashPatternsFollowTheLineWidth)
{
    struct Case {
        int type;
        std::vector<double> operands;
    } cases[] = {{0, {}}, {1, {7, 2}}, {2, {2, 7, 2}}, {3, {7, 6, 2, 6, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        pf::Ref<pf::RecordingContext> context = pf::RecordingContext::make();
        pf::GraphicsContext::Focus focus(*context);
        pf::Ref<ZCGraphicStyle> style = pf::make<ZCGraphicStyle>();
        style->setLineWidth(2);
        style->setLineType(c.type);
        style->prepareLineType();
        if (c.operands.empty()) {
            EXPECT_TRUE(context->operations().empty());
        } else {
            ASSERT_EQ(context->operatorNames(), std::vector<std::string>{"setdash"});
            EXPECT_EQ(context->operations()[0].operands, c.operands);
        }
    }
}

// Copies the style whenever it draws, as a graphic that clones its style while printing would.
class CopyingView final : public pf::View {
public:
    explicit CopyingView(ZCGraphicStyle& style)
        : pf::View(pf::makeRect(0, 0, 50, 50))
        , m_style(&style)
    {
    }
    void drawRect(const pf::Rect&) override { copies.push_back(m_style->copy()); }
    std::vector<pf::Ref<ZCGraphicStyle>> copies;

private:
    pf::Ref<ZCGraphicStyle> m_style;
};

TEST_F(GraphicStyleTest, ADraftPrintCopiesPlainColours)
{
    pf::Ref<ZCGraphicStyle> style = pf::make<ZCGraphicStyle>();
    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
    style->setFrameColor(*red);
    style->setFillColor(*red);
    style->setShadowColor(*red);
    pf::Ref<CopyingView> view = pf::make<CopyingView>(*style);
    pf::Ref<pf::PrintInfo> draft = pf::PrintInfo::make();
    draft->setPrintDraft(true);
    ASSERT_TRUE(pf::PrintOperation::printOperation(*view, draft.get())->runOperation());
    ASSERT_TRUE(pf::PrintOperation::EPSOperation(*view, view->bounds(), draft.get())->runOperation());
    ASSERT_EQ(view->copies.size(), 2u);
    const ZCGraphicStyle& onPaper = *view->copies[0];
    EXPECT_TRUE(onPaper.frameColor().isEqual(pf::Color::black()));
    EXPECT_TRUE(onPaper.fillColor().isEqual(pf::Color::white()));
    EXPECT_TRUE(onPaper.shadowColor().isEqual(pf::Color::darkGray()));
    EXPECT_TRUE(view->copies[1]->fillColor().isEqual(*red));
    EXPECT_TRUE(style->fillColor().isEqual(*red));
}

TEST_F(GraphicStyleTest, ChangesAreNamedStyleChanges)
{
    pf::Ref<ZCGraphicStyle> style = pf::make<ZCGraphicStyle>();
    EXPECT_EQ(style->undoChangeNameForChangeFrom(*style, *style), "Undo Style Change");
    EXPECT_EQ(style->redoChangeNameForChangeFrom(*style, *style), "Redo Style Change");
}

} // namespace
