#pragma once

#include <ZeltDraw/ZCGraphic.h>
#include <ZeltDraw/ZCGraphicEdit.h>
#include <memory>
#include <optional>
#include <pf/Object.h>
#include <pf/Selector.h>
#include <pf/Weak.h>
#include <vector>

class ZCCanvasView;
class ZCVertex;
namespace pf {
class Event;
}

// A gesture that runs its own event loop inside a press: the events of a mask, each handed to an
// action (a named method of the mode object), with periodic events of its own and a hit test cached
// per event. One shared instance per class; the loop runs while a view is set, and stop() ends it.
class ZCCanvasMode : public pf::Object {
public:
    static ZCCanvasMode& instanceWithView(ZCCanvasView&);
    PF_CLASS();

    ZCCanvasMode();
    ~ZCCanvasMode() override;

    ZCCanvasView* view() const { return m_view.get(); }
    void setView(ZCCanvasView* view) { m_view = view; }
    unsigned mask() const { return m_mask; }
    void setMask(unsigned mask) { m_mask = mask; }
    std::optional<pf::Selector> action() const { return m_action; }
    void setAction(std::optional<pf::Selector> action) { m_action = action; }
    void setMask(unsigned mask, pf::Selector action)
    {
        m_mask = mask;
        m_action = action;
    }
    pf::Event* event() const { return m_event.get(); }
    bool timerRunning() const { return m_timerRunning; }

    // The mouse in the view's coordinates, for the current event.
    pf::Point location() const;
    virtual std::vector<pf::Ref<ZCGraphic>> hitDetectObjects() const;
    // The first graphic claiming the point, asked as unselected.
    static ZCGraphic* graphicInEnumerator(const std::vector<pf::Ref<ZCGraphic>>&, pf::Point);
    // The graphic under the current event, descending into groups; a locked one counts as none.
    ZCGraphic* graphicAtEvent();

    // Runs the loop; an exception inside it ends the loop, closes what it opened and is reported.
    virtual void processEvent(pf::Event&);
    void processNextEvent();
    virtual void stop();
    void startPeriodicEvents(double delay, double period);
    void stopPeriodicEvents();

protected:
    void setEvent(pf::Event* event);

private:
    pf::Weak<ZCCanvasView> m_view;
    unsigned m_mask{15};
    std::optional<pf::Selector> m_action;
    pf::Ref<pf::Event> m_event;
    bool m_timerRunning{false};
    bool m_graphicInvalid{true};
    pf::Ref<ZCGraphic> m_graphic;
};

// The vertex mode: a press on a movable vertex drags it with the move gesture; a press on a line
// inserts a corner there and drives it to the mouse every 0.1 s until the release, as one change.
class ZCVertexMode : public ZCCanvasMode {
public:
    static ZCVertexMode& instanceWithView(ZCCanvasView&);
    PF_CLASS();

    void processEvent(pf::Event&) override;
    void vertexEvent(pf::Object*);
    void moveVertex();
    void endEvents();
    void stop() override;
    ZCVertex* vertex() const { return m_vertex.get(); }

private:
    pf::Ref<ZCVertex> m_vertex;
    std::unique_ptr<ZCGraphicEdit> m_edit;
};
