/*
 * Drags an image around a window in a modal event loop that returns only when the mouse button
 * goes up. dragImage records the image, window, bounds and mouse offset, then enters runLoop,
 * which first waits for a real movement. Each later event then puts back the pixels saved under
 * the image, calls a hook, computes the new place, saves the pixels there and draws the image.
 * That order matters, because saving and restoring both work from the shared m_currentRect. The
 * rectangle dragger builds its image from a view's pixels and hands the hooks to a delegate.
 */
#include <ZeltFolio/ZDDragger.h>
#include <cmath>
#include <pf/Application.h>
#include <pf/Bundle.h>
#include <pf/Color.h>
#include <pf/Cursor.h>
#include <pf/GraphicsContext.h>
#include <pf/ImageRep.h>
#include <pf/PS.h>
#include <pf/RunLoop.h>
#include <pf/View.h>
#include <pf/Window.h>

namespace {

// Periodic events are left out here; runLoop adds them only when no mouse event is waiting.
constexpr pf::EventMask DragMask = pf::LeftMouseUpMask | pf::LeftMouseDraggedMask;

// Blocks without a time limit and takes the event off the queue, unlike the peek at the end of
// runLoop, which leaves it there.
pf::Ref<pf::Event> nextEvent(pf::EventMask mask)
{
    return pf::Application::shared().nextEvent(
        mask, pf::Application::DistantFuture, pf::RunLoopMode::EventTracking, true);
}

// Puts the window's flushing and mouse-moved setting back and stops periodic events, however the
// loop ends.
class LoopGuard {
public:
    explicit LoopGuard(pf::Window& window)
        : m_window(window)
        , m_acceptedMouseMoved(window.acceptsMouseMovedEvents())
    {
    }
    ~LoopGuard()
    {
        pf::Application::shared().stopPeriodicEvents();
        // Disabling nests, so the guard counts its own calls and undoes exactly those, even when a
        // hook throws between disableFlush and enableFlush.
        while (m_flushDisabled > 0) {
            m_window.enableFlushWindow();
            --m_flushDisabled;
        }
        m_window.setAcceptsMouseMovedEvents(m_acceptedMouseMoved);
    }
    LoopGuard(const LoopGuard&) = delete;
    LoopGuard& operator=(const LoopGuard&) = delete;

    void disableFlush()
    {
        m_window.disableFlushWindow();
        ++m_flushDisabled;
    }
    void enableFlush()
    {
        // Without a disable of its own the guard must not enable, or it would cancel one made
        // elsewhere.
        if (m_flushDisabled == 0)
            return;
        m_window.enableFlushWindow();
        --m_flushDisabled;
        m_window.flushWindow();
    }

private:
    pf::Window& m_window;
    bool m_acceptedMouseMoved;
    int m_flushDisabled{0};
};

// Stopping first makes the full delay run anew, so periodic events arrive only once the mouse has
// rested that long.
void startPeriodic()
{
    pf::Application& app = pf::Application::shared();
    app.stopPeriodicEvents();
    app.startPeriodicEvents(ZDDragger::PeriodicDelay, ZDDragger::PeriodicPeriod);
}

} // namespace

pf::Cursor* ZDDragger::linkCursor()
{
    // Looked up once per process; a failed lookup is kept as null too and is not tried again.
    static pf::Ref<pf::Cursor> cursor = []() -> pf::Ref<pf::Cursor> {
        // The host's image of that name first, else the library's own.
        pf::Ref<pf::Image> image = pf::Image::named("linkCursor");
        if (!image)
            if (auto path = pf::Bundle::forType(typeid(ZDDragger)).pathForImageResource("linkCursor"))
                image = pf::Image::fromFile(*path);
        if (!image)
            return nullptr;
        return pf::Cursor::make(image.get(), &pf::Color::black(), &pf::Color::white(), {0, 0});
    }();
    return cursor.get();
}

