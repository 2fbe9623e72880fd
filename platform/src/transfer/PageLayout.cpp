/*
 * Runs a panel that edits a working copy of the paper's name, size and orientation, and writes it
 * to a PrintInfo only when the answer is OK. runModal loads the copy, lets a script decide the
 * answer and writes the copy back, while runForPerson shows the panel and handles events until a
 * button or a close ends it. The controls are built on first use. Their actions change the copy,
 * and showPaper then brings the controls in line with it. Sizes are held in points, and the units
 * affect only what the fields show and how typed numbers are read.
 */
#include "../controls/ControlSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <pf/Application.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/ExceptionReport.h>
#include <pf/Matrix.h>
#include <pf/NotificationCenter.h>
#include <pf/PageLayout.h>
#include <pf/PopUp.h>
#include <pf/RunLoop.h>
#include <pf/String.h>
#include <pf/TextField.h>
#include <pf/TextRuns.h>
#include <pf/UserDefaults.h>
#include <pf/View.h>
#include <utility>

namespace pf {

namespace {

struct Unit {
    MeasurementUnit unit;
    std::string_view name;
    // Multiplying points by this gives the unit, so 72 points come to 1 inch, 2.54 centimeters or
    // 6 picas.
    float factor;
};

// The order must follow the enum's values, since unitOf indexes the table with them. It is also
// the order of the pop-up's rows, which showPaper selects by enum value.
constexpr std::array<Unit, 4> Units{{
    {MeasurementUnit::Inches, "Inches", 1.0f / 72},
    {MeasurementUnit::Centimeters, "Centimeters", 2.54f / 72},
    {MeasurementUnit::Points, "Points", 1},
    {MeasurementUnit::Picas, "Picas", 1.0f / 12},
}};

const Unit& unitOf(MeasurementUnit unit)
{
    return Units[static_cast<std::size_t>(unit)];
}

// Swaps the sides only when they contradict the orientation: 612 by 792 asked for as landscape
// becomes 792 by 612, and asking again changes nothing. A square comes out the same either way.
Size turned(Size size, PaperOrientation orientation)
{
    bool landscape = size.width > size.height;
    if (landscape != (orientation == PaperOrientation::Landscape))
        return {size.height, size.width};
    return size;
}

Ref<PageLayout>& sharedPanel()
{
    static Ref<PageLayout> panel;
    return panel;
}

PageLayout::Script& userScript()
{
    static PageLayout::Script script;
    return script;
}

// The pop-up row for a size that has no listed name. Choosing it changes nothing, as takePaperName
// only shows the current paper again.
constexpr std::string_view OtherPaper = "Other";

constexpr float PanelWidth = 370;
constexpr float ButtonRow = 44;
// The rows of paper, size, units and orientation above the accessory.
constexpr float ChooserHeight = 102;

// A length as a field shows it: at most two decimals, no trailing zeros.
std::string lengthText(float length)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(length));
    std::string shown = text;
    // Two decimals are always printed, so the zeros end at the point at the latest: "8.50" becomes
    // "8.5", and "100.00" becomes "100." and then loses the point.
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.')
        shown.pop_back();
    return shown;
}

bool takesInput(const Event& event)
{
    switch (event.type()) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::RightMouseDragged:
    case EventType::KeyDown:
    case EventType::KeyUp:
        return true;
    // Other kinds of event are not kept to the panel, and runForPerson passes them on whatever
    // their window.
    default:
        return false;
    }
}

} // namespace

float measurementFactor(MeasurementUnit unit)
{
    return unitOf(unit).factor;
}

MeasurementUnit measurementUnitNamed(std::string_view name)
{
    for (const auto& unit : Units) {
        if (unit.name == name)
            return unit.unit;
    }
    // An unknown name ends here, and so does a preference that was never set, so the panel then
    // starts in picas.
    return MeasurementUnit::Picas;
}

std::string_view measurementUnitName(MeasurementUnit unit)
{
    return unitOf(unit).name;
}

// The panel's parts, made all together by controls(). Until then m_controls is null, which
// showPaper and setAccessoryView test before touching any of them.
struct PageLayout::Controls {
    Ref<View> chooser;
    Ref<PopUpButton> paper;
    Ref<TextField> width;
    Ref<TextField> height;
    Ref<PopUpButton> units;
    Ref<Matrix> orientation;
    Ref<Button> cancel;
    Ref<Button> ok;
};

