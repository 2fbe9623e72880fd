/*
 * Draws a round dial for turning the selected graphics and runs the panel that ties this dial, an
 * angle field, angle buttons and flip buttons to the canvas. A press on the dial enters its own
 * event loop, which tells the panel in order that a rotation starts, that the angle changed, and
 * that it finished. The panel opens one edit at the start, turns the objects live during the drag
 * and closes the edit at the end. A typed angle or a button press goes through a single recorded
 * turn instead. Lines attached to turned graphics join the same edit, because the turn moves them
 * too.
 */
#include "LibraryImage.h"

#include <ZeltDraw/ZCCanvasView.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <ZeltDraw/ZCLineGraphic.h>
#include <ZeltDraw/ZCVertex.h>
#include <ZeltDrawPanels/ZCIInspectee.h>
#include <ZeltDrawPanels/ZCIRotationInspector.h>
#include <ZeltPanels/ZITriButton.h>
#include <ZeltPanels/ZITriTextField.h>
#include <cmath>
#include <editledger/CMObjectChange.h>
#include <numbers>
#include <pf/Application.h>
#include <pf/Bundle.h>
#include <pf/Button.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/GraphicsTypes.h>
#include <pf/Image.h>
#include <pf/InterfaceLoader.h>
#include <pf/RunLoop.h>
#include <pf/Window.h>

// Looks for an image known by this name first, then for a file in the bundle that holds
// ZCIRotationView. The result is null when neither has it, so users of the image have to test it,
// as drawRect does.
pf::Ref<pf::Image> libraryImage(std::string_view name)
{
    if (pf::Ref<pf::Image> image = pf::Image::named(name))
        return image;
    auto path = pf::Bundle::forType(typeid(ZCIRotationView)).pathForImageResource(name);
    pf::Ref<pf::Image> image = path ? pf::Image::fromFile(*path) : nullptr;
    if (image)
        image->setName(std::string(name));
    return image;
}

// ZCIRotationView

ZCIRotationView::ZCIRotationView()
    : m_dialImage(libraryImage("dial"))
    , m_knobImage(libraryImage("knob"))
    , m_altDialImage(libraryImage("dial2"))
    , m_currentDialImage(m_dialImage)
{
}

pf::Class& ZCIRotationView::classObject()
{
    // The static initialiser runs once, so the class and its methods are registered on the first
    // call and later calls return the same object.
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIRotationView", &pf::View::classObject(), [] {
            pf::Ref<ZCIRotationView> view = pf::make<ZCIRotationView>();
            // The view takes the size of its dial picture; without a picture the frame keeps the
            // size it was made with.
            if (view->m_dialImage)
                view->setFrameSize(view->m_dialImage->size());
            return pf::Ref<pf::Object>(view);
        });
        c.addMethod("setTarget:", &ZCIRotationView::setTarget);
        return c;
    }();
    return defined;
}

