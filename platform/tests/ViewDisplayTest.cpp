/*
 * Checks how views draw into a window's backing store and when that store is flushed. PaintingView
 * fills what it is asked to draw and notes the rectangle, so a test can tell which parts were
 * redrawn. With RecordingServer in place the drawing is read back as logged operations; other
 * tests compare pixels of the Cairo bitmap or of a PNG made from it. Pixel rows count from the
 * top, while view coordinates start at the bottom unless the view is flipped.
 */
#include <pf/CairoContext.h>
#include <pf/Exception.h>
#include <pf/GraphicsContext.h>
#include <pf/Image.h>
#include <pf/ImageRep.h>
#include <pf/RecordingContext.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <string>
#include <testsupport/AppKitFixture.h>
#include <testsupport/ScratchDirectory.h>
#include <vector>

namespace {

// Fills what it is asked to draw with its grey, or with its colour, and notes each rectangle.
class PaintingView final : public pf::View {
public:
    PaintingView(const pf::Rect& frame, bool flipped = false, bool opaque = true)
        : pf::View(frame)
        , m_flipped(flipped)
        , m_opaque(opaque)
    {
    }

    void drawRect(const pf::Rect& rect) override
    {
        drawn.push_back(rect);
        pf::GraphicsContext& context = pf::GraphicsContext::currentOrRaise();
        if (red)
            context.setrgbcolor(1, 0, 0);
        else
            context.setgray(gray);
        // With paint set, the fill ignores the rectangle asked for, though drawn still records
        // that one.
        context.rectfill(paint.value_or(rect));
    }
    bool isFlipped() const override { return m_flipped; }
    bool isOpaque() const override { return m_opaque; }

    std::vector<pf::Rect> drawn;
    float gray{1};
    bool red{false};
    std::optional<pf::Rect> paint;

private:
    bool m_flipped;
    bool m_opaque;
};

// Backing stores that keep a log of what is drawn into them.
class RecordingServer final : public pf::HeadlessWindowServer {
public:
    pf::Ref<pf::GraphicsContext> makeBackingStore(pf::Window&, int, int) override
    {
        auto context = pf::RecordingContext::make();
        // The list shares the context with the window, so a test can read the log of drawing done
        // through the window.
        contexts.push_back(context);
        return context;
    }
    std::vector<pf::Ref<pf::RecordingContext>> contexts;
};

std::vector<pf::RecordedOperation> named(const pf::RecordingContext& context, const std::string& name)
{
    std::vector<pf::RecordedOperation> found;
    for (const auto& operation : context.operations()) {
        if (operation.name == name)
            found.push_back(operation);
    }
    return found;
}

std::vector<double> operands(const pf::Rect& r)
{
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

class ViewDisplayTest : public AppKitTest {
protected:
    pf::BitmapImageRep& pixels(pf::Window& window)
    {
        // The cast throws std::bad_cast unless the window draws through Cairo, so this cannot be
        // used together with RecordingServer.
        return *dynamic_cast<pf::CairoContext&>(window.graphicsContext()).bitmap();
    }
};

TEST_F(ViewDisplayTest, NeedsDisplayRectanglesMergeAndOneDisplayPassDrawsOnlyThem)
{
    auto* server = new RecordingServer;
    // The shared server takes ownership, and the raw pointer stays usable only as long as that
    // server lives. It is in place before the window is made, so that the window's backing store
    // comes from it.
    pf::WindowServer::setShared(std::unique_ptr<pf::WindowServer>(server));
    auto window = pf::Window::make(pf::makeRect(0, 0, 300, 200));
    // The zero size does not matter: the window gives its content view the size it needs.
    auto canvas = pf::make<PaintingView>(pf::ZeroRect);
    window->setContentView(canvas.get());
    auto near = pf::make<PaintingView>(pf::makeRect(5, 5, 50, 50));
    auto far = pf::make<PaintingView>(pf::makeRect(200, 150, 50, 50));
    canvas->addSubview(*near);
    canvas->addSubview(*far);
    window->display();
    pf::RecordingContext& context = *server->contexts.at(0);
    // Drops the record of the first full display, so that what follows counts the next pass alone.
    context.clear();
    canvas->drawn.clear();
    near->drawn.clear();
    far->drawn.clear();
    int flushes = window->flushCount();

    canvas->setNeedsDisplayInRect(pf::makeRect(10, 10, 20, 20));
    canvas->setNeedsDisplayInRect(pf::makeRect(40, 30, 10, 10));
    // One rectangle holds both: 10 to 30 by 10 to 30 and 40 to 50 by 30 to 40 join to 10 to 50 by
    // 10 to 40.
    EXPECT_EQ(canvas->rectNeedingDisplay(), pf::makeRect(10, 10, 40, 30));
    EXPECT_TRUE(window->viewsNeedDisplay());
    app().updateWindows();

    EXPECT_EQ(canvas->drawn, (std::vector{pf::makeRect(10, 10, 40, 30)}));
    // This view was never marked but lies over the canvas, so it is drawn again; 10, 10 less its
    // origin of 5, 5 gives 5, 5 in its own coordinates.
    EXPECT_EQ(near->drawn, (std::vector{pf::makeRect(5, 5, 40, 30)}));
    EXPECT_TRUE(far->drawn.empty());
    auto fills = named(context, "rectfill");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].operands, operands(pf::makeRect(10, 10, 40, 30)));
    EXPECT_EQ(fills[1].operands, operands(pf::makeRect(5, 5, 40, 30)));
    EXPECT_EQ(fills[1].matrix, pf::AffineTransform::translation(5, 5));
    EXPECT_EQ(named(context, "rectclip").size(), 2u);
    EXPECT_FALSE(canvas->needsDisplay());
    EXPECT_FALSE(window->viewsNeedDisplay());
    EXPECT_EQ(window->flushCount(), flushes + 1);

