#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <pf/WindowServer.h>

namespace pf {

Ref<GraphicsContext> HeadlessWindowServer::makeBackingStore(Window&, int width, int height)
{
    // Transparent until drawn: offscreen windows composite with their transparent parts.
    Ref<BitmapImageRep> pixels = BitmapImageRep::make(width, height, true);
    return CairoContext::forBitmap(*pixels);
}

} // namespace pf
