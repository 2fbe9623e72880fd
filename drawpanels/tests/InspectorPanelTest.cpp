// The inspector panel as a person uses it: a page chosen in its row of pictures, a field clicked, its
// text deleted, a value typed and Return.
#include "PanelsFixture.h"

#include <ZeltDraw/ZCGrid.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltDrawPanels/ZCIGridInspector.h>
#include <ZeltDrawPanels/ZCIPositionInspector.h>
#include <ZeltDrawPanels/ZCIRotationInspector.h>
#include <ZeltDrawPanels/ZCIShadowInspector.h>
#include <ZeltDrawPanels/ZCIStrokeInspector.h>
#include <ZeltPanels/ZIChattyControls.h>
#include <functional>
#include <gtest/gtest.h>
#include <pf/Button.h>
#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <pf/Matrix.h>
#include <pf/RunLoop.h>
#include <pf/Slider.h>
#include <pf/Text.h>
#include <pf/TextField.h>
#include <pf/Timer.h>
#include <vector>

namespace {

// Each test gets its own owner. A test selects a graphic through the fixture, shows the panel and
// makes it key, picks a page with choosePage and then works the controls of the inspector it
// answers. The checks read the graphic, the canvas or the grid as well as the controls, since a
// control can show a value that nothing took.
class InspectorPanelTest : public PanelsTest {
protected:
    void click(pf::View& view, pf::Point at) { Hand(view).press(Gesture({at}, {.interval = 0})); }
    // Keys go to the content view of whichever window is key, so a test has to make the panel key
    // before it types.
    void typeKey(std::string characters)
    {
        Hand(*app().keyWindow()->contentView()).type(std::move(characters));
    }

    // Clicks the page's cell in the panel and answers the page's inspector.
    pf::Object* choosePage(const std::string& title)
    {
        pf::Matrix& cells = *owner->swapper()->selectionMatrix();
        for (int column = 0; column < cells.numberOfColumns(); ++column) {
            pf::Cell* cell = cells.cellAtRow(0, column);
            if (cell->stringValue() != title)
                continue;
            // The frame is in the matrix's own coordinates, which is what click expects. The page
            // changes through the press itself; the cell's target is only read to tell the caller
            // which inspector should now be in the panel.
            pf::Rect frame = cells.cellFrameAt(0, column);
            click(cells, {frame.midX(), frame.midY()});
            return cell->target();
        }
        // Null means that no cell has the title; the loops over the pages assert on it before they
        // cast the inspector.
        return nullptr;
    }

    // Clicks after the field's text, deletes it, types the value and Return.
    void typeInto(pf::TextField& field, const std::string& value)
    {
        pf::Rect bounds = field.bounds();
        // Three points inside the right edge is past the end of a short text, so the insertion
        // point lands after the last character and the backspaces reach the whole text.
        click(field, {bounds.size.width - 3, bounds.size.height / 2});
        pf::Text* editor = field.currentEditor();
        // A failed assertion returns from this helper only; the calling test goes on to its own
        // check of the value.
        ASSERT_TRUE(editor) << "the click starts no editing";
        EXPECT_EQ(editor->window(), owner->panel());
        // The length is read once, before the first deletion shortens the text: four characters
        // get four backspaces.
        for (std::size_t i = editor->string().size(); i > 0; --i)
            typeKey("\b");
        typeKey(value);
        typeKey("\r");
    }

    // The pixels of the panel's backing store under the view, as the screen would show them.
    std::vector<pf::BitmapImageRep::Pixel> pixelsOf(pf::View& view)
    {
        pf::Window& panel = *view.window();
        pf::BitmapImageRep& store = *dynamic_cast<pf::CairoContext&>(panel.graphicsContext()).bitmap();
        pf::Rect r = view.convertRectToView(view.bounds(), nullptr);
        std::vector<pf::BitmapImageRep::Pixel> pixels;
        // Window rows count up from the bottom and bitmap rows down from the top, hence the flip:
        // in a store 200 pixels high, y 0 reads row 199. The far edges are left out, so no
        // neighbour's pixels get in.
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
                pixels.push_back(store.pixelAt(x, store.pixelsHigh() - 1 - y));
        return pixels;
    }

