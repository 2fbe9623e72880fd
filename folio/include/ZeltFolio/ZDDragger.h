#pragma once

#include <pf/Event.h>
#include <pf/Geometry.h>
#include <pf/Image.h>
#include <pf/Weak.h>

namespace pf {
class Color;
class Cursor;
class View;
class Window;
} // namespace pf

// Moves an image across one window under the mouse, in a modal loop inside the mouse press: once the
// mouse has moved more than 2 points, each step puts back the pixels under the image, moves it (kept
// to a row or a column when constrained, and clamped to or sent home from a bounding rectangle),
// saves the pixels under its new place and draws it. While the mouse stands still, periodic events
// (after 0.1 s, then every 0.01 s) drive timerEvent. Subclasses follow the drag through the hooks.
// All points and rectangles are in the window's base coordinates.
class ZDDragger : public pf::Object {
public:
    enum Constraint { Free = 0, Horizontal = 1, Vertical = 2 };
    enum BorderBehaviour { MayLeave = 0, Clamp = 1, SendHome = 2 };

    static constexpr double PeriodicDelay = 0.1;
    static constexpr double PeriodicPeriod = 0.01;

    // The cursor made from the image "linkCursor", hot spot at its corner.
    static pf::Cursor* linkCursor();

    ZDDragger();

    // Runs the drag of the image from the mouse-down; without bounds the image may go anywhere in
    // the content view's frame (when a border behaviour is set).
    ZDDragger& dragImage(
        pf::Image&, pf::Window&, const pf::Rect* bounds, pf::Event& mouseDown, pf::Point mouseOffset);
    // Takes mouse events until the mouse is released (false) or has moved more than 2 points (true).
    bool shouldDrag(pf::Event& mouseDown);
    // The point the image follows after the event.
    pf::Point calcNewPoint(pf::Point point, pf::Event&);

    ZDDragger& setConstraint(int constraint);
    ZDDragger& setBorderBehaviour(int behaviour);
    int currentConstraint() const { return m_constraint; }
    int currentBorderBehaviour() const { return m_borderBehaviour; }
    pf::Image* dragImage() const { return m_dragImage.get(); }
    pf::Image* backingImage() const { return m_backingImage.get(); }
    const pf::Rect& boundingRect() const { return m_boundingRect; }
    const pf::Rect& currentRect() const { return m_currentRect; }
    pf::Point homePoint() const { return m_homePoint; }
    pf::Point currentPoint() const { return m_currentPoint; }
    pf::Point lastLocation() const { return m_lastLocation; }

    void setLinkCursor();
    void setArrowCursor();

    // Hooks; nothing here.
    virtual void beginningDrag(pf::Event&) { }
    virtual void imageDragged(pf::Event&) { }
    virtual void imageDidDrag(pf::Event&) { }
    virtual void imageDropped(pf::Event&) { }
    virtual void timerEvent(pf::Event&) { }

protected:
    void runLoop(pf::Event& mouseDown);

private:
    void updatePosition(pf::Event&);
    void saveBacking();
    void drawImage(pf::Image&);

    pf::Weak<pf::Image> m_dragImage;
    pf::Weak<pf::Window> m_window;
    pf::Ref<pf::Image> m_backingImage;
    pf::Point m_mouseOffset;
    pf::Point m_homePoint;
    pf::Point m_currentPoint;
    pf::Rect m_currentRect;
    pf::Rect m_boundingRect;
    pf::Point m_lastLocation;
    int m_constraint{Free};
    int m_borderBehaviour{MayLeave};
};

// Forwarded the steps of a rectangle drag.
class ZDRectDraggerDelegate {
public:
    virtual ~ZDRectDraggerDelegate() = default;
    virtual void draggerWillDrag(class ZDRectDragger&, pf::Event&) = 0;
    virtual void draggerDidDrag(ZDRectDragger&, pf::Event&) = 0;
    virtual void draggerDropped(ZDRectDragger&, pf::Event&) = 0;
    virtual void draggerTimerEvent(ZDRectDragger&, pf::Event&) = 0;
};

// Drags a rectangle of a view: the drag image is the window's own pixels with a half-transparent
// shadow below and to the right, and unless the hole colour is clear, the rectangle's place is
// painted with it until the drop.
class ZDRectDragger : public ZDDragger {
public:
    // The one image every rectangle drag uses.
    static pf::Image& sharedDragImage();

    ZDRectDragger& dragImageInRect(const pf::Rect& rect, pf::View&, const pf::Rect& boundingRect,
        pf::Event& mouseDown, pf::Color& holeColor);

    void imageDragged(pf::Event&) override;
    void imageDidDrag(pf::Event&) override;
    void imageDropped(pf::Event&) override;
    void timerEvent(pf::Event&) override;

    void setDelegate(ZDRectDraggerDelegate* delegate) { m_delegate = delegate; }
    ZDRectDraggerDelegate* delegate() const { return m_delegate; }
    void setDragEntity(pf::Object* entity) { m_dragEntity = entity; }
    pf::Object* dragEntity() const { return m_dragEntity.get(); }

private:
    ZDRectDraggerDelegate* m_delegate{nullptr};
    pf::Weak<pf::Object> m_dragEntity;
};
