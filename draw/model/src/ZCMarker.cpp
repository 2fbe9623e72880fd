/*
 * Runs small image buttons that stand in a column to the left of a graphic and step through up to
 * three states when clicked. The plain image for state 0 fixes a marker's size, and the collection
 * adds up those sizes as markers come and go, so images should be in place before addMarker.
 * positionFor then hangs the column on a graphic's frame and hands each marker its origin. A click
 * is followed in a nested event loop, after which the marker changes state, messages its target
 * and has the canvas redraw it.
 */
#include <ZeltDraw/ZCCanvas.h>
#include <ZeltDraw/ZCCanvasDisplayer.h>
#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCMarker.h>
#include <algorithm>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Event.h>
#include <pf/PS.h>
#include <pf/View.h>
#include <pf/Window.h>

// Marker ----------------------------------------------------------------------------------------------

PF_DEFINE_CLASS(ZCMarker, ZGObject);

ZCCanvas* ZCMarker::canvas() const
{
    ZCMarkerCollection* collection = m_collection.get();
    return collection ? collection->canvas() : nullptr;
}

bool ZCMarker::validState(int state) const
{
    if (state >= 0 && state <= 2)
        return true;
    // If the failure handler returns, the false result makes the setters leave their images
    // untouched. The getters answer a bad state with null and report nothing.
    pf::handleAssertionFailure(
        {"setImage:forState:", "ZCMarker", __LINE__, "Attempt to set image for invalid state"});
    return false;
}

void ZCMarker::setImage(pf::Image* image, int state)
{
    if (!validState(state))
        return;
    m_images[static_cast<std::size_t>(state)] = image;
    // Clearing the state 0 image makes the size zero; images for states 1 and 2 have no effect on
    // it.
    if (state == 0)
        m_size = image ? image->size() : pf::ZeroSize;
}

void ZCMarker::setAltImage(pf::Image* image, int state)
{
    if (!validState(state))
        return;
    m_altImages[static_cast<std::size_t>(state)] = image;
}

pf::Image* ZCMarker::image(int state) const
{
    return state >= 0 && state <= 2 ? m_images[static_cast<std::size_t>(state)].get() : nullptr;
}

pf::Image* ZCMarker::altImage(int state) const
{
    return state >= 0 && state <= 2 ? m_altImages[static_cast<std::size_t>(state)].get() : nullptr;
}

void ZCMarker::setState(int state)
{
    // Drawing and stepping index the images by the state.
    state = std::clamp(state, 0, 2);
    // Falls back to the nearest lower state that has an image: with images for 0 and 1, a request
    // for 5 is clamped to 2 and ends at 1. State 0 is accepted even without an image.
    while (state > 0 && !image(state))
        --state;
    m_state = state;
}

int ZCMarker::stateAfterState(int state) const
{
    for (int step = 1; step <= 2; ++step) {
        // Adding 3 before the second remainder keeps the index in 0 to 2 for a negative state too.
        // With images for 0 and 2, state 0 tries 1, finds nothing and returns 2.
        int next = ((state + step) % 3 + 3) % 3;
        if (image(next))
            return next;
    }
    return state;
}

void ZCMarker::drawState(int state, bool pressed)
{
    pf::Image* picture = pressed ? altImage(state) : image(state);
    if (picture)
        picture->compositeToPoint(
            {m_origin.x, m_origin.y + m_size.height}, pf::CompositingOperation::SourceOver);
}

void ZCMarker::trackEvent(pf::Event&)
{
    ZCCanvas* canvas = this->canvas();
    ZCCanvasDisplayer* displayer = canvas ? canvas->currentDisplayView() : nullptr;
    auto* view = displayer ? dynamic_cast<pf::View*>(&displayer->displayerObject()) : nullptr;
    pf::Window* window = view ? view->window() : nullptr;
    if (!window)
        return;
    // The action may take this marker out of its collection, so the reference keeps it alive until
    // the method ends.
    pf::Ref<ZCMarker> keep(this);
    pf::Rect r = bounds();
    auto show = [&](bool pressed) {
        view->lockFocus();
        pf::ps::setgray(pf::gray::White);
        pf::ps::rectfill(r);
        drawState(m_state, pressed);
        view->unlockFocus();
        window->flushWindow();
    };
    // Tracking assumes the press began on the marker, so it is shown pressed at once and redrawn
    // only when the pointer crosses its edge.
    bool inside = true;
    show(true);
    for (;;) {
        pf::Ref<pf::Event> event = window->nextEvent(pf::LeftMouseUpMask | pf::LeftMouseDraggedMask);
        bool hitNow = hit(view->convertPoint(event->locationInWindow(), nullptr));
        if (hitNow != inside) {
            show(hitNow);
            inside = hitNow;
        }
        if (event->type() == pf::EventType::LeftMouseUp)
            break;
    }
    if (!inside)
        return;
    // The state changes before the message goes out, so the target already sees the new one.
    setState(stateAfterState(m_state));
    if (pf::Object* target = m_target.get(); target && m_action)
        target->perform(*m_action, this);
    // Looked up again because the action may have detached the marker, leaving it no canvas.
    if (ZCCanvas* current = this->canvas()) {
        current->invalidateRect(bounds());
        current->drawInvalid();
    }
}

// Collection ------------------------------------------------------------------------------------------

PF_DEFINE_CLASS(ZCMarkerCollection, ZGObject);

pf::Ref<ZCMarkerCollection> ZCMarkerCollection::collectionWithCanvas(ZCCanvas* canvas)
{
    pf::Ref<ZCMarkerCollection> collection = pf::make<ZCMarkerCollection>();
    collection->m_canvas = canvas;
    return collection;
}

ZCCanvas* ZCMarkerCollection::canvas() const
{
    return m_canvas.get();
}

void ZCMarkerCollection::addMarker(ZCMarker& marker)
{
    m_markers.emplace_back(&marker);
    marker.setCollection(this);
    updateBoundsSize();
}

void ZCMarkerCollection::removeMarker(ZCMarker& marker)
{
    // Erasing may drop the last reference, yet the marker is still used below.
    pf::Ref<ZCMarker> keep(&marker);
    std::erase_if(m_markers, [&](const pf::Ref<ZCMarker>& m) { return m.get() == &marker; });
    marker.setCollection(nullptr);
    updateBoundsSize();
}

void ZCMarkerCollection::updateBoundsSize()
{
    // With no markers the size stays as it was.
    if (m_markers.empty())
        return;
    // The first height is the start value, so gaps fall only between markers: heights 10, 12 and 8
    // give 10 + 16 + 12 = 38.
    pf::Size size{0, m_markers.front()->size().height};
    for (std::size_t i = 0; i < m_markers.size(); ++i) {
        pf::Size marker = m_markers[i]->size();
        if (i > 0)
            size.height += marker.height + 4;
        size.width = std::max(size.width, marker.width);
    }
    m_bounds.size = size;
}

void ZCMarkerCollection::positionMarkers()
{
    float y = m_bounds.origin.y;
    for (const pf::Ref<ZCMarker>& marker : m_markers) {
        marker->setOrigin({m_bounds.origin.x, y});
        // The gap of 4 must equal the one in updateBoundsSize, or the column outgrows its bounds.
        y += marker->size().height + 4;
    }
}

void ZCMarkerCollection::positionFor(ZCGraphic& graphic)
{
    pf::Rect frame = graphic.frameBounds();
    // With a frame starting at x 200 and a column 16 wide, the column starts at 180. The origin
    // has to be set before the markers are laid out from it.
    setOrigin({frame.minX() - m_bounds.size.width - 4, frame.minY()});
    positionMarkers();
}