ZDDragger::ZDDragger()
    : m_backingImage(pf::Image::make())
{
}

ZDDragger& ZDDragger::setConstraint(int constraint)
{
    m_constraint = constraint;
    return *this;
}

ZDDragger& ZDDragger::setBorderBehaviour(int behaviour)
{
    m_borderBehaviour = behaviour;
    return *this;
}

void ZDDragger::setLinkCursor()
{
    if (pf::Cursor* cursor = linkCursor())
        cursor->set();
}

void ZDDragger::setArrowCursor()
{
    pf::Cursor::arrowCursor().set();
}

// The offset leads from the mouse to the image's origin: with the button pressed at (100, 50) and
// an offset of (-10, -5), the home point is (90, 45). Null bounds mean the content view's frame.
ZDDragger& ZDDragger::dragImage(
    pf::Image& image, pf::Window& window, const pf::Rect* bounds, pf::Event& mouseDown, pf::Point mouseOffset)
{
    m_dragImage = &image;
    m_window = &window;
    pf::View* content = window.contentView();
    m_boundingRect = bounds ? *bounds : (content ? content->frame() : pf::Rect{});
    m_mouseOffset = mouseOffset;
    pf::Point down = mouseDown.locationInWindow();
    m_homePoint = {down.x + mouseOffset.x, down.y + mouseOffset.y};
    m_currentRect = {m_homePoint, image.size()};
    runLoop(mouseDown);
    return *this;
}

// Tells a click from a drag by reading events until the mouse is more than 2 units from the start
// on either axis. From (10, 10), a move to (12, 12) keeps waiting and one to (13, 10) starts the
// drag; a release before that gives false.
bool ZDDragger::shouldDrag(pf::Event& mouseDown)
{
    pf::Window& window = *m_window.get();
    LoopGuard guard(window);
    window.setAcceptsMouseMovedEvents(true);
    pf::Point start = mouseDown.locationInWindow();
    for (;;) {
        pf::Ref<pf::Event> event = nextEvent(DragMask);
        if (!event || event->type() == pf::EventType::LeftMouseUp)
            return false;
        pf::Point at = event->locationInWindow();
        if (std::fabs(at.x - start.x) > 2 || std::fabs(at.y - start.y) > 2)
            return true;
    }
}

// Takes and returns a mouse location, not an image origin: the offset is added to test the image
// against the bounds and subtracted again at the end. A periodic event carries no new location, so
// the old point stands.
pf::Point ZDDragger::calcNewPoint(pf::Point point, pf::Event& event)
{
    if (event.type() == pf::EventType::Periodic)
        return point;
    pf::Rect moved = m_currentRect;
    pf::Point at = event.locationInWindow();
    // A constrained axis keeps the origin it has in m_currentRect.
    if (m_constraint != Vertical)
        moved.origin.x = at.x + m_mouseOffset.x;
    if (m_constraint != Horizontal)
        moved.origin.y = at.y + m_mouseOffset.y;
    const pf::Rect& bound = m_boundingRect;
    // The whole image has to fit; touching an edge still counts as inside.
    bool inside = moved.origin.x >= bound.origin.x && moved.origin.y >= bound.origin.y
        && moved.origin.x + moved.size.width <= bound.origin.x + bound.size.width
        && moved.origin.y + moved.size.height <= bound.origin.y + bound.size.height;
    if (!inside) {
        if (m_borderBehaviour == Clamp) {
            // With low 0, span 100 and extent 30, an origin of 80 would end at 110, so it becomes
            // 70.
            auto clamp = [](float origin, float extent, float low, float span) {
                if (origin < low)
                    return low;
                if (origin + extent > low + span)
                    return low + span - extent;
                return origin;
            };
            moved.origin.x = clamp(moved.origin.x, moved.size.width, bound.origin.x, bound.size.width);
            moved.origin.y = clamp(moved.origin.y, moved.size.height, bound.origin.y, bound.size.height);
        } else if (m_borderBehaviour == SendHome) {
            // Taking the offset off the home point gives the mouse-down location, so the image
            // jumps back to its start for as long as it would lie outside.
            return {m_homePoint.x - m_mouseOffset.x, m_homePoint.y - m_mouseOffset.y};
        }
    }
    return {moved.origin.x - m_mouseOffset.x, moved.origin.y - m_mouseOffset.y};
}

