#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Dragging.h>
#include <pf/Weak.h>
#include <vector>

class ZCCanvasView;
class ZCGraphic;
class ZCTrackingSession;
namespace pf {
class Event;
class Image;
class Pasteboard;
class View;
class Window;
} // namespace pf

// Carries a graphic out of a palette to a canvas view of another window: a picture of it floats over
// the screen, and inside a canvas view it is drawn at that view's scale on the grid position the
// dropped graphic will take. It plays the destination side of the dragging protocol, being the
// dragging information itself. One drag at a time; the engine is shared.
class ZCPaletteDrag : public ZGObject, public pf::DraggingInfo {
public:
    static ZCPaletteDrag& instance();
    PF_CLASS();

    // Runs the whole drag; `at` is the image's corner in the source view.
    void dragImage(pf::Image&, pf::Point at, pf::Event& mouseDown, ZCCanvasView& source, pf::Pasteboard&);

    pf::Object* draggingSource() const override;
    pf::Pasteboard* draggingPasteboard() const override { return m_pasteboard.get(); }
    pf::Image* draggedImage() const override { return m_graphicImage.get(); }
    pf::Image* draggedImageCopy() const override { return nullptr; }
    pf::Point draggedImageLocation() const override { return m_draggedImageLocation; }
    pf::Point draggingLocation() const override { return m_draggingLocation; }
    pf::DragOperation draggingSourceOperationMask() const override { return pf::dragop::Copy; }
    int draggingSequenceNumber() const override { return 0; }
    pf::Window* draggingDestinationWindow() const override { return nullptr; }
    void slideDraggedImageTo(pf::Point) override;
    ZCGraphic* draggedGraphic() const { return m_graphic.get(); }

    // Where the floating picture went when it last slid back, in screen coordinates.
    const std::vector<pf::Point>& slidePositions() const { return m_slidePositions; }

private:
    ZCCanvasView* checkIfFound(pf::Point screenPoint, pf::Point& inWindow) const;
    void doTheMoveThing(ZCTrackingSession&);
    void firstMove(pf::Point screenPoint);
    void moveImageTo(pf::Point screenPoint);
    void hideFloatingPicture();
    void moveBack();
    void drawInDestination(ZCTrackingSession&);
    void giveItAway();

    pf::Rect m_gBounds;
    pf::Point m_trueOffset;
    pf::Point m_windowOffset;
    pf::Point m_boundsOffset;
    pf::Weak<ZCCanvasView> m_source;
    pf::Ref<pf::Image> m_graphicImage;
    pf::Ref<pf::Pasteboard> m_pasteboard;
    pf::Ref<ZCGraphic> m_graphic;
    pf::Point m_draggingLocation;
    pf::Point m_draggedImageLocation;
    pf::Point m_startScreenPoint;
    pf::Point m_currentPoint;
    pf::Weak<ZCCanvasView> m_destination;
    pf::Ref<pf::Window> m_imageWindow;
    std::vector<pf::Point> m_slidePositions;
};