pf::Point ZCIRotationView::centerPoint() const
{
    pf::Rect b = bounds();
    return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

// The sensitive disk has a radius of 0.375 of the width, so a view 80 wide reacts within 30 of its
// centre. The knob circles at 0.3 of the width, which keeps its middle inside the disk. Comparing
// squares avoids a square root.
bool ZCIRotationView::hitTheDisk(pf::Point windowPoint) const
{
    pf::Point p = convertPoint(windowPoint, nullptr);
    pf::Point c = centerPoint();
    double radius = 0.375 * bounds().size.width;
    double dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy < radius * radius;
}

// Gives the direction from the centre to the point in whole degrees, cut off rather than rounded.
// The arctangent alone covers only -90 to 90, so the signs of dx and dy select the half: dx -1, dy
// 1 gives -45 + 180 = 135, and dx 1, dy -1 gives -45 + 360 = 315.
int ZCIRotationView::rotationAngleForPoint(pf::Point windowPoint) const
{
    pf::Point p = convertPoint(windowPoint, nullptr);
    pf::Point c = centerPoint();
    double dx = p.x - c.x, dy = p.y - c.y;
    double angle;
    // Points straight above or below the centre are handled apart, since dy / dx would divide by
    // zero.
    if (dx == 0)
        angle = dy > 0 ? 90 : -90;
    else
        angle = std::atan(dy / dx) * 180 / std::numbers::pi;
    if (dx < 0)
        angle += 180;
    else if (dy < 0)
        angle += 360;
    return static_cast<int>(angle);
}

// Between beginReset and endReset the calls are only collected, and one enabled object is enough
// to enable the dial. Outside a reset the flag applies at once.
void ZCIRotationView::setEnabled(bool enabled)
{
    if (m_resetMode)
        m_shouldBeEnabled = m_shouldBeEnabled || enabled;
    else
        m_enabled = enabled;
}

// During a reset this counts differing angles instead of showing them: 45 and 45 leave m_multiple
// at 1, while 45 and 90 raise it to 2. The test for zero makes the first angle count even if it
// equals an m_desiredAngle left from an earlier reset.
void ZCIRotationView::setRotationAngle(int angle)
{
    if (m_resetMode) {
        if (m_multiple == 0 || angle != m_desiredAngle) {
            m_desiredAngle = angle;
            ++m_multiple;
        }
        return;
    }
    if (angle != m_rotationAngle) {
        m_rotationAngle = angle;
        setNeedsDisplay(true);
    }
}

void ZCIRotationView::beginReset()
{
    m_multiple = 0;
    m_resetMode = true;
    m_shouldBeEnabled = false;
}

// The mode is cleared first, because both setters would otherwise go on collecting instead of
// applying. If no angle came in, or several different ones, the knob goes to 0.
void ZCIRotationView::endReset()
{
    m_resetMode = false;
    setEnabled(m_shouldBeEnabled);
    setRotationAngle(m_multiple == 1 ? m_desiredAngle : 0);
}

// A missing target, or one that does not answer to the message, is passed over silently. The dial
// sends itself along so that the receiver can read its angle.
void ZCIRotationView::tell(const char* message)
{
    if (pf::Object* target = m_target.get(); target && target->respondsTo(message))
        target->perform(message, this);
}

// Holds control until the mouse button is released. The drag is relative: the knob moves by as
// much as the pointer turns and does not jump to the place of the press.
void ZCIRotationView::mouseDown(pf::Event& event)
{
    if (!m_enabled || !hitTheDisk(event.locationInWindow()))
        return;
    int startAngle = m_rotationAngle;
    int previous = rotationAngleForPoint(event.locationInWindow());
    long long turned = 0;
    m_rotating = true;
    tell("startRotation");
    pf::Application& app = pf::Application::shared();
    pf::Point location = event.locationInWindow();
    for (;;) {
        constexpr pf::EventMask tracked = pf::LeftMouseUpMask | pf::LeftMouseDraggedMask;
        // Waiting at most 0.1 seconds lets the loop come round without an event; the location is
        // then unchanged, the angle equals the previous one and nothing is sent.
        double until = pf::RunLoop::current().now() + 0.1;
        // The last argument leaves the event in the queue, so the mouse-up that ends the loop is
        // not taken out here. A drag event is removed by the second call below.
        pf::Ref<pf::Event> next = app.nextEvent(tracked, until, pf::RunLoopMode::EventTracking, false);
        if (next && next->type() == pf::EventType::LeftMouseUp)
            break;
        if (next) {
            app.nextEvent(tracked, until, pf::RunLoopMode::EventTracking, true);
            location = next->locationInWindow();
        }
        int angle = rotationAngleForPoint(location);
        if (angle == previous)
            continue;
        // Switching between two dial pictures at each new angle makes the dial appear to turn.
        m_currentDialImage = m_currentDialImage == m_dialImage ? m_altDialImage : m_dialImage;
        m_delta = angle - previous;
        // The sum may leave the range 0 to 359 when the pointer crosses zero. Starting at 30, a
        // drag from 350 to 10 adds -340 and gives -310, which normalizedAngle turns into 50, the
        // expected 30 + 20.
        turned += m_delta;
        m_rotationAngle = static_cast<int>(startAngle + turned);
        setNeedsDisplay(true);
        tell("changeRotationAngleByDelta:");
        previous = angle;
    }
    m_rotating = false;
    tell("finishRotation");
}

void ZCIRotationView::drawRect(const pf::Rect&)
{
    pf::Rect b = bounds();
    if (m_currentDialImage)
        m_currentDialImage->compositeToPoint(b.origin, pf::CompositingOperation::SourceOver);
    if (!m_knobImage)
        return;
    pf::Point c = centerPoint();
    // An angle outside 0 to 359 needs no correction here, since sine and cosine repeat every 360
    // degrees.
    double theta = std::numbers::pi * m_rotationAngle / 180;
    pf::Size k = m_knobImage->size();
    // Half the knob's size is taken off because the image is placed by its corner, while the
    // circle gives its middle. For a width of 100 and an angle of 90 that middle lies 30 from the
    // centre along y.
    pf::Point at{static_cast<float>(c.x + 0.3 * b.size.width * std::cos(theta) - k.width / 2),
        static_cast<float>(c.y + 0.3 * b.size.width * std::sin(theta) - k.height / 2)};
    m_knobImage->compositeToPoint(at, pf::CompositingOperation::SourceOver);
}

// ZCIRotationInspector

pf::Class& ZCIRotationInspector::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define("ZCIRotationInspector", &ZCICanvasInspector::classObject(),
            [] { return pf::Ref<pf::Object>(pf::make<ZCIRotationInspector>()); });
        c.addOutlet("rotationField", &ZCIRotationInspector::m_rotationField);
        c.addOutlet("rotationControl", &ZCIRotationInspector::m_rotationControl);
        c.addOutlet("flipHButton", &ZCIRotationInspector::m_flipHButton);
        c.addOutlet("flipVButton", &ZCIRotationInspector::m_flipVButton);
        c.addOutlet("autoButton", &ZCIRotationInspector::m_autoButton);
        // One method serves all eight names, so the buttons land in a common list and their names
        // are not kept. The angle of each is read from its tag in changeRotationAngle.
        for (const char* name : {"setButton0:", "setButton45:", "setButton90:", "setButton135:",
                 "setButton180:", "setButton225:", "setButton270:", "setButton315:"})
            c.addMethod(name, &ZCIRotationInspector::setAngleButton);
        c.addMethod("awakeFromNib", &ZCIRotationInspector::awakeFromNib);
        c.addMethod("changeRotationAngle:", &ZCIRotationInspector::changeRotationAngle);
        c.addMethod("changeFlipHorizontal:", &ZCIRotationInspector::changeFlipHorizontal);
        c.addMethod("changeFlipVertical:", &ZCIRotationInspector::changeFlipVertical);
        c.addMethod("changeAutoRotate:", &ZCIRotationInspector::changeAutoRotate);
        // The next three names must match the strings the dial passes to tell, which drops a
        // message its target does not answer to.
        c.addMethod("startRotation", &ZCIRotationInspector::startRotation);
        c.addMethod("changeRotationAngleByDelta:", &ZCIRotationInspector::changeRotationAngleByDelta);
        c.addMethod("finishRotation", &ZCIRotationInspector::finishRotation);
        return c;
    }();
    return defined;
}

