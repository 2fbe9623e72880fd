/*
 * Runs the page layout panel with scripted answers and with queued mouse and key events, and
 * checks what ends up in the print information. A script set on the panel is called by runModal()
 * and its result is the answer; a script may itself call runForPerson(), which takes queued events
 * until a button answers. OK stores the panel's settings and Cancel leaves the print information
 * alone. The shared print information and the measurement unit default outlast a test, so the
 * fixture resets them.
 */
#include <pf/Button.h>
#include <pf/Event.h>
#include <pf/Matrix.h>
#include <pf/PageLayout.h>
#include <pf/PopUp.h>
#include <pf/String.h>
#include <pf/TextField.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>
#include <testsupport/AppKitFixture.h>

namespace {

using pf::MeasurementUnit;
using pf::PageLayout;

// A panel with a left-margin field in the units shown, as an application extends the panel.
class MarginLayout final : public PageLayout {
public:
    // The factor called shown is units per point, so points times the factor gives the number to
    // show: 72 points * 1/72 = 1 inch.
    void readPrintInfo() override
    {
        float shown = 0;
        float picked = 0;
        convertOldFactor(shown, picked);
        leftMargin = printInfo()->leftMargin() * shown;
        PageLayout::readPrintInfo();
    }
    // The reverse of readPrintInfo(): dividing by the same factor gives points again, 1 / (1/72) =
    // 72.
    void writePrintInfo() override
    {
        float shown = 0;
        float picked = 0;
        convertOldFactor(shown, picked);
        printInfo()->setLeftMargin(leftMargin / shown);
        PageLayout::writePrintInfo();
    }
    // Here shown belongs to the units being left and picked to those chosen. The margin is
    // converted before the base class handles the choice, while the two factors still differ: from
    // inches to centimeters, 1 * (2.54/72) / (1/72) = 2.54.
    void pickedUnits(pf::Object* sender) override
    {
        float shown = 0;
        float picked = 0;
        convertOldFactor(shown, picked);
        leftMargin = leftMargin * picked / shown;
        PageLayout::pickedUnits(sender);
    }
    // Held in the units shown and not in points, so it has to be converted at each change of
    // units.
    float leftMargin{0};
};

class PageLayoutTest : public AppKitTest {
protected:
    // Drops the shared print information, so that a test starts from the defaults: Letter paper
    // and a left margin of 72 points.
    PageLayoutTest() { pf::PrintInfo::setShared(nullptr); }
    // A click on the button, queued for the panel's run to take.
    void queueClick(pf::Button& button, double at)
    {
        // Mouse events carry window coordinates, so the button's middle is converted to those of
        // its window, for which the null view stands.
        pf::Point p = button.convertPointToView({button.bounds().midX(), button.bounds().midY()}, nullptr);
        int window = button.window()->windowNumber();
        app().postEvent(*mouse(pf::EventType::LeftMouseDown, p, window, at));
        app().postEvent(*mouse(pf::EventType::LeftMouseUp, p, window, at + 0.05));
    }
    ~PageLayoutTest() override
    {
        pf::PrintInfo::setShared(nullptr);
        // Several tests set this default; left in place, it would decide the units of panels made
        // later.
        pf::UserDefaults::standard().removeObjectForKey("NSMeasurementUnit");
    }
};

// The names are matched exactly, case included: "inches" gives picas just as an empty or unknown
// name does.
TEST(MeasurementUnit, NamesOtherThanTheFourMeanPicas)
{
    struct {
        const char* name;
        MeasurementUnit unit;
    } cases[] = {
        {"Inches", MeasurementUnit::Inches},
        {"Centimeters", MeasurementUnit::Centimeters},
        {"Points", MeasurementUnit::Points},
        {"Picas", MeasurementUnit::Picas},
        {"", MeasurementUnit::Picas},
        {"inches", MeasurementUnit::Picas},
        {"Furlongs", MeasurementUnit::Picas},
    };
    for (const auto& each : cases)
        EXPECT_EQ(pf::measurementUnitNamed(each.name), each.unit) << each.name;
}

TEST_F(PageLayoutTest, AMissingDefaultShowsPicas)
{
    pf::UserDefaults::standard().removeObjectForKey("NSMeasurementUnit");
    auto panel = PageLayout::make();
    // Stays empty unless the script runs, so a panel that skipped its script would not pass for
    // one that showed picas.
    std::optional<MeasurementUnit> shown;
    panel->setScript([&shown](PageLayout& layout) {
        shown = layout.units();
        return PageLayout::CancelButton;
    });
    panel->runModal();
    EXPECT_EQ(shown, MeasurementUnit::Picas);
}

TEST_F(PageLayoutTest, MarginsShowInThePickedUnitsAndAreStoredInPoints)
{
    // Set before the panel runs, since the first margin noted is expected in inches already.
    pf::UserDefaults::standard().setObject(pf::String::make("Inches"), "NSMeasurementUnit");
    auto panel = pf::make<MarginLayout>();
    std::vector<float> seen;
    panel->setScript([&seen](PageLayout& shown) {
        // The cast holds because this script is set on a MarginLayout alone.
        auto& layout = static_cast<MarginLayout&>(shown);
        seen.push_back(layout.leftMargin);
        // Each choice converts the number left by the one before: 1 inch, 2.54 centimeters, 72
        // points, 6 picas of 12 points, and 1 inch again. With the value noted first that makes
        // five.
        for (MeasurementUnit unit : {MeasurementUnit::Centimeters, MeasurementUnit::Points,
                 MeasurementUnit::Picas, MeasurementUnit::Inches}) {
            layout.pickUnits(unit);
            seen.push_back(layout.leftMargin);
        }
        return PageLayout::OKButton;
    });
    EXPECT_EQ(panel->runModal(), PageLayout::OKButton);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FLOAT_EQ(seen[0], 1) << "72 points in inches";
    EXPECT_FLOAT_EQ(seen[1], 2.54f);
    EXPECT_FLOAT_EQ(seen[2], 72);
    EXPECT_FLOAT_EQ(seen[3], 6);
    EXPECT_FLOAT_EQ(seen[4], 1);
    // OK wrote the margin back through the factor for inches, so what is stored is points,
    // whatever units were shown last.
    EXPECT_FLOAT_EQ(pf::PrintInfo::shared().leftMargin(), 72);
}

TEST_F(PageLayoutTest, TheAnswerDecidesWhetherThePrintInformationChanges)
{
    pf::UserDefaults::standard().setObject(pf::String::make("Centimeters"), "NSMeasurementUnit");
    auto panel = PageLayout::make();
    auto accessory = pf::make<pf::View>(pf::makeRect(0, 0, 100, 40));
    panel->setAccessoryView(accessory.get());
    auto info = pf::PrintInfo::make();
    int answer = PageLayout::CancelButton;
    // Takes answer by reference, so the same script, making the same changes, cancels in the first
    // run and accepts in the second.
    panel->setScript([&answer](PageLayout& shown) {
        shown.setPaperName("A4");
        shown.setOrientation(pf::PaperOrientation::Landscape);
        return answer;
    });
    EXPECT_EQ(panel->runModal(info.get()), PageLayout::CancelButton);
    EXPECT_EQ(info->paperName(), "Letter");
    answer = PageLayout::OKButton;
    EXPECT_EQ(panel->runModal(info.get()), PageLayout::OKButton);
    EXPECT_EQ(info->paperName(), "A4");
    // A4 is 595 by 842 points; landscape swaps the two sides.
    EXPECT_EQ(info->paperSize(), (pf::Size{842, 595}));
    EXPECT_EQ(info->orientation(), pf::PaperOrientation::Landscape);
    EXPECT_EQ(pf::PrintInfo::shared().paperName(), "Letter")
        << "the panel ran with its own print information";

    // One record is kept for each run, taken before the script makes its changes: the first says
    // Letter although the script then chose A4.
    ASSERT_EQ(panel->shown().size(), 2u);
    const PageLayout::Shown& first = panel->shown()[0];
    EXPECT_EQ(first.title, "Page Layout");
    EXPECT_EQ(first.paperName, "Letter");
    EXPECT_EQ(first.paperSize, (pf::Size{612, 792}));
    EXPECT_EQ(first.units, MeasurementUnit::Centimeters);
    EXPECT_TRUE(first.hasAccessoryView);
    EXPECT_EQ(accessory->window(), panel.get());
    EXPECT_EQ(panel->shown()[1].paperName, "Letter") << "cancelling stored nothing";

    // With an empty script there is nobody to answer, and the run ends as cancelled instead of
    // waiting.
    panel->setScript({});
    EXPECT_EQ(panel->runModal(), PageLayout::CancelButton) << "no one to answer";
}

} // namespace

