#include "EditorFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <pf/Data.h>
#include <pf/ImageRep.h>
#include <string>

using ScreenshotTest = EditorTest;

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

    std::string path = testing::TempDir() + "canvas-view-screenshot.png";
    window->writePNG(path);
    std::ifstream file(path, std::ios::binary);
    pf::Ref<pf::Data> data = pf::Data::make(
        std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    std::vector<pf::Ref<pf::BitmapImageRep>> pictures = pf::BitmapImageRep::fromData(*data);
    ASSERT_EQ(pictures.size(), 1u);
    pf::BitmapImageRep& shot = *pictures[0];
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
        EXPECT_EQ(gray(c.x, c.y) < 128, c.dark) << c.what << " at " << c.x << "," << c.y << ": " << +gray(c.x, c.y);
}
