/*
 * Runs panel owners, view owners, a view swapper and a font inspector against interface files
 * written for the occasion. The fixture puts the files in a scratch folder and makes a bundle on
 * that folder the main one, so that an owner finds a file under the name of its class. Showing the
 * panel loads the tree, owner above swapper above two pages, and schedules an update that runs
 * once the test clock is advanced; updateNow runs one at once. The test classes count their
 * inspections and actions, and the tests read those counts together with frames, titles and
 * visibility.
 */
#include <ZeltPanels/Registration.h>
#include <ZeltPanels/ZIPanelOwner.h>
#include <ZeltPanels/ZIViewOwner.h>
#include <filesystem>
#include <fstream>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/FontManager.h>
#include <pf/Log.h>
#include <pf/Matrix.h>
#include <pf/NotificationCenter.h>
#include <pf/TextField.h>
#include <pf/Window.h>
#include <testsupport/ControlFixture.h>
#include <testsupport/ScratchDirectory.h>

namespace {

// Counts its inspections, may fail in them, and answers "act:" so that committed edits reach it.
class Inspections {
public:
    int inspections{0};
    int actions{0};
    bool fail{false};

    // The count rises before the exception is raised, so a failing inspection is counted as well.
    void inspected()
    {
        ++inspections;
        if (fail)
            pf::raise("TestException", "failed while inspecting");
    }
};

class TestPanelOwner : public ZIPanelOwner, public Inspections {
public:
    TestPanelOwner() = default;
    PF_CLASS();
    void inspect() override { inspected(); }
    void act(pf::Object*) { ++actions; }
};

// The class name does double duty: the interface file in the fixture is named after it, and the
// panel's frame is saved under it. The static is filled once, by a lambda, so the class is defined
// a single time and already answers "act:" when the first caller gets it.
pf::Class& TestPanelOwner::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<TestPanelOwner>("PanelsTestInspector", ZIPanelOwner::classObject());
        c.addMethod("act:", &TestPanelOwner::act);
        return c;
    }();
    return defined;
}

// The number makes each page a C++ type of its own, with its own class object and so its own
// interface file. canInspect joins the base class's answer with the flag, so a test can take the
// ability away by clearing the flag but can't force it on.
template <int N> class TestPage : public ZIViewOwner, public Inspections {
public:
    TestPage() = default;
    PF_CLASS();
    bool canInspect() override { return ZIViewOwner::canInspect() && can; }
    void inspect() override { inspected(); }
    bool can{true};
};

// Any number other than 1 and 2 gets the name PanelsTestEmpty, so a fourth page needs its own
// branch here; otherwise two types would define a class under one name.
template <int N> pf::Class& TestPage<N>::classObject()
{
    static pf::Class& defined = pf::Class::define<TestPage>(N == 1 ? "PanelsTestFill"
            : N == 2                                               ? "PanelsTestLine"
                                                                   : "PanelsTestEmpty",
        ZIViewOwner::classObject());
    return defined;
}
using Fill = TestPage<1>;
using Line = TestPage<2>;
using Empty = TestPage<3>;