    // Nothing left to draw: the next pass draws nothing.
    context.clear();
    app().updateWindows();
    EXPECT_TRUE(context.operations().empty());
    // A view that is not opaque is drawn over what lies behind it.
    auto glass = pf::make<PaintingView>(pf::makeRect(100, 100, 20, 20), false, false);
    canvas->addSubview(*glass);
    glass->setNeedsDisplay(true);
    canvas->drawn.clear();
    app().updateWindows();
    EXPECT_EQ(canvas->drawn, (std::vector{pf::makeRect(100, 100, 20, 20)}));
    EXPECT_EQ(glass->drawn, (std::vector{pf::makeRect(0, 0, 20, 20)}));
}

TEST_F(ViewDisplayTest, TheBackingStoreWrittenAsPNGShowsWhatTheViewsDrew)
{
    ScratchDirectory scratch;
    auto window = pf::Window::make(pf::makeRect(0, 0, 40, 30));
    auto canvas = pf::make<PaintingView>(pf::ZeroRect);
    window->setContentView(canvas.get());
    // A flipped strip along the top whose corner square is red.
    auto strip = pf::make<PaintingView>(pf::makeRect(0, 20, 40, 10), true);
    strip->red = true;
    strip->paint = pf::makeRect(0, 0, 10, 5);
    canvas->addSubview(*strip);
    window->display();
    window->writePNG(scratch / "window.png");

    pf::Ref<pf::Image> image = pf::Image::fromFile(scratch / "window.png");
    ASSERT_TRUE(image);
    auto* bitmap = dynamic_cast<pf::BitmapImageRep*>(image->bestRepresentation());
    ASSERT_TRUE(bitmap);
    using Pixel = pf::BitmapImageRep::Pixel;
    constexpr Pixel red{255, 0, 0, 255};
    constexpr Pixel white{255, 255, 255, 255};
    EXPECT_EQ(bitmap->pixelAt(2, 2), red); // row 0 is the top row
    EXPECT_EQ(bitmap->pixelAt(9, 4), red);
    // The square covers columns 0 to 9 and rows 0 to 4, so this point and the next lie just
    // outside it, where the canvas shows.
    EXPECT_EQ(bitmap->pixelAt(10, 2), white);
    EXPECT_EQ(bitmap->pixelAt(2, 5), white);
    EXPECT_EQ(bitmap->pixelAt(30, 25), white);
}

// A view that does not lie on whole pixels shares its edge pixels with what is behind it: when it is
// drawn again, so are those pixels, whole, or its old drawing stays there as a faint edge.
TEST_F(ViewDisplayTest, RedrawingAViewOffWholePixelsLeavesNoTraceAtItsEdges)
{
    auto window = pf::Window::make(pf::makeRect(0, 0, 40, 30));
    auto canvas = pf::make<PaintingView>(pf::ZeroRect);
    window->setContentView(canvas.get());
    // An opaque view is tried too, because at a half-covered edge pixel what lies behind it still
    // counts.
    for (bool opaque : {false, true}) {
        auto box = pf::make<PaintingView>(pf::makeRect(10.5f, 10.5f, 10, 5), false, opaque);
        box->gray = 0;
        canvas->addSubview(*box);
        window->display();
        // The black box left its edge pixels mid-grey. White over half of such a pixel would make
        // it only three-quarters white, so the check fails unless the canvas is drawn there first.
        box->gray = 1;
        box->setNeedsDisplay(true);
        window->displayIfNeeded();
        using Pixel = pf::BitmapImageRep::Pixel;
        constexpr Pixel white{255, 255, 255, 255};
        // Rows count from the top: the box covers half of rows 14 and 19 and of columns 10 and 20.
        for (auto [x, y] : {std::pair{10, 16}, {20, 16}, {15, 14}, {15, 19}})
            EXPECT_EQ(pixels(*window).pixelAt(x, y), white) << opaque << " at " << x << ", " << y;
        box->removeFromSuperview();
    }
}