PageLayout::~PageLayout() = default;

PageLayout::PageLayout()
{
    // This size is only a start, as layOut sets the content size once the controls exist.
    initialize(makeRect(0, 0, 420, 320), windowstyle::Titled | windowstyle::Closable,
        BackingStoreType::Buffered, true);
    setTitle("Page Layout");
    Ref<String> unit = UserDefaults::standard().stringForKey("NSMeasurementUnit");
    m_units = measurementUnitNamed(unit ? unit->view() : std::string_view());
    m_picked = m_units;
}

Ref<PageLayout> PageLayout::make()
{
    return pf::make<PageLayout>();
}

PageLayout& PageLayout::shared()
{
    Ref<PageLayout>& panel = sharedPanel();
    if (!panel)
        panel = make();
    return *panel;
}

Ref<PageLayout> PageLayout::setShared(Ref<PageLayout> panel)
{
    // The caller receives the former panel and with it its reference. After a null is set, the
    // next shared() makes a new panel.
    return std::exchange(sharedPanel(), std::move(panel));
}

Class& PageLayout::classObject()
{
    // Defined once, on first use. The names here have to match the selectors that controls() gives
    // the controls, or their actions would find no method.
    static Class& defined = []() -> Class& {
        Class& c = Class::define("PageLayout", &Panel::classObject());
        c.addMethod("takePaperName:", &PageLayout::takePaperName);
        c.addMethod("takeSize:", &PageLayout::takeSize);
        c.addMethod("takeOrientation:", &PageLayout::takeOrientation);
        c.addMethod("takeUnits:", &PageLayout::takeUnits);
        c.addMethod("answer:", &PageLayout::answer);
        return c;
    }();
    return defined;
}

void PageLayout::setAccessoryView(View* view)
{
    if (view == m_accessory.get())
        return;
    if (m_accessory)
        m_accessory->removeFromSuperview();
    m_accessory = view;
    if (view)
        contentView()->addSubview(*view);
    // Without controls there is nothing to arrange yet, and controls() calls layOut itself when it
    // builds them.
    if (m_controls)
        layOut();
}

int PageLayout::runModal(PrintInfo* info)
{
    // The script may release the panel, which is still needed afterwards to write the result.
    Ref<PageLayout> protect{*this};
    m_printInfo = info ? info : &PrintInfo::shared();
    m_picked = m_units;
    readPrintInfo();
    // Recorded before the script runs, so the entry holds what the panel opened with and not what
    // the script made of it.
    m_shown.push_back({title(), m_paperName, m_paperSize, m_orientation, m_units, m_accessory != nullptr});
    // The panel's own script goes before the one set for all panels, and with neither the answer
    // is Cancel.
    const Script& script = m_script ? m_script : userScript();
    int answer = script ? script(*this) : CancelButton;
    // Any other answer leaves the PrintInfo as it was. A change of units stays with the panel even
    // then, since it is not part of the PrintInfo copy.
    if (answer == OKButton)
        writePrintInfo();
    return answer;
}

void PageLayout::readPrintInfo()
{
    m_paperName = m_printInfo->paperName();
    m_paperSize = m_printInfo->paperSize();
    m_orientation = m_printInfo->orientation();
    showPaper();
}

void PageLayout::writePrintInfo()
{
    // The size is written only if PrintInfo refuses the name. takeSize clears the name when a
    // typed size fits no known paper.
    if (!m_printInfo->setPaperName(m_paperName))
        m_printInfo->setPaperSize(m_paperSize);
    m_printInfo->setOrientation(m_orientation);
}

void PageLayout::pickedUnits(Object*)
{
    m_units = m_picked;
    showPaper();
}

// The factors differ only between pickUnits storing the new unit and pickedUnits adopting it.
// Going from inches to centimeters they are 1/72 and 2.54/72, so a shown length grows by new over
// old, 2.54 times. At other times both belong to the current unit.
void PageLayout::convertOldFactor(float& oldFactor, float& newFactor) const
{
    oldFactor = measurementFactor(m_units);
    newFactor = measurementFactor(m_picked);
}