// The remainder takes the sign of its left operand, so a negative one is lifted by 360: -90 gives
// 270, 725 gives 5 and -720 stays 0.
int ZCIRotationInspector::normalizedAngle(long long degrees)
{
    // A remainder, not a loop: a huge negative angle costs no more than a small one.
    long long r = degrees % 360;
    return static_cast<int>(r < 0 ? r + 360 : r);
}

void ZCIRotationInspector::setAngleButton(pf::Object* o)
{
    if (auto* button = dynamic_cast<pf::Button*>(o))
        m_angleButtons.emplace_back(button);
}

void ZCIRotationInspector::awakeFromNib()
{
    ZIViewOwner::awakeFromNib();
    addTriControl(m_rotationField.get());
    addTriControl(m_rotationControl.get());
    addTriControl(m_flipHButton.get());
    addTriControl(m_flipVButton.get());
    addTriControl(m_autoButton.get());
    // Without this the dial's messages would have no receiver and a drag would turn only the knob.
    if (m_rotationControl)
        m_rotationControl->setTarget(this);
}

// Conformance is tested before canRotate, so the second question goes only to objects that
// conform.
pf::Object* ZCIRotationInspector::inspectableObject(pf::Object& object)
{
    return ZCIRotationInspectee::conforms(object) && ZCIRotationInspectee::canRotate(object) ? &object
                                                                                             : nullptr;
}

