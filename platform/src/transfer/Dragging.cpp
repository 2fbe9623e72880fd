/*
 * Runs a drag from the mouse-down to the drop, and records which views take which pasteboard
 * types. dragImage makes a session and feeds it the pointer's positions. moveTo finds the
 * destination under the pointer and tells views when the drag enters, updates or leaves, while
 * drop asks the last destination to take the data. Outside the application's windows the window
 * server may take the drag over, and followPointer, dropAtPointer and endElsewhere let the session
 * be driven from outside the loop.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <pf/Application.h>
#include <pf/Class.h>
#include <pf/Dragging.h>
#include <pf/Event.h>
#include <pf/Image.h>
#include <pf/Pasteboard.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

namespace pf {

namespace {

struct Registration {
    Weak<View> view;
    std::vector<std::string> types;
};

// By address; an entry whose view has gone is stale, whatever view took the address since.
std::map<const View*, Registration>& registrations()
{
    static std::map<const View*, Registration> byView;
    return byView;
}

Registration* registrationOf(const View& view)
{
    auto& byView = registrations();
    auto found = byView.find(&view);
    if (found == byView.end())
        return nullptr;
    // Erasing the stale entry lets registerForDraggedTypes start afresh for the new view instead
    // of adding to a dead view's types.
    if (found->second.view.get() != &view) {
        byView.erase(found);
        return nullptr;
    }
    return &found->second;
}

bool takesAnyOf(const View& view, const std::vector<std::string>& offered)
{
    const Registration* registration = registrationOf(view);
    if (!registration)
        return false;
    return std::any_of(offered.begin(), offered.end(), [registration](const std::string& type) {
        return std::find(registration->types.begin(), registration->types.end(), type)
            != registration->types.end();
    });
}

DraggingDestination* destinationOf(View* view)
{
    // The cast gives null both for a null view and for a view that is no DraggingDestination, so
    // callers need one test.
    return dynamic_cast<DraggingDestination*>(view);
}

int nextSequenceNumber()
{
    static int last = 0;
    return ++last;
}

Point screenLocation(const Event& event)
{
    // Without a window, the event's location is taken to be in screen coordinates already.
    Window* window = event.window();
    return window ? window->convertBaseToScreen(event.locationInWindow()) : event.locationInWindow();
}

// Moves are at most this long when the image slides.
constexpr float SlideStep = 40;

} // namespace

void registerForDraggedTypes(View& view, const std::vector<std::string>& types)
{
    // Views that die without unregistering leave entries behind, so each registration sweeps them
    // out first.
    std::erase_if(registrations(), [](const auto& entry) { return !entry.second.view; });
    Registration* registration = registrationOf(view);
    if (!registration)
        registration = &(registrations()[&view] = Registration{Weak<View>(&view), {}});
    // Registering again adds to the earlier types, and a type already there is not added twice.
    for (const auto& type : types) {
        if (std::find(registration->types.begin(), registration->types.end(), type)
            == registration->types.end())
            registration->types.push_back(type);
    }
}

void unregisterDraggedTypes(View& view)
{
    if (registrationOf(view))
        registrations().erase(&view);
}

std::vector<std::string> registeredDraggedTypes(const View& view)
{
    const Registration* registration = registrationOf(view);
    return registration ? registration->types : std::vector<std::string>{};
}

DraggingSession::DraggingSession(Pasteboard& pasteboard, Object* source, DragOperation mask, Image* image)
    : m_pasteboard(&pasteboard)
    , m_source(source)
    , m_image(image)
    , m_mask(mask)
    , m_sequenceNumber(nextSequenceNumber())
{
}

DraggingSession::~DraggingSession() = default;

Ref<DraggingSession> DraggingSession::make(
    Pasteboard& pasteboard, Object* source, std::optional<DragOperation> mask, Image* image)
{
    // Without a mask the source is asked for one. A source that is null or no DraggingSource gives
    // None, and then no destination can receive the drop.
    if (!mask) {
        auto* answering = dynamic_cast<DraggingSource*>(source);
        mask = answering ? answering->draggingSourceOperationMaskForLocal(true) : dragop::None;
    }
    return pf::make<DraggingSession>(pasteboard, source, *mask, image);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(DraggingSession, Object);

Pasteboard* DraggingSession::draggingPasteboard() const
{
    return m_pasteboard.get();
}

Image* DraggingSession::draggedImage() const
{
    return m_image.get();
}

View* DraggingSession::destination() const
{
    return m_destination.get();
}

Window* DraggingSession::draggingDestinationWindow() const
{
    return m_window.get();
}

void DraggingSession::slideDraggedImageTo(Point point)
{
    m_slideTarget = point;
}

void DraggingSession::moveTo(Point pointer, Window* window)
{
    m_end = pointer;
    Point image{pointer.x + m_imageOffset.width, pointer.y + m_imageOffset.height};
    View* target = nullptr;
    if (window && window->contentView()) {
        // Read once for the whole walk up the view tree, since types() may call on the clipboard
        // each time.
        std::vector<std::string> offered = m_pasteboard->types();
        for (View* view = window->contentView()->hitTest(window->convertScreenToBase(pointer)); view;
             view = view->superview()) {
            // The innermost view that qualifies wins. A view that is registered but is no
            // DraggingDestination is passed over, and its superviews still get their chance.
            if (destinationOf(view) && takesAnyOf(*view, offered)) {
                target = view;
                break;
            }
        }
    }
    // The positions are set before any destination is called, because the callbacks receive this
    // session and may ask it where the drag is.
    m_window = window;
    m_location = window ? window->convertScreenToBase(pointer) : pointer;
    m_imageLocation = window ? window->convertScreenToBase(image) : image;

    // A callback may let go of the last other reference to the session, which is still used after
    // the call.
    Ref<DraggingSession> protect{*this};
    Ref<View> previous = m_destination.strong();
    if (target != previous.get()) {
        if (previous)
            destinationOf(previous.get())->draggingExited(*this);
        m_destination = target;
        // The previous view's answer must not carry over, neither to a new target nor to a place
        // without one.
        m_offered = dragop::None;
        if (target) {
            Ref<View> keep{target};
            m_offered = destinationOf(target)->draggingEntered(*this);
        }
    } else if (target) {
        // A destination that gives no answer here leaves its last one in force.
        if (std::optional<DragOperation> answer = destinationOf(target)->draggingUpdated(*this))
            m_offered = *answer;
    }
}

DragOperation DraggingSession::followPointer(Point screenPoint, Window* window)
{
    moveTo(screenPoint, window);
    return m_destination ? m_offered & m_mask : dragop::None;
}

DragOperation DraggingSession::dropAtPointer()
{
    drop(false);
    return m_operation;
}

void DraggingSession::endElsewhere(DragOperation operation)
{
    // The first ending counts: once dropped or ended, the session keeps its result.
    if (m_finished)
        return;
    m_finished = true;
    m_operation = operation & m_mask;
    m_destination = nullptr;
}

void DraggingSession::drop(bool slideBack)
{
    Ref<DraggingSession> protect{*this};
    // Set before the destination is called, so that an endElsewhere arriving from a callback
    // changes nothing.
    m_finished = true;
    Ref<View> target = m_destination.strong();
    DragOperation operation = m_offered & m_mask;
    bool deposited = false;
    if (target && operation != dragop::None) {
        DraggingDestination& destination = *destinationOf(target.get());
        // Each step runs only if the one before it agreed, and only a successful perform counts as
        // a deposit.
        if (destination.prepareForDragOperation(*this) && destination.performDragOperation(*this)) {
            destination.concludeDragOperation(*this);
            deposited = true;
        }
    } else if (target) {
        // A destination that offered nothing the mask allows sees the drag leave instead of a
        // drop.
        destinationOf(target.get())->draggingExited(*this);
    }
    m_operation = deposited ? operation : dragop::None;
    // After the drag, destination() therefore names a view only if that view took the data.
    if (!deposited)
        m_destination = nullptr;
    Point image{m_end.x + m_imageOffset.width, m_end.y + m_imageOffset.height};
    // A target set through slideDraggedImageTo wins over sliding back, even after a successful
    // drop.
    if (m_slideTarget)
        slide(image, *m_slideTarget);
    else if (!deposited && slideBack)
        slide(image, m_start);
}

void DraggingSession::slide(Point from, Point to)
{
    float dx = to.x - from.x;
    float dy = to.y - from.y;
    // For a distance of 100 this is ceil(2.5), so 3 steps: a third of the way, two thirds, and the
    // end. With no distance there are 0 steps and nothing is recorded.
    auto steps = static_cast<int>(std::ceil(std::hypot(dx, dy) / SlideStep));
    for (int step = 1; step < steps; ++step) {
        float part = static_cast<float>(step) / static_cast<float>(steps);
        m_slidePositions.push_back({from.x + dx * part, from.y + dy * part});
    }
    // The end point is added as given, so rounding in the fractions cannot leave the image beside
    // it.
    if (steps > 0)
        m_slidePositions.push_back(to);
}

Ref<DraggingSession> dragImage(View& view, Image* image, Point at, Size /*offset*/, Event& mouseDown,
    Pasteboard& pasteboard, Object* source, bool slideBack)
{
    Ref<View> protect{view};
    Ref<DraggingSession> session = DraggingSession::make(pasteboard, source, std::nullopt, image);
    Window* window = view.window();
    Point corner = view.convertPointToView(at, nullptr);
    session->m_start = window ? window->convertBaseToScreen(corner) : corner;
    Point pointer = screenLocation(mouseDown);
    // An image corner at (100, 100) with the pointer at (110, 120) gives (-10, -20), which moveTo
    // and drop add to the pointer to find the image.
    session->m_imageOffset = {session->m_start.x - pointer.x, session->m_start.y - pointer.y};
    session->m_end = pointer;

    Application& application = Application::shared();
    bool takenOver = false;
    for (;;) {
        Ref<Event> event = application.nextEvent(LeftMouseDraggedMask | LeftMouseUpMask,
            Application::DistantFuture, RunLoopMode::EventTracking, true);
        // Once the display carries the drag, it follows the pointer and tells the session how the
        // drag ended before the button goes up.
        if (!takenOver) {
            Point location = screenLocation(*event);
            int under = WindowServer::shared().windowNumberAt(location);
            session->moveTo(location, under ? application.windowWithNumber(under) : nullptr);
            // Only a drag event over none of the application's windows is offered to the window
            // server. A button going up must still be handled here as the drop.
            takenOver = !under && event->type() == EventType::LeftMouseDragged
                && WindowServer::shared().takeOverDrag(*session);
        }
        if (event->type() != EventType::LeftMouseUp)
            continue;
        // A session already finished must not drop a second time. What remains is the slide back,
        // which endElsewhere does not do and dropAtPointer turns off.
        if (!session->m_finished)
            session->drop(slideBack);
        else if (takenOver && session->m_operation == dragop::None && slideBack)
            session->slide({session->m_end.x + session->m_imageOffset.width,
                               session->m_end.y + session->m_imageOffset.height},
                session->m_start);
        return session;
    }
}

} // namespace pf