    pf::Ref<ZCIInspectorPanelOwner> owner = pf::make<ZCIInspectorPanelOwner>();
};

TEST_F(InspectorPanelTest, EveryPageTakesValuesTypedIntoItsFields)
{
    ZCSymbolGraphic& g = symbol({{10, 10}, {30, 30}});
    g.graphicStyle().setShadowed(true);
    owner->showPanel(nullptr);
    ASSERT_TRUE(owner->panel()->isVisible());
    // The person brings the panel forward, as the window manager does with a click in it.
    owner->panel()->makeKeyAndOrderFront(nullptr);
    using Field = std::function<pf::TextField*(pf::Object*)>;
    // The field is looked up through a function because the inspector is known only once its page
    // is chosen; taken reads the model after the typing.
    struct Case {
        const char* page;
        Field field;
        const char* typed;
        std::function<bool()> taken;
    };
    // The cases run in order on one graphic and one canvas, so each value stays for the cases
    // after it. Two expect something other than what is typed: -40 has to give an x of 40, and
    // 250000 a width of 100000. The first also types a unit after its number.
    const Case cases[] = {
        {"Stroke", [](pf::Object* i) { return dynamic_cast<ZCIStrokeInspector&>(*i).thicknessCell(); },
            "3 pt", [&] { return g.graphicStyle().lineWidth() == 3; }},
        {"Shadow", [](pf::Object* i) { return dynamic_cast<ZCIShadowInspector&>(*i).shadowHTextField(); },
            "4", [&] { return g.graphicStyle().shadowVector().x == 4; }},
        {"Size", [](pf::Object* i) { return dynamic_cast<ZCIPositionInspector&>(*i).xField(); }, "-40",
            [&] { return g.bounds().origin.x == 40; }},
        {"Size", [](pf::Object* i) { return dynamic_cast<ZCIPositionInspector&>(*i).yField(); }, "25",
            [&] { return g.bounds().origin.y == 25; }},
        {"Size", [](pf::Object* i) { return dynamic_cast<ZCIPositionInspector&>(*i).widthField(); }, "250000",
            [&] { return g.bounds().size.width == 100000; }},
        {"Size", [](pf::Object* i) { return dynamic_cast<ZCIPositionInspector&>(*i).heightField(); }, "60",
            [&] { return g.bounds().size.height == 60; }},
        {"Rotate", [](pf::Object* i) { return dynamic_cast<ZCIRotationInspector&>(*i).rotationField(); },
            "30", [&] { return g.rotationAngle() == 30; }},
        {"Pages",
            [](pf::Object* i) { return dynamic_cast<ZCICanvasSizeInspector&>(*i).horizontalPagesField(); },
            "3", [&] { return canvas->horizontalPages() == 3; }},
        {"Pages",
            [](pf::Object* i) { return dynamic_cast<ZCICanvasSizeInspector&>(*i).verticalPagesField(); }, "2",
            [&] { return canvas->verticalPages() == 2; }},
        {"Grid", [](pf::Object* i) { return dynamic_cast<ZCIGridInspector&>(*i).spacingField(); }, "20",
            [&] { return view->grid().gridSpacing() == 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.typed);
        pf::Object* inspector = choosePage(c.page);
        ASSERT_TRUE(inspector);
        ASSERT_EQ(owner->swapper()->currentOwner(), inspector);
        pf::TextField* typedInto = c.field(inspector);
        // An inspector's field can exist without being on show; its window is the panel only once
        // the page's view has been put there.
        ASSERT_TRUE(typedInto && typedInto->window() == owner->panel());
        typeInto(*typedInto, c.typed);
        EXPECT_TRUE(c.taken()) << typedInto->stringValue();
    }
    // Back on the page after visits to others, the field has to show the width the graphic took,
    // not the 250000 that was typed.
    EXPECT_EQ(dynamic_cast<ZCIPositionInspector&>(*choosePage("Size")).widthField()->floatValue(), 100000);
}

// A check box shows the state the click gave it at once, not the one before until the selection is
// looked at again.
TEST_F(InspectorPanelTest, ACheckBoxShowsWhatTheClickMadeIt)
{
    // Both settings start off, so the first click turns a box on and the second off, in the order
    // of the expected values below.
    ZCSymbolGraphic& g = symbol({{10, 10}, {30, 30}});
    g.graphicStyle().setFramed(false);
    g.graphicStyle().setShadowed(false);
    owner->showPanel(nullptr);
    owner->panel()->makeKeyAndOrderFront(nullptr);
    struct Case {
        const char* page;
        std::function<pf::Button*(pf::Object*)> box;
        std::function<bool()> value;
    };
    const Case cases[] = {
        {"Stroke", [](pf::Object* i) { return dynamic_cast<ZCIStrokeInspector&>(*i).frameSwitch(); },
            [&] { return g.graphicStyle().isFramed(); }},
        {"Shadow", [](pf::Object* i) { return dynamic_cast<ZCIShadowInspector&>(*i).shadowSwitch(); },
            [&] { return g.graphicStyle().isShadowed(); }},
    };
    for (const Case& c : cases) {
        pf::Object* inspector = choosePage(c.page);
        ASSERT_TRUE(inspector);
        pf::Button& box = *c.box(inspector);
        for (bool expected : {true, false}) {
            SCOPED_TRACE(std::string(c.page) + (expected ? " on" : " off"));
            click(box, {8, box.bounds().midY()});
            Hand::pause(0.5);
            // A wrong value ends the test here, because the next click toggles from it and its
            // expectation would mean nothing.
            ASSERT_EQ(c.value(), expected);
            EXPECT_EQ(box.state(), expected ? 1 : 0);
            // This draws only what is marked as needing display. Had the click left the box
            // unmarked, the old pixels would stay in the store, and the copy taken next would
            // differ from the forced drawing below.
            owner->panel()->displayIfNeeded();
            std::vector<pf::BitmapImageRep::Pixel> shown = pixelsOf(box);
            // What the box draws of the state it holds.
            box.display();
            EXPECT_TRUE(shown == pixelsOf(box)) << "the box shows the state before the click";
        }
    }
}

// The width slider is live: the line and the width field follow it while it is dragged, and the
// whole drag is one step to undo.
TEST_F(InspectorPanelTest, TheWidthSliderChangesTheLineAndTheFieldWhileItIsDragged)
{
    ZCGradedSymbolGraphic& g = textSymbol({{10, 10}, {80, 40}});
    g.graphicStyle().setLineWidth(2);
    g.setTextBounds();
    // Measured at a line width of 2: the text has to be narrower than this during the drag and
    // exactly this wide again after the undo.
    float textWidth = g.text().bounds().size.width;
    owner->showPanel(nullptr);
    owner->panel()->makeKeyAndOrderFront(nullptr);
    auto* stroke = dynamic_cast<ZCIStrokeInspector*>(choosePage("Stroke"));
    ASSERT_TRUE(stroke);
    Hand::pause(0.5);
    ASSERT_NEAR(stroke->thicknessCell()->floatValue(), 2, 0.01);
    pf::Slider& slider = *stroke->thicknessSlider();
    float middle = slider.bounds().midX();
    float y = slider.bounds().midY();

    // Half way through the drag, the person looks at the line and at the field.
    float widthSeen = 0;
    float fieldSeen = 0;
    float textWidthSeen = 0;
    bool drawn = false;
    // The timer fires once. The drag's five points are 0.1 seconds apart, about 0.4 seconds in
    // all, so a look at 0.25 falls before the last move.
    pf::Ref<pf::Timer> look = pf::Timer::make(0.25, false, [&](pf::Timer&) {
        widthSeen = g.graphicStyle().lineWidth();
        textWidthSeen = g.text().bounds().size.width;
        fieldSeen = stroke->thicknessCell()->floatValue();
        // The field is in the panel and the line in the canvas window, so neither may have drawing
        // left to do.
        drawn = !owner->panel()->viewsNeedDisplay() && !window->viewsNeedDisplay();
    });
    // The run loop is in its event tracking mode while the slider follows the mouse. A timer added
    // for the default mode alone would wait for the release and miss the drag.
    pf::RunLoop::current().addTimer(*look, pf::RunLoopMode::EventTracking);
    Hand(slider).press(
        Gesture({{middle, y}, {middle + 10, y}, {middle + 20, y}, {middle + 30, y}, {middle + 30, y}},
            {.interval = 0.1}));
    Hand::pause(0.5);

    // The field shows hundredths of a pica, 0.12 points.
    const float shown = 0.06f;
    EXPECT_GT(widthSeen, 2) << "the line does not follow the slider";
    // A value rounded to the nearest step of 0.12 can be off by half a step, which is the 0.06
    // allowed.
    EXPECT_NEAR(fieldSeen, widthSeen, shown) << "the field does not follow the slider";
    EXPECT_TRUE(drawn) << "the panel and the canvas are drawn again only after the drag";
    EXPECT_LT(textWidthSeen, textWidth) << "the text keeps its box under the wider outline";
    float dragged = g.graphicStyle().lineWidth();
    // The line grew further after the look, which proves that the values above were seen during
    // the drag and not after it.
    EXPECT_GT(dragged, widthSeen);
    EXPECT_NEAR(stroke->thicknessCell()->floatValue(), dragged, shown);
    EXPECT_EQ(slider.floatValue(), 0) << "the slider rests at no change";
    // The answer is true only if this one undo emptied the history, so a step recorded for each
    // move would fail here.
    EXPECT_TRUE(undoOnce());
    EXPECT_EQ(g.graphicStyle().lineWidth(), 2);
    EXPECT_EQ(g.text().bounds().size.width, textWidth);
}

} // namespace
