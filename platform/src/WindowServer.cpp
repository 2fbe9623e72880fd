/*
 * Keeps the windows on screen in one list, front to back, with higher levels before lower ones.
 * Ordering, hit testing and the picture of what lies below a window all work from that list, and
 * numbers are turned into windows through the application. One shared server is in use at a time,
 * a headless one unless another is set.
 */
#include <algorithm>
#include <cmath>
#include <pf/Application.h>
#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

namespace pf {

namespace {
// Never destroyed at exit: windows that outlive it still leave the screen when they go.
WindowServer* installed = nullptr;
} // namespace

WindowServer& WindowServer::shared()
{
    if (!installed)
        installed = new HeadlessWindowServer;
    return *installed;
}

std::unique_ptr<WindowServer> WindowServer::setShared(std::unique_ptr<WindowServer> server)
{
    if (!server)
        server = std::make_unique<HeadlessWindowServer>();
    // Ownership of the old server goes to the caller; the result is null if none had been made
    // yet.
    return std::unique_ptr<WindowServer>(std::exchange(installed, server.release()));
}

WindowServer::~WindowServer() = default;

int WindowServer::levelOf(int windowNumber) const
{
    Window* window = Application::shared().windowWithNumber(windowNumber);
    return window ? window->level() : windowlevel::Normal;
}

// Removes the window first, so it is listed once at most, and then finds its new place. With
// levels 3, 0, 0 in the list, a window of level 0 ordered above goes to index 1, and one ordered
// below goes to index 3.
void WindowServer::orderWindow(Window& window, WindowOrderingMode mode, int relativeTo)
{
    int number = window.windowNumber();
    std::erase(m_order, number);
    if (mode == WindowOrderingMode::Out)
        return;
    int level = window.level();
    // Within its level the window goes in front of or behind the other window, or to the front or
    // the back of the level when there is none of that level on the screen.
    auto other = std::find(m_order.begin(), m_order.end(), relativeTo);
    if (relativeTo && other != m_order.end() && levelOf(relativeTo) == level) {
        // The list starts at the front, so inserting before the other window puts this one above
        // it.
        m_order.insert(mode == WindowOrderingMode::Above ? other : other + 1, number);
        return;
    }
    if (mode == WindowOrderingMode::Above) {
        auto position
            = std::find_if(m_order.begin(), m_order.end(), [&](int n) { return levelOf(n) <= level; });
        m_order.insert(position, number);
    } else {
        auto position
            = std::find_if(m_order.begin(), m_order.end(), [&](int n) { return levelOf(n) < level; });
        m_order.insert(position, number);
    }
}

bool WindowServer::isOnScreen(int windowNumber) const
{
    return std::find(m_order.begin(), m_order.end(), windowNumber) != m_order.end();
}

Ref<BitmapImageRep> WindowServer::imageBelowWindow(int windowNumber, const Rect& r) const
{
    int wide = std::max(1, static_cast<int>(std::ceil(r.size.width)));
    int high = std::max(1, static_cast<int>(std::ceil(r.size.height)));
    Ref<BitmapImageRep> image = BitmapImageRep::make(wide, high, true);
    Ref<CairoContext> into = CairoContext::forBitmap(*image);
    auto below = std::find(m_order.begin(), m_order.end(), windowNumber);
    // A window that is not on screen has nothing below it, and the image stays as it was made.
    if (below == m_order.end())
        return image;
    GraphicsContext::Focus focus(*into);
    // Runs from the back of the list up to the window just behind the given one, so nearer windows
    // paint over farther ones.
    for (auto it = m_order.end(); it != below + 1;) {
        --it;
        Window* window = Application::shared().windowWithNumber(*it);
        if (!window || !intersectsRect(window->frame(), r))
            continue;
        auto* store = dynamic_cast<CairoContext*>(&window->graphicsContext());
        BitmapImageRep* pixels = store ? store->bitmap() : nullptr;
        if (!pixels)
            continue;
        const Rect& frame = window->frame();
        // Shifts from screen to image coordinates: a window at x 50 in a rectangle that starts at
        // x 30 is drawn at x 20.
        pixels->drawInRect(
            makeRect(frame.minX() - r.minX(), frame.minY() - r.minY(), frame.width(), frame.height()));
    }
    return image;
}

int WindowServer::windowNumberAt(Point point, int below) const
{
    auto start = m_order.begin();
    // Zero searches from the front. A number that is not on screen leaves start at the end, so the
    // result is 0, no window.
    if (below) {
        start = std::find(m_order.begin(), m_order.end(), below);
        if (start != m_order.end())
            ++start;
    }
    for (auto it = start; it != m_order.end(); ++it) {
        Window* window = Application::shared().windowWithNumber(*it);
        if (window && pointInRect(point, window->frame()))
            return *it;
    }
    return 0;
}

} // namespace pf
