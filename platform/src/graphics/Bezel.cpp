/*
 * Draws a white, sunken-looking bezel two units deep in the focused view, limited to a clip
 * rectangle.
 */
#include <pf/Bezel.h>
#include <pf/PS.h>
#include <pf/View.h>

namespace pf {

void drawWhiteBezel(const Rect& rect, const Rect& clip)
{
    // The overlap only limits painting; the edges are still placed from the full rect, so a
    // partial redraw lines up with the rest.
    Rect r = intersectionRect(rect, clip);
    if (isEmptyRect(r))
        return;
    View* focus = View::focusView();
    bool flipped = focus && focus->isFlipped();
    ps::gsave();
    ps::rectclip(r);
    ps::setgray(1);
    ps::rectfill(rect);
    // Two edges on each side, outer then inner: top and left dark, bottom and right light.
    const float topLeft[] = {1.0f / 3, 0};
    const float bottomRight[] = {1, 2.0f / 3};
    for (int i = 0; i < 2; ++i) {
        Rect inner = insetRect(rect, float(i), float(i));
        // In a flipped view the top edge has the smallest y, so the two rows trade places.
        float topY = flipped ? inner.minY() : inner.maxY() - 1;
        float bottomY = flipped ? inner.maxY() - 1 : inner.minY();
        ps::setgray(bottomRight[i]);
        ps::rectfill(makeRect(inner.minX(), bottomY, inner.width(), 1));
        ps::rectfill(makeRect(inner.maxX() - 1, inner.minY(), 1, inner.height()));
        // The dark edges are painted after the light ones and therefore own the corners they
        // share.
        ps::setgray(topLeft[i]);
        ps::rectfill(makeRect(inner.minX(), topY, inner.width(), 1));
        ps::rectfill(makeRect(inner.minX(), inner.minY(), 1, inner.height()));
    }
    ps::grestore();
}

} // namespace pf