// An object that can rotate but is not a graphic, or is locked, still shows its angle, with the
// controls disabled. The dial may get several objects in one reset and combines their answers
// itself.
void ZCIRotationInspector::inspectObject(pf::Object& object)
{
    auto* g = dynamic_cast<ZCGraphic*>(&object);
    bool enabled = g && !g->isLocked();
    int theta = ZCIRotationInspectee::theta(object);
    if (m_rotationField)
        m_rotationField->setEnabledIntValue(enabled, theta);
    if (m_rotationControl) {
        m_rotationControl->setEnabled(enabled);
        m_rotationControl->setRotationAngle(theta);
    }
    for (ZITriButton* flip : {m_flipHButton.get(), m_flipVButton.get()})
        if (flip)
            flip->setEnabled(enabled, 0);
    if (m_autoButton)
        m_autoButton->setEnabled(
            ZCIRotationInspectee::canAutoRotate(object) && !ZCIRotationInspectee::isAutoRotating(object), 0);
}

// The angle buttons are not registered in awakeFromNib, so they copy the dial's enabled state
// here, after the base class has ended its own part.
void ZCIRotationInspector::endInspection()
{
    ZCICanvasInspector::endInspection();
    bool enabled = m_rotationControl && m_rotationControl->isEnabled();
    for (const pf::Ref<pf::Button>& button : m_angleButtons)
        button->setEnabled(enabled);
}

namespace {
// Objects that are not graphics are left out, so the result can be shorter than the input; the
// order stays.
std::vector<pf::Ref<ZCGraphic>> graphicsOf(const std::vector<pf::Ref<pf::Object>>& objects)
{
    std::vector<pf::Ref<ZCGraphic>> graphics;
    for (const pf::Ref<pf::Object>& o : objects)
        if (auto* g = dynamic_cast<ZCGraphic*>(o.get()))
            graphics.emplace_back(g);
    return graphics;
}
} // namespace

namespace {
// A line is found through the vertex that joins it to a graphic, and groups are searched to any
// depth. Nothing removes duplicates: a line joined to two of the graphics is listed twice.
void addAttachedLines(const ZCGraphic& graphic, std::vector<pf::Ref<ZCGraphic>>& lines)
{
    for (const pf::Ref<ZCGraphic>& connection : graphic.connections())
        if (auto* vertex = dynamic_cast<ZCVertex*>(connection.get()); vertex && vertex->line())
            lines.emplace_back(vertex->line());
    if (const std::vector<pf::Ref<ZCGraphic>>* components = graphic.groupComponents())
        for (const pf::Ref<ZCGraphic>& component : *components)
            addAttachedLines(*component, lines);
}

// The lines attached to the graphics or to their components: a turn moves where they leave them.
std::vector<pf::Ref<ZCGraphic>> attachedLines(const std::vector<pf::Ref<ZCGraphic>>& graphics)
{
    std::vector<pf::Ref<ZCGraphic>> lines;
    for (const pf::Ref<ZCGraphic>& g : graphics)
        addAttachedLines(*g, lines);
    return lines;
}

// The graphics followed by their attached lines, which the multiple change then places again when
// it is made, undone and redone.
std::vector<pf::Ref<ZCGraphic>> withAttachedLines(std::vector<pf::Ref<ZCGraphic>> graphics)
{
    // attachedLines hands back a vector of its own before the loop begins, so appending to
    // graphics does not disturb the iteration.
    for (pf::Ref<ZCGraphic>& line : attachedLines(graphics))
        graphics.push_back(std::move(line));
    return graphics;
}
} // namespace

