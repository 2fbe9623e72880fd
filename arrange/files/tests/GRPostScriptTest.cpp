/*
 * Builds small digraphs, prints them through writePostScriptFile() under varied settings, and
 * checks the returned status, the text of the file and the page grid left in the control. The
 * fixture carries the shared state: write() stores the path and the status and returns the text,
 * so checks of status, grid or transform come after it. Where Ghostscript is installed, further
 * tests read the same file back as bounding boxes and pixels, and onPage() turns world points into
 * the page points to probe. Arrow tests bypass the whole-file writer and call GRPSArrow on a
 * control opened by hand.
 */
#include "DigraphText.h"
#include "GRTestFiles.h"
#include "Ghostscript.h"
#include "gr/GRDigraph.h"
#include "gr/GREdge.h"
#include "gr/GRNode.h"
#include "gr/GRPathDigraph.h"
#include "gr/GRTailor.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRPSArrow.h"
#include "gr/files/GRPSControl.h"
#include "gr/files/plain/GRPSControl.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// The text of each page, from its page comment to the next one.
std::vector<std::string> pagesOf(const std::string& text)
{
    std::vector<std::string> pages;
    // The colon keeps the header's "%%Pages:" from matching. The last page has no next key, so its
    // text also holds the trailer.
    const std::string key = "%%Page:";
    for (std::size_t at = text.find(key); at != std::string::npos;) {
        const std::size_t next = text.find(key, at + 1);
        pages.push_back(text.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return pages;
}

// getline drops the newline, so a line of 253 characters without it passes and one of 254 fails.
bool linesFit(const std::string& text)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.size() > 253)
            return false;
    return true;
}

class PostScript : public testing::Test {
protected:
    // Derived fixtures call this before they touch the digraph or the control, which are null
    // until then.
    void SetUp() override
    {
        digraph = std::make_unique<GRDigraph>(nullptr, 0);
        control = digraph->pPSControl();
    }

    // Three big nodes apart from each other.
    void addNodes()
    {
        addNamedNode(digraph.get(), "A", 0, 0, 100, 100);
        addNamedNode(digraph.get(), "B", 600, 200, 100, 100);
        addNamedNode(digraph.get(), nullptr, 300, 800, 100, 100);
        digraph->updateBounds();
    }

    // The frame decides the page grid when the scale factor is used.
    void useFrame(long width, long height)
    {
        *digraph->pFrameBoundingRect() = GRRect(GRPoint(width / 2, height / 2), width, height);
    }

    // Gives an empty text when no file was made, since readWhole() reads nothing from a missing
    // file. That lets the refusal tests call it as well.
    std::string write(const std::string& name = "out.ps")
    {
        file = dir.file(name);
        status = digraph->writePostScriptFile(file.c_str());
        return readWhole(file);
    }

    // Where a world point lands on a page of the grid, in points.
    std::array<double, 2> onPage(long x, long y, int row, int column)
    {
        const GRTransform* t = control->pTransform();
        const double border = static_cast<double>(control->devicePageBorder());
        // Columns count from 1 at the left, so column 2 takes off one viewport width. Rows count
        // from 1 at the top while y grows upward, so the bottom row takes off nothing and row 1 of
        // 2 takes off one viewport height.
        const long across = (column - 1) * control->pWorldViewportRect()->width();
        const long down = (control->numberOfPageRows() - row) * control->pWorldViewportRect()->height();
        return {border + control->scalePS() * static_cast<double>(t->xToDevice(x) - across),
            border + control->scalePS() * static_cast<double>(t->yToDevice(y) - down)};
    }

    // Declared first and therefore destroyed last: the directory is removed only after the digraph
    // is gone.
    TempDir dir;
    std::unique_ptr<GRDigraph> digraph;
    GRPSControl* control = nullptr;
    std::string file;
    int status = -1;
};

