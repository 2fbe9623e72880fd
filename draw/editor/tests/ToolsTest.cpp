/*
 * Checks a canvas view that comes with drawing tools: its zoom limits, the menu items it enables
 * and retitles, the matrix of tools it keeps in step with its mode, and the font and colour it
 * reports for a selection. The fixture's constructor puts such a view on the shared canvas and
 * into the window in place of the plain one, so the tests speak to tools and not to the base
 * fixture's view. A host's plain matrix handed to setTools() is replaced by a tools matrix, which
 * has to be fetched again through tools().
 */
#include "EditorFixture.h"

#include <ZeltDraw/SHShape.h>
#include <ZeltDraw/ZCCanvasViewWithTools.h>
#include <ZeltDraw/ZCDisplayData.h>
#include <ZeltDraw/ZCGrid.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <pf/Button.h>
#include <pf/Data.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/Menu.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class ToolsTest : public EditorTest {
protected:
    // The defaults are set up before the view is made. The view then has its data added to the
    // canvas, goes into the scroll view and takes the keyboard.
    ToolsTest()
    {
        ZCCanvasViewWithTools::initializeDefaults();
        tools = ZCCanvasView::make<ZCCanvasViewWithTools>(pf::Rect{{0, 0}, {600, 400}}, canvas.get());
        canvas->addDisplayData(*tools->viewData());
        scroll->setDocumentView(tools.get());
        window->makeFirstResponder(tools.get());
    }
    // Validating may rename the item as well as answer for it. Each call uses a new item, so a
    // title never carries over from an earlier call.
    bool enabled(const char* action, std::string* title = nullptr)
    {
        pf::Ref<pf::MenuItem> item = pf::MenuItem::make("Item", pf::Selector(action));
        bool answer = tools->validateMenuItem(item.get());
        if (title)
            *title = item->title();
        return answer;
    }
    // One row of five cells, 24 wide each to fill the 120 of the frame. The tags 0 to 4 are the
    // mode numbers by which a tools matrix finds the cell for a tool.
    pf::Ref<pf::Matrix> plainMatrix()
    {
        pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("");
        pf::Ref<pf::Matrix> m
            = pf::Matrix::make({{0, 0}, {120, 24}}, pf::MatrixMode::Radio, *prototype, 1, 5);
        m->setCellSize({24, 24});
        for (int tag = 0; tag < 5; ++tag) {
            pf::Cell& cell = *m->cellAtRow(0, tag);
            cell.setTag(tag);
            pf::Ref<pf::Image> icon = pf::Image::make({24, 24});
            cell.setImage(icon.get());
        }
        return m;
    }
    // Members are built before the constructor's body runs, so the scratch defaults are in place
    // when initializeDefaults() is called. Being declared before the view, they also outlive it.
    ScratchDefaults defaults;
    pf::Ref<ZCCanvasViewWithTools> tools;
};