void PageLayout::pickUnits(MeasurementUnit unit)
{
    m_picked = unit;
    pickedUnits(this);
}

void PageLayout::setPaperName(std::string_view name)
{
    // An unknown name leaves the paper, its size and the controls unchanged.
    std::optional<Size> size = PrintInfo::sizeForPaperName(name);
    if (!size)
        return;
    m_paperName = std::string(name);
    // The new paper keeps the orientation already chosen, whichever way round its size is listed.
    m_paperSize = turned(*size, m_orientation);
    showPaper();
}

void PageLayout::setOrientation(PaperOrientation orientation)
{
    m_orientation = orientation;
    m_paperSize = turned(m_paperSize, orientation);
    showPaper();
}

PageLayout::Script PageLayout::setUserScript(Script script)
{
    // The former script goes back to the caller, who can set it again later.
    return std::exchange(userScript(), std::move(script));
}

// The controls

PageLayout::Controls& PageLayout::controls()
{
    if (m_controls)
        return *m_controls;
    // Stored before the parts are made, because layOut and showPaper at the end reach them through
    // m_controls.
    m_controls = std::make_unique<Controls>();
    Controls& c = *m_controls;
    c.chooser = pf::make<View>(makeRect(0, 0, PanelWidth, ChooserHeight));
    View& chooser = *c.chooser;
    const float left = 90;
    auto row = [&](float y, const char* title) {
        chooser.addSubview(*detail::label(makeRect(10, y + 1, left - 14, 20), title, TextAlignment::Left));
    };
    row(72, "Paper");
    c.paper = PopUpButton::make(makeRect(left, 72, 150, 22));
    for (std::string_view name : PrintInfo::paperNames())
        c.paper->addItemWithTitle(std::string(name));
    c.paper->addItemWithTitle(std::string(OtherPaper));
    c.paper->setTarget(this);
    c.paper->setAction(Selector("takePaperName:"));
    chooser.addSubview(*c.paper);
    row(42, "Size");
    c.width = TextField::make(makeRect(left, 42, 70, 22));
    c.height = TextField::make(makeRect(left + 80, 42, 70, 22));
    for (TextField* field : {c.width.get(), c.height.get()}) {
        field->setTarget(this);
        field->setAction(Selector("takeSize:"));
        chooser.addSubview(*field);
    }
    c.units = PopUpButton::make(makeRect(left + 160, 42, PanelWidth - left - 170, 22));
    for (const Unit& unit : Units)
        c.units->addItemWithTitle(std::string(unit.name));
    c.units->setTarget(this);
    c.units->setAction(Selector("takeUnits:"));
    chooser.addSubview(*c.units);
    row(10, "Orientation");
    Ref<Button> prototype = Button::make(makeRect(0, 0, 100, 20));
    prototype->setButtonType(ButtonType::Radio);
    c.orientation = Matrix::make(makeRect(left, 10, 220, 20), MatrixMode::Radio, *prototype->cell(), 1, 2);
    c.orientation->setCellSize({110, 20});
    // The tags are what showPaper selects by and takeOrientation reads: 0 for portrait and 1 for
    // landscape.
    for (auto [column, title] : {std::pair{0, "Portrait"}, {1, "Landscape"}}) {
        auto* cell = static_cast<ButtonCell*>(c.orientation->cellAtRow(0, column));
        cell->setTitle(title);
        cell->setTag(column);
    }
    c.orientation->setTarget(this);
    c.orientation->setAction(Selector("takeOrientation:"));
    chooser.addSubview(*c.orientation);
    contentView()->addSubview(chooser);
    c.cancel = Button::make(makeRect(0, 10, 80, 24));
    c.cancel->setTitle("Cancel");
    // The tag is the result itself: answer() stores it and runForPerson returns it, so each button
    // must carry its own code.
    c.cancel->setTag(CancelButton);
    c.cancel->setKeyEquivalent("\x1b");
    c.ok = Button::make(makeRect(0, 10, 80, 24));
    c.ok->setTitle("OK");
    c.ok->setTag(OKButton);
    c.ok->setKeyEquivalent("\r");
    for (Button* button : {c.cancel.get(), c.ok.get()}) {
        button->setTarget(this);
        button->setAction(Selector("answer:"));
        contentView()->addSubview(*button);
    }
    // The buttons were made at x 0 and only get their places here; showPaper then fills in the
    // values.
    layOut();
    showPaper();
    return c;
}