TEST_F(ViewDisplayTest, ACachedImageWipesTemporaryDrawing)
{
    auto window = pf::Window::make(pf::makeRect(0, 0, 40, 30));
    auto canvas = pf::make<PaintingView>(pf::ZeroRect);
    window->setContentView(canvas.get());
    window->display();
    using Pixel = pf::BitmapImageRep::Pixel;
    constexpr Pixel black{0, 0, 0, 255};
    constexpr Pixel white{255, 255, 255, 255};

    canvas->lockFocus();
    // The pixels have to be saved before anything is drawn over them. The square reaches 20 up
    // from the bottom of a 30-high window, so it takes in rows 10 to 29 and with them the point 5,
    // 25.
    window->cacheImageInRect(pf::makeRect(0, 0, 20, 20));
    pf::GraphicsContext::currentOrRaise().setgray(0);
    pf::GraphicsContext::currentOrRaise().rectfill(pf::makeRect(0, 0, 40, 30));
    canvas->unlockFocus();
    EXPECT_EQ(pixels(*window).pixelAt(5, 25), black);

    window->restoreCachedImage();
    EXPECT_EQ(pixels(*window).pixelAt(5, 25), white); // inside the cached rectangle
    EXPECT_EQ(pixels(*window).pixelAt(30, 5), black); // outside it
    window->discardCachedImage();
    EXPECT_FALSE(window->hasCachedImage());
}

TEST_F(ViewDisplayTest, FlushingWaitsUntilEveryDisableIsMatched)
{
    auto window = pf::Window::make(pf::makeRect(0, 0, 40, 30));
    auto canvas = pf::make<PaintingView>(pf::ZeroRect);
    window->setContentView(canvas.get());
    int start = window->flushCount();
    window->disableFlushWindow();
    window->disableFlushWindow();
    window->display();
    window->flushWindow();
    // One of the two disables is still open, so the flush asked for above stays pending.
    window->enableFlushWindow();
    window->flushWindowIfNeeded();
    EXPECT_EQ(window->flushCount(), start);
    window->enableFlushWindow();
    window->flushWindowIfNeeded();
    // The call before this one did the pending flush and this one finds nothing to do: several
    // requests end in one flush.
    window->flushWindowIfNeeded();
    EXPECT_EQ(window->flushCount(), start + 1);
}

TEST_F(ViewDisplayTest, AViewDrawsIntoAnyContextUprightFromTheRectanglesCorner)
{
    auto page = pf::make<PaintingView>(pf::makeRect(0, 0, 200, 100), true);
    auto context = pf::RecordingContext::make(pf::Destination::EPS);
    // The page has no window, so the context is passed in. Fill operands stay in the page's own
    // coordinates and the matrix carries the move: x shifts by -20, so the left edge at 20 lands
    // on 0.
    page->displayRectIgnoringOpacity(pf::makeRect(20, 10, 50, 30), *context);
    auto fills = named(*context, "rectfill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].operands, operands(pf::makeRect(20, 10, 50, 30)));
    // Flipped: the rectangle's top edge (y = 10) lands at y = 30, its bottom (y = 40) on the origin.
    EXPECT_EQ(fills[0].matrix, (pf::AffineTransform{1, 0, 0, -1, -20, 40}));
    // Drawing into a given context must not leave the page focused afterwards.
    EXPECT_EQ(pf::View::focusView(), nullptr);
}

TEST_F(ViewDisplayTest, LockingFocusOutsideAWindowRaises)
{
    auto loose = pf::make<PaintingView>(pf::makeRect(0, 0, 10, 10));
    EXPECT_THROW(loose->lockFocus(), pf::Exception);
    // The failed lock must not count as a lock, or this call would have something to undo.
    EXPECT_THROW(loose->unlockFocus(), pf::Exception);
}

} // namespace
