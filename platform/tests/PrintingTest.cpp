/*
 * Prints small views and checks how they are cut into pages, where each page lands on the paper
 * and what document comes out. An operation takes its settings from a print info, the shared one
 * by default, asks the view for its pages or cuts them itself, and draws each through the view's
 * drawRect. The test views record what they saw while drawing, and the assertions compare those
 * records with the operation's results. Pictures of a rectangle take a separate path with no
 * pages, and a replaceable printer can step in before and after a job.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <pf/CairoContext.h>
#include <pf/Data.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/FileManager.h>
#include <pf/PrintInfo.h>
#include <pf/PrintOperation.h>
#include <pf/PropertyList.h>
#include <pf/String.h>
#include <pf/View.h>
#include <testsupport/ScratchDirectory.h>

namespace {

using pf::PrintInfo;
using pf::PrintOperation;
using pf::Rect;

// A view that fills what it is asked to draw with a grey of its own for each page, notes where the
// current context puts its origin, and what the current operation says.
class PageView : public pf::View {
public:
    PageView(const Rect& frame, bool flipped = false)
        : pf::View(frame)
        , m_flipped(flipped)
    {
    }
    bool isFlipped() const override { return m_flipped; }
    void drawRect(const Rect& rect) override
    {
        pf::GraphicsContext& context = pf::GraphicsContext::currentOrRaise();
        // Maps the view's (0, 0) to device space, which shows the translation and scaling set up
        // for this page.
        origins.push_back(context.currentmatrix().apply({0, 0}));
        destinations.push_back(context.destination());
        if (PrintOperation* operation = PrintOperation::current())
            pages.push_back(operation->currentPage());
        // The origin was added just above, so the first page gets 1/3, the second 2/3 and the
        // third 0: neighbouring pages differ in grey.
        context.setgray(static_cast<float>(origins.size() % 3) / 3);
        context.rectfill(rect);
    }

    std::vector<pf::Point> origins;
    std::vector<pf::Destination> destinations;
    std::vector<int> pages;

private:
    bool m_flipped;
};

// A view that numbers its pages itself, as a print view of several documents does.
class NumberingView final : public PageView, public pf::ViewPrinting {
public:
    NumberingView()
        : PageView(pf::makeRect(0, 0, 300, 300))
    {
    }
    // Starts at 2 so that code which assumes page 1, or mixes up page numbers with indexes, fails
    // the tests.
    bool knowsPagesFirst(int& first, int& last) override
    {
        first = 2;
        last = 4;
        return true;
    }
    // Page 2 gives a rectangle at x = 20 and page 3 one at x = 30, so the printed rectangles
    // reveal which number was passed.
    Rect rectForPage(int page) override
    {
        asked.push_back(page);
        drawnWhenAsked.push_back(pages.size());
        return pf::makeRect(static_cast<float>(page) * 10, 0, 50, 50);
    }
    void beginSetup() override
    {
        setups.push_back(pages.size());
        // No page is current during set-up, which is reported as page 0.
        EXPECT_EQ(PrintOperation::current()->currentPage(), 0);
    }
    std::vector<int> asked;
    // How many pages were drawn when each page was asked for.
    std::vector<std::size_t> drawnWhenAsked;
    // How many pages were drawn at each set-up.
    std::vector<std::size_t> setups;
};

// Tests change the shared print info, for example its save path and margins, so it is reset on
// both sides of each test.
class Printing : public testing::Test {
protected:
    Printing() { PrintInfo::setShared(nullptr); }
    ~Printing() override { PrintInfo::setShared(nullptr); }

    // The pages Ghostscript makes of the document, as PNG files; -1 when it refuses the document.
    static int renderedPages(const std::string& document, const std::string& into)
    {
        // Ghostscript replaces %d by the page number, counting from 1. At 36 dots per inch a point
        // is half a pixel. The command also fails when gs is not installed, which gives -1 as
        // well.
        std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r36 -sOutputFile=" + into
            + "/page-%d.png " + document + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return -1;
        int pages = 0;
        // Counts files without a gap from page 1, so the directory must not hold page files from
        // an earlier rendering.
        while (pf::FileManager::fileExists(into + "/page-" + std::to_string(pages + 1) + ".png"))
            ++pages;
        return pages;
    }
};

TEST_F(Printing, ATallViewPrintsOnTwoPagesThatGhostscriptRenders)
{
    ScratchDirectory scratch;
    auto view = pf::make<PageView>(pf::makeRect(0, 0, 400, 1000));
    PrintInfo::shared().setSavePath(scratch / "job.ps");
    auto operation = PrintOperation::printOperation(*view);
    ASSERT_TRUE(operation->runOperation());
    // The view is 1000 points high and a page holds 612, leaving 388 for the second. The view is
    // not flipped, so its top is at the high end of y and the first page starts at 1000 - 612 =
    // 388.
    EXPECT_EQ(operation->printedRects(), (std::vector<Rect>{{{0, 388}, {400, 612}}, {{0, 0}, {400, 388}}}));
    EXPECT_EQ(view->pages, (std::vector<int>{1, 2}));
    EXPECT_EQ(view->destinations, (std::vector<pf::Destination>(2, pf::Destination::Printer)));
    // The operation must be current while it draws, as the recorded page numbers need it, and no
    // longer current once it has run.
    EXPECT_EQ(PrintOperation::current(), nullptr);

    std::optional<std::string> text = pf::readTextFile(scratch / "job.ps");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("%!PS-Adobe-3.0"));
    EXPECT_NE(text->find("%%Pages: 2"), std::string::npos);
    EXPECT_EQ(*text, operation->data()->view()) << "the job keeps what it wrote";
    EXPECT_EQ(renderedPages(scratch / "job.ps", scratch.path()), 2);
}

TEST_F(Printing, AViewIsCutIntoPagesAcrossThenDown)
{
    // Letter paper within the margins leaves 468 by 612 points.
    using P = pf::PrintingPagination;
    struct Case {
        const char* name;
        Rect bounds;
        bool flipped;
        P across;
        P down;
        std::vector<Rect> pages;
    };
    // Pages follow row by row from the top. In "wide", 1000 points across split into 468, 468 and
    // 64, starting at x = 10, 478 and 946, and 700 down split into 612 and 88. Clipping keeps just
    // the first column. "fitted" is twice the page in both directions, so it is scaled by a half,
    // but its rectangle stays in view coordinates. The last case makes sure that an exact fit adds
    // no empty page.
    const Case cases[] = {
        {"flipped", {{0, 0}, {400, 1000}}, true, P::Auto, P::Auto,
            {{{0, 0}, {400, 612}}, {{0, 612}, {400, 388}}}},
        {"wide", {{10, 0}, {1000, 700}}, false, P::Auto, P::Auto,
            {{{10, 88}, {468, 612}}, {{478, 88}, {468, 612}}, {{946, 88}, {64, 612}}, {{10, 0}, {468, 88}},
                {{478, 0}, {468, 88}}, {{946, 0}, {64, 88}}}},
        {"clipped across", {{0, 0}, {1000, 700}}, false, P::Clip, P::Auto,
            {{{0, 88}, {468, 612}}, {{0, 0}, {468, 88}}}},
        {"fitted", {{0, 0}, {936, 1224}}, false, P::Fit, P::Fit, {{{0, 0}, {936, 1224}}}},
        {"exactly one page", {{0, 0}, {468, 612}}, false, P::Auto, P::Auto, {{{0, 0}, {468, 612}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = pf::make<PageView>(Rect{{0, 0}, c.bounds.size}, c.flipped);
        // Shifts the view's own coordinates without changing its size, so pages must be cut from
        // the bounds and not from zero.
        view->setBoundsOrigin(c.bounds.origin);
        auto info = PrintInfo::make();
        info->setHorizontalPagination(c.across);
        info->setVerticalPagination(c.down);
        auto operation = PrintOperation::printOperation(*view, info.get(), pf::DocumentFormat::PDF);
        ASSERT_TRUE(operation->runOperation());
        EXPECT_EQ(operation->printedRects(), c.pages);
        EXPECT_TRUE(operation->data()->view().starts_with("%PDF"));
    }
    // A view without width yields no pages: the run reports failure and leaves no data.
    auto empty = pf::make<PageView>(pf::makeRect(0, 0, 0, 10));
    auto operation = PrintOperation::printOperation(*empty);
    EXPECT_FALSE(operation->runOperation()) << "nothing to print";
    EXPECT_EQ(operation->data(), nullptr);
}

TEST_F(Printing, PagesArePlacedWithinTheMargins)
{
    auto view = pf::make<PageView>(pf::makeRect(0, 0, 100, 100));
    PrintInfo& info = PrintInfo::shared();
    // Uses the default centring; the settings changed below then apply to the second run through
    // the shared info.
    PrintOperation::printOperation(*view)->runOperation();
    info.setHorizontallyCentered(false);
    info.setVerticallyCentered(false);
    info.setLeftMargin(36);
    PrintOperation::printOperation(*view)->runOperation();
    // Device space has its origin at the paper's top left corner; the page is 792 points high.
    EXPECT_EQ(view->origins, (std::vector<pf::Point>{{256, 792 - 346}, {36, 792 - 602}}));
}

TEST_F(Printing, AViewThatNumbersItsPagesIsAskedForEach)
{
    auto view = pf::make<NumberingView>();
    auto operation = PrintOperation::printOperation(*view);
    ASSERT_TRUE(operation->runOperation());
    EXPECT_EQ(view->setups, (std::vector<std::size_t>{0})) << "set up once, before the first page";
    EXPECT_EQ(view->asked, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(view->pages, (std::vector<int>{2, 3, 4}));
    // The view's rectangles are used as given and in page order, although they overlap.
    EXPECT_EQ(operation->printedRects(),
        (std::vector<Rect>{{{20, 0}, {50, 50}}, {{30, 0}, {50, 50}}, {{40, 0}, {50, 50}}}));
    EXPECT_FALSE(operation->isEPSOperation());
}

// The view sets itself up for a page as it answers its rectangle, so each page is asked for just
// before it is drawn, not all of them first.
TEST_F(Printing, EachPageIsAskedForJustBeforeItIsDrawn)
{
    auto view = pf::make<NumberingView>();
    ASSERT_TRUE(PrintOperation::printOperation(*view)->runOperation());
    // Page 2 is asked for with nothing drawn, page 3 after one page and page 4 after two.
    // Collecting the rectangles in advance would give 0, 0, 0.
    EXPECT_EQ(view->drawnWhenAsked, (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(Printing, ARectangleBecomesEPSWithItsBoundingBox)
{
    ScratchDirectory scratch;
    // A save path is set on purpose, to show that making a picture does not write to it.
    PrintInfo::shared().setSavePath(scratch / "not-for-pictures.ps");
    auto view = pf::make<NumberingView>();
    pf::Ref<pf::Data> eps = pf::dataWithEPSInsideRect(*view, pf::makeRect(10, 20, 50, 40));
    ASSERT_TRUE(eps);
    EXPECT_EQ(view->destinations, (std::vector<pf::Destination>{pf::Destination::EPS}));
    EXPECT_TRUE(eps->view().starts_with("%!PS-Adobe-3.0 EPSF-3.0"));
    // The bounding box starts at 0 0 and has the rectangle's size, 50 by 40, wherever the
    // rectangle lay in the view.
    EXPECT_NE(eps->view().find("%%BoundingBox: 0 0 50 40"), std::string::npos);
    EXPECT_EQ(view->setups, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(view->asked.empty()) << "a picture is no page";
    // The rectangle's corner lands on the picture's.
    EXPECT_EQ(view->origins, (std::vector<pf::Point>{{-10, 40 + 20}}));
    EXPECT_FALSE(pf::FileManager::fileExists(scratch / "not-for-pictures.ps"));

    EXPECT_TRUE(pf::dataWithPDFInsideRect(*view, pf::makeRect(0, 0, 5, 5))->view().starts_with("%PDF"));
    // An empty rectangle raises an exception, unlike an empty view, whose run just returns false.
    // A job of pages also refuses EPS, as soon as the operation is made.
    EXPECT_THROW(pf::dataWithEPSInsideRect(*view, pf::makeRect(0, 0, 0, 5)), pf::Exception);
    EXPECT_THROW(PrintOperation::printOperation(*view, nullptr, pf::DocumentFormat::EPS), pf::Exception);
}

// A printer makes a job of pages PDF before its pages are drawn (a print to a file named for PDF),
// and the job draws PDF; a picture of a rectangle keeps its format.
TEST_F(Printing, APrinterMakesAJobOfPagesPDFBeforeItIsDrawn)
{
    class ToPDF final : public pf::Printer {
    public:
        bool willPrint(PrintOperation& operation) override
        {
            // Takes effect because this is called before drawing starts; the context for the pages
            // is then made for PDF.
            operation.setFormat(pf::DocumentFormat::PDF);
            return true;
        }
        // Called once the document is finished, so the operation's data can be read and copied
        // here.
        void didPrint(PrintOperation& operation) override { document = operation.data()->view(); }
        std::string document;
    } printer;
    auto view = pf::make<PageView>(pf::makeRect(0, 0, 400, 1000));
    pf::Printer* before = PrintOperation::setPrinter(&printer);
    auto operation = PrintOperation::printOperation(*view);
    bool printed = operation->runOperation();
    // The earlier printer is put back before the assertion, which returns from the test on failure
    // and would leave the operation class pointing at a destroyed local object.
    PrintOperation::setPrinter(before);
    ASSERT_TRUE(printed);
    EXPECT_EQ(operation->format(), pf::DocumentFormat::PDF);
    EXPECT_TRUE(printer.document.starts_with("%PDF")) << printer.document.substr(0, 20);
    // The format is fixed to its kind of job: pages cannot become EPS, and a picture cannot turn
    // into PDF.
    EXPECT_THROW(operation->setFormat(pf::DocumentFormat::EPS), pf::Exception);
    auto picture = PrintOperation::EPSOperation(*view, pf::makeRect(0, 0, 10, 10));
    EXPECT_THROW(picture->setFormat(pf::DocumentFormat::PDF), pf::Exception);
}

TEST(PrintInfo, PaperNamesSizesAndOrientation)
{
    auto info = PrintInfo::make();
    EXPECT_EQ(info->paperName(), "Letter");
    EXPECT_EQ(info->paperSize(), (pf::Size{612, 792}));
    // The default margins take 144 points off the width and 180 off the height.
    EXPECT_EQ(info->imageableSize(), (pf::Size{468, 612}));
    EXPECT_FALSE(info->printDraft());

    EXPECT_TRUE(info->setPaperName("A4"));
    EXPECT_EQ(info->paperSize(), (pf::Size{595, 842}));
    // Turning the paper swaps its width and height; the name stays.
    info->setOrientation(pf::PaperOrientation::Landscape);
    EXPECT_EQ(info->paperSize(), (pf::Size{842, 595}));
    EXPECT_TRUE(info->setPaperName("Legal"));
    EXPECT_EQ(info->paperSize(), (pf::Size{1008, 612})) << "a named paper keeps the orientation";
    // An unknown name is refused and leaves the earlier paper in place.
    EXPECT_FALSE(info->setPaperName("Napkin"));
    EXPECT_EQ(info->paperName(), "Legal");

    // Setting a size works the other way round: the name is looked up from the size, and the
    // orientation follows from which side is longer. 612 by 792 is Letter in portrait, while 300
    // by 200 matches no paper, so the name is empty, and it counts as landscape.
    info->setPaperSize({612, 792});
    EXPECT_EQ(info->paperName(), "Letter");
    EXPECT_EQ(info->orientation(), pf::PaperOrientation::Portrait);
    info->setPaperSize({300, 200});
    EXPECT_EQ(info->paperName(), "");
    EXPECT_EQ(info->orientation(), pf::PaperOrientation::Landscape);

    info->setPrintDraft(true);
    info->dictionary().setObject(pf::String::make("Chapter 1"), "header");
    auto copy = info->copy();
    EXPECT_TRUE(copy->printDraft());
    EXPECT_EQ(copy->paperSize(), (pf::Size{300, 200}));
    // The copy has a dictionary of its own, so replacing its header must leave the original's at
    // "Chapter 1".
    copy->dictionary().setObject(pf::String::make("Chapter 2"), "header");
    EXPECT_EQ(info->dictionary().objectForKeyAs<pf::String>("header")->str(), "Chapter 1");
}

} // namespace