// Folders come first because an output stream doesn't create them. Opening the stream drops what
// the file held, which lets a test replace a file of the fixture. The stream is a temporary that
// closes at the end of its statement, so the text is on disk before anything loads it.
void write(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// The text of a page's file: a window whose content view holds the page, itself connected to the
// owner's view outlet, with a text field inside. The title goes in without quotes, so pass a
// single plain word. It also becomes the page's name, as the swapper test checks.
std::string page(const char* title)
{
    return std::string("{ objects = { window = { class = Window; frame = \"0 0 200 100\"; title = ") + title
        + "; }; content = { class = View; subviews = (page); };"
          "  page = { class = View; frame = \"0 0 200 100\"; subviews = (field); };"
          "  field = { class = TextField; frame = \"10 10 100 22\"; }; };"
          "  outlets = ( { source = window; outlet = contentView; destination = content; },"
          "    { source = NSOwner; outlet = view; destination = page; } ); }";
}

// A bundle with the panel's file, the files of two pages and a file that connects no view.
class PanelOwnerTest : public ControlTest {
protected:
    // Classes are defined before a file that names them is loaded. The classObject calls are there
    // for their effect, since each page class comes into being at the first call. The owner
    // already exists at this point, but it loads its panel on demand, so writing the files and
    // changing the main bundle now is early enough. The application is brought to the front
    // because the visibility of a panel depends on it.
    PanelOwnerTest()
    {
        registerZeltPanelsClasses();
        Fill::classObject();
        Line::classObject();
        Empty::classObject();
        // The superinspector outlets build the tree: the swapper reports to the owner, and both
        // pages report to the swapper. The buttons name the pages as targets of "swapIn:", which
        // ties each button to its page. The accessors below expect the fill page first and the
        // line page second, so keep that order when adding pages.
        write(folder / "Resources/PanelsTestInspector.interface", R"({
            objects = {
                panel = { class = Panel; frame = "100 200 300 150"; title = Inspector; };
                content = { class = View; subviews = (buttons, proxy); };
                buttons = { class = Matrix; frame = "0 120 200 24"; mode = 0; columns = 2;
                    cellSize = "60 20"; cells = (fillButton, lineButton); };
                fillButton = { class = ButtonCell; title = Fill; };
                lineButton = { class = ButtonCell; title = Line; };
                proxy = { class = View; frame = "0 0 200 100"; };
                swapper = { class = ZIViewSwapper; };
                fill = { class = PanelsTestFill; };
                line = { class = PanelsTestLine; };
            };
            outlets = ( { source = NSOwner; outlet = panel; destination = panel; },
                { source = panel; outlet = contentView; destination = content; },
                { source = swapper; outlet = selectionMatrix; destination = buttons; },
                { source = swapper; outlet = proxyView; destination = proxy; },
                { source = swapper; outlet = superinspector; destination = NSOwner; },
                { source = fill; outlet = superinspector; destination = swapper; },
                { source = line; outlet = superinspector; destination = swapper; } );
            actions = ( { source = fillButton; action = "swapIn:"; target = fill; },
                { source = lineButton; action = "swapIn:"; target = line; } );
        })");
        write(folder / "Resources/PanelsTestFill.interface", page("Fill"));
        write(folder / "Resources/PanelsTestLine.interface", page("Line"));
        write(folder / "Resources/PanelsTestEmpty.interface",
            "{ objects = { window = { class = Window; frame = \"0 0 10 10\"; title = Empty; }; }; }");
        pf::Bundle::setMain(*bundle);
        app().activateIgnoringOtherApps(true);
    }
    // The main bundle is shared by the whole process, so the one found at the start is put back
    // for the tests that follow.
    ~PanelOwnerTest() override { pf::Bundle::setMain(*previous); }

    // These accessors walk the loaded tree by position, so the panel has to be loaded before they
    // are used. The casts are to references and throw std::bad_cast if the object at that place is
    // of another class.
    ZIViewSwapper& swapper() { return dynamic_cast<ZIViewSwapper&>(*owner->subinspectorEnumerator().at(0)); }
    Fill& fill() { return dynamic_cast<Fill&>(*swapper().subinspectorEnumerator().at(0)); }
    Line& line() { return dynamic_cast<Line&>(*swapper().subinspectorEnumerator().at(1)); }

    ScratchDefaults defaults;
    // Members are initialized in the order they are declared: the folder has to exist before the
    // bundle takes its path.
    ScratchDirectory folder;
    // Taken before the constructor's body installs the scratch bundle, and held by a reference so
    // that it is still alive when the destructor restores it.
    pf::Ref<pf::Bundle> previous{pf::Bundle::main()};
    pf::Ref<pf::Bundle> bundle = pf::Bundle::withPath(folder.path());
    pf::Ref<TestPanelOwner> owner = pf::make<TestPanelOwner>();
};

