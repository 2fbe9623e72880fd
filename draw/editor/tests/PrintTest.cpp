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
#include <pf/PrintOperation.h>
#include <pf/PropertyList.h>
#include <pf/ScrollView.h>
#include <pf/String.h>
#include <pf/Text.h>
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

// A canvas view of any size printed on the pages that cover it, as a host prints a drawing whatever
// its page layout.
class CoveredCanvasView : public ZCCanvasView, public ZCPrintableView {
public:
    std::optional<pf::Size> printablePages() override
    {
        return ZCPrintView::pagesCovering(
            bounds().size, ZCPrintView::printArea(ZCPrintView::instance().printInfo()));
    }
};

// A printer whose person turns the paper to landscape in its dialog; it keeps the document in a file.
class TurningPrinter final : public pf::Printer {
public:
    explicit TurningPrinter(std::string path)
        : m_path(std::move(path))
    {
    }
    bool willPrint(pf::PrintOperation& operation) override
    {
        operation.printInfo().setOrientation(pf::PaperOrientation::Landscape);
        return true;
    }
    void didPrint(pf::PrintOperation& operation) override
    {
        pf::writeTextFile(m_path, operation.data()->view(), true);
    }

private:
    std::string m_path;
};

using Pixel = pf::BitmapImageRep::Pixel;
constexpr Pixel White{255, 255, 255, 255};