// A zoom saved with a view's settings is shown only when it is within the limits (give or take the
// rounding of a measured factor); any other is read as actual size.
TEST_F(ToolsTest, TheViewTakesOnlyZoomsWithinTheLimits)
{
    // The limits are 0.25 and 4. A factor of 4.0001 passes as rounding, while 8 does not.
    // Comparisons with NaN are false, so a test that only turned away values below or above the
    // limits would let it through.
    const struct {
        float factor;
        bool taken;
    } cases[] = {{0.25f, true}, {3, true}, {4, true}, {4.0001f, true}, {8, false}, {0.1f, false}, {0, false},
        {-3, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(tools->takesZoom(c.factor), c.taken) << c.factor;
}

TEST_F(ToolsTest, ZoomIsClampedToTheLimitsOfTheDefaults)
{
    EXPECT_EQ(ZCCanvasViewWithTools::zoomMin(), 0.25f);
    EXPECT_EQ(ZCCanvasViewWithTools::zoomMax(), 4.0f);
    EXPECT_EQ(tools->cvWillZoomTo(*tools, 10), 4.0f);
    EXPECT_EQ(tools->cvWillZoomTo(*tools, 0.1f), 0.25f);
    // A minimum below zero is ignored and the old one stays in force.
    ZCCanvasViewWithTools::setZoomMin(-1);
    EXPECT_EQ(ZCCanvasViewWithTools::zoomMin(), 0.25f);
    ZCCanvasViewWithTools::setZoomMax(8);
    EXPECT_EQ(tools->cvWillZoomTo(*tools, 10), 8.0f);
    // The limits are set through static functions and not on this view, so the raised maximum is
    // put back.
    ZCCanvasViewWithTools::setZoomMax(4);
}

TEST_F(ToolsTest, MenuItemsAreEnabledByWhatTheSelectionAllows)
{
    ZCSymbolGraphic& a = symbol({{0, 0}, {20, 20}});
    ZCSymbolGraphic& b = symbol({{40, 0}, {20, 20}});
    struct Case {
        const char* action;
        bool nothingSelected;
        bool lockedSelected;
        bool twoSelected;
    };
    // A locked graphic can be copied but not cut, since cutting would remove it. Selecting all is
    // off in the last column because both graphics are already selected. An action the view does
    // not know stays enabled.
    const Case cases[] = {
        {"cut:", false, false, true},
        {"copy:", false, true, true},
        {"lock:", false, false, true},
        {"unlock:", false, true, false},
        {"group:", false, false, true},
        {"alignRow:", false, false, true},
        {"pasteSymbolStyle:", false, false, true},
        {"print:", true, true, true},
        {"someActionNobodyKnows:", true, true, true},
        {"selectAll:", true, true, false},
        {"centerText:", false, false, true},
    };
    // Each round goes through the three columns in order: nothing selected, the first graphic
    // locked and alone, then the same graphic unlocked with the second one added.
    for (const Case& c : cases) {
        tools->clearSelection();
        a.unlock();
        EXPECT_EQ(enabled(c.action), c.nothingSelected) << c.action;
        a.lock();
        tools->addGraphicToSelection(a);
        EXPECT_EQ(enabled(c.action), c.lockedSelected) << c.action;
        a.unlock();
        tools->addGraphicToSelection(b);
        EXPECT_EQ(enabled(c.action), c.twoSelected) << c.action;
    }
    // b is in front: bringing the selection forward is possible only while its last graphic is not.
    tools->clearSelection();
    tools->addGraphicToSelection(b);
    EXPECT_FALSE(tools->canBringToFront());
    EXPECT_TRUE(tools->canSendToBack());
}

// The title names what choosing the item would do, so it is the opposite of the present state: a
// visible grid offers to hide. Here enabled() is called for the title alone and its answer is
// dropped.
TEST_F(ToolsTest, GridItemsTellWhatTheyWillDo)
{
    std::string title;
    tools->canvasViewData().setGridVisible(true);
    enabled("toggleShowGrid:", &title);
    EXPECT_EQ(title, "Hide Grid");
    tools->toggleShowGrid(nullptr);
    enabled("toggleShowGrid:", &title);
    EXPECT_EQ(title, "Show Grid");
    tools->grid().setGridEnabled(true);
    enabled("toggleSnapToGrid:", &title);
    EXPECT_EQ(title, "Turn Grid Snap Off");
    tools->toggleSnapToGrid(nullptr);
    enabled("toggleSnapToGrid:", &title);
    EXPECT_EQ(title, "Turn Grid Snap On");
}

TEST_F(ToolsTest, APlainMatrixBecomesAToolsMatrixThatFollowsTheMode)
{
    pf::Ref<pf::Matrix> plain = plainMatrix();
    // The plain matrix needs a superview first, because the tools matrix is to take its place
    // there.
    window->contentView()->addSubview(*plain);
    tools->setTools(plain.get());
    auto* matrix = dynamic_cast<ZCCanvasToolsMatrix*>(tools->tools());
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->superview(), window->contentView());
    EXPECT_EQ(plain->superview(), nullptr);
    EXPECT_EQ(matrix->numberOfColumns(), 5);
    EXPECT_EQ(matrix->target(), tools.get());
    auto* cell = dynamic_cast<pf::ButtonCell*>(matrix->cellWithTag(ZCMode::Connect));
    ASSERT_TRUE(cell);
    // The plain cells were given one image each, so the alternate one must have been supplied when
    // the tools matrix was made.
    EXPECT_TRUE(cell->alternateImage());

    tools->setGraphicsMode(ZCMode::Connect);
    EXPECT_EQ(matrix->selectedTag(), ZCMode::Connect);
    // Setting the mode from the view selects the cell but does not count as choosing the tool a
    // second time.
    EXPECT_FALSE(matrix->isSticky());
    // The same tool chosen again through the matrix is sticky; another one clears it.
    matrix->selectCellWithTag(ZCMode::Connect);
    EXPECT_TRUE(matrix->isSticky());
    matrix->selectCellWithTag(ZCMode::Text);
    EXPECT_FALSE(matrix->isSticky());
}

// Tools with titles and no icons, as a host may make them: the tool in use shows lit, Select from
// the first display on, another once chosen (and when chosen again, sticky), Select once the mode
// goes back to it.
TEST_F(ToolsTest, TheToolInUseShowsLitFromTheFirstDisplay)
{
    pf::Ref<pf::ButtonCell> prototype = pf::ButtonCell::make("");
    pf::Ref<pf::Matrix> plain
        = pf::Matrix::make({{0, 0}, {48, 108}}, pf::MatrixMode::Radio, *prototype, 3, 1);
    plain->setCellSize({48, 36});
    // With no spacing, three rows of 36 fill the height of 108 exactly.
    plain->setIntercellSpacing({0, 0});
    const char* titles[] = {"Select", "Line", "Text"};
    for (int tag = 0; tag < 3; ++tag) {
        auto& cell = dynamic_cast<pf::ButtonCell&>(*plain->cellAtRow(tag, 0));
        cell.setTitle(titles[tag]);
        cell.setTag(tag);
    }
    window->contentView()->addSubview(*plain);
    tools->setTools(plain.get());
    // Fetched after setTools(), since the matrix made by the host is no longer the one on show.
    pf::Matrix& matrix = *tools->tools();
    // The rows whose cell shows white a little inside its left edge, in the window as drawn.
    auto lit = [&] {
        window->display();
        std::string path = testing::TempDir() + "tools-in-use.png";
        window->writePNG(path);
        std::ifstream file(path, std::ios::binary);
        pf::Ref<pf::Data> data = pf::Data::make(std::vector<std::uint8_t>(
            std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        std::vector<pf::Ref<pf::BitmapImageRep>> shots = pf::BitmapImageRep::fromData(*data);
        std::vector<int> rows;
        if (shots.size() != 1)
            return rows;
        float height = window->contentView()->bounds().size.height;
        for (int row = 0; row < 3; ++row) {
            // A null view means the window's coordinates.
            pf::Rect frame = matrix.convertRectToView(matrix.cellFrameAt(row, 0), nullptr);
            int x = static_cast<int>(frame.origin.x) + 4;
            // Window coordinates rise from the bottom and image rows count from the top, so the
            // height is turned over: in a content view 400 high, a cell whose middle is at 300 is
            // read at image row 100.
            int y = static_cast<int>(height - (frame.origin.y + frame.size.height / 2));
            // One channel is enough to tell a lit cell here, and four points in from the left edge
            // the sample is meant to miss the centred title.
            if (shots[0]->pixelAt(x, y).red > 240)
                rows.push_back(row);
        }
        return rows;
    };
    // In the matrix's own coordinates, because the clicks are sent to the matrix and not to the
    // window.
    auto middleOf = [&](int row) {
        pf::Rect frame = matrix.cellFrameAt(row, 0);
        return pf::Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    };
    EXPECT_EQ(lit(), std::vector<int>{0}) << "at the first display";
    Hand(matrix).click(middleOf(1));
    EXPECT_EQ(tools->canvasMode(), 1);
    EXPECT_EQ(lit(), std::vector<int>{1}) << "Line chosen";
    // Choosing the tool already in use makes it sticky and must not turn its light off.
    Hand(matrix).click(middleOf(1));
    EXPECT_TRUE(static_cast<ZCCanvasToolsMatrix&>(matrix).isSticky());
    EXPECT_EQ(lit(), std::vector<int>{1}) << "Line chosen again";
    tools->setGraphicsMode(ZCMode::Arrow);
    EXPECT_EQ(lit(), std::vector<int>{0}) << "back to Select";
}

TEST_F(ToolsTest, TheShapeToolShowsTheDefaultShape)
{
    EXPECT_EQ(ZCCanvasToolsMatrix::shapeIconName("Hexagon"), "zcct_sticky_Hex");
    // A shape without an icon of its own falls back to the square.
    EXPECT_EQ(ZCCanvasToolsMatrix::shapeIconName("Star of Nowhere"), "zcct_sticky_Square");
    pf::Ref<pf::Matrix> plain = plainMatrix();
    window->contentView()->addSubview(*plain);
    tools->setTools(plain.get());
    auto* matrix = static_cast<ZCCanvasToolsMatrix*>(tools->tools());
    EXPECT_EQ(matrix->currentShapeName(), "Rectangle");
    ASSERT_TRUE(matrix->shapeImage());
    // Compares pointers: the cell has to show the very image the matrix holds for the default
    // shape.
    EXPECT_EQ(matrix->cellWithTag(ZCMode::Create)->image(), matrix->shapeImage());
}

// A symbol that tells the font and colour of its text.
class TellingSymbol : public ZCSymbolGraphic, public ZISelectionFont, public ZASelectionColor {
public:
    // Hands out a bare pointer to the font this graphic holds, so it is good only while the
    // graphic keeps that font.
    pf::Font* selFontIsMultiple(bool& isMultiple) override
    {
        isMultiple = several;
        return font.get();
    }
    pf::Ref<pf::Color> selColorIsMultiple(bool& isMultiple) override
    {
        isMultiple = several;
        return color;
    }
    pf::Ref<pf::Font> font;
    pf::Ref<pf::Color> color;
    // Stands for a text whose own runs are mixed, which makes the whole selection mixed even when
    // this graphic is the only one in it.
    bool several{false};
};

TEST_F(ToolsTest, TheSelectionTellsItsFontAndColourAndWhetherTheyAreMixed)
{
    pf::Ref<pf::Font> a = pf::Font::userFont(12);
    pf::Ref<pf::Font> b = pf::Font::userFont(14);
    // Two reds alike in value, not in identity.
    pf::Ref<pf::Color> red = pf::Color::calibratedRGB(1, 0, 0, 1);
    pf::Ref<pf::Color> red2 = pf::Color::calibratedRGB(1, 0, 0, 1);
    pf::Ref<pf::Color> blue = pf::Color::calibratedRGB(0, 0, 1, 1);
    struct Told {
        pf::Font* font;
        pf::Ref<pf::Color> color;
        bool several;
    };
    struct Case {
        const char* name;
        std::vector<Told> selection; // a null colour: a graphic that tells nothing
        pf::Font* font;
        pf::Color* color;
        bool multiple;
    };
    // The first graphic that tells anything supplies the font and colour, and one that tells
    // nothing is passed over. With none to ask, the answer is no font and black. The third graphic
    // in the differing case has the first one's values again, which must not undo the difference
    // found at the second.
    const Case cases[] = {
        {"none tells", {{nullptr, nullptr, false}}, nullptr, &pf::Color::black(), false},
        {"one", {{nullptr, nullptr, false}, {a.get(), red, false}}, a.get(), red.get(), false},
        {"alike", {{a.get(), red, false}, {a.get(), red2, false}}, a.get(), red.get(), false},
        {"differ", {{a.get(), red, false}, {b.get(), blue, false}, {a.get(), red, true}}, a.get(), red.get(),
            true},
        {"one mixed", {{a.get(), red, true}}, a.get(), red.get(), true},
    };
    for (const Case& c : cases) {
        canvas->graphicsList().removeAllObjects();
        tools->clearSelection();
        for (const Told& t : c.selection) {
            pf::Ref<ZCSymbolGraphic> g;
            // The colour decides which kind of graphic is made, so a case that gives a font but no
            // colour would get a plain symbol and lose its font.
            if (t.color) {
                pf::Ref<TellingSymbol> telling = ZCGraphic::graphicWithCanvas<TellingSymbol>(canvas.get());
                telling->font = pf::Ref<pf::Font>(t.font);
                telling->color = t.color;
                telling->several = t.several;
                g = telling;
            } else {
                g = ZCSymbolGraphic::symbolGraphicWithCanvas(canvas.get());
            }
            canvas->addGraphic(*g);
            tools->addGraphicToSelection(*g);
        }
        bool fontMultiple = false;
        EXPECT_EQ(tools->selFontIsMultiple(fontMultiple), c.font) << c.name;
        EXPECT_EQ(fontMultiple, c.multiple) << c.name;
        bool colorMultiple = false;
        pf::Ref<pf::Color> color = tools->selColorIsMultiple(colorMultiple);
        // The colour is compared by value, while the font above must be the very object the first
        // telling graphic holds.
        EXPECT_TRUE(pf::isEqual(color.get(), c.color)) << c.name;
        EXPECT_EQ(colorMultiple, c.multiple) << c.name;
    }
}

} // namespace