PopUpButton& PageLayout::paperPopUp()
{
    return *controls().paper;
}

TextField& PageLayout::widthField()
{
    return *controls().width;
}

TextField& PageLayout::heightField()
{
    return *controls().height;
}

PopUpButton& PageLayout::unitsPopUp()
{
    return *controls().units;
}

Matrix& PageLayout::orientationMatrix()
{
    return *controls().orientation;
}

Button& PageLayout::okButton()
{
    return *controls().ok;
}

Button& PageLayout::cancelButton()
{
    return *controls().cancel;
}

// The chooser at the top, the accessory under it, the buttons at the bottom right.
void PageLayout::layOut()
{
    // Needs the controls to exist, which both callers see to.
    Controls& c = *m_controls;
    Size accessory = m_accessory ? m_accessory->frame().size : Size{};
    // An accessory 400 wide and 60 high gives a width of 420, since 400 + 20 exceeds 370. The part
    // below the chooser is 44 + 60 + 10 = 114 high, and the content 216 in all.
    float width = std::max(PanelWidth, accessory.width + 20);
    float below = m_accessory ? ButtonRow + accessory.height + 10 : ButtonRow;
    setContentSize({width, below + ChooserHeight});
    if (m_accessory)
        m_accessory->setFrameOrigin({10, ButtonRow});
    c.chooser->setFrameOrigin({0, below});
    c.ok->setFrameOrigin({width - 90, 10});
    c.cancel->setFrameOrigin({width - 180, 10});
}

void PageLayout::showPaper()
{
    if (!m_controls)
        return;
    Controls& c = *m_controls;
    // A name not in the list gives a negative index, and the row for other sizes is selected
    // instead.
    int named = c.paper->indexOfItemWithTitle(m_paperName);
    c.paper->selectItemAtIndex(named >= 0 ? named : c.paper->indexOfItemWithTitle(OtherPaper));
    float factor = measurementFactor(m_units);
    c.width->setStringValue(lengthText(m_paperSize.width * factor));
    c.height->setStringValue(lengthText(m_paperSize.height * factor));
    c.units->selectItemAtIndex(static_cast<int>(m_units));
    c.orientation->selectCellWithTag(m_orientation == PaperOrientation::Landscape ? 1 : 0);
}

void PageLayout::takePaperName(Object*)
{
    // Uses m_controls without a test, like the other actions, so controls() must have run before
    // it is called.
    std::string name = m_controls->paper->titleOfSelectedItem();
    if (name == OtherPaper)
        showPaper();
    else
        setPaperName(name);
}

// A size typed in names the paper of that size, if any, and turns the orientation to its sides.
void PageLayout::takeSize(Object*)
{
    Controls& c = *m_controls;
    float factor = measurementFactor(m_units);
    Size shown{m_paperSize.width * factor, m_paperSize.height * factor};
    // Texts are compared because the fields hold rounded numbers. A width of 595 points shows as
    // 8.26 inches, which read back would be 594.72, so leaving an untouched field alone keeps the
    // exact size.
    if (c.width->stringValue() == lengthText(shown.width)
        && c.height->stringValue() == lengthText(shown.height))
        return;
    Size size{c.width->floatValue() / factor, c.height->floatValue() / factor};
    // Written as a negation so that a value that is not a number is refused too. The fields then
    // return to the last accepted size.
    if (!(size.width > 0 && size.height > 0)) {
        showPaper();
        return;
    }
    m_paperSize = size;
    m_orientation = size.width > size.height ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    // The name stays empty if no paper fits, and showPaper then selects the row for other sizes.
    m_paperName.clear();
    for (std::string_view name : PrintInfo::paperNames()) {
        std::optional<Size> known = PrintInfo::sizeForPaperName(name);
        // The known paper is turned to the typed orientation first, so that 792 by 612 finds a
        // paper listed as 612 by 792.
        Size paper = known ? turned(*known, m_orientation) : Size{};
        // Half a point of tolerance absorbs the rounding of typed values: 594.72 is 0.28 away from
        // 595 and matches. The paper's exact size then replaces the typed one. If several papers
        // fit, the last one listed wins.
        if (known && std::abs(paper.width - size.width) < 0.5f
            && std::abs(paper.height - size.height) < 0.5f) {
            m_paperName = std::string(name);
            m_paperSize = paper;
        }
    }
    showPaper();
}