TEST_F(PanelOwnerTest, ShowingThePanelLoadsItWithItsSavedFrameAndSchedulesAnUpdate)
{
    // A frame is stored under the panel's autosave name before the panel exists. The file puts the
    // panel at 100, 200, so finding it at 40, 50 below shows that the saved frame won.
    auto saved = pf::Window::make({{40, 50}, {300, 150}});
    saved->saveFrameUsingName("PanelsTestInspector");
    EXPECT_FALSE(owner->isPanelLoaded());
    owner->orderOut(nullptr);
    EXPECT_FALSE(owner->isPanelLoaded()) << "ordering out a panel never loaded sends nothing";

    owner->showPanel(nullptr);
    ASSERT_TRUE(owner->isPanelLoaded());
    pf::Panel* panel = owner->panel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame().origin, (pf::Point{40, 50}));
    EXPECT_EQ(panel->delegate(), owner.get());
    EXPECT_TRUE(panel->becomesKeyOnlyIfNeeded());
    EXPECT_TRUE(panel->isExcludedFromWindowsMenu());
    EXPECT_EQ(panel->frameAutosaveName(), "PanelsTestInspector");
    EXPECT_EQ(owner->watchingWindow(), panel);
    // Showing the panel inspects nothing by itself; the update waits for the inspection delay,
    // which passes when the clock is advanced.
    EXPECT_EQ(owner->inspections, 0);
    clock.advance(ZIInspector::InspectionDelay);
    EXPECT_EQ(owner->inspections, 1);
}

TEST_F(PanelOwnerTest, UpdateNotificationsFromAnyClassUpdateTheTreeOnce)
{
    owner->showPanel(nullptr);
    // Lets the update scheduled by showing the panel run first, so that it is part of the count
    // taken next.
    clock.advance(1);
    int before = owner->inspections;
    // Two requests, one from another class and one from the panel owner, arrive before the clock
    // moves and end in a single inspection of the owner.
    ZIPanelOwner::updatePanels(Fill::classObject());
    ZIPanelOwner::updatePanels();
    clock.advance(1);
    EXPECT_EQ(owner->inspections, before + 1);
    EXPECT_EQ(fill().inspections, 2) << "once when swapped in, once with the panel";
}

TEST_F(PanelOwnerTest, APanelIsVisibleOnlyOnScreenInAnApplicationInFront)
{
    owner->showPanel(nullptr);
    // Both settings of the panel are tried against an inactive application: a panel that doesn't
    // hide stays visible, one that hides doesn't. The application is activated again between the
    // steps so that each starts from a visible panel.
    owner->panel()->setHidesOnDeactivate(false);
    app().deactivate();
    EXPECT_TRUE(owner->isVisible()) << "a panel that stays when the application is inactive";
    app().activateIgnoringOtherApps(true);
    owner->panel()->setHidesOnDeactivate(true);
    EXPECT_TRUE(owner->isVisible());
    app().deactivate();
    EXPECT_FALSE(owner->isVisible());
    app().activateIgnoringOtherApps(true);
    EXPECT_TRUE(owner->isVisible());
    app().hide(nullptr);
    EXPECT_FALSE(owner->isVisible());
}

TEST_F(PanelOwnerTest, AFailedInspectionIsReportedAndTheFlushingResumes)
{
    owner->showPanel(nullptr);
    // The failure is placed in a page, two levels below the owner, so the exception has to be
    // dealt with on the way up from there. updateNow answers false instead of letting it through,
    // and the window must be flushing again afterwards, or the panel would stop showing its
    // drawing.
    fill().fail = true;
    pf::LogCapture log;
    EXPECT_FALSE(owner->updateNow(nullptr));
    EXPECT_FALSE(owner->panel()->isFlushWindowDisabled());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("failed while inspecting"), std::string::npos);
}

TEST_F(PanelOwnerTest, AnInterfaceFileWithoutAPanelFailsAnAssertion)
{
    // Overwrites the fixture's file. This works because the owner hasn't loaded its panel yet; the
    // call to panel() below is the first to read it.
    write(folder / "Resources/PanelsTestInspector.interface", "{ objects = { v = { class = View; }; }; }");
    try {
        owner->panel();
        // Reached when panel() returns normally, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "nothing raised";
    } catch (const pf::Exception& exception) {
        EXPECT_EQ(exception.userInfo()->objectForKey("file")->description(), "ZIPanelOwner");
        // File and line are compared as text, so a change to what the assertion reports has to be
        // followed here.
        EXPECT_EQ(exception.userInfo()->objectForKey("line")->description(), "54");
    }
}