class PrintTest : public EditorTest {
protected:
    PrintTest()
    {
        info = pf::PrintInfo::make();
        info->setPaperName("Letter");
        for (auto set : {&pf::PrintInfo::setLeftMargin, &pf::PrintInfo::setRightMargin,
                 &pf::PrintInfo::setTopMargin, &pf::PrintInfo::setBottomMargin})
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
    // A canvas of pages across and down, each of the print area's size with a box of its own colour
    // at its top left corner, shown by a view printed on those pages.
    pf::Ref<PagedCanvasView> pagedView(int across, int down, const std::vector<Pixel>& colours)
    {
        pf::Size area = ZCPrintView::printArea(*info);
        pf::Ref<ZCCanvas> pages = ZCCanvas::canvas();
        pages->setPageSize(area);
        pages->setHorizontalPages(across);
        pages->setVerticalPages(down);
        for (int page = 0; page < across * down; ++page) {
            pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(pages.get());
            Pixel c = colours[std::size_t(page)];
            g->setBounds({{float(page % across) * area.width, float(page / across) * area.height}, {80, 80}});
            g->dropColor(*pf::Color::calibratedRGB(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, 1));
            pages->addGraphic(*g);
        }
        pf::Ref<PagedCanvasView> shown = ZCCanvasView::make<PagedCanvasView>(pages->bounds(), pages.get());
        pages->addDisplayData(*shown->viewData());
        return shown;
    }
    // The job's pages as Ghostscript renders them, one pixel a point.
    std::vector<pf::Ref<pf::BitmapImageRep>> rendered(const std::string& job)
    {
        std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -sOutputFile="
            + (scratch / (job + "-%d.png")) + " " + (scratch / (job + ".ps")) + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << job;
        std::vector<pf::Ref<pf::BitmapImageRep>> pages;
        for (int n = 1;; ++n) {
            std::optional<std::string> png
                = pf::FileManager::contentsOfFile(scratch / (job + "-" + std::to_string(n) + ".png"));
            if (!png)
                return pages;
            std::vector<pf::Ref<pf::BitmapImageRep>> reps
                = pf::BitmapImageRep::fromData(*pf::Data::withString(*png));
            EXPECT_EQ(reps.size(), 1u) << job << " page " << n;
            if (!reps.empty())
                pages.push_back(reps[0]);
        }
    }
    // How many pixels of the page's rectangle (top-left origin) are of the colour, or dark when none
    // is given.
    static int count(const pf::BitmapImageRep& page, pf::Rect r, std::optional<Pixel> colour = std::nullopt)
    {
        int found = 0;
        for (int y = int(r.origin.y); y < int(r.maxY()); ++y)
            for (int x = int(r.origin.x); x < int(r.maxX()); ++x) {
                Pixel p = page.pixelAt(x, y);
                found += colour ? p == *colour : p.red + p.green + p.blue < 384;
            }
        return found;
    }
    pf::Ref<pf::PrintInfo> info;
    pf::Ref<ZCCanvas> paper;
    pf::Ref<PagedCanvasView> printed;
    ScratchDirectory scratch;
};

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
        auto* name = dynamic_cast<pf::String*>(
            info->dictionary().objectForKey(std::string(ZCPrintingDocumentNameKey)));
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
            std::vector<pf::Ref<pf::BitmapImageRep>> reps
                = pf::BitmapImageRep::fromData(*pf::Data::withString(*png));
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
    info->dictionary().setObject(
        pf::String::make("{\\rtf1\\ansi\\f0\\fs24 Header}"), std::string(ZCPrintHeaderKey));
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

// The print view is shared by every job: one given its own print info leaves the next job, a
// person's Print..., to the page layout's.
TEST_F(PrintTest, AJobGivenItsOwnPrintInfoLeavesTheNextToThePageLayouts)
{
    info->setSavePath(scratch / "own.ps");
    ZCPrintView& printView = ZCPrintView::instance();
    ASSERT_TRUE(printView.printView(*printed, *info));
    pf::PrintInfo::shared().setSavePath(scratch / "shared.ps");
    EXPECT_TRUE(printView.printView(*printed));
    EXPECT_TRUE(pf::FileManager::fileExists(scratch / "shared.ps"));
    pf::PrintInfo::setShared(nullptr);
}

// Each page is drawn as the print view set itself up for it: the view that owns the page, and the
// header, footer and margins placed on that page.
TEST_F(PrintTest, EachPageShowsItsOwnViewHeaderFooterAndMargins)
{
    info->dictionary().setObject(
        pf::String::make("{\\rtf1\\ansi\\f0\\fs24 Quarterly Plan}"), std::string(ZCPrintHeaderKey));
    info->dictionary().setObject(
        pf::String::make("{\\rtf1\\ansi\\f0\\fs24 Draft}"), std::string(ZCPrintFooterKey));
    pf::Size area = ZCPrintView::printArea(*info);
    float header
        = ZCPrintView::textContaining("{\\rtf1\\ansi\\f0\\fs24 Quarterly Plan}", *info)->frame().size.height;
    ASSERT_GT(header, 5);
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, cyan{0, 255, 255, 255},
        magenta{255, 0, 255, 255}, yellow{255, 255, 0, 255};
    struct Job {
        const char* name;
        std::vector<pf::Ref<pf::View>> views;
        // The box each page shows, page after page.
        std::vector<Pixel> pages;
    };
    const Job jobs[] = {
        {"two-views", {pagedView(2, 1, {red, green}), pagedView(1, 3, {blue, cyan, magenta})},
            {red, green, blue, cyan, magenta}},
        {"four-pages", {pagedView(2, 2, {red, green, blue, yellow})}, {red, green, blue, yellow}},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.name);
        info->setSavePath(scratch / (std::string(job.name) + ".ps"));
        ASSERT_TRUE(ZCPrintView::instance().printViews(job.views, *info));
        std::vector<pf::Ref<pf::BitmapImageRep>> pages = rendered(job.name);
        ASSERT_EQ(pages.size(), job.pages.size());
        for (std::size_t n = 0; n < pages.size(); ++n) {
            const pf::BitmapImageRep& page = *pages[n];
            SCOPED_TRACE("page " + std::to_string(n + 1));
            // The page's box sits at the top left of its area, under the header.
            EXPECT_EQ(page.pixelAt(36 + 40, int(36 + header + 40)), job.pages[n]);
            pf::Rect top{{36, 36}, {area.width, header}};
            pf::Rect bottom{{36, 36 + header + area.height}, {area.width, 792 - 72 - header - area.height}};
            EXPECT_GT(count(page, top), 20) << "the header";
            EXPECT_GT(count(page, bottom), 5) << "the footer";
            // Black letters on white: no selection is printed behind them.
            for (pf::Rect s : {top, bottom})
                EXPECT_EQ(count(page, s, White) + count(page, s, Pixel{0, 0, 0, 255}),
                    (int(s.maxX()) - int(s.origin.x)) * (int(s.maxY()) - int(s.origin.y)));
            // The next page's box, right of this page's area and below it, is hidden by the margins.
            EXPECT_EQ(count(page, {{0, 0}, {36, 792}}, White), 36 * 792) << "the left margin";
            EXPECT_EQ(count(page, {{576, 0}, {36, 792}}, White), 36 * 792) << "the right margin";
            EXPECT_EQ(count(page, {{0, 756}, {612, 36}}, White), 612 * 36) << "the bottom margin";
        }
    }
}

