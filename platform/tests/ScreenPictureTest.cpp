/*
 * Checks pixels of two drawing results: the picture the window server composes from the windows
 * behind a given one, and the edges of a white bezel. Windows or a bitmap are painted while their
 * graphics context has the focus, then single pixels are read back. Places that no window covers
 * are expected to be fully transparent.
 */
#include <pf/Bezel.h>
#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <testsupport/AppKitFixture.h>

using ScreenPictureTest = AppKitTest;

TEST_F(ScreenPictureTest, TheImageBelowAWindowComposesTheWindowsBehindIt)
{
    auto filled = [](const pf::Rect& frame, float gray) {
        pf::Ref<pf::Window> w = pf::Window::make(frame, 0);
        {
            // The drawing operators below name no context and paint into the focused one, so the
            // focus has to last until the fill is done.
            pf::GraphicsContext::Focus focus(w->graphicsContext());
            pf::ps::setgray(gray);
            pf::ps::rectfill({{0, 0}, frame.size});
        }
        w->orderFront(nullptr);
        return w;
    };
    pf::Ref<pf::Window> back = filled({{100, 100}, {50, 50}}, 0);
    pf::Ref<pf::Window> middle = filled({{130, 100}, {50, 50}}, 0.5f);
    pf::Ref<pf::Window> front = filled({{100, 100}, {80, 50}}, 1);
    pf::Ref<pf::BitmapImageRep> below
        = pf::WindowServer::shared().imageBelowWindow(front->windowNumber(), {{90, 100}, {100, 50}});
    ASSERT_EQ(below->pixelsWide(), 100);
    using Pixel = pf::BitmapImageRep::Pixel;
    // The picture starts at screen x 90, so pixel 5 is x 95, left of the windows. Pixel 20 is x
    // 110 on the black one, 60 is x 150 on the gray one, and 95 is x 185, past them.
    EXPECT_EQ(below->pixelAt(5, 25).alpha, 0);
    EXPECT_EQ(below->pixelAt(20, 25), (Pixel{0, 0, 0, 255}));
    // Half of 255 is 127.5, which may be rounded either way.
    EXPECT_NEAR(below->pixelAt(60, 25).red, 127, 1);
    EXPECT_EQ(below->pixelAt(95, 25).alpha, 0);
    // The window in front is not part of it; nor is anything for a window not on the screen.
    pf::Ref<pf::Window> away = pf::Window::make({{0, 0}, {10, 10}}, 0);
    EXPECT_EQ(pf::WindowServer::shared()
                  .imageBelowWindow(away->windowNumber(), {{90, 100}, {100, 50}})
                  ->pixelAt(20, 25)
                  .alpha,
        0);
}

TEST_F(ScreenPictureTest, AWhiteBezelIsWhiteInsideAndDarkAtTheTopLeft)
{
    pf::Ref<pf::BitmapImageRep> bitmap = pf::BitmapImageRep::make(20, 20, true);
    pf::Ref<pf::CairoContext> context = pf::CairoContext::forBitmap(*bitmap);
    {
        pf::GraphicsContext::Focus focus(*context);
        pf::drawWhiteBezel({{0, 0}, {20, 20}}, {{0, 0}, {20, 20}});
    }
    using Pixel = pf::BitmapImageRep::Pixel;
    EXPECT_EQ(bitmap->pixelAt(10, 10), (Pixel{255, 255, 255, 255}));
    // Row 0 is the top: the outer top and left edges are dark, the bottom and right edges white.
    EXPECT_LT(bitmap->pixelAt(10, 0).red, 128);
    EXPECT_LT(bitmap->pixelAt(0, 10).red, 128);
    EXPECT_EQ(bitmap->pixelAt(10, 19).red, 255);
    EXPECT_EQ(bitmap->pixelAt(19, 10).red, 255);
}
