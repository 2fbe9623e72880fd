#include "EditorFixture.h"

#include <ZeltDraw/ZCTextGraphic.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pf/Data.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/ImageRep.h>
#include <stdexcept>
#include <string>
#include <vector>

using ScreenshotTest = EditorTest;

namespace {

// The window's backing store, read back from the PNG it writes.
pf::Ref<pf::BitmapImageRep> shotOf(pf::Window& window, const std::string& name)
{
    std::string path = testing::TempDir() + name + ".png";
    window.writePNG(path);
    std::ifstream file(path, std::ios::binary);
    pf::Ref<pf::Data> data = pf::Data::make(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    std::vector<pf::Ref<pf::BitmapImageRep>> pictures = pf::BitmapImageRep::fromData(*data);
    if (pictures.size() != 1)
        throw std::runtime_error("no picture in " + path);
    return pictures[0];
}

// The pixels in which two pictures of one size differ, as a count and the first ten.
std::string differences(pf::BitmapImageRep& a, pf::BitmapImageRep& b, int& count)
{
    count = 0;
    std::string first10;
    for (int y = 0; y < a.pixelsHigh(); ++y)
        for (int x = 0; x < a.pixelsWide(); ++x)
            if (std::abs(a.pixelAt(x, y).red - b.pixelAt(x, y).red) > 32 && ++count <= 10)
                first10 += " " + std::to_string(x) + "," + std::to_string(y);
    return first10;
}

} // namespace

// Creates a symbol by dragging, moves it and rubber-bands another, then reads the window's backing
// store back from its PNG. Pixels are named in the window's rows from the top, as the view's are.
TEST_F(ScreenshotTest, TheBackingStoreShowsTheGesturesResult)
{
    symbol({{180, 120}, {36, 27}});
    view->setGraphicsMode(ZCMode::Create);
    drag({{36, 36}, {80, 70}, {126, 99}});
    drag({{60, 60}, {78, 78}});
    drag({{170, 110}, {230, 160}}, {.flags = pf::modifier::Shift});
    ASSERT_EQ(view->selectedGraphics().size(), 2u);
    window->display();

    pf::Ref<pf::BitmapImageRep> picture = shotOf(*window, "canvas-view-screenshot");
    pf::BitmapImageRep& shot = *picture;
    ASSERT_EQ(shot.pixelsWide(), 300);
    // A line on a whole coordinate may fall on the pixel on either side of it.
    auto gray = [&](int x, int y) { return std::min(shot.pixelAt(x - 1, y).red, shot.pixelAt(x, y).red); };

    struct Case {
        int x, y;
        bool dark;
        const char* what;
    };
    const Case cases[] = {
        {10, 10, false, "background"},
        {100, 90, false, "the moved symbol's inside"},
        {54, 90, true, "the moved symbol's left edge"},
        {36, 90, false, "where its left edge was"},
        {144, 90, true, "its right edge"},
        {54, 75, true, "a knob of the moved symbol (left middle)"},
        {198, 127, false, "inside the other symbol, which has no frame"},
        {216, 133, true, "a knob of the other symbol (right middle)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gray(c.x, c.y) < 128, c.dark)
            << c.what << " at " << c.x << "," << c.y << ": " << +gray(c.x, c.y);
}

// Below full size a line's corner knobs keep their size on the screen and reach past the line's
// margin. A click from one line to another redraws only what changed: the knobs the first line
// loses go, and the second line's show whole, as a redraw of everything shows them.
TEST_F(ScreenshotTest, AClickFromLineToLineBelowFullSizeRedrawsTheKnobsWhole)
{
    ZCSymbolGraphic& a = symbol({{99, 81}, {99, 63}});
    ZCSymbolGraphic& b = symbol({{396, 81}, {99, 63}});
    ZCSymbolGraphic& c = symbol({{252, 279}, {99, 63}});
    pf::Ref<ZCLineGraphic> first = lineBetween(a, b);
    pf::Ref<ZCLineGraphic> second = lineBetween(b, c);
    view->zoomTo(0.5f);
    window->display();
    auto middle = [](const ZCGraphic& g) {
        pf::Rect r = g.bounds();
        return pf::Point{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    };
    click(middle(*first));
    window->displayIfNeeded();
    click(middle(*second));
    ASSERT_EQ(selection(), std::vector<ZCGraphic*>{second.get()});
    window->displayIfNeeded();
    pf::Ref<pf::BitmapImageRep> partial = shotOf(*window, "line-to-line-partial");
    window->display();
    pf::Ref<pf::BitmapImageRep> whole = shotOf(*window, "line-to-line-whole");

    int differing = 0;
    std::string first10 = differences(*partial, *whole, differing);
    EXPECT_EQ(differing, 0) << "pixels the partial redraw left otherwise, from the top:" << first10;
}

// A free text set in a larger font grows; undoing the font redraws what the larger text covered,
// without a redraw of the whole window.
TEST_F(ScreenshotTest, UndoingALargerFontLeavesNothingOfTheLargerTextDrawn)
{
    canvas->setDefaultFont(pf::Font::named("Helvetica", 12).get());
    pf::Ref<ZCFlexTextGraphic> text = pf::make<ZCFlexTextGraphic>();
    text->initWithCanvas(canvas.get());
    text->setBounds({{20, 20}, {126, 17}});
    text->setString("Hello week");
    canvas->addGraphic(*text);
    view->addGraphicToSelection(*text);
    window->display();
    pf::Rect small = text->bounds();

    pf::FontManager& fonts = pf::FontManager::shared();
    fonts.setPendingChange({pf::FontChange::Kind::Replace, 0, {}, 24, pf::Font::named("Helvetica-Bold", 24)});
    view->changeFont(&fonts);
    fonts.setPendingChange({});
    ASSERT_GT(text->bounds().size.height, small.size.height);
    window->displayIfNeeded();
    ledger->undo(nullptr);
    ASSERT_EQ(text->bounds(), small);
    window->displayIfNeeded();
    pf::Ref<pf::BitmapImageRep> partial = shotOf(*window, "font-undo-partial");
    window->display();
    pf::Ref<pf::BitmapImageRep> whole = shotOf(*window, "font-undo-whole");

    int differing = 0;
    std::string first10 = differences(*partial, *whole, differing);
    EXPECT_EQ(differing, 0) << "pixels the undo left otherwise, from the top:" << first10;
}
