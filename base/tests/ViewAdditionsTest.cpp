/*
 * Checks temporary drawing over a view that is later wiped away, and the exchange of one view for
 * another in its superview. The drawing tests put the grey view into a window first. The first of
 * them compares PNG snapshots from pixels() around each scribble(), so any pixel left behind
 * shows.
 */
#include "AppFixture.h"

#include <ZeltBase/ViewAdditions.h>
#include <pf/CairoContext.h>
#include <pf/Data.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <pf/PS.h>
#include <pf/View.h>
#include <pf/Window.h>

namespace {

class Painted final : public pf::View {
public:
    explicit Painted(const pf::Rect& frame)
        : View(frame)
    {
    }
    void drawRect(const pf::Rect&) override
    {
        pf::ps::setgray(0.5f);
        pf::ps::rectfill(bounds());
    }
};

class ViewAdditions : public AppTest {
protected:
    std::string pixels()
    {
        // The reference cast throws std::bad_cast if the window draws through another kind of
        // context.
        auto& context = dynamic_cast<pf::CairoContext&>(window->graphicsContext());
        pf::Ref<pf::Data> png = context.bitmap()->PNGRepresentation();
        return std::string(png->bytes().begin(), png->bytes().end());
    }
    void scribble()
    {
        view->lockFocus();
        pf::ps::setgray(0);
        // Black, in the view's own coordinates and inside its 30 by 20 area, so it stands out
        // against the grey.
        pf::ps::rectfill(pf::makeRect(5, 5, 10, 10));
        view->unlockFocus();
    }

    pf::Ref<pf::Window> window = pf::Window::make(pf::makeRect(0, 0, 60, 40));
    pf::Ref<Painted> view = pf::make<Painted>(pf::makeRect(10, 10, 30, 20));
};

TEST_F(ViewAdditions, InstanceDrawingIsWipedAway)
{
    window->contentView()->addSubview(*view);
    window->display();
    std::string before = pixels();
    EXPECT_EQ(setInstanceDrawing(*view, true), nullptr);
    scribble();
    EXPECT_NE(pixels(), before);
    // Wipes the first scribble but leaves the mode on, so the second one is wiped by switching it
    // off, which also drops the cached image.
    EXPECT_EQ(newInstanceDrawing(*view), window.get());
    EXPECT_EQ(pixels(), before);
    scribble();
    EXPECT_EQ(setInstanceDrawing(*view, false), window.get());
    EXPECT_EQ(pixels(), before);
    EXPECT_FALSE(window->hasCachedImage());
}

TEST_F(ViewAdditions, TheOldNameLogsTheNewOne)
{
    window->contentView()->addSubview(*view);
    setInstanceDrawing(*view, true);
    // Capturing starts after the mode is switched on, so the single expected line comes from
    // newInstance() alone.
    pf::LogCapture log;
    EXPECT_EQ(newInstance(*view), window.get());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("newInstanceDrawing]."), std::string::npos);
}

TEST_F(ViewAdditions, SwappingPutsTheReplacementInThePlace)
{
    auto superview = pf::make<pf::View>();
    auto first = pf::make<pf::View>();
    superview->addSubview(*first);
    superview->addSubview(*view);
    view->setAutoresizingMask(pf::autoresize::WidthSizable);
    auto replacement = pf::make<pf::View>();
    // Swapping a view with itself is refused and leaves it where it was.
    EXPECT_FALSE(swapInView(*view, *view));
    EXPECT_EQ(view->superview(), superview.get());
    EXPECT_TRUE(swapInView(*view, *replacement));
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(superview->subviews().back().get(), replacement.get());
    // The fixture's reference keeps the removed view alive, so its frame can still be compared.
    EXPECT_EQ(replacement->frame(), view->frame());
    EXPECT_EQ(replacement->autoresizingMask(), pf::autoresize::WidthSizable);
    EXPECT_TRUE(replacement->autoresizesSubviews());
}

} // namespace
