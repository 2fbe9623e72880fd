/*
 * Helps views draw temporary content over a saved window image, and lets one view take another's
 * place. setInstanceDrawing(view, true) saves the image, newInstanceDrawing() puts it back before
 * each new drawing, and setInstanceDrawing(view, false) restores and drops it.
 */
#include <ZeltBase/ViewAdditions.h>
#include <pf/Log.h>
#include <pf/View.h>
#include <pf/Window.h>

pf::Window* setInstanceDrawing(pf::View& view, bool flag)
{
    pf::Window* window = view.window();
    if (!window)
        return flag ? nullptr : window;
    if (flag) {
        pf::Rect visible = view.convertRectToView(view.visibleRect(), nullptr);
        // Pending drawing is finished first, or the saved image would hold stale content.
        view.displayIfNeeded();
        window->cacheImageInRect(visible);
        return nullptr;
    }
    window->restoreCachedImage();
    window->discardCachedImage();
    return window;
}

pf::Window* newInstanceDrawing(pf::View& view)
{
    pf::Window* window = view.window();
    if (window)
        window->restoreCachedImage();
    return window;
}

pf::Window* newInstance(pf::View& view)
{
    pf::log("Please replace [%@ newInstance] with [%@ newInstanceDrawing].", &view, &view);
    return newInstanceDrawing(view);
}

bool swapInView(pf::View& view, pf::View& replacement)
{
    if (&view == &replacement)
        return false;
    replacement.setAutoresizesSubviews(true);
    replacement.setAutoresizingMask(view.autoresizingMask());
    // The frame is copied before the exchange, while view still has its place.
    replacement.setFrame(view.frame());
    if (pf::View* superview = view.superview())
        superview->replaceSubview(view, replacement);
    return true;
}
