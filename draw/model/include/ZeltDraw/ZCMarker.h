#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Geometry.h>
#include <vector>

class ZCGraphic;

// A clickable mark drawn beside a graphic. The marker classes refine what it shows and does.
class ZCMarker : public ZGObject {
public:
    static pf::Class& classObject();
    const pf::Class& objectClass() const override;

    virtual pf::Rect bounds() const { return m_bounds; }
    void setBounds(const pf::Rect& bounds) { m_bounds = bounds; }
    virtual bool visibleWhenUnselected() const { return true; }
    virtual bool visibleWhenLocked() const { return true; }
    virtual void draw() { }
    virtual bool hit(pf::Point p) const { return pf::mouseInRect(p, bounds(), true); }

private:
    pf::Rect m_bounds;
};

// The markers of one graphic, in order.
class ZCMarkerCollection : public ZGObject {
public:
    static pf::Class& classObject();
    const pf::Class& objectClass() const override;

    const std::vector<pf::Ref<ZCMarker>>& markers() const { return m_markers; }
    void addMarker(ZCMarker& marker) { m_markers.emplace_back(&marker); }
    // The union of the markers' bounds.
    virtual pf::Rect bounds() const;
    // Places the markers beside the graphic after its frame changed.
    virtual void positionFor(ZCGraphic&) { }

private:
    std::vector<pf::Ref<ZCMarker>> m_markers;
};
