// The host's inspector panel as a person uses it, headless: a page chosen in the panel's row of
// pictures, a field clicked, its text deleted, a value typed and Return.
#include "host/DiagramDocument.h"
#include "host/HostMenus.h"

#include <ZeltBase/ZGInstance.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicStyle.h>
#include <ZeltDraw/ZCGraphicsList.h>
#include <ZeltDrawPanels/ZCICanvasInspector.h>
#include <ZeltDrawPanels/ZCICanvasSizeInspector.h>
#include <ZeltDrawPanels/ZCIInspectee.h>
#include <ZeltDrawPanels/ZCIPositionInspector.h>
#include <ZeltDrawPanels/ZCIStrokeInspector.h>
#include <optional>
#include <pf/DocumentEdited.h>
#include <pf/Matrix.h>
#include <pf/SavePanel.h>
#include <pf/Slider.h>
#include <pf/Text.h>
#include <pf/TextField.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>
#include <testsupport/AppKitFixture.h>
#include <testsupport/Hand.h>
#include <testsupport/ScratchDirectory.h>

namespace {

class HostInspectorTest : public AppKitTest {
protected:
    HostInspectorTest()
    {
        controller = installHost();
        // The shared owner may keep a panel of an earlier application: this one gets its own.
        setInstance(ZCIInspectorPanelOwner::classObject(), *pf::make<ZCIInspectorPanelOwner>());
        owner = &instance<ZCIInspectorPanelOwner>();
    }
    ~HostInspectorTest() override
    {
        for (const pf::Ref<ZDDocument>& document : controller->documents())
            controller->forceDocumentClose(*document);
        app().setMainMenu(nullptr);
        app().setDelegate(nullptr);
        // Nor does this panel outlive this application.
        setInstance(ZCIInspectorPanelOwner::classObject(), *pf::make<ZCIInspectorPanelOwner>());
    }

    void click(pf::View& view, pf::Point at)
    {
        Hand(view).press(Gesture({at}));
        settle();
    }
    void typeKey(std::string characters)
    {
        Hand(*app().keyWindow()->contentView()).type(std::move(characters));
    }
    // Half a second in which what was scheduled happens (the inspectors' coalesced update).
    void settle() { Hand::pause(0.5); }

    // A shape drawn with the creation tool, selected.
    ZCGraphic& drawShape(DiagramDocument& document)
    {
        ZCCanvasViewWithTools& view = *document.view();
        view.setGraphicsMode(ZCMode::Create);
        Hand(view).press(Gesture({{100, 100}, {150, 130}, {200, 160}}));
        settle();
        view.setGraphicsMode(ZCMode::Arrow);
        return *view.selectedGraphics().at(0);
    }

    // Clicks the page's cell in the panel and answers the page's inspector.
    template <class Inspector> Inspector* choosePage()
    {
        pf::Matrix& cells = *owner->swapper()->selectionMatrix();
        for (int column = 0; column < cells.numberOfColumns(); ++column) {
            if (auto* inspector = dynamic_cast<Inspector*>(cells.cellAtRow(0, column)->target())) {
                pf::Rect frame = cells.cellFrameAt(0, column);
                click(cells, {frame.midX(), frame.midY()});
                return inspector;
            }
        }
        return nullptr;
    }

    // Clicks after the field's text, deletes it, types the value and Return.
    void typeInto(pf::TextField& field, const std::string& value)
    {
        pf::Rect bounds = field.bounds();
        click(field, {bounds.size.width - 3, bounds.size.height / 2});
        pf::Text* editor = field.currentEditor();
        ASSERT_TRUE(editor) << "the click starts no editing";
        for (std::size_t i = editor->string().size(); i > 0; --i)
            typeKey("\b");
        typeKey(value);
        typeKey("\r");
        settle();
    }