// Wraps one turn of all inspected objects in a single edit. The edit is built with the attached
// lines before anything moves, and each object's rotation change is created before its turn runs.
template <class Turn> void ZCIRotationInspector::turnAll(Turn turn)
{
    if (!canChange())
        return;
    std::vector<pf::Ref<pf::Object>> objects = inspectedObjects();
    ZCGraphicEdit edit = startChangeForObjects(withAttachedLines(graphicsOf(objects)));
    for (const pf::Ref<pf::Object>& o : objects)
        edit.recordPart(*ZCIRotationInspectee::rotationChange(*o), [&] { turn(*o); });
    edit.end();
}

void ZCIRotationInspector::changeRotationAngle(pf::Object* sender)
{
    if (!m_rotationControl || !m_rotationControl->isEnabled())
        return;
    auto* control = dynamic_cast<pf::Control*>(sender);
    if (!control)
        return;
    focusCanvasView();
    // The field supplies the typed number; any other control supplies its tag. The result is
    // normalized and written back, so typing 450 shows 90.
    long long typed = sender == m_rotationField.get() ? control->intValue() : control->tag();
    int angle = normalizedAngle(typed);
    if (m_rotationField)
        m_rotationField->setIntValue(angle);
    turnAll([angle](pf::Object& o) { ZCIRotationInspectee::rotateTo(o, angle); });
}

void ZCIRotationInspector::changeAutoRotate(pf::Object*)
{
    focusCanvasView();
    turnAll([](pf::Object& o) { ZCIRotationInspectee::autoRotate(o); });
}

void ZCIRotationInspector::changeFlipHorizontal(pf::Object* sender)
{
    focusCanvasView();
    if (ZCCanvasView* view = canvasView())
        view->flipHorizontal(sender);
}

void ZCIRotationInspector::changeFlipVertical(pf::Object* sender)
{
    focusCanvasView();
    if (ZCCanvasView* view = canvasView())
        view->flipVertical(sender);
}

// Sent by the dial before its first change. If changes are not allowed, m_rotation stays as it
// was.
void ZCIRotationInspector::startRotation()
{
    if (!canChange())
        return;
    std::vector<pf::Ref<pf::Object>> objects = inspectedObjects();
    // A drag that never ended is recorded before the next one starts, not made a part of it.
    m_rotation = nullptr;
    m_rotation = std::make_unique<ZCGraphicEdit>(canvasView(), withAttachedLines(graphicsOf(objects)));
    // The rotation changes are created before the first turn and held for the whole drag, since
    // the turning itself happens outside the edit's own calls.
    for (const pf::Ref<pf::Object>& o : objects)
        m_rotation->holdPart(*ZCIRotationInspectee::rotationChange(*o));
    for (const pf::Ref<ZCGraphic>& g : graphicsOf(objects))
        g->startRotation();
}

// Despite the name, this uses the dial's absolute angle and not its delta, so objects that began
// at different angles all end up at the same one. Without an edit opened by startRotation nothing
// turns.
void ZCIRotationInspector::changeRotationAngleByDelta(pf::Object* sender)
{
    auto* dial = dynamic_cast<ZCIRotationView*>(sender);
    if (!dial || !m_rotation)
        return;
    int angle = normalizedAngle(dial->rotationAngle());
    focusCanvasView();
    if (m_rotationField)
        m_rotationField->setIntValue(angle);
    for (const pf::Ref<pf::Object>& o : inspectedObjects())
        ZCIRotationInspectee::rotateTo(*o, angle);
    // The lines follow only after every object has turned, because their ends depend on where the
    // graphics now stand.
    for (const pf::Ref<ZCGraphic>& line : attachedLines(graphicsOf(inspectedObjects())))
        line->update();
    if (ZCCanvasView* view = canvasView())
        view->drawInvalid();
}

// The graphics finish their rotation before the edit is ended, and clearing the pointer makes a
// later change message do nothing until the next start.
void ZCIRotationInspector::finishRotation()
{
    if (!m_rotation)
        return;
    for (const pf::Ref<ZCGraphic>& g : graphicsOf(inspectedObjects()))
        g->finishRotation();
    if (ZCCanvasView* view = canvasView())
        view->drawInvalid();
    m_rotation->end();
    m_rotation = nullptr;
}