void PageLayout::takeOrientation(Object*)
{
    setOrientation(m_controls->orientation->selectedTag() == 1 ? PaperOrientation::Landscape
                                                               : PaperOrientation::Portrait);
}

void PageLayout::takeUnits(Object*)
{
    // A size typed but not yet entered counts in the units it was typed in.
    takeSize(this);
    pickUnits(Units.at(static_cast<std::size_t>(std::max(m_controls->units->indexOfSelectedItem(), 0))).unit);
}

void PageLayout::answer(Object* sender)
{
    // OK first takes in a size typed but not yet entered, while Cancel leaves it aside. A sender
    // that is no Button sets no answer, so the panel stays up.
    if (auto* button = dynamic_cast<Button*>(sender)) {
        if (button->tag() == OKButton)
            takeSize(this);
        m_answer = button->tag();
    }
}

// Shows the panel and returns the code of the button chosen, handling events itself meanwhile. It
// writes nothing to the PrintInfo, which is left to runModal.
int PageLayout::runForPerson()
{
    Ref<PageLayout> protect{*this};
    controls();
    showPaper();
    // An answer left from an earlier run would end the loop before its first event.
    m_answer.reset();
    Application& app = Application::shared();
    // Held weakly, because that window may go away while the panel is up.
    Weak<Window> cameOver = app.keyWindow();
    center();
    makeKeyAndOrderFront(nullptr);
    // Closing the panel (its close button, or Escape where the display closes it) cancels: an event
    // of its own ends the wait for the person's input.
    NotificationCenter& notifications = NotificationCenter::defaultCenter();
    notifications.addObserver(
        *this,
        [this](Notification&) {
            Event::OtherFields fields;
            fields.timestamp = RunLoop::current().now();
            fields.windowNumber = windowNumber();
            Application::shared().postEvent(*Event::otherEvent(fields));
        },
        WindowWillCloseNotification, this);
    // Its destructor removes the observer on every way out, an exception included. Otherwise the
    // closure, which holds a bare pointer to the panel, would stay registered.
    struct Observing {
        PageLayout& panel;
        ~Observing()
        {
            NotificationCenter::defaultCenter().removeObserver(panel, WindowWillCloseNotification, &panel);
        }
    } observing{*this};
    while (!m_answer && isVisible()) {
        Ref<Event> event
            = app.nextEvent(AnyEventMask, Application::DistantFuture, RunLoopMode::ModalPanel, true);
        if (!event)
            break;
        // While the panel is up, the person's input goes to it alone: keys typed ahead of it, into
        // the window it came from, are its; clicks elsewhere go nowhere.
        if (event->isKeyEvent() && event->windowNumber() != windowNumber())
            event = event->forWindow(windowNumber());
        else if (takesInput(*event) && event->windowNumber() != windowNumber())
            continue;
        // Escape cancels, typed ahead or where the display does not close the panel on it.
        if (event->type() == EventType::KeyDown && event->firstCharacter() == key::Escape
            && !(event->modifierFlags() & (modifier::Command | modifier::Control | modifier::Alternate))) {
            // No answer is set here. The loop checks again whether the panel is visible, and a
            // closed panel without an answer returns CancelButton.
            performClose(nullptr);
            continue;
        }
        performReportingExceptions([&] { app.sendEvent(*event); });
        app.updateWindows();
    }
    // The panel is hidden before the key window is looked at, so that it does not count as that
    // window itself.
    orderOut(nullptr);
    // The keys typed after the answer go on to the window the panel came over, as before it showed.
    if (Ref<Window> back = cameOver.strong();
        back && back.get() != this && back->isVisible() && !app.keyWindow())
        back->makeKeyWindow();
    return m_answer.value_or(CancelButton);
}

} // namespace pf
