#include "CairoSupport.h"

#include <cmath>
#include <pf/CairoContext.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>

namespace pf {

namespace {

// The pixels of a representation for drawing it `width` by `height` device pixels large, with the
// number of its pixels to one of its points in each direction.
struct RepPixels {
    cairo_surface_t* surface{nullptr};
    double perPointX{1};
    double perPointY{1};
};

RepPixels pixelsOf(ImageRep& rep, double deviceWidth, double deviceHeight)
{
    Size size = rep.size();
    if (!(size.width > 0 && size.height > 0))
        return {};
    if (auto* bitmap = dynamic_cast<BitmapImageRep*>(&rep)) {
        cairo_surface_flush(bitmap->surface());
        return {bitmap->surface(), bitmap->pixelsWide() / size.width, bitmap->pixelsHigh() / size.height};
    }
    if (auto* eps = dynamic_cast<EPSImageRep*>(&rep)) {
        int width = std::max(1, static_cast<int>(std::lround(deviceWidth)));
        int height = std::max(1, static_cast<int>(std::lround(deviceHeight)));
        if (auto* surface = eps->renderedSurface(width, height))
            return {surface, width / size.width, height / size.height};
    }
    return {};
}

cairo_filter_t filterFor(const cairo_matrix_t& m)
{
    bool exact = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0)
        && m.y0 == std::floor(m.y0);
    return exact ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD;
}

// Paints a surface through a pattern matrix (device to surface pixels) into a device rectangle.
void paintInDeviceRect(cairo_t* cr, cairo_surface_t* surface, const cairo_matrix_t& patternMatrix,
    const detail::IntRect& target, CompositingOperation op, double fraction)
{
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, target.x, target.y, target.width, target.height);
    cairo_clip(cr);
    auto* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &patternMatrix);
    cairo_pattern_set_filter(pattern, filterFor(patternMatrix));
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, detail::cairoOperator(op));
    if (fraction >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, std::max(0.0, fraction));
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

// The device point of a user-space point, on a whole pixel.
void devicePoint(cairo_t* cr, Point p, double& x, double& y)
{
    x = p.x;
    y = p.y;
    cairo_user_to_device(cr, &x, &y);
    x = std::floor(x + 0.5);
    y = std::floor(y + 0.5);
}

} // namespace

void CairoContext::composite(const Rect& from, GraphicsContext& source, Point to, CompositingOperation op)
{
    auto* cairoSource = dynamic_cast<CairoContext*>(&source);
    if (!cairoSource || !cairoSource->bitmap()) {
        log("composite: the source context has no pixels");
        return;
    }
    auto* sourceSurface = cairoSource->bitmap()->surface();
    cairo_surface_flush(sourceSurface);
    auto area
        = detail::deviceBounds(cairoSource->cairo(), from.minX(), from.minY(), from.width(), from.height());
    if (area.width <= 0 || area.height <= 0)
        return;
    // Copying within one surface goes through a copy of the area, since Cairo reads and writes at once.
    cairo_surface_t* copy = nullptr;
    if (sourceSurface == cairo_get_target(m_cairo)) {
        copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, area.width, area.height);
        auto* cr = cairo_create(copy);
        cairo_set_source_surface(cr, sourceSurface, -area.x, -area.y);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        area.x = area.y = 0;
    }
    double x, y;
    devicePoint(m_cairo, to, x, y);
    detail::IntRect target{static_cast<int>(x), static_cast<int>(y) - area.height, area.width, area.height};
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, area.x - target.x, area.y - target.y);
    detail::keepingPath(
        m_cairo, [&] { paintInDeviceRect(m_cairo, copy ? copy : sourceSurface, matrix, target, op, 1); });
    if (copy)
        cairo_surface_destroy(copy);
}

void CairoContext::compositeImage(
    ImageRep& rep, const Rect& from, Point to, CompositingOperation op, float fraction)
{
    if (from.width() <= 0 || from.height() <= 0)
        return;
    auto pixels = pixelsOf(rep, rep.size().width, rep.size().height);
    if (!pixels.surface)
        return;
    double x, y;
    devicePoint(m_cairo, to, x, y);
    int width = static_cast<int>(std::lround(from.width()));
    int height = static_cast<int>(std::lround(from.height()));
    detail::IntRect target{static_cast<int>(x), static_cast<int>(y) - height, width, height};
    // A device pixel (X, Y) shows the representation's point (X - x + from.x, y - Y + from.y), whose
    // pixel row counts down from the top of the representation.
    double top = rep.size().height;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, pixels.perPointX, 0, 0, pixels.perPointY, pixels.perPointX * (from.minX() - x),
        pixels.perPointY * (top - y - from.minY()));
    detail::keepingPath(
        m_cairo, [&] { paintInDeviceRect(m_cairo, pixels.surface, matrix, target, op, fraction); });
}

bool CairoContext::drawImage(ImageRep& rep, const Rect& in)
{
    if (in.width() <= 0 || in.height() <= 0)
        return true;
    auto device = detail::deviceBounds(m_cairo, in.minX(), in.minY(), in.width(), in.height());
    // Pictures drawn on demand are drawn finer for paper, whose device unit is a point.
    double resolution = isDrawingToScreen() ? 1 : 300.0 / 72.0;
    auto pixels = pixelsOf(rep, std::abs(device.width) * resolution, std::abs(device.height) * resolution);
    if (!pixels.surface)
        return false;
    double pixelsWide = pixels.perPointX * rep.size().width;
    double pixelsHigh = pixels.perPointY * rep.size().height;
    // User space to the representation's pixels, upright when y grows upward.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, pixelsWide / in.width(), 0, 0, -pixelsHigh / in.height(),
        -in.minX() * pixelsWide / in.width(), in.maxY() * pixelsHigh / in.height());
    detail::keepingPath(m_cairo, [&] {
        cairo_save(m_cairo);
        auto* pattern = cairo_pattern_create_for_surface(pixels.surface);
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_set_source(m_cairo, pattern);
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
        cairo_rectangle(m_cairo, in.minX(), in.minY(), in.width(), in.height());
        cairo_fill(m_cairo);
        cairo_pattern_destroy(pattern);
        cairo_restore(m_cairo);
    });
    return true;
}

} // namespace pf
