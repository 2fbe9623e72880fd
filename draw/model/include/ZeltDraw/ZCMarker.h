#pragma once

#include <ZeltBase/ZGObject.h>
#include <array>
#include <optional>
#include <pf/Geometry.h>
#include <pf/Image.h>
#include <pf/Selector.h>
#include <pf/Weak.h>
#include <vector>

class ZCCanvas;
class ZCGraphic;
class ZCMarkerCollection;
namespace pf {
class Event;
}

// A small clickable picture beside a graphic, like a button with up to three states, each with a
// normal and a pressed image. A click steps it to its next state and sends its action to its target.
// Markers are not archived: a graphic that has them makes them again when it is initialised.
class ZCMarker : public ZGObject {
public:
    PF_CLASS();
    static pf::Ref<ZCMarker> marker() { return pf::make<ZCMarker>(); }

    ZCMarkerCollection* collection() const { return m_collection.get(); }
    void setCollection(ZCMarkerCollection* collection) { m_collection = collection; }
    ZCCanvas* canvas() const;
    // Kept for the host; the marker never messages it. Not retained, like the target.
    pf::Object* delegate() const { return m_delegate.get(); }
    void setDelegate(pf::Object* delegate) { m_delegate = delegate; }
    pf::Object* target() const { return m_target.get(); }
    void setTarget(pf::Object* target) { m_target = target; }
    const std::optional<pf::Selector>& action() const { return m_action; }
    void setAction(std::optional<pf::Selector> action) { m_action = action; }

    int state() const { return m_state; }
    // Kept within 0 to 2, and down to the nearest state below that has an image (0 at the least).
    void setState(int state);
    // The state a click steps to: the next of the three, round, that has an image.
    int stateAfterState(int state) const;

    pf::Point origin() const { return m_origin; }
    void setOrigin(pf::Point origin) { m_origin = origin; }
    pf::Size size() const { return m_size; }
    pf::Rect bounds() const { return {m_origin, m_size}; }
    bool visibleWhenUnselected() const { return m_visibleWhenUnselected; }
    void setVisibleWhenUnselected(bool flag) { m_visibleWhenUnselected = flag; }
    bool visibleWhenLocked() const { return m_visibleWhenLocked; }
    void setVisibleWhenLocked(bool flag) { m_visibleWhenLocked = flag; }

    // The state 0 image sets the marker's size. A state outside 0 to 2 is a programming error.
    void setImage(pf::Image*, int state);
    // The pressed image of a state.
    void setAltImage(pf::Image*, int state);
    pf::Image* image(int state) const;
    pf::Image* altImage(int state) const;

    bool hit(pf::Point p) const { return pf::pointInRect(p, bounds()); }
    virtual void draw() { drawState(m_state, false); }
    void drawState(int state, bool pressed);
    // Follows the mouse in the canvas's current display view until it goes up, showing the pressed
    // image while it is inside; a release inside steps the state and sends the action.
    void trackEvent(pf::Event&);

private:
    bool validState(int state) const;

    pf::Weak<pf::Object> m_delegate;
    pf::Weak<ZCMarkerCollection> m_collection;
    int m_state{0};
    pf::Weak<pf::Object> m_target;
    std::optional<pf::Selector> m_action;
    pf::Point m_origin;
    std::array<pf::Ref<pf::Image>, 3> m_images;
    std::array<pf::Ref<pf::Image>, 3> m_altImages;
    pf::Size m_size;
    bool m_visibleWhenUnselected{false};
    bool m_visibleWhenLocked{true};
};

// The markers of one graphic, stacked downward from the collection's origin, 4 points apart, to
// the left of the graphic's frame.
class ZCMarkerCollection : public ZGObject {
public:
    PF_CLASS();
    static pf::Ref<ZCMarkerCollection> collectionWithCanvas(ZCCanvas* canvas);

    ZCCanvas* canvas() const;
    // First to last; walk it backwards for the reverse order.
    const std::vector<pf::Ref<ZCMarker>>& markers() const { return m_markers; }
    pf::Rect bounds() const { return m_bounds; }
    void addMarker(ZCMarker&);
    void removeMarker(ZCMarker&);
    // Moves the collection, not its markers.
    void setOrigin(pf::Point origin) { m_bounds.origin = origin; }
    void positionMarkers();
    // Beside the graphic's frame, then the markers in their places.
    void positionFor(ZCGraphic&);

private:
    void updateBoundsSize();

    pf::Weak<ZCCanvas> m_canvas;
    std::vector<pf::Ref<ZCMarker>> m_markers;
    pf::Rect m_bounds;
};
