#include <ZeltFolio/ZDExtras.h>
#include <pf/View.h>
#include <pf/Window.h>
#include <pf/WindowServer.h>

namespace {

// The band kept free at the right and at the bottom of the screen.
constexpr float Band = 78;
// Follows the width and the height of its superview.
constexpr unsigned WidthAndHeightSizable = 18;

} // namespace

void performSelectorIfPossible(pf::Object& receiver, pf::Selector selector, pf::Object* argument1, pf::Object* argument2)
{
    if (receiver.respondsTo(selector))
        receiver.perform(selector, argument1, argument2);
}

void getCenteredRect(pf::Rect& rect, pf::Size size)
{
    pf::Rect screen = pf::WindowServer::shared().screenFrame();
    rect.size = size;
    rect.origin.x = screen.size.width / 2 - size.width / 2 - Band / 2;
    rect.origin.y = (screen.size.height - Band) / 2 - size.height / 2 + Band;
}

pf::Ref<pf::Window> createWindowFor(pf::View& view, const pf::Rect& contentRect)
{
    view.setAutoresizesSubviews(true);
    view.setAutoresizingMask(WidthAndHeightSizable);
    pf::Ref<pf::Window> window = pf::Window::make(contentRect,
        pf::windowstyle::Closable | pf::windowstyle::Miniaturizable | pf::windowstyle::Resizable,
        pf::BackingStoreType::Buffered, true);
    window->setContentView(&view);
    window->makeFirstResponder(&view);
    window->setReleasedWhenClosed(false);
    return window;
}
