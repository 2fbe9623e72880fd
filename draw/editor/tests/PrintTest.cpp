#include "EditorFixture.h"

#include <ZeltDraw/ZCPrintView.h>
#include <cstdlib>
#include <pf/Color.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/ImageRep.h>
#include <pf/PrintInfo.h>
#include <pf/String.h>
#include <testsupport/ScratchDirectory.h>

namespace {

// A canvas view that prints its pages across and down, as a host makes it.
class PagedCanvasView : public ZCCanvasView, public ZCPrintableView {
public:
    std::optional<pf::Size> printablePages() override
    {
        return pf::Size{float(canvas()->horizontalPages()), float(canvas()->verticalPages())};
    }
    std::optional<std::string> printableDocumentName() override { return "Drawing"; }
};

class PrintTest : public EditorTest {
protected:
    PrintTest()
    {
        info = pf::PrintInfo::make();
        info->setPaperName("Letter");
        for (auto set : {&pf::PrintInfo::setLeftMargin, &pf::PrintInfo::setRightMargin, &pf::PrintInfo::setTopMargin,
                 &pf::PrintInfo::setBottomMargin})
            ((*info).*set)(36);
        paper = ZCCanvas::canvas();
        paper->setPageSize({540, 720});
        paper->setHorizontalPages(2);
        printed = ZCCanvasView::make<PagedCanvasView>(pf::Rect{{0, 0}, {1080, 720}}, paper.get());
        paper->addDisplayData(*printed->viewData());
        scroll->setDocumentView(printed.get());
    }
    ZCSymbolGraphic& box(pf::Rect r, pf::Color& colour)
    {
        pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(paper.get());
        g->setBounds(r);
        g->dropColor(colour);
        paper->addGraphic(*g);
        return *g;
    }
    pf::Ref<pf::PrintInfo> info;
    pf::Ref<ZCCanvas> paper;
    pf::Ref<PagedCanvasView> printed;
    ScratchDirectory scratch;
};

} // namespace

// A zoomed view prints at the canvas's own scale.
TEST_F(PrintTest, TwoPagesAcrossPutEachGraphicOnItsOwnPageAtAnyZoom)
{
    box({{100, 100}, {80, 80}}, *pf::Color::calibratedRGB(1, 0, 0, 1));
    box({{640, 100}, {80, 80}}, *pf::Color::calibratedRGB(0, 0, 1, 1));
    for (float zoom : {1.0f, 2.0f}) {
        printed->zoomTo(zoom);
        ASSERT_EQ(printed->zoom(), zoom);
        pf::Rect frame = printed->frame();
        std::string job = "drawing-" + std::to_string(int(zoom));
        info->setSavePath(scratch / (job + ".ps"));
        window->makeFirstResponder(printed.get());
        ASSERT_TRUE(ZCPrintView::instance().printView(*printed, *info)) << zoom;
        EXPECT_EQ(printed->superview(), scroll->contentView()) << zoom;
        EXPECT_EQ(window->firstResponder(), printed.get()) << zoom;
        EXPECT_EQ(printed->frame(), frame) << zoom;
        EXPECT_EQ(ZCPrintView::instance().cols(), 2) << zoom;
        auto* name = dynamic_cast<pf::String*>(info->dictionary().objectForKey(std::string(ZCPrintingDocumentNameKey)));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->str(), "Drawing");

        std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile="
            + (scratch / (job + "-%d.png")) + " " + (scratch / (job + ".ps")) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_FALSE(pf::FileManager::fileExists(scratch / (job + "-3.png"))) << zoom;
        struct Page {
            int number;
            pf::BitmapImageRep::Pixel box;
        };
        for (Page page : {Page{1, {255, 0, 0, 255}}, Page{2, {0, 0, 255, 255}}}) {
            std::string file = scratch / (job + "-" + std::to_string(page.number) + ".png");
            std::optional<std::string> png = pf::FileManager::contentsOfFile(file);
            ASSERT_TRUE(png);
            std::vector<pf::Ref<pf::BitmapImageRep>> reps = pf::BitmapImageRep::fromData(*pf::Data::withString(*png));
            ASSERT_EQ(reps.size(), 1u);
            // The box sits 100 points into the page's area, past the 36-point margins.
            EXPECT_EQ(reps[0]->pixelAt(36 + 140, 36 + 140), page.box) << page.number << " at " << zoom;
            EXPECT_EQ(reps[0]->pixelAt(36 + 300, 36 + 140), (pf::BitmapImageRep::Pixel{255, 255, 255, 255}))
                << page.number << " at " << zoom;
            if (const char* keep = std::getenv("ZELT_KEEP_PAGE"); keep && page.number == 2 && zoom == 1)
                pf::FileManager::copyItem(file, keep);
        }
    }
}

TEST_F(PrintTest, AHeaderLowersThePrintAreaAndAFailedJobPutsTheViewBack)
{
    pf::Size plain = ZCPrintView::resetPrintAreaInPrintInfo(*info);
    EXPECT_EQ(plain, (pf::Size{540, 720}));
    info->dictionary().setObject(pf::String::make("{\\rtf1\\ansi\\f0\\fs24 Header}"), std::string(ZCPrintHeaderKey));
    pf::Size lower = ZCPrintView::resetPrintAreaInPrintInfo(*info);
    EXPECT_LT(lower.height, plain.height);
    EXPECT_EQ(lower.width, plain.width);

    info->setSavePath("/nonexistent-directory/drawing.ps");
    pf::Rect frame = printed->frame();
    window->makeFirstResponder(printed.get());
    EXPECT_THROW(ZCPrintView::instance().printView(*printed, *info), pf::Exception);
    EXPECT_EQ(printed->superview(), scroll->contentView());
    EXPECT_EQ(printed->frame(), frame);
    EXPECT_EQ(window->firstResponder(), printed.get()) << "the view still takes the keys and commands";
}

TEST_F(PrintTest, PagesOfSeveralViewsFollowOneAnother)
{
    pf::Ref<ZCCanvasView> plainView = ZCCanvasView::make(pf::Rect{{0, 0}, {100, 100}}, canvas.get());
    info->setSavePath(scratch / "two.ps");
    ZCPrintView& printView = ZCPrintView::instance();
    EXPECT_TRUE(printView.printViews({pf::Ref<pf::View>(printed.get()), plainView}, *info));
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "two.ps"));
    int first = 0;
    int last = 0;
    EXPECT_FALSE(printView.knowsPagesFirst(first, last));
}