TEST_F(PostScript, TheDefaultsGiveOnePortraitPageFilledInOneDirection)
{
    addNodes();
    const std::string text = write();
    ASSERT_EQ(status, GR_FILE_OK);
    // rfind() with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 612 792\n"), std::string::npos);
    EXPECT_NE(text.find("%%Pages: 1\n%%Orientation: Portrait\n"), std::string::npos);
    EXPECT_NE(text.find("%\n%%Page: \"1\" 1\nGRPGBEGIN\n"), std::string::npos);
    EXPECT_NE(text.find("36 36 translate\n"), std::string::npos);
    EXPECT_NE(text.find("0 720 540 0 0 720 GRCLIP\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("GRPGEND\n%%Trailer\n%%EOF\n"));
    // The sheet is 612 by 792 points. A border of 36 on each side leaves 540 by 720, the size in
    // the clip line above, and the rectangle runs from 36,36 to 576,756.
    EXPECT_EQ(*control->pDeviceViewportRect(), GRRect(36, 36, 576, 756));
    const double printedW
        = control->scalePS() * static_cast<double>(control->pWorldTotalBoundingRect()->width());
    const double printedH
        = control->scalePS() * static_cast<double>(control->pWorldTotalBoundingRect()->height());
    // The width decides the scale here and fills the 540 points exactly, while the height only has
    // to come within about a point of 720.
    EXPECT_DOUBLE_EQ(printedW, 540);
    EXPECT_LE(printedH, 720.5);
    EXPECT_GE(printedH, 719);
}

TEST_F(PostScript, EncapsulatedOutputIsOnePageWithoutPageComments)
{
    addNodes();
    control->EPSF(1);
    // These two settings conflict with a single page on purpose. The checks at the end read the
    // control again and show that they were replaced there, not merely left out of the file.
    control->useScaleFactor(1);
    control->numberOfPageRows(4);
    const std::string text = write("out.eps");
    ASSERT_EQ(status, GR_FILE_OK);
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    EXPECT_EQ(text.find("%%Pages:"), std::string::npos);
    EXPECT_EQ(text.find("%%Orientation:"), std::string::npos);
    EXPECT_TRUE(text.ends_with("GRPGEND\n%%Trailer\n"));
    EXPECT_EQ(control->numberOfPageRows(), 1);
    EXPECT_EQ(control->useScaleFactor(), 0);
    EXPECT_EQ(control->fillPages(), 1);
}

TEST_F(PostScript, AtFullScaleAWideDrawingTakesTwoColumns)
{
    control->useScaleFactor(1);
    control->fillPages(0);
    // At scale 1 a page shows 540 by 720 units: 1000 / 540 is about 1.85, so two columns are
    // needed, and 100 fits in one row.
    useFrame(1000, 100);
    write();
    ASSERT_EQ(status, GR_FILE_OK);
    EXPECT_EQ(control->numberOfPageColumns(), 2);
    EXPECT_EQ(control->numberOfPageRows(), 1);
    EXPECT_EQ(control->numberOfPages(), 2);
    EXPECT_DOUBLE_EQ(control->scalePS(), 1.0);
}

TEST_F(PostScript, APageInTheMiddleOfTheGridHasMarksAndNumbersOnEverySide)
{
    control->useScaleFactor(1);
    control->pPageLabelText1()->pString("Label one");
    control->pPageLabelText2()->pString("Label two");
    // 1500 / 540 and 2000 / 720 are both about 2.78, which rounds up to 3 columns and 3 rows, so
    // nine pages.
    useFrame(1500, 2000);
    const std::string text = write();
    ASSERT_EQ(status, GR_FILE_OK);
    ASSERT_EQ(control->numberOfPages(), 9);
    const auto pages = pagesOf(text);
    ASSERT_EQ(pages.size(), 9u);
    // Pages run row by row from the top left, so index 4 is row 2, column 2, the one page with a
    // neighbour on all four sides.
    const std::string& middle = pages[4];
    EXPECT_EQ(count(middle, "GRCROPVERT\n"), 2u);
    EXPECT_EQ(count(middle, "GRCROPHORIZ\n"), 2u);
    for (const char* side : {"([2,2]-R)", "([2,2]-L)", "([2,2]-B)", "([2,2]-T)"})
        EXPECT_NE(middle.find(side), std::string::npos) << side;
    // The outline of the whole drawing is drawn with rlineto, piece by piece on the outer pages.
    // The middle page touches no outer side and so has none.
    EXPECT_EQ(middle.find("rlineto"), std::string::npos);
    // The top-left page draws its outer two sides of the outline.
    EXPECT_NE(pages[0].find(
                  "0 0 moveto\n0 720 rlineto\n540 0 rlineto\n0 720 neg rmoveto\n540 neg 0 rmoveto\nstroke\n"),
        std::string::npos);
    for (std::size_t page = 0; page < 8; ++page)
        EXPECT_EQ(pages[page].find("(Label one)"), std::string::npos);
    // The labels belong to the last page only and end at its right edge: a text 40 points wide
    // starts at 540 - 40 = 500. The first sits 13 points below the printed area and the second 25.
    EXPECT_NE(pages[8].find("(Label one) dup stringwidth pop\n540 exch sub\n13 neg moveto\nshow\n"),
        std::string::npos);
    EXPECT_NE(pages[8].find("0 0 moveto\n(Label two) dup stringwidth pop\n540 exch sub\n25 neg moveto\n"),
        std::string::npos);
    EXPECT_NE(text.find("%%Creator: Label one\n"), std::string::npos);
}

TEST_F(PostScript, OnlyNamedNodesAreLabelledAndAnEdgeOfNoLengthIsNotDrawnNorItsArrow)
{
    addNodes();
    GRNode* a = static_cast<GRNode*>(digraph->pNodeDList()->pFirstDListOb()->pObject());
    GRNode* twin = addNamedNode(digraph.get(), "twin", 0, 0, 100, 100);
    GREdge* zero = digraph->addEdge(a, twin);
    // Both pads are put on one point by hand, which gives the edge no length whatever positions
    // its nodes have.
    zero->pFromPad()->pPoint()->x(0);
    zero->pFromPad()->pPoint()->y(0);
    zero->pToPad()->pPoint()->x(0);
    zero->pToPad()->pPoint()->y(0);
    control->labeledNodes(1);
    const std::string text = write();
    ASSERT_EQ(status, GR_FILE_OK);
    // There are four nodes, but the one added with a null name gets no label.
    EXPECT_EQ(count(text, " 0 GRNODELBL\n"), 3u);
    EXPECT_NE(text.find("(A) 0.0000"), std::string::npos);
    EXPECT_EQ(count(text, " 0.0000 GREDGE\n"), 0u);
    // The edge does ask for an arrow head, so the missing arrow checked next comes from its lack
    // of length.
    ASSERT_EQ(zero->needsArrowHead(), 1);
    EXPECT_EQ(count(text, "0 GRARROW\n"), 0u);
    EXPECT_NE(text.find("%%DocumentNeededResources: font Helvetica\n"), std::string::npos);
    EXPECT_NE(text.find("/GRNODEFONT /Helvetica findfont 20.0000 scalefont def\n"), std::string::npos);
}

TEST_F(PostScript, AnyNameGivesAValidString)
{
    // Parentheses and the backslash gain a backslash, and the bytes 1 and 255 become the octal
    // escapes 001 and 377. The second name doubles to 480 characters when escaped, so it has to be
    // split to keep linesFit() true.
    addNamedNode(digraph.get(), "a(b)\\c\x01\xff", 0, 0);
    addNamedNode(digraph.get(), std::string(240, '(').c_str(), 200, 0);
    control->labeledNodes(2);
    control->pNodeFontText()->pString("Odd Font/Name");
    const std::string text = write();
    ASSERT_EQ(status, GR_FILE_OK);
    EXPECT_NE(text.find("(a\\(b\\)\\\\c\\001\\377) "), std::string::npos);
    // A space or a slash cannot stand in a literal name such as /Helvetica, so this font is
    // written as a string and turned into a name by cvn.
    EXPECT_NE(text.find("/GRNODEFONT (Odd Font/Name) cvn findfont"), std::string::npos);
    EXPECT_TRUE(linesFit(text));
    // The skip comes after the text checks, so those still count on a machine without Ghostscript.
    if (!gs::available())
        GTEST_SKIP() << "no Ghostscript";
    EXPECT_TRUE(gs::boundingBoxes(file).has_value());
}

// One setting that leaves nothing to draw on. The function is a plain pointer, which works because
// the lambdas below capture nothing.
struct BadSetting {
    const char* title;
    void (*apply)(GRPSControl*);
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BadSetting.
// Without it a failure would show the raw bytes of the parameter.
void PrintTo(const BadSetting& c, std::ostream* out)
{
    *out << c.title;
}

class NoDrawablePage : public PostScript, public testing::WithParamInterface<BadSetting> { };

TEST_P(NoDrawablePage, IsRefusedBeforeTheFileIsMade)
{
    // The drawing itself is valid, so a refusal can come only from the setting applied next.
    addNodes();
    GetParam().apply(control);
    write();
    EXPECT_EQ(status, GR_FILE_MISSING_ARGUMENT);
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(GRPSControl, NoDrawablePage,
    testing::Values(BadSetting{"ZeroPage", [](GRPSControl* c) { c->pageWidth(0); }},
        BadSetting{"BorderFillsThePage", [](GRPSControl* c) { c->pageBorder(4.25); }},
        BadSetting{"NegativeBorder", [](GRPSControl* c) { c->pageBorder(-1); }},
        BadSetting{"HugePage", [](GRPSControl* c) { c->pageHeight(1e300); }},
        BadSetting{"NoRows", [](GRPSControl* c) { c->numberOfPageRows(0); }},
        BadSetting{"ZeroScale",
            [](GRPSControl* c) {
                // The scale cases turn the scale factor on first, because otherwise the scale is
                // worked out from the page size and the value set here would not decide it.
                c->useScaleFactor(1);
                c->scaleFactor(0);
            }},
        BadSetting{"ZeroWorldUnits",
            [](GRPSControl* c) {
                c->useScaleFactor(1);
                c->worldUnitsPerInch(0);
            }},
        BadSetting{"TooManyPages", [](GRPSControl* c) {
                       c->useScaleFactor(1);
                       c->scaleFactor(2000000000);
                   }}));

TEST_F(PostScript, MissingArgumentsAreReported)
{
    EXPECT_EQ(digraph->writePostScriptFile(nullptr), GR_FILE_MISSING_ARGUMENT);
    EXPECT_EQ(control->writePostScriptFile(nullptr, dir.file("x.ps").c_str()), GR_FILE_MISSING_ARGUMENT);
    // A directory that does not exist is reported with a status of its own, unlike the null
    // arguments around it.
    EXPECT_EQ(
        control->writePostScriptFile(digraph.get(), dir.file("no/dir/x.ps").c_str()), GR_FILE_CANNOT_CLOSE);
    EXPECT_EQ(resizeNodesToLabels(nullptr, digraph.get()), 4);
    EXPECT_EQ(control->resizeNodesToLabels(nullptr), 4);
}

// No nodes are added and no bounds updated, yet this counts as success, unlike a page that cannot
// be drawn on.
TEST_F(PostScript, AnEmptyDigraphStillPrints)
{
    write();
    EXPECT_EQ(status, GR_FILE_OK);
}

TEST_F(PostScript, TheArrowCoversTheLastArrowLengthOfTheEdge)
{
    GRNode* from = addNamedNode(digraph.get(), "from", 0, 0);
    GRNode* to = addNamedNode(digraph.get(), "to", 0, 100);
    GREdge* edge = digraph->addEdge(from, to);
    edge->pFromPad()->pPoint()->y(0);
    edge->pToPad()->pPoint()->y(100);
    const std::string name = dir.file("arrow.txt");
    ASSERT_EQ(control->open(name.c_str(), 1), GR_FILE_OK);
    // The tail lies 10 units before the tip, at 90 for an edge ending at 100. The second call has
    // an edge of no length and still prints an arrow, with its tail at -10, so leaving such arrows
    // out is the work of the whole-file writer. The call without a control succeeds and adds no
    // line.
    EXPECT_EQ(GRPSArrow().printPS(control, edge), GR_FILE_OK);
    edge->pToPad()->pPoint()->y(0);
    EXPECT_EQ(GRPSArrow().printPS(control, edge), GR_FILE_OK);
    EXPECT_EQ(GRPSArrow().printPS(nullptr, edge), GR_FILE_OK);
    ASSERT_EQ(control->close(), GR_FILE_OK);
    EXPECT_EQ(readWhole(name),
        "0.000000 90.000000 0.000000 100.000000 3.000000 6.000000 8.000000 GRARROW\n"
        "0.000000 -10.000000 0.000000 0.000000 3.000000 6.000000 8.000000 GRARROW\n");
}

// The arrow is 10 long, so on these 3-4-5 slopes the exact tail is 6 and 8 units from the tip. The
// expected offsets are 6 and 7: for the edge ending at 30,40 the tail is 30 - 6 = 24 and 40 - 7 =
// 33, not 32. The table pins this rounding, and the horizontal edge keeps its full 10.
TEST_F(PostScript, TheArrowTailLiesAlongTheSlopeTurnedByTheRoundedHalfTurnLeftwards)
{
    struct Case {
        long x1, y1, x2, y2;
        long tailX, tailY;
    } cases[] = {
        {30, 40, 0, 0, 6, 7},
        {0, 0, -30, -40, -24, -33},
        {0, 0, -40, 30, -33, 24},
        {0, 0, 30, 40, 24, 33},
        {100, 0, 0, 0, 10, 0},
    };
    // One edge serves all cases, since only its pad points are moved and the positions of the
    // nodes do not matter.
    GREdge* edge = digraph->addEdge(
        addNamedNode(digraph.get(), "from", 0, 0), addNamedNode(digraph.get(), "to", 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        edge->pFromPad()->pPoint()->x(c.x1);
        edge->pFromPad()->pPoint()->y(c.y1);
        edge->pToPad()->pPoint()->x(c.x2);
        edge->pToPad()->pPoint()->y(c.y2);
        const std::string name = dir.file("arrow.txt");
        ASSERT_EQ(control->open(name.c_str(), 1), GR_FILE_OK);
        EXPECT_EQ(GRPSArrow().printPS(control, edge), GR_FILE_OK);
        ASSERT_EQ(control->close(), GR_FILE_OK);
        std::istringstream line(readWhole(name));
        double tailX = 0;
        double tailY = 0;
        line >> tailX >> tailY;
        EXPECT_EQ(tailX, static_cast<double>(c.tailX));
        EXPECT_EQ(tailY, static_cast<double>(c.tailY));
    }
}

TEST_F(PostScript, AnUndirectedDigraphHasNoArrowProcedure)
{
    addNodes();
    // The slash selects the definition of the procedure, not its uses. It is present although this
    // drawing has no edges.
    EXPECT_NE(write().find("/GRARROW\n"), std::string::npos);
    digraph->pTailor()->undirected(1);
    EXPECT_EQ(write().find("/GRARROW\n"), std::string::npos);
}

TEST_F(PostScript, NodesWidenToTheirLabels)
{
    GRNode* named = addNamedNode(digraph.get(), "ABCD", 0, 0, 10, 30);
    GRNode* unnamed = addNamedNode(digraph.get(), nullptr, 0, 0, 10, 30);
    // Before the two settings are made the call answers 1 and not 0. With them, "ABCD" widens its
    // node from 10 to 68 and leaves the height alone, and the unnamed node keeps its size.
    EXPECT_EQ(control->resizeNodesToLabels(digraph.get()), 1);
    control->labeledNodes(1);
    control->sizeNodesToLabels(1);
    EXPECT_EQ(resizeNodesToLabels(control, digraph.get()), 0);
    EXPECT_EQ(named->pRect()->width(), 68);
    EXPECT_EQ(named->pRect()->height(), 30);
    EXPECT_EQ(unnamed->pRect()->width(), 10);
}

// ---- Checked by Ghostscript ----

class Rendered : public PostScript {
protected:
    void SetUp() override
    {
        // A skip in SetUp() returns at once and GoogleTest then leaves out the test body, so the
        // null control is never used.
        if (!gs::available())
            GTEST_SKIP() << "no Ghostscript";
        PostScript::SetUp();
        addNodes();
    }

    // Each node's inside shows the node colour on its page, and the space
    // between nodes stays white.
    void expectNodesWhereTheyAre(int rows, int columns, std::array<int, 3> fill)
    {
        ASSERT_TRUE(gs::render(file, dir.file("page")));
        int seen = 0;
        for (int row = 1; row <= rows; ++row) {
            for (int column = 1; column <= columns; ++column) {
                // Ghostscript numbers pages from 1 in file order: in a grid of 2 by 2, row 2 and
                // column 1 give page 3.
                const auto image = gs::page(dir.file("page"), (row - 1) * columns + column);
                ASSERT_TRUE(image.has_value());
                for (GRDListOb* cell = digraph->pNodeDList()->pFirstDListOb(); cell;
                     cell = cell->pNextDListOb()) {
                    auto* node = static_cast<GRNode*>(cell->pObject());
                    // A point a quarter in from the node's top-left corner,
                    // clear of its shadow.
                    const auto at = onPage(node->left() + 25, node->top() - 25, row, column);
                    const GRRect* viewport = control->pDeviceViewportRect();
                    // A node is probed only on the page that shows its point, and the margin of 2
                    // keeps the outline and the page's edge away from the pixel. This also keeps
                    // the point on the sheet, which at() relies on.
                    if (at[0] < viewport->left() + 2 || at[0] > viewport->right() - 2
                        || at[1] < viewport->bottom() + 2 || at[1] > viewport->top() - 2)
                        continue;
                    const auto colour = image->at(at[0], at[1]);
                    for (int i = 0; i < 3; ++i) {
                        EXPECT_NEAR(colour[i], fill[i], 3)
                            << nameOf(node) << " on page " << row << "," << column;
                    }
                    ++seen;
                }
                const auto empty = onPage(300, 300, row, column);
                if (empty[0] > 40 && empty[0] < 570 && empty[1] > 40 && empty[1] < 750) {
                    EXPECT_EQ(image->at(empty[0], empty[1]), (std::array<int, 3>{255, 255, 255}));
                }
            }
        }
        // Each of the three nodes must be seen once over the whole grid, so a node missing from
        // every page or repeated on two fails here.
        EXPECT_EQ(seen, 3);
    }
};

TEST_F(Rendered, OnePageHasTheBoundingBoxOfItsViewport)
{
    write();
    ASSERT_EQ(status, GR_FILE_OK);
    const auto boxes = gs::boundingBoxes(file);
    ASSERT_TRUE(boxes.has_value());
    ASSERT_EQ(boxes->size(), 1u);
    // The outline of the viewport, half a line width around it.
    EXPECT_NEAR((*boxes)[0][0], 35.5, 0.1);
    EXPECT_NEAR((*boxes)[0][1], 35.5, 0.1);
    EXPECT_NEAR((*boxes)[0][2], 576.5, 0.1);
    EXPECT_NEAR((*boxes)[0][3], 756.5, 0.1);
    // The default gray of 0.75 gives 0.75 * 255 = 191.25, hence 191 in each channel.
    expectNodesWhereTheyAre(1, 1, {191, 191, 191});
}

TEST_F(Rendered, EncapsulatedOutputStaysInsideItsBoundingBox)
{
    control->EPSF(1);
    // Without the outline nothing reaches half a line width beyond the viewport, so its exact
    // limits can be required below.
    control->showGraphBorder(0);
    control->color(1);
    write("out.eps");
    ASSERT_EQ(status, GR_FILE_OK);
    const auto boxes = gs::boundingBoxes(file);
    ASSERT_TRUE(boxes.has_value());
    ASSERT_EQ(boxes->size(), 1u);
    EXPECT_GE((*boxes)[0][0], 36);
    EXPECT_GE((*boxes)[0][1], 36);
    EXPECT_LE((*boxes)[0][2], 576);
    EXPECT_LE((*boxes)[0][3], 756);
    expectNodesWhereTheyAre(1, 1, {255, 255, 0});
}

TEST_F(Rendered, SeveralPagesTileTheDrawing)
{
    // The nodes lie 600 apart across and 800 apart upward, more than the 540 by 720 of one page at
    // full scale, so both directions need two pages.
    control->useScaleFactor(1);
    control->labeledNodes(2);
    write();
    ASSERT_EQ(status, GR_FILE_OK);
    ASSERT_EQ(control->numberOfPageRows(), 2);
    ASSERT_EQ(control->numberOfPageColumns(), 2);
    const auto boxes = gs::boundingBoxes(file);
    ASSERT_TRUE(boxes.has_value());
    ASSERT_EQ(boxes->size(), 4u);
    for (const auto& box : *boxes) {
        EXPECT_GE(box[0], 0);
        EXPECT_GE(box[1], 0);
        EXPECT_LE(box[2], 612);
        EXPECT_LE(box[3], 792);
    }
    expectNodesWhereTheyAre(2, 2, {191, 191, 191});
}

TEST_F(Rendered, ALandscapePageIsDrawnUpright)
{
    control->rotate(1);
    write();
    ASSERT_EQ(status, GR_FILE_OK);
    // The sheet stays portrait in the header, and the ink keeps the left and top limits of the
    // portrait test, so the drawing is turned and not the sheet.
    EXPECT_NE(readWhole(file).find("%%BoundingBox: 0 0 612 792\n"), std::string::npos);
    const auto boxes = gs::boundingBoxes(file);
    ASSERT_TRUE(boxes.has_value());
    ASSERT_EQ(boxes->size(), 1u);
    EXPECT_NEAR((*boxes)[0][0], 35.5, 0.1);
    EXPECT_NEAR((*boxes)[0][3], 756.5, 0.1);
}

// ---- Bent edges ----

// Two parallel edges from a to b, each bent round a different side by one
// bend node, so that every edge is drawn through its path.
class BentEdges : public PostScript {
protected:
    void SetUp() override
    {
        PostScript::SetUp();
        GRNode* a = addNamedNode(digraph.get(), "a", 0, 0);
        GRNode* b = addNamedNode(digraph.get(), "b", 0, 400);
        for (const long x : {-300L, 300L})
            bend(digraph->addEdge(a, b), x, 200);
        // The bends lie at x -300 and 300 while both ends have x 0, so the bounds are taken after
        // the paths exist.
        digraph->updateBounds();
        digraph->positionPads();
        digraph->setDrawingOrder();
    }

    void bend(GREdge* edge, long x, long y)
    {
        GRPathDigraph* path = digraph->addPathDigraph(edge);
        GRNode* corner = path->addNode();
        corner->moveTo(x, y);
        // The path's two edges take their outer ends from the edge itself, so they are made before
        // it is disconnected.
        path->addEdge(edge->pFromNode(), corner);
        path->addEdge(corner, edge->pToNode());
        edge->disconnect(3, 1);
        path->connect();
    }

    // The device point of a world point, as the edge lines give it.
    std::string device(long x, long y) const
    {
        // Call this after write(), so that the transform is the one the file was written with.
        const GRTransform* t = control->pTransform();
        return std::to_string(t->xToDevice(x)) + " " + std::to_string(t->yToDevice(y));
    }
};

TEST_F(BentEdges, EachPieceRunsBetweenTheEndsAndTheBend)
{
    const std::string text = write();
    ASSERT_EQ(status, GR_FILE_OK);
    for (const long x : {-300L, 300L}) {
        EXPECT_NE(
            text.find(device(0, 0) + " " + device(x, 200) + " 0.5000 0.0000 GREDGE\n"), std::string::npos)
            << x;
        EXPECT_NE(
            text.find(device(x, 200) + " " + device(0, 400) + " 0.5000 0.0000 GREDGE\n"), std::string::npos)
            << x;
    }
    const std::string page = pagesOf(text).at(0);
    // Two edges of two pieces each make four lines.
    EXPECT_EQ(count(page, " GREDGE\n"), 4U);
    // One arrow for each edge, on its last piece.
    EXPECT_EQ(count(page, " GRARROW\n"), 2U);
}

TEST_F(BentEdges, GhostscriptDrawsTheBendsApart)
{
    if (!gs::available())
        GTEST_SKIP() << "no Ghostscript";
    // A thick line makes sure that the single pixel probed at each bend is inked.
    control->edgeLineWidth(3.0);
    write();
    ASSERT_EQ(status, GR_FILE_OK);
    ASSERT_TRUE(gs::boundingBoxes(file).has_value());
    ASSERT_TRUE(gs::render(file, dir.file("bent")));
    const auto image = gs::page(dir.file("bent"), 1);
    ASSERT_TRUE(image.has_value());
    const std::array<int, 3> white{255, 255, 255};
    // Both bends are inked, and so is neither point on the straight line
    // between the ends.
    for (const long x : {-300L, 300L}) {
        const auto bendAt = onPage(x, 200, 1, 1);
        EXPECT_NE(image->at(bendAt[0], bendAt[1]), white) << x;
    }
    const auto middle = onPage(0, 200, 1, 1);
    EXPECT_EQ(image->at(middle[0], middle[1]), white);
}

} // namespace