    ScratchDefaults defaults;
    pf::Ref<HostController> controller;
    ZCIInspectorPanelOwner* owner = nullptr;
};

TEST_F(HostInspectorTest, TheInspectorPanelTakesTypedPositionsSizesAndPageCounts)
{
    chooseMenuCommand("new:");
    auto& document = dynamic_cast<DiagramDocument&>(*controller->documents().back());
    ZCGraphic& shape = drawShape(document);
    chooseMenuCommand("showInspectorPanel:");
    settle();
    ASSERT_TRUE(owner->panel() && owner->panel()->isVisible());
    // The person brings the panel forward, as the window manager does with a click in it.
    owner->panel()->makeKeyAndOrderFront(nullptr);

    ZCIPositionInspector* size = choosePage<ZCIPositionInspector>();
    ASSERT_TRUE(size);
    typeInto(*size->xField(), "40");
    typeInto(*size->widthField(), "120");
    EXPECT_FLOAT_EQ(shape.bounds().origin.x, 40);
    EXPECT_FLOAT_EQ(shape.bounds().size.width, 120);
    EXPECT_EQ(size->xField()->stringValue(), "40");

    ZCICanvasSizeInspector* pages = choosePage<ZCICanvasSizeInspector>();
    ASSERT_TRUE(pages);
    typeInto(*pages->horizontalPagesField(), "3");
    EXPECT_EQ(document.canvas().horizontalPages(), 3);
    EXPECT_EQ(pages->canvasSizeView()->horizontalPages(), 3);
}

TEST_F(HostInspectorTest, TheWidthSlidersKnobShowsTheWidthInspected)
{
    chooseMenuCommand("new:");
    auto& document = dynamic_cast<DiagramDocument&>(*controller->documents().back());
    ZCGraphic& shape = drawShape(document);
    chooseMenuCommand("showInspectorPanel:");
    settle();
    ASSERT_TRUE(owner->panel() && owner->panel()->isVisible());
    owner->panel()->makeKeyAndOrderFront(nullptr);
    ZCIStrokeInspector* stroke = choosePage<ZCIStrokeInspector>();
    ASSERT_TRUE(stroke);
    pf::Slider& slider = *stroke->thicknessSlider();
    // Where the knob stands along the track, from its left end (0) to its right end (1).
    auto knob = [&] {
        return (slider.doubleValue() - slider.minValue()) / (slider.maxValue() - slider.minValue());
    };

    typeInto(*stroke->thicknessCell(), "0.08 picas");
    ASSERT_NEAR(ZCIStyleOf(shape)->lineWidth(), 0.96, 0.01);
    double thin = knob();
    typeInto(*stroke->thicknessCell(), "0.9 picas");
    ASSERT_NEAR(ZCIStyleOf(shape)->lineWidth(), 10.8, 0.01);
    double thick = knob();
    EXPECT_LT(thin, 0.1);
    EXPECT_GT(thick, thin + 0.4);

    // A drag from there changes the width by what the knob travels, and the knob stays where it is let go.
    Hand(slider).drag(
        {{slider.bounds().size.width * float(thick), slider.bounds().size.height / 2}, {4, 11}});
    settle();
    EXPECT_LT(ZCIStyleOf(shape)->lineWidth(), 2);
    EXPECT_LT(knob(), 0.1);
}

// The first time it opens the panel stands beside the diagram's window, tops level, on the screen:
// right of the window where there is room, else left of it. A frame the panel was given before wins.
TEST_F(HostInspectorTest, TheInspectorFirstOpensBesideTheWindowOrWhereItWasLeft)
{
    const pf::Rect screen = pf::WindowServer::shared().screenFrame();
    // The diagram's window is 696 points wide.
    const pf::Point roomRight{100, 300};
    const pf::Point atTheRight{screen.maxX() - 720, 300};
    struct Case {
        const char* name;
        pf::Point window;
        std::optional<pf::Rect> saved;
        enum { Right, Left, Saved } expected;
    };
    const Case cases[] = {
        {"room at the right", roomRight, {}, Case::Right},
        {"the window at the screen's right", atTheRight, {}, Case::Left},
        {"a frame left before", roomRight, pf::makeRect(900, 40, 260, 220), Case::Saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDefaults fresh;
        setInstance(ZCIInspectorPanelOwner::classObject(), *pf::make<ZCIInspectorPanelOwner>());
        owner = &instance<ZCIInspectorPanelOwner>();
        if (c.saved) {
            pf::Ref<pf::Window> earlier = pf::Window::make(*c.saved);
            earlier->saveFrameUsingName("ZCIInspectorPanelOwner");
        }
        chooseMenuCommand("new:");
        auto& document = dynamic_cast<DiagramDocument&>(*controller->documents().back());
        pf::Window& window = *document.window();
        window.setFrameOrigin(c.window);
        chooseMenuCommand("showInspectorPanel:");
        settle();
        ASSERT_TRUE(owner->panel() && owner->panel()->isVisible());
        pf::Rect panel = owner->panel()->frame();
        if (c.expected == Case::Saved) {
            EXPECT_EQ(panel, *c.saved);
        } else {
            EXPECT_FALSE(pf::intersectsRect(panel, window.frame()));
            EXPECT_FLOAT_EQ(panel.maxY(), window.frame().maxY()) << "the tops level";
            if (c.expected == Case::Right)
                EXPECT_GE(panel.minX(), window.frame().maxX());
            else
                EXPECT_LE(panel.maxX(), window.frame().minX());
            EXPECT_TRUE(pf::containsRect(screen, panel));
        }
        controller->forceDocumentClose(document);
    }
}

// A width typed into the inspector and saved before Return, by Command-S, Shift-Command-S or the
// first Command-S of a new diagram, is in the saved diagram as if entered, and the typing goes on
// where it was, also once the inspector shows the width saved: the keys typed after follow it, and
// the next Command-S saves them too, leaving the window unedited.
TEST_F(HostInspectorTest, AWidthBeingTypedIsSavedAndTheTypingGoesOn)
{
    constexpr unsigned Command = pf::modifier::Command;
    struct Case {
        const char* way;
        bool savedBefore;
        const char* key;
        unsigned flags;
        bool named; // the save panel shows
    };
    const Case cases[] = {
        {"Command-S", true, "s", Command, false},
        {"Shift-Command-S", true, "S", Command | pf::modifier::Shift, true},
        {"Command-S of a diagram never saved", false, "s", Command, true},
    };
    ScratchDirectory folder;
    // The editor in front: the inspectors follow what it does.
    app().activateIgnoringOtherApps(true);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        setInstance(ZCIInspectorPanelOwner::classObject(), *pf::make<ZCIInspectorPanelOwner>());
        owner = &instance<ZCIInspectorPanelOwner>();
        std::string path = folder / ("Plan" + std::to_string(++n) + ".zdiagram");
        pf::SavePanel::shared().setScript([&path](pf::SavePanel& panel) {
            panel.chooseFilename(path);
            return pf::SavePanel::OKButton;
        });
        chooseMenuCommand("new:");
        auto& document = dynamic_cast<DiagramDocument&>(*controller->documents().back());
        drawShape(document);
        if (c.savedBefore)
            chooseMenuCommand("save:");
        if (c.named)
            path = folder / ("Named" + std::to_string(n) + ".zdiagram");
        chooseMenuCommand("showInspectorPanel:");
        settle();
        pf::Panel& panel = *owner->panel();
        panel.makeKeyAndOrderFront(nullptr);
        ZCIStrokeInspector* stroke = choosePage<ZCIStrokeInspector>();
        ASSERT_TRUE(stroke);
        ZITriUnitField& field = *stroke->thicknessCell();
        field.setUnit(ZITriUnitField::Points);
        // The outline's colour well picks from the colour panel, through the saves too.
        stroke->frameWell()->activate(true);
        pf::Rect bounds = field.bounds();
        click(field, {bounds.size.width - 3, bounds.size.height / 2});
        pf::Text* editor = field.currentEditor();
        ASSERT_TRUE(editor);
        for (std::size_t i = editor->string().size(); i > 0; --i)
            typeKey("\b");
        typeKey("3");
        auto savedWidth = [&] {
            pf::Ref<DiagramDocument> read = ZDDocument::documentWithContentsOfFile<DiagramDocument>(path);
            return read ? ZCIStyleOf(*read->canvas().graphicsList().array()[0])->lineWidth() : -1.0f;
        };
        auto typingGoesOn = [&](const std::string& typed) {
            EXPECT_EQ(panel.firstResponder(), editor);
            EXPECT_EQ(field.currentEditor(), editor);
            EXPECT_EQ(editor->string(), typed);
            EXPECT_EQ(editor->selection(), std::make_pair(long(typed.size()), long(typed.size())));
            EXPECT_FALSE(pf::isDocumentEdited(*document.window()));
            EXPECT_TRUE(stroke->frameWell()->isActive());
        };

        Hand(*panel.contentView()).type(c.key, c.flags);
        EXPECT_FLOAT_EQ(savedWidth(), 3);
        typingGoesOn("3");
        // The inspector shows the width it now finds.
        settle();
        typingGoesOn("3");

        typeKey(".5");
        Hand(*panel.contentView()).type("s", Command);
        EXPECT_FLOAT_EQ(savedWidth(), 3.5);
        settle();
        typingGoesOn("3.5");
        panel.orderOut(nullptr);
        controller->forceDocumentClose(document);
    }
}

} // namespace