namespace {

// The person's part with the panel's own controls: the run takes only the panel's input and ends
// with its buttons.
TEST_F(PageLayoutTest, APersonSetsThePaperWithThePanelsControlsAndAnswersWithItsButtons)
{
    pf::UserDefaults::standard().setObject(pf::String::make("Points"), "NSMeasurementUnit");
    auto panel = PageLayout::make();
    auto info = pf::PrintInfo::make();
    auto other = pf::Window::make(pf::makeRect(0, 0, 100, 100));
    panel->setScript([&](PageLayout& shown) {
        EXPECT_EQ(shown.paperPopUp().titleOfSelectedItem(), "Letter");
        EXPECT_EQ(shown.widthField().stringValue(), "612");
        pf::PopUpButton& paper = shown.paperPopUp();
        paper.chooseItemAtIndex(paper.indexOfItemWithTitle("A4"));
        shown.orientationMatrix().selectCellWithTag(1);
        // Selecting a cell in code sends no action, so it is sent by hand to make the panel turn
        // the paper. The width then goes from 595 to 842.
        shown.orientationMatrix().sendAction();
        EXPECT_EQ(shown.widthField().stringValue(), "842");
        pf::PopUpButton& units = shown.unitsPopUp();
        units.chooseItemAtIndex(units.indexOfItemWithTitle("Inches"));
        // The height of A4 in landscape is 595 points, and 595 / 72 = 8.2638..., shown with two
        // decimals.
        EXPECT_EQ(shown.heightField().stringValue(), "8.26");
        // A click meant for another window is not the panel's; OK is.
        app().postEvent(*mouse(pf::EventType::LeftMouseDown, {50, 50}, other->windowNumber(), now()));
        // Queued before the run starts, because runForPerson() does not return until a button has
        // been pressed.
        queueClick(shown.okButton(), now() + 0.1);
        return shown.runForPerson();
    });
    EXPECT_EQ(panel->runModal(info.get()), PageLayout::OKButton);
    EXPECT_EQ(info->paperName(), "A4");
    EXPECT_EQ(info->paperSize(), (pf::Size{842, 595}));
    EXPECT_FALSE(panel->isVisible());

    panel->setScript([&](PageLayout& shown) {
        // A size typed in, in inches, names the paper it is the size of.
        shown.widthField().setStringValue("8.5");
        shown.heightField().setStringValue("11");
        // Both fields are filled before the one action is sent, and the panel reads them together:
        // 8.5 * 72 = 612 and 11 * 72 = 792, the size of Letter.
        shown.widthField().sendAction();
        EXPECT_EQ(shown.paperPopUp().titleOfSelectedItem(), "Letter");
        shown.heightField().setStringValue("12");
        // 12 * 72 = 864, and no paper the panel knows is 612 by 864, so the name becomes Other
        // while the size typed is kept.
        shown.heightField().sendAction();
        EXPECT_EQ(shown.paperPopUp().titleOfSelectedItem(), "Other");
        EXPECT_EQ(shown.paperSize(), (pf::Size{612, 864}));
        queueClick(shown.cancelButton(), now());
        return shown.runForPerson();
    });
    EXPECT_EQ(panel->runModal(info.get()), PageLayout::CancelButton);
    EXPECT_EQ(info->paperName(), "A4") << "cancelled";
}

} // namespace