// Runs after the hooks and reads the image's size again, so a hook may resize the image. The
// pixels have to be saved after this, or they would not cover the new rectangle.
void ZDDragger::updatePosition(pf::Event& event)
{
    m_currentPoint = calcNewPoint(m_currentPoint, event);
    m_currentRect.origin = {m_currentPoint.x + m_mouseOffset.x, m_currentPoint.y + m_mouseOffset.y};
    if (pf::Image* image = m_dragImage.get())
        m_currentRect.size = image->size();
}

// Must run before the image is drawn at the new place, or the image itself would end up in the
// saved pixels.
void ZDDragger::saveBacking()
{
    pf::Window& window = *m_window.get();
    m_backingImage = pf::Image::make(m_currentRect.size);
    if (pf::Ref<pf::BitmapImageRep> pixels
        = pf::BitmapImageRep::fromContext(window.graphicsContext(), m_currentRect))
        m_backingImage->addRepresentation(*pixels);
}

// Draws both the dragged image and the saved pixels at m_currentRect, so a restore has to come
// before updatePosition moves that rectangle.
void ZDDragger::drawImage(pf::Image& image)
{
    pf::View* content = m_window.get()->contentView();
    if (!content)
        return;
    content->lockFocus();
    image.compositeToPoint(
        content->convertPoint(m_currentRect.origin, nullptr), pf::CompositingOperation::SourceOver);
    content->unlockFocus();
}

void ZDDragger::runLoop(pf::Event& mouseDown)
{
    // Keeps the dragger alive should a hook drop the last other reference to it.
    pf::Ref<ZDDragger> keep(this);
    pf::Window& window = *m_window.get();
    pf::Image& image = *m_dragImage.get();
    LoopGuard guard(window);
    if (!shouldDrag(mouseDown))
        return;
    // The guard inside shouldDrag has just put this setting back, so it is turned on again.
    window.setAcceptsMouseMovedEvents(true);

    updatePosition(mouseDown);
    guard.disableFlush();
    // Set before the first hook and renewed only after a move is drawn, so imageDragged can still
    // compare its event with the previous location.
    m_lastLocation = mouseDown.locationInWindow();
    beginningDrag(mouseDown);
    saveBacking();
    drawImage(image);
    guard.enableFlush();

    pf::Application& app = pf::Application::shared();
    pf::Ref<pf::Event> event = nextEvent(DragMask);
    while (event && event->type() != pf::EventType::LeftMouseUp) {
        bool periodic = event->type() == pf::EventType::Periodic;
        // Every move, queued or awaited, puts the periodic events off again.
        if (!periodic)
            startPeriodic();
        // Held back so that erasing and redrawing reach the screen in one step, without flicker.
        guard.disableFlush();
        // The image leaves the window before the hooks run, so whatever they scroll or draw is not
        // mixed with it.
        drawImage(*m_backingImage);
        if (periodic) {
            timerEvent(*event);
            window.graphicsContext().flush();
        } else {
            imageDragged(*event);
        }
        updatePosition(*event);
        saveBacking();
        drawImage(image);
        if (!periodic)
            m_lastLocation = event->locationInWindow();
        imageDidDrag(*event);
        guard.enableFlush();
        // Peeks without waiting: a queued move or release goes first, and a periodic event is
        // accepted only when there is none.
        event = app.nextEvent(DragMask, 0, pf::RunLoopMode::EventTracking, false)
            ? nextEvent(DragMask)
            : nextEvent(DragMask | pf::PeriodicMask);
    }
    app.stopPeriodicEvents();
    drawImage(*m_backingImage);
    setArrowCursor();
    // By now the image is gone from the window; the drop hook is skipped if the loop ended without
    // an event.
    if (event)
        imageDropped(*event);
    window.flushWindow();
}