TEST_F(PanelOwnerTest, EndingPanelEditingAndClosingThePanelCommitTheFieldBeingEdited)
{
    owner->showPanel(nullptr);
    pf::Panel* panel = owner->panel();
    panel->makeKeyWindow();
    auto field = pf::TextField::make({{10, 10}, {100, 22}});
    // The field gets an action but no target. The action therefore has to find its receiver
    // through the panel, where the owner is the delegate and answers "act:".
    field->setAction(pf::Selector("act:"));
    panel->contentView()->addSubview(*field);
    int number = panel->windowNumber();
    double at = now();
    // The release is queued before the press is sent, because handling a press can track the mouse
    // until a release arrives. Both events use the middle of the field, 50, 11 in a field of 100
    // by 22, turned into window coordinates.
    app().postEvent(
        *mouse(pf::EventType::LeftMouseUp, field->convertPointToView({50, 11}, nullptr), number, at));
    app().sendEvent(
        *mouse(pf::EventType::LeftMouseDown, field->convertPointToView({50, 11}, nullptr), number, at));
    app().sendEvent(*key("7", number, at));
    EXPECT_EQ(owner->actions, 0);
    // The typed 7 has sent nothing so far; ending the editing sends the action once. The 8 typed
    // next starts another edit, which closing the panel commits, and this makes the second action.
    ZIPanelOwner::endPanelEditing();
    EXPECT_EQ(owner->actions, 1);
    app().sendEvent(*key("8", number, at));
    panel->performClose(nullptr);
    EXPECT_EQ(owner->actions, 2);
    EXPECT_FALSE(panel->isVisible());
}

// Pages

TEST_F(PanelOwnerTest, TheSwapperShowsTheSelectedPageAndSwapsOnAButton)
{
    owner->showPanel(nullptr);
    pf::Panel* panel = owner->panel();
    ZIViewSwapper& pages = swapper();
    EXPECT_EQ(pages.currentOwner(), &fill());
    EXPECT_EQ(panel->title(), "Fill");
    EXPECT_EQ(fill().name(), "Fill") << "named after the window of its file";
    // The page's view has left the window of its own file and now sits in the panel, with the
    // frame of the proxy view.
    EXPECT_EQ(fill().view()->superview(), panel->contentView());
    EXPECT_EQ(fill().view()->frame(), (pf::Rect{{0, 0}, {200, 100}}));

    pf::Matrix& buttons = *pages.selectionMatrix();
    // Selecting the cell changes just the matrix. It is sendAction that sends "swapIn:" to the
    // line page.
    buttons.selectCellAtRow(0, 1);
    buttons.sendAction();
    EXPECT_EQ(pages.currentOwner(), &line());
    EXPECT_EQ(panel->title(), "Line");
    EXPECT_EQ(line().inspections, 1) << "inspected at once";
    EXPECT_EQ(line().view()->superview(), panel->contentView());
    EXPECT_EQ(fill().view()->window(), nullptr);
    EXPECT_FALSE(fill().isVisible());
    EXPECT_EQ(line().watchingWindow(), panel);

    line().swapIn(nullptr); // the page shown: inspected again, still watching
    EXPECT_EQ(line().inspections, 2);
    EXPECT_EQ(line().watchingWindow(), panel);
}

TEST_F(PanelOwnerTest, ButtonsFollowWhetherTheirPagesCanInspect)
{
    owner->showPanel(nullptr);
    pf::Matrix& buttons = *swapper().selectionMatrix();
    // The line page isn't the one shown, yet its button has to follow: an update asks the hidden
    // pages too whether they can inspect.
    line().can = false;
    owner->updateNow(nullptr);
    EXPECT_TRUE(buttons.cellAtRow(0, 0)->isEnabled());
    EXPECT_FALSE(buttons.cellAtRow(0, 1)->isEnabled());
    line().can = true;
    owner->updateNow(nullptr);
    EXPECT_TRUE(buttons.cellAtRow(0, 1)->isEnabled());
}

