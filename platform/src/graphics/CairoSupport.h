#pragma once

#include <cairo.h>
#include <pf/GraphicsTypes.h>

namespace pf::detail {

cairo_operator_t cairoOperator(CompositingOperation);

struct IntRect {
    int x, y, width, height;
};

// The device pixels a rectangle of user space covers, rounded to whole pixels.
IntRect deviceBounds(cairo_t*, double x, double y, double width, double height);

// Runs a painting operation without disturbing the current path, as PostScript's rectfill and user
// paths do (Cairo keeps the path outside its saved state).
template <class Paint> void keepingPath(cairo_t* cr, Paint paint)
{
    cairo_path_t* saved = cairo_has_current_point(cr) ? cairo_copy_path(cr) : nullptr;
    cairo_new_path(cr);
    paint();
    if (saved) {
        cairo_new_path(cr);
        cairo_append_path(cr, saved);
        cairo_path_destroy(saved);
    }
}

} // namespace pf::detail
