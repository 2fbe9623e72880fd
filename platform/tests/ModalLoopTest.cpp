#include <pf/ImageRep.h>
#include <pf/Text.h>
#include <testsupport/ControlFixture.h>

namespace {

using ModalLoopTest = ControlTest;

// Text selected by dragging, the button held still after the second move: the selection's light
// grey shows under the first 150 points, and it reached the screen.
TEST_F(ModalLoopTest, EachStepOfATrackingLoopShowsBeforeItWaitsForTheNext)
{
    pf::Ref<pf::Text> text = pf::Text::make({{10, 100}, {280, 16}});
    text->setString("a line of text selected by dragging across it, then further");
    add(text);
    window->display();
    window->flushWindow();
    int flushes = window->flushCount();
    bool looked = Hand(*text).playLookingAfter(Gesture({{1, 8}, {60, 8}, {150, 8}, {270, 8}}), 2, [&] {
        EXPECT_GT(window->flushCount(), flushes) << "nothing reached the screen";
        pf::Ref<pf::BitmapImageRep> shot
            = pf::BitmapImageRep::fromContext(window->graphicsContext(), {{20, 101}, {120, 14}});
        int selected = 0;
        for (int y = 0; y < shot->pixelsHigh(); ++y)
            for (int x = 0; x < shot->pixelsWide(); ++x)
                selected += shot->pixelAt(x, y) == pf::BitmapImageRep::Pixel{170, 170, 170, 255};
        EXPECT_GT(selected, 300) << "the selection does not show";
    });
    EXPECT_TRUE(looked);
}

} // namespace