namespace {

// A document's view that notes the characters of the keys it takes.
class Typed final : public pf::View {
public:
    using pf::View::View;
    bool acceptsFirstResponder() const override { return true; }
    // Adds up what arrives, so a test can tell exactly which keys got past the panel.
    void keyDown(pf::Event& event) override { characters += event.characters(); }
    std::string characters;
};

// Return, or Enter, presses OK, the panel's button of Return, while a width is still being typed:
// the width typed counts. Escape still cancels. Typed into the panel or ahead of it, into the
// document's window; the key typed after the answer goes on to the document's window.
TEST_F(PageLayoutTest, ReturnPressesOKWithTheWidthBeingTypedAndTheKeyAfterGoesOn)
{
    // The width is typed in points, so "600" is stored as 600 without conversion.
    pf::UserDefaults::standard().setObject(pf::String::make("Points"), "NSMeasurementUnit");
    auto document = pf::Window::make(pf::makeRect(0, 0, 300, 200));
    auto typed = pf::make<Typed>(pf::makeRect(0, 0, 300, 200));
    document->setContentView(typed.get());
    document->makeFirstResponder(typed.get());
    // Made the key window before the panel runs, so that the end of each case can check that it is
    // key again.
    document->makeKeyAndOrderFront(nullptr);
    // The key that should end the run, whether the typing is addressed to the document's window
    // instead of the panel's, the answer expected and the paper width afterwards. The row that
    // cancels keeps the 612 of Letter.
    struct Case {
        const char* key;
        bool ahead;
        int answer;
        float width;
    };
    const Case cases[] = {
        {"\r", false, PageLayout::OKButton, 600},
        {"\r", true, PageLayout::OKButton, 600},
        {"\x03", false, PageLayout::OKButton, 600},
        {"\x1b", false, PageLayout::CancelButton, 612},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.ahead ? "ahead " : "") + each.key);
        // The view is shared by the rows, so the characters of the row before are cleared.
        typed->characters.clear();
        auto panel = PageLayout::make();
        auto info = pf::PrintInfo::make();
        panel->setScript([&](PageLayout& shown) {
            // A click at the end of the width, "612", and the width typed over it.
            pf::TextField& width = shown.widthField();
            // Two points in from the right edge puts the insertion point behind the last digit, so
            // the three deletes below remove "612" before "600" is typed.
            pf::Point end
                = width.convertPointToView({width.bounds().maxX() - 2, width.bounds().midY()}, nullptr);
            app().postEvent(*mouse(pf::EventType::LeftMouseDown, end, shown.windowNumber(), now()));
            app().postEvent(*mouse(pf::EventType::LeftMouseUp, end, shown.windowNumber(), now()));
            // Typing ahead means that the keys carry the document's window number though the panel
            // is running; they must still reach the width field.
            int window = each.ahead ? document->windowNumber() : shown.windowNumber();
            for (const char* characters : {"\x7f", "\x7f", "\x7f", "6", "0", "0", each.key, "b"})
                app().postEvent(*key(characters, window, now()));
            // Had the key answered nothing, Cancel would.
            queueClick(shown.cancelButton(), now() + 10);
            return shown.runForPerson();
        });
        EXPECT_EQ(panel->runModal(info.get()), each.answer);
        EXPECT_EQ(info->paperSize().width, each.width);
        EXPECT_FALSE(panel->isVisible());
        // Sends on the keys the run left in the queue. The time limit is now, so the loop ends
        // when there are none instead of waiting, and the mask leaves the queued click alone.
        while (pf::Ref<pf::Event> after
            = app().nextEvent(pf::KeyDownMask, now(), pf::RunLoopMode::Default, true))
            app().sendEvent(*after);
        // The panel used up the digits and the answering key; "b", typed after the answer, is all
        // the document gets.
        EXPECT_EQ(typed->characters, "b");
        EXPECT_TRUE(document->isKeyWindow());
    }
}

} // namespace