TEST_F(PanelOwnerTest, APageNoButtonTargetsLeavesNoSelectionAndTheTitleMayStay)
{
    owner->showPanel(nullptr);
    // This page isn't from the panel's file, so no button has it as target, and swapping it in has
    // to clear the matrix's selection. Its class loads the file titled Line, but the name set
    // beforehand stays. With title setting turned off before the swap, the panel keeps the title
    // it got from the fill page.
    auto other = pf::make<Line>();
    other->setName("Other");
    swapper().addSubinspector(*other);
    swapper().setSetsWindowTitle(false);
    swapper().swapInViewOwner(*other);
    EXPECT_EQ(swapper().selectionMatrix()->selectedCell(), nullptr);
    EXPECT_EQ(owner->panel()->title(), "Fill");
    EXPECT_EQ(other->name(), "Other");
}

TEST_F(PanelOwnerTest, APageTakesThePlaceOfItsPlaceholder)
{
    // A page can be placed without a swapper. It takes the holder's superview and its frame, 70 by
    // 80 at 5, 6 instead of the 200 by 100 of its file, and the holder leaves the window.
    auto holder = pf::make<pf::View>(pf::makeRect(5, 6, 70, 80));
    window->contentView()->addSubview(*holder);
    auto fillPage = pf::make<Fill>();
    fillPage->setPlaceHolder(holder.get());
    EXPECT_TRUE(fillPage->isVisible());
    EXPECT_EQ(fillPage->view()->superview(), window->contentView());
    EXPECT_EQ(fillPage->view()->frame(), (pf::Rect{{5, 6}, {70, 80}}));
    EXPECT_EQ(holder->superview(), nullptr);
}

TEST_F(PanelOwnerTest, APageFileWithoutAViewFailsAnAssertion)
{
    auto empty = pf::make<Empty>();
    try {
        empty->view();
        ADD_FAILURE() << "nothing raised";
    } catch (const pf::Exception& exception) {
        EXPECT_EQ(exception.userInfo()->objectForKey("file")->description(), "ZIViewOwner");
        EXPECT_EQ(exception.userInfo()->objectForKey("line")->description(), "40");
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix. The rest of the reason, after "from", is left open.
        EXPECT_EQ(
            exception.reason().rfind("Warning: ViewOwner subclass PanelsTestEmpty loaded interface from", 0),
            0u);
    }
    auto loose = pf::make<Fill>();
    EXPECT_THROW(loose->swapIn(nullptr), pf::Exception) << "a page without a swapper above";
}

// A view whose selection holds Helvetica 12 and another font.
class SelectionView : public pf::View, public ZISelectionFont {
public:
    PF_CLASS();
    void changeFont(pf::Object*) { }
    pf::Font* selFontIsMultiple(bool& isMultiple) override
    {
        isMultiple = true;
        return pf::Font::named("Helvetica", 12).get();
    }
    // Needed so that the window can make the view its first responder, which is where the font
    // inspector looks for a selection.
    bool acceptsFirstResponder() const override { return true; }
};

// The body of changeFont is empty; what counts is the registration, which makes the view answer
// "changeFont:".
pf::Class& SelectionView::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("PanelsTestSelectionView", &pf::View::classObject());
        c.addMethod("changeFont:", &SelectionView::changeFont);
        return c;
    }();
    return defined;
}

TEST_F(PanelOwnerTest, TheFontInspectorSetsTheFontPanelFromTheSelection)
{
    auto view = pf::make<SelectionView>();
    window->contentView()->addSubview(*view);
    window->makeFirstResponder(view.get());
    pf::FontManager& manager = pf::FontManager::shared();
    // The manager is shared, so it first gets a different font and a single selection. The values
    // checked at the end can then come from the inspection alone.
    manager.setSelectedFont(pf::Font::named("Courier", 10).get(), false);
    // Engaging twice is deliberate: a second call has to leave the inspector working.
    ZIFontInspector::engage();
    ZIFontInspector::engage();
    ZIPanelOwner::updatePanels();
    clock.advance(1);
    // This compares pointers, so it relies on the same name and size giving the same font object
    // each time.
    EXPECT_EQ(manager.selectedFont(), pf::Font::named("Helvetica", 12).get());
    EXPECT_TRUE(manager.isMultiple());
    EXPECT_TRUE(manager.isEnabled());
}

} // namespace