// A host that stores its own print area, smaller than the paper gives, to print overlapping tiles,
// has it kept: the second column starts where that area ends.
TEST_F(PrintTest, AStoredPrintAreaIsKept)
{
    info->dictionary().setObject(pf::String::make("{500, 720}"), std::string(ZCPrintAreaKey));
    // Left of the 540 points the paper holds, right of the 500 of the stored area: on both pages.
    box({{510, 300}, {20, 20}}, *pf::Color::calibratedRGB(1, 0, 0, 1));
    info->setSavePath(scratch / "tiles.ps");
    ASSERT_TRUE(ZCPrintView::instance().printView(*printed, *info));
    EXPECT_EQ(ZCPrintView::printArea(*info), (pf::Size{500, 720}));
    EXPECT_EQ(ZCPrintView::instance().rectForRow(0, 1).origin.x, 500);
    std::vector<pf::Ref<pf::BitmapImageRep>> pages = rendered("tiles");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->pixelAt(36 + 520, 36 + 310), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pages[1]->pixelAt(36 + 20, 36 + 310), (Pixel{255, 0, 0, 255}))
        << "the tile overlaps its neighbour";
}

TEST_F(PrintTest, ThePrintViewScrollsInBothDirections)
{
    pf::ScrollView* scroller = ZCPrintView::instance().enclosingScrollView();
    ASSERT_TRUE(scroller);
    EXPECT_TRUE(scroller->hasHorizontalScroller());
    EXPECT_TRUE(scroller->hasVerticalScroller());
    EXPECT_EQ(scroller->borderType(), pf::BorderType::None);
}