// Rectangle drags.

pf::Image& ZDRectDragger::sharedDragImage()
{
    // Shared by all rectangle drags, so its content lasts only until the next dragImageInRect.
    static pf::Ref<pf::Image> image = pf::Image::make({1, 1});
    return *image;
}

ZDRectDragger& ZDRectDragger::dragImageInRect(const pf::Rect& rect, pf::View& view,
    const pf::Rect& boundingRect, pf::Event& mouseDown, pf::Color& holeColor)
{
    pf::Ref<ZDRectDragger> keep(this);
    pf::Window* window = view.window();
    if (!window || !window->contentView())
        return *this;
    pf::View& content = *window->contentView();
    pf::Image& image = sharedDragImage();
    // The extra 2 units make room for the shadow: a 100 by 40 rectangle gives a 102 by 42 image,
    // with the shadow at (2, 0) and the pixels at (0, 2).
    image.setSize({rect.size.width + 2, rect.size.height + 2});

    pf::Rect bounds = view.convertRectToView(boundingRect, nullptr);
    // In bounds smaller than the image no position would count as inside, so they grow to at least
    // its size.
    bounds.size.width = std::max(bounds.size.width, image.size().width);
    bounds.size.height = std::max(bounds.size.height, image.size().height);

    pf::Rect inWindow = view.convertRectToView(rect, nullptr);
    // Walks a copy, since removing a representation changes the image's own list.
    for (const pf::Ref<pf::ImageRep>& rep : std::vector(image.representations()))
        image.removeRepresentation(*rep);
    image.recache();
    // Has to be read before the hole is painted over the same area.
    pf::Ref<pf::BitmapImageRep> pixels = pf::BitmapImageRep::fromContext(window->graphicsContext(), inWindow);
    image.lockFocus();
    pf::ps::compositerect({{0, 0}, image.size()}, pf::CompositingOperation::Clear);
    pf::ps::setalpha(0.5);
    pf::ps::setgray(0);
    pf::ps::rectfill({{2, 0}, rect.size});
    pf::ps::setalpha(1);
    if (pixels)
        pixels->drawAtPoint({0, 2});
    image.unlockFocus();

    pf::Point down = mouseDown.locationInWindow();
    pf::Point offset{inWindow.origin.x - down.x, inWindow.origin.y - down.y};

    bool paintsHole = !holeColor.isEqual(pf::Color::clear());
    pf::Rect hole = content.convertRect(rect, &view);
    if (paintsHole) {
        content.lockFocus();
        holeColor.set();
        pf::ps::rectfill(hole);
        content.unlockFocus();
    }
    dragImage(image, *window, &bounds, mouseDown, offset);
    // Needed after a mere click as well, because the hole was painted before the drag threshold
    // was tested.
    if (paintsHole)
        content.displayRect(hole);
    return *this;
}

// Called with the image out of the window and before the position changes.
void ZDRectDragger::imageDragged(pf::Event& event)
{
    if (m_delegate)
        m_delegate->draggerWillDrag(*this, event);
}

// Called after moves and periodic events alike, once the image is drawn but before the window is
// flushed.
void ZDRectDragger::imageDidDrag(pf::Event& event)
{
    if (m_delegate)
        m_delegate->draggerDidDrag(*this, event);
}

void ZDRectDragger::imageDropped(pf::Event& event)
{
    if (m_delegate)
        m_delegate->draggerDropped(*this, event);
}

// Takes the place of imageDragged when the event is periodic.
void ZDRectDragger::timerEvent(pf::Event& event)
{
    if (m_delegate)
        m_delegate->draggerTimerEvent(*this, event);
}
