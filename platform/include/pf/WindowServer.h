#pragma once

#include <memory>
#include <pf/Geometry.h>
#include <pf/Ref.h>
#include <pf/WindowTypes.h>
#include <vector>

namespace pf {

class BitmapImageRep;
class DraggingSession;
class GraphicsContext;
class Window;

// What windows ask of the display: a backing store to draw into, a place in the screen's stacking
// order, and a flush of what was drawn. The headless server keeps the order and the backing stores
// and shows nothing; a server for a real display can take its place without any change above the
// platform layer.
class WindowServer {
public:
    // The server in use: the headless one unless another was installed.
    static WindowServer& shared();
    // Installs a server (null: a new headless one) and answers the one it replaces.
    static std::unique_ptr<WindowServer> setShared(std::unique_ptr<WindowServer>);

    virtual ~WindowServer();

    virtual Rect screenFrame() const = 0;
    // A context over a new backing store of the size in pixels, its user space the window's base
    // coordinates.
    virtual Ref<GraphicsContext> makeBackingStore(Window&, int width, int height) = 0;
    // What the window drew has to reach the screen.
    virtual void flush(Window&) { }
    // What a window changed that the screen shows: the server of a real display passes it on.
    virtual void windowTitleChanged(Window&) { }
    virtual void windowFrameChanged(Window&) { }
    virtual void windowBecameKey(Window&) { }
    // The window is going away; it has left the screen.
    virtual void windowDestroyed(Window&) { }
    // A drag whose pointer left the application's windows. A server for a real display may carry it
    // on to other applications: it answers true, follows the drag itself (also back over the
    // application's windows), tells the session how the drag ended (dropAtPointer, endElsewhere) and
    // then posts the left-mouse-up that ends the dragging loop.
    virtual bool takeOverDrag(DraggingSession&) { return false; }

    // The stacking order of the windows on the screen, front to back, by window number; levels keep
    // floating windows in front of normal ones. Window numbers are the same for every application
    // (global).
    virtual void orderWindow(Window&, WindowOrderingMode, int relativeTo);
    bool isOnScreen(int windowNumber) const;
    const std::vector<int>& windowList() const { return m_order; }
    // The frontmost window on the screen holding the screen point, behind the window `below` when it
    // is given (0: from the front); 0 when none.
    int windowNumberAt(Point, int below = 0) const;
    // What the screen shows of the rectangle (screen coordinates) below the window: the backing
    // stores of the windows behind it, composed back to front, one pixel a point; clear where no
    // window lies. The window itself and those in front of it are left out.
    Ref<BitmapImageRep> imageBelowWindow(int windowNumber, const Rect&) const;

protected:
    WindowServer() = default;

private:
    int levelOf(int windowNumber) const;

    std::vector<int> m_order;
};

// The server of headless runs: backing stores are image surfaces in memory; the screen is a fixed
// 1280 by 1024 points.
class HeadlessWindowServer : public WindowServer {
public:
    HeadlessWindowServer() = default;
    Rect screenFrame() const override { return makeRect(0, 0, 1280, 1024); }
    Ref<GraphicsContext> makeBackingStore(Window&, int width, int height) override;
};

} // namespace pf