// Pages cover their content whole, but less than a point over a whole number of pages adds no page:
// A4 measured in millimetres leaves a print area 0.11 point lower than the page layout's A4 does.
TEST_F(PrintTest, LessThanAPointOverAWholeNumberOfPagesAddsNoPage)
{
    struct Case {
        pf::Size content, area, pages;
    };
    const Case cases[] = {
        {{451, 1324}, {451.28f, 661.89f}, {1, 2}},
        {{451, 1324}, {451, 662}, {1, 2}},
        {{902.9f, 662}, {451, 662}, {2, 1}},
        {{903, 662}, {451, 662}, {3, 1}},
        {{451, 1325.5f}, {451, 662}, {1, 3}},
        {{0.5f, 0.5f}, {451, 662}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZCPrintView::pagesCovering(c.content, c.area), c.pages)
            << c.content.width << " by " << c.content.height << " in " << c.area.width << " by "
            << c.area.height;
}

// A drawing larger than the paper's print area is printed whole, on as many pages as cover it: with
// boxes at its top right and bottom left, each box is on a page.
TEST_F(PrintTest, ACanvasLargerThanThePrintAreaIsPrintedWhole)
{
    pf::Ref<ZCCanvas> drawing = ZCCanvas::canvas();
    drawing->setPageSize({640, 480});
    const Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (auto [r, colour] :
        {std::pair{pf::Rect{{590, 10}, {40, 40}}, red}, std::pair{pf::Rect{{10, 436}, {40, 40}}, blue}}) {
        pf::Ref<ZCSymbolGraphic> g = ZCSymbolGraphic::symbolGraphicWithCanvas(drawing.get());
        g->setBounds(r);
        g->dropColor(*pf::Color::calibratedRGB(colour.red / 255.0f, 0, colour.blue / 255.0f, 1));
        drawing->addGraphic(*g);
    }
    pf::Ref<CoveredCanvasView> shown
        = ZCCanvasView::make<CoveredCanvasView>(drawing->bounds(), drawing.get());
    drawing->addDisplayData(*shown->viewData());
    struct Case {
        std::string job;
        pf::PaperOrientation orientation;
        // The paper is turned at the printer, after the page layout.
        bool turnedAtThePrinter;
        // Where each box lands: its page, counted from 1.
        std::size_t topRight, bottomLeft;
    };
    const Case cases[] = {
        {"portrait", pf::PaperOrientation::Portrait, false, 2, 1},
        {"landscape", pf::PaperOrientation::Landscape, false, 1, 2},
        {"turned", pf::PaperOrientation::Portrait, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        // The default page layout: Letter, margins of 72 and 90 points.
        pf::Ref<pf::PrintInfo> layout = pf::PrintInfo::make();
        layout->setOrientation(c.orientation);
        TurningPrinter printer(scratch / (c.job + ".ps"));
        if (c.turnedAtThePrinter)
            pf::PrintOperation::setPrinter(&printer);
        else
            layout->setSavePath(scratch / (c.job + ".ps"));
        bool printed = ZCPrintView::instance().printView(*shown, *layout);
        pf::PrintOperation::setPrinter(nullptr);
        ASSERT_TRUE(printed);
        EXPECT_EQ(
            layout->orientation(), c.turnedAtThePrinter ? pf::PaperOrientation::Landscape : c.orientation)
            << "the print information keeps the paper printed on";
        std::vector<pf::Ref<pf::BitmapImageRep>> pages = rendered(c.job);
        ASSERT_EQ(pages.size(), 2u);
        bool landscape = c.orientation == pf::PaperOrientation::Landscape || c.turnedAtThePrinter;
        for (std::size_t n = 0; n < pages.size(); ++n) {
            EXPECT_EQ(pages[n]->pixelsWide(), landscape ? 792 : 612);
            pf::Rect paper{{0, 0}, {float(pages[n]->pixelsWide()), float(pages[n]->pixelsHigh())}};
            EXPECT_EQ(count(*pages[n], paper, red) > 1000, n + 1 == c.topRight)
                << "the top right box on page " << n + 1;
            EXPECT_EQ(count(*pages[n], paper, blue) > 1000, n + 1 == c.bottomLeft)
                << "the bottom left box on page " << n + 1;
        }
    }
}

// A view that counts its pages prints those pages in their grid, row by row, each one print area from
// the view's top left: content a little larger than its pages adds no sliver of a column or a row.
TEST_F(PrintTest, AViewThatCountsItsPagesPrintsThemInTheirGrid)
{
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, cyan{0, 255, 255, 255},
        magenta{255, 0, 255, 255}, yellow{255, 255, 0, 255};
    pf::Ref<PagedCanvasView> shown = pagedView(2, 3, {red, green, blue, cyan, magenta, yellow});
    // Ten points more than two print areas across and three down.
    pf::Size area = ZCPrintView::printArea(*info);
    pf::Ref<ZCCanvas> drawing(shown->canvas());
    drawing->setPageSize({area.width + 5, area.height + 10.0f / 3});
    shown->setFrameSize(drawing->bounds().size);
    info->setSavePath(scratch / "grid.ps");
    ASSERT_TRUE(ZCPrintView::instance().printView(*shown, *info));
    EXPECT_EQ(ZCPrintView::instance().cols(), 2);
    EXPECT_EQ(ZCPrintView::instance().rows(), 3);
    std::vector<pf::Ref<pf::BitmapImageRep>> pages = rendered("grid");
    ASSERT_EQ(pages.size(), 6u);
    const Pixel boxes[] = {red, green, blue, cyan, magenta, yellow};
    for (std::size_t n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE("page " + std::to_string(n + 1));
        // Page n + 1 starts where its box does, at (column × area width, row × area height).
        EXPECT_EQ(pages[n]->pixelAt(36 + 40, 36 + 40), boxes[n]);
        for (std::size_t other = 0; other < pages.size(); ++other)
            EXPECT_EQ(count(*pages[n], {{0, 0}, {612, 792}}, boxes[other]) > 70 * 70, other == n) << other;
    }
}

} // namespace
