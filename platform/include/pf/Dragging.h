#pragma once

#include <optional>
#include <pf/Geometry.h>
#include <pf/Object.h>
#include <pf/Weak.h>
#include <string>
#include <vector>

namespace pf {

class Event;
class Image;
class Pasteboard;
class View;
class Window;

// What a drag may do with its data, as bits numbered as the platform numbers them; none is 0.
using DragOperation = unsigned;
namespace dragop {
inline constexpr DragOperation None = 0;
inline constexpr DragOperation Copy = 1;
inline constexpr DragOperation Link = 2;
inline constexpr DragOperation Generic = 4;
inline constexpr DragOperation Private = 8;
inline constexpr DragOperation All = 15;
inline constexpr DragOperation Every = 0xFFFFFFFF;
} // namespace dragop

// What a drag destination learns of the drag under way. Locations are in the base coordinates of the
// destination window, in screen coordinates while the drag is over no window of the application.
class DraggingInfo {
public:
    virtual ~DraggingInfo() = default;
    virtual Object* draggingSource() const = 0;
    virtual Pasteboard* draggingPasteboard() const = 0;
    virtual Image* draggedImage() const = 0;
    virtual Image* draggedImageCopy() const = 0;
    // The lower left corner of the dragged image.
    virtual Point draggedImageLocation() const = 0;
    // The pointer.
    virtual Point draggingLocation() const = 0;
    // The operations the source allows.
    virtual DragOperation draggingSourceOperationMask() const = 0;
    virtual int draggingSequenceNumber() const = 0;
    virtual Window* draggingDestinationWindow() const = 0;
    // Where the image goes when the drag ends (screen coordinates), in place of sliding back.
    virtual void slideDraggedImageTo(Point) = 0;
};

// What a view may answer as the destination of drags of the types it registered. The view derives
// from this interface too. Each default means "does not respond": it accepts nothing, keeps the
// operation it answered on entering, and takes no drop.
class DraggingDestination {
public:
    virtual ~DraggingDestination() = default;
    virtual DragOperation draggingEntered(DraggingInfo&) { return dragop::None; }
    virtual std::optional<DragOperation> draggingUpdated(DraggingInfo&) { return std::nullopt; }
    virtual void draggingExited(DraggingInfo&) { }
    virtual bool prepareForDragOperation(DraggingInfo&) { return true; }
    virtual bool performDragOperation(DraggingInfo&) { return false; }
    virtual void concludeDragOperation(DraggingInfo&) { }
};

// What the source of a drag answers: the operations it allows, inside the application (local) or to
// another one.
class DraggingSource {
public:
    virtual ~DraggingSource() = default;
    virtual DragOperation draggingSourceOperationMaskForLocal(bool isLocal) = 0;
};

// The pasteboard types a view takes in drags. Registering adds to them; a view that goes away
// forgets its types.
void registerForDraggedTypes(View&, const std::vector<std::string>& types);
void unregisterDraggedTypes(View&);
std::vector<std::string> registeredDraggedTypes(const View&);

// One drag: its data, its source and image, where it is, and how it ended. It is the dragging
// information the destinations receive.
class DraggingSession final : public Object, public DraggingInfo {
public:
    // A session for code (and tests) that sends the destination messages itself. A source that is no
    // DraggingSource allows nothing unless a mask is given.
    static Ref<DraggingSession> make(Pasteboard&, Object* source = nullptr,
        std::optional<DragOperation> mask = std::nullopt, Image* image = nullptr);

    PF_CLASS();

    Object* draggingSource() const override { return m_source.get(); }
    Pasteboard* draggingPasteboard() const override;
    Image* draggedImage() const override;
    Image* draggedImageCopy() const override { return draggedImage(); }
    Point draggedImageLocation() const override { return m_imageLocation; }
    Point draggingLocation() const override { return m_location; }
    DragOperation draggingSourceOperationMask() const override { return m_mask; }
    int draggingSequenceNumber() const override { return m_sequenceNumber; }
    Window* draggingDestinationWindow() const override;
    void slideDraggedImageTo(Point) override;

    void setDraggingLocation(Point point) { m_location = point; }
    void setDraggedImageLocation(Point point) { m_imageLocation = point; }

    // Drags a display follows itself: those from other applications, and the application's own once
    // the display took them over (WindowServer::takeOverDrag). The pointer is at the screen point,
    // over the window (null: over none of the application's); the destination under it hears of it.
    // Answers the operation the destination offers, within the source's mask.
    DragOperation followPointer(Point screenPoint, Window*);
    // Drops where the pointer is; answers the operation performed (none when nothing was taken).
    DragOperation dropAtPointer();
    // The drag ended in another application, which performed the operation (none: it took nothing).
    void endElsewhere(DragOperation);
    // Dropped, or ended elsewhere.
    bool isFinished() const { return m_finished; }

    // How the drag ended: the operation the destination performed (none when nothing was dropped),
    // the destination that took it, and the positions, in screen coordinates, that the image went
    // through at the end: back to where it started when the drop failed and the drag slides back,
    // or to the place given to slideDraggedImageTo, in steps of at most 40 points.
    DragOperation operation() const { return m_operation; }
    View* destination() const;
    const std::vector<Point>& slidePositions() const { return m_slidePositions; }
    // Where the image started and where it was let go, in screen coordinates.
    Point startLocation() const { return m_start; }
    Point endLocation() const { return m_end; }

    DraggingSession(Pasteboard&, Object* source, DragOperation mask, Image* image);
    ~DraggingSession() override;

private:
    friend Ref<DraggingSession> dragImage(
        View&, Image*, Point, Size, Event&, Pasteboard&, Object*, bool slideBack);
    void moveTo(Point pointer, Window* window);
    void drop(bool slideBack);
    void slide(Point from, Point to);

    Ref<Pasteboard> m_pasteboard;
    Weak<Object> m_source;
    Ref<Image> m_image;
    DragOperation m_mask;
    int m_sequenceNumber;
    Point m_location;
    Point m_imageLocation;
    Weak<Window> m_window;
    Weak<View> m_destination;
    DragOperation m_offered{0};
    DragOperation m_operation{0};
    // The image's corner less the pointer, in screen coordinates.
    Size m_imageOffset;
    Point m_start;
    Point m_end;
    std::optional<Point> m_slideTarget;
    std::vector<Point> m_slidePositions;
    bool m_finished{false};
};

// Drags the image from the view, in a loop of its own over the queued events, until the left mouse
// button goes up: the image's lower left corner starts at `at` (view coordinates) and keeps its place
// under the pointer; the offset, the pointer's move since the press, is not needed. Over a view registered
// for a type the pasteboard offers, that view is the destination and hears the destination messages; on
// release over a destination that answered an operation allowed by the source, the drop is prepared,
// performed and concluded. Otherwise, with slideBack, the image slides back to its start. Past the
// application's windows the window server may take the drag over and carry it to other applications.
// Answers the finished session.
Ref<DraggingSession> dragImage(
    View&, Image*, Point at, Size offset, Event& mouseDown, Pasteboard&, Object* source, bool slideBack);

} // namespace pf
