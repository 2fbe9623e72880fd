/*
 * Turns PostScript-style drawing calls into Cairo calls on a bitmap or on a PDF, PostScript or EPS
 * stream. The factories pair a Cairo context with a default matrix, which puts the origin at the
 * bottom left unless a flipped bitmap is asked for. Paths, clips, matrices and line styles go
 * straight to Cairo, while colour, alpha, font and the requested line width wait in m_state until
 * a paint or text call reads them. gsave and grestore move Cairo's state, m_state and a copy of
 * the path together, so the three stacks must stay in step. A document gathers its bytes as Cairo
 * writes them and hands them out once, through finishDocument.
 */
#include "CairoSupport.h"
#include "TextSupport.h"
#include "UserPathCheck.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cmath>
#include <pf/CairoContext.h>
#include <pf/Class.h>
#include <pf/Data.h>
#include <pf/Exception.h>
#include <pf/Font.h>
#include <pf/ImageRep.h>
#include <pf/Log.h>
#include <string>

namespace pf {

// Lives on the heap behind a unique_ptr because the surface's write callback holds the address of
// `bytes`; moving the struct itself would leave that address dangling.
struct CairoContext::Document {
    DocumentFormat format;
    cairo_surface_t* surface{nullptr};
    std::string bytes;
    Size pageSize;
    // Set by finishDocument; from then on showPage, setPageSize and a second finishDocument raise.
    bool finished{false};

    // The body runs before `bytes` is destroyed, so output that Cairo still writes while an
    // unfinished surface is torn down has somewhere to go.
    ~Document()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

namespace {

constexpr double radians(double degrees)
{
    return degrees * M_PI / 180;
}

// Both types hold x' = a*x + c*y + tx and y' = b*x + d*y + ty; Cairo's fields come in the order
// xx, yx, xy, yy, x0, y0, so the values match one for one.
cairo_matrix_t cairoMatrix(const AffineTransform& m)
{
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}
AffineTransform affine(const cairo_matrix_t& m)
{
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Cairo refuses singular matrices for good, so they never reach it.
bool isUsable(const AffineTransform& m)
{
    // The finiteness test is needed as well, because a NaN determinant also compares unequal to
    // zero.
    return std::isfinite(m.determinant()) && m.determinant() != 0;
}

// The thinnest line a device draws: one pixel, or a fine hairline on paper.
double thinnestLine(Destination destination)
{
    return destination == Destination::Screen ? 1.0 : 0.24;
}

// Cairo's stream callback: `closure` is the document's `bytes`, and the pieces arrive in file
// order, so appending them is enough.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Cairo writes the extent of the ink as an EPS file's bounding box; the platform's is the page.
void setEPSBoundingBox(std::string& eps, Size page)
{
    // Only the header is patched: a key found after this marker belongs to the body and is left
    // alone.
    auto end = eps.find("%%EndComments");
    auto replaceLine = [&](std::string_view key, const std::string& value) {
        auto at = eps.find(key);
        if (at == std::string::npos || at > end)
            return;
        // The newline stays outside the replaced range, so the following header line keeps its
        // place.
        auto lineEnd = eps.find('\n', at);
        eps.replace(at, lineEnd - at, std::string(key) + value);
        // The new value may be longer or shorter than the old one, which shifts the marker for the
        // next key.
        end = eps.find("%%EndComments");
    };
    // The integer box is rounded up so that it still covers the page: 200.5 by 100 gives "0 0 201
    // 100", while the high-resolution line keeps 200.5.
    replaceLine("%%BoundingBox:",
        pf::format(
            " 0 0 %d %d", static_cast<int>(std::ceil(page.width)), static_cast<int>(std::ceil(page.height))));
    replaceLine("%%HiResBoundingBox:",
        pf::format(" 0 0 %g %g", static_cast<double>(page.width), static_cast<double>(page.height)));
}

// The path of the area a stroke paints, for strokepath: a quadrilateral for every segment of the
// flattened path and a disc at every joint (and at round ends), all turning the same way, so that
// filling them by the non-zero rule paints their union. Joints come out round whatever the join.
void replacePathByStrokeOutline(cairo_t* cr, double halfWidth, cairo_line_cap_t cap)
{
    // The copy is in user space, so the half width is measured there too, and curves arrive
    // already split into lines.
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    if (flat->status != CAIRO_STATUS_SUCCESS || halfWidth <= 0) {
        cairo_path_destroy(flat);
        return;
    }
    // Builds one segment's rectangle from the unit direction (ux, uy) and the normal (nx, ny) of
    // half-width length. For (0,0) to (10,0) with half width 2 the corners are (0,-2), (10,-2),
    // (10,2) and (0,2); a start cap of 2 moves the left side to x = -2. A segment without length
    // has no direction and is skipped.
    auto quad = [&](double x0, double y0, double x1, double y1, double startCap, double endCap) {
        double dx = x1 - x0, dy = y1 - y0;
        double length = std::hypot(dx, dy);
        if (length == 0)
            return;
        double ux = dx / length, uy = dy / length;
        double nx = -uy * halfWidth, ny = ux * halfWidth;
        x0 -= ux * startCap;
        y0 -= uy * startCap;
        x1 += ux * endCap;
        y1 += uy * endCap;
        // Counterclockwise, like the discs cairo_arc makes.
        cairo_move_to(cr, x0 - nx, y0 - ny);
        cairo_line_to(cr, x1 - nx, y1 - ny);
        cairo_line_to(cr, x1 + nx, y1 + ny);
        cairo_line_to(cr, x0 + nx, y0 + ny);
        cairo_close_path(cr);
    };
    auto disc = [&](double x, double y) {
        // Without a new sub-path, cairo_arc would join the disc to the previous figure by a line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, halfWidth, 0, 2 * M_PI);
        cairo_close_path(cr);
    };
    // Only square caps lengthen the end segments; butt ends stop at the point, and round ends get
    // a disc in flush.
    double squareCap = cap == CAIRO_LINE_CAP_SQUARE ? halfWidth : 0;
    std::vector<std::pair<double, double>> points;
    // Emits one collected subpath and empties the list. A closed one ends with its first point
    // repeated, so it has no open ends and takes a disc at each point. A lone point draws a disc
    // with round caps and nothing otherwise.
    auto flush = [&](bool closed) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            bool first = i == 1 && !closed, last = i + 1 == points.size() && !closed;
            quad(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second,
                first ? squareCap : 0, last ? squareCap : 0);
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            bool end = !closed && (i == 0 || i + 1 == points.size());
            if (!end || cap == CAIRO_LINE_CAP_ROUND)
                disc(points[i].first, points[i].second);
        }
        points.clear();
    };
    // header.length counts the header itself as well as its points, so it steps to the next
    // element. A close has no point, and `point` is not read for it.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        auto& header = flat->data[i].header;
        auto* point = &flat->data[i + 1].point;
        switch (header.type) {
        case CAIRO_PATH_MOVE_TO:
            flush(false);
            points.emplace_back(point->x, point->y);
            break;
        case CAIRO_PATH_LINE_TO:
            points.emplace_back(point->x, point->y);
            break;
        case CAIRO_PATH_CLOSE_PATH:
            if (!points.empty()) {
                // Copied because flush empties the list, and the start is needed again afterwards:
                // after a close, drawing goes on from the subpath's first point.
                auto start = points.front();
                points.push_back(start);
                flush(true);
                points.push_back(start);
            }
            break;
        // Does not occur in a flattened path; the case completes the switch.
        case CAIRO_PATH_CURVE_TO:
            break;
        }
    }
    flush(false);
    cairo_path_destroy(flat);
}

// PostScript's arct: a line from the current point towards (x1, y1), then the arc of the radius
// that turns into the line towards (x2, y2).
void appendArct(cairo_t* cr, double x1, double y1, double x2, double y2, double radius)
{
    double x0, y0;
    // With no current point there is no incoming line to round, so the corner itself becomes the
    // current point.
    if (!cairo_has_current_point(cr)) {
        cairo_move_to(cr, x1, y1);
        return;
    }
    cairo_get_current_point(cr, &x0, &y0);
    // Both vectors point away from the corner, so the angle between them is the corner's inner
    // angle. From (0,0) round (10,0) towards (10,10) with radius 2, they are (-10,0) and (0,10),
    // and the angle is 90 degrees.
    double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    double cross = ax * by - ay * bx;
    // A leg without length, legs on one line or no radius leave no arc to fit; the path then runs
    // straight to the corner. This also keeps the divisions below away from zero.
    if (la == 0 || lb == 0 || cross == 0 || radius <= 0) {
        cairo_line_to(cr, x1, y1);
        return;
    }
    ax /= la, ay /= la, bx /= lb, by /= lb;
    // Rounding can push the dot product just past 1 or -1, where acos would return NaN.
    double angle = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0));
    // Distance from the corner to each tangent point. In the example it is 2 / tan 45° = 2, giving
    // (8,0) and (10,2), with the centre at (8,2). It isn't limited to the legs' lengths, so a
    // large radius puts the tangent points beyond their ends.
    double distance = radius / std::tan(angle / 2);
    double t1x = x1 + ax * distance, t1y = y1 + ay * distance;
    double t2x = x1 + bx * distance, t2y = y1 + by * distance;
    // The centre lies on the bisector, at the radius from both tangent points.
    double mx = ax + bx, my = ay + by, ml = std::hypot(mx, my);
    double centre = radius / std::sin(angle / 2);
    double cx = x1 + mx / ml * centre, cy = y1 + my / ml * centre;
    double a1 = std::atan2(t1y - cy, t1x - cx), a2 = std::atan2(t2y - cy, t2x - cx);
    cairo_line_to(cr, t1x, t1y);
    // The sign tells which way the path turns. The example's cross product is -100, so the arc
    // runs by growing angles, from -90 to 0 degrees; a turn the other way needs falling angles, or
    // the long way round would be drawn.
    if (cross < 0)
        cairo_arc(cr, cx, cy, radius, a1, a2);
    else
        cairo_arc_negative(cr, cx, cy, radius, a1, a2);
}

// Replays the operators while `c` walks through one flat operand list. The list must hold the
// operands of each operator, since no bounds are checked here.
void appendUserPath(cairo_t* cr, const UserPath& path)
{
    auto c = path.coordinates.data();
    for (auto op : path.operators) {
        switch (op) {
        // Draws nothing, but its operands are still stepped over after the switch.
        case UserPathOp::SetBBox:
            break;
        case UserPathOp::MoveTo:
            cairo_move_to(cr, c[0], c[1]);
            break;
        case UserPathOp::RMoveTo:
            cairo_rel_move_to(cr, c[0], c[1]);
            break;
        case UserPathOp::LineTo:
            cairo_line_to(cr, c[0], c[1]);
            break;
        case UserPathOp::RLineTo:
            cairo_rel_line_to(cr, c[0], c[1]);
            break;
        case UserPathOp::CurveTo:
            cairo_curve_to(cr, c[0], c[1], c[2], c[3], c[4], c[5]);
            break;
        case UserPathOp::RCurveTo:
            cairo_rel_curve_to(cr, c[0], c[1], c[2], c[3], c[4], c[5]);
            break;
        case UserPathOp::Arc:
            cairo_arc(cr, c[0], c[1], c[2], radians(c[3]), radians(c[4]));
            break;
        case UserPathOp::ArcN:
            cairo_arc_negative(cr, c[0], c[1], c[2], radians(c[3]), radians(c[4]));
            break;
        case UserPathOp::ArcT:
            appendArct(cr, c[0], c[1], c[2], c[3], c[4]);
            break;
        case UserPathOp::ClosePath:
            cairo_close_path(cr);
            break;
        }
        // Must agree with what the cases read, such as two numbers for a MoveTo and six for a
        // CurveTo; otherwise each later operator would read shifted coordinates.
        c += detail::userPathOperandCount(op);
    }
}

} // namespace

namespace detail {

cairo_operator_t cairoOperator(CompositingOperation op)
{
    switch (op) {
    case CompositingOperation::Clear:
        return CAIRO_OPERATOR_CLEAR;
    case CompositingOperation::Copy:
        return CAIRO_OPERATOR_SOURCE;
    case CompositingOperation::SourceOver:
        return CAIRO_OPERATOR_OVER;
    case CompositingOperation::SourceIn:
        return CAIRO_OPERATOR_IN;
    case CompositingOperation::SourceOut:
        return CAIRO_OPERATOR_OUT;
    case CompositingOperation::SourceAtop:
        return CAIRO_OPERATOR_ATOP;
    case CompositingOperation::DestinationOver:
        return CAIRO_OPERATOR_DEST_OVER;
    case CompositingOperation::DestinationIn:
        return CAIRO_OPERATOR_DEST_IN;
    case CompositingOperation::DestinationOut:
        return CAIRO_OPERATOR_DEST_OUT;
    case CompositingOperation::DestinationAtop:
        return CAIRO_OPERATOR_DEST_ATOP;
    case CompositingOperation::XOR:
        return CAIRO_OPERATOR_XOR;
    case CompositingOperation::PlusLighter:
        return CAIRO_OPERATOR_ADD;
    }
    // Reached only by a value outside the listed operations.
    return CAIRO_OPERATOR_OVER;
}

// Takes all four corners, since a flip or rotation can make any of them the extreme one. The edges
// are rounded rather than the size, so rectangles sharing an edge still meet: 0.4 to 2.6 becomes 0
// to 3, a width of 3. On a y-up bitmap 100 pixels high, y from 10 to 30 becomes top 70, height 20.
IntRect deviceBounds(cairo_t* cr, double x, double y, double width, double height)
{
    double xs[] = {x, x + width, x, x + width};
    double ys[] = {y, y, y + height, y + height};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    int left = static_cast<int>(std::lround(minX)), top = static_cast<int>(std::lround(minY));
    return {left, top, static_cast<int>(std::lround(maxX)) - left, static_cast<int>(std::lround(maxY)) - top};
}

} // namespace detail

// Takes over the caller's reference to `cr`, which the destructor gives back. The width is set
// because Cairo starts at 2, not at 1.
CairoContext::CairoContext(Destination destination, cairo_t* cr, Ref<BitmapImageRep> bitmap,
    std::unique_ptr<Document> document, AffineTransform base)
    : GraphicsContext(destination)
    , m_cairo(cr)
    , m_bitmap(std::move(bitmap))
    , m_document(std::move(document))
    , m_defaultMatrix(base)
{
    cairo_set_line_width(m_cairo, 1);
    cairo_set_source_rgb(m_cairo, 0, 0, 0);
    applyDefaultMatrix();
}

CairoContext::~CairoContext()
{
    cairo_destroy(m_cairo);
}

// The unflipped base sends y to height - y: in a bitmap 100 pixels high, y = 0 lands on the bottom
// edge at 100 and y = 100 on the top edge at 0.
Ref<CairoContext> CairoContext::forBitmap(BitmapImageRep& bitmap, bool flipped)
{
    auto* surface = bitmap.surface();
    double height = cairo_image_surface_get_height(surface);
    // One point a pixel, whatever the representation's size in points.
    AffineTransform base = flipped ? AffineTransform{} : AffineTransform{1, 0, 0, -1, 0, height};
    return pf::make<CairoContext>(
        Destination::Screen, cairo_create(surface), Ref<BitmapImageRep>(bitmap), nullptr, base);
}

Ref<CairoContext> CairoContext::forDocument(DocumentFormat format, Size pageSize)
{
    // Allocated before the surface, so the address of `bytes` given to Cairo stays valid when the
    // unique_ptr moves into the context.
    auto document = std::make_unique<Document>();
    document->format = format;
    document->pageSize = pageSize;
    double width = pageSize.width, height = pageSize.height;
    if (format == DocumentFormat::PDF) {
        document->surface = cairo_pdf_surface_create_for_stream(appendBytes, &document->bytes, width, height);
    } else {
        document->surface = cairo_ps_surface_create_for_stream(appendBytes, &document->bytes, width, height);
        if (format == DocumentFormat::EPS)
            cairo_ps_surface_set_eps(document->surface, true);
    }
    auto* cr = cairo_create(document->surface);
    auto destination = format == DocumentFormat::EPS ? Destination::EPS : Destination::Printer;
    AffineTransform base{1, 0, 0, -1, 0, height};
    return pf::make<CairoContext>(destination, cr, nullptr, std::move(document), base);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(CairoContext, GraphicsContext);

void CairoContext::applyDefaultMatrix()
{
    auto matrix = cairoMatrix(m_defaultMatrix);
    cairo_set_matrix(m_cairo, &matrix);
}

void CairoContext::showPage()
{
    if (!m_document || m_document->finished)
        raise(InternalInconsistencyException, "showPage: the context draws no document");
    // Must come before the resets below, as it ends the page that was drawn with the old state.
    cairo_show_page(m_cairo);
    // A new page starts with a fresh graphics state, as after PostScript's showpage.
    while (!m_savedStates.empty())
        grestore();
    // Unwinding only returns to the state at the first gsave, so changes made before that one are
    // reset here. The path is cleared below because grestore brings one back.
    m_state = {};
    cairo_reset_clip(m_cairo);
    cairo_new_path(m_cairo);
    cairo_set_line_width(m_cairo, 1);
    cairo_set_line_join(m_cairo, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(m_cairo, CAIRO_LINE_CAP_BUTT);
    cairo_set_miter_limit(m_cairo, 10);
    cairo_set_dash(m_cairo, nullptr, 0, 0);
    applyDefaultMatrix();
}

// Meant for the start of a page, before anything is drawn on it. It drops the transformations made
// so far, and a grestore to an earlier gsave brings back the matrix of the old page height.
void CairoContext::setPageSize(Size size)
{
    if (!m_document || m_document->finished)
        raise(InternalInconsistencyException, "setPageSize: the context draws no document");
    if (m_document->format == DocumentFormat::PDF)
        cairo_pdf_surface_set_size(m_document->surface, size.width, size.height);
    else
        cairo_ps_surface_set_size(m_document->surface, size.width, size.height);
    m_document->pageSize = size;
    // The flip depends on the height: for a page 792 high, y = 0 must land at 792.
    m_defaultMatrix = {1, 0, 0, -1, 0, size.height};
    applyDefaultMatrix();
}

Ref<Data> CairoContext::finishDocument()
{
    if (!m_document || m_document->finished)
        raise(InternalInconsistencyException, "finishDocument: the context draws no unfinished document");
    cairo_surface_flush(m_document->surface);
    // Writes the rest of the file, so `bytes` is complete, and the header ready to be patched,
    // only after this call.
    cairo_surface_finish(m_document->surface);
    // Set before the status check, so a document that failed to be written can't be finished a
    // second time.
    m_document->finished = true;
    auto status = cairo_surface_status(m_document->surface);
    if (status != CAIRO_STATUS_SUCCESS)
        raise(GenericException, "the document could not be written: %s", cairo_status_to_string(status));
    if (m_document->format == DocumentFormat::EPS)
        setEPSBoundingBox(m_document->bytes, m_document->pageSize);
    return Data::withString(m_document->bytes);
}

void CairoContext::gsave()
{
    cairo_save(m_cairo);
    m_savedStates.push_back(m_state);
    // Cairo's own save leaves out the path, so it is copied separately, in the user space of the
    // current matrix.
    m_savedPaths.emplace_back(cairo_copy_path(m_cairo), cairo_path_destroy);
}

void CairoContext::grestore()
{
    // A grestore without its gsave leaves the state as it is, as PostScript's does.
    if (m_savedStates.empty())
        return;
    cairo_restore(m_cairo);
    m_state = m_savedStates.back();
    m_savedStates.pop_back();
    // The path of the gsave comes back (a path filled in between is stroked after), in the matrix it
    // was copied in, which the restore has put back.
    cairo_new_path(m_cairo);
    const cairo_path_t* path = m_savedPaths.back().get();
    // A copy that failed or was empty is not appended; the path then stays empty.
    if (path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0)
        cairo_append_path(m_cairo, path);
    m_savedPaths.pop_back();
}

// Zero or less is only remembered in m_state, and Cairo keeps its last positive width;
// strokeCurrentPath then draws the device's thinnest line.
void CairoContext::setlinewidth(float width)
{
    m_state.lineWidth = width;
    if (width > 0)
        cairo_set_line_width(m_cairo, width);
}

void CairoContext::setlinejoin(LineJoin join)
{
    // The cast holds only while LineJoin is numbered as Cairo's joins are: miter 0, round 1, bevel
    // 2.
    cairo_set_line_join(m_cairo, static_cast<cairo_line_join_t>(join));
}
void CairoContext::setlinecap(LineCap cap)
{
    // As with the joins, the numbers must match Cairo's: butt 0, round 1, square 2.
    cairo_set_line_cap(m_cairo, static_cast<cairo_line_cap_t>(cap));
}
void CairoContext::setmiterlimit(float limit)
{
    cairo_set_miter_limit(m_cairo, std::max(1.0f, limit));
}

void CairoContext::setdash(std::span<const float> pattern, float offset)
{
    // Checked before Cairo sees it, because Cairo answers a negative length or an all-zero pattern
    // with a lasting error on the context. An empty pattern gives solid lines.
    detail::checkDashPattern(pattern);
    std::vector<double> dashes(pattern.begin(), pattern.end());
    cairo_set_dash(m_cairo, dashes.data(), static_cast<int>(dashes.size()), offset);
}

void CairoContext::setgray(float gray)
{
    m_state.red = m_state.green = m_state.blue = std::clamp(gray, 0.0f, 1.0f);
}

void CairoContext::setrgbcolor(float red, float green, float blue)
{
    m_state.red = std::clamp(red, 0.0f, 1.0f);
    m_state.green = std::clamp(green, 0.0f, 1.0f);
    m_state.blue = std::clamp(blue, 0.0f, 1.0f);
}

// Black is added to each ink and the sum capped at 1: cyan 0.5 with black 0.25 gives red 0.25, and
// green and blue 0.75 when the other inks are 0.
void CairoContext::setcmykcolor(float cyan, float magenta, float yellow, float black)
{
    setrgbcolor(1 - std::min(1.0f, cyan + black), 1 - std::min(1.0f, magenta + black),
        1 - std::min(1.0f, yellow + black));
}

void CairoContext::setalpha(float alpha)
{
    m_state.alpha = std::clamp(alpha, 0.0f, 1.0f);
}
void CairoContext::setfont(const Font& font)
{
    // Only the address is kept, here and in the states gsave copies, so the font must outlive its
    // use by this context.
    m_state.font = &font;
}

void CairoContext::translate(float x, float y)
{
    cairo_translate(m_cairo, x, y);
}

void CairoContext::rotate(float degrees)
{
    concat(AffineTransform::rotation(degrees));
}

void CairoContext::scale(float sx, float sy)
{
    if (sx == 0 || sy == 0 || !std::isfinite(sx) || !std::isfinite(sy)) {
        log("scale: %g %g would make the coordinate system singular; ignored", static_cast<double>(sx),
            static_cast<double>(sy));
        return;
    }
    cairo_scale(m_cairo, sx, sy);
}

// The new matrix acts on coordinates before the current one: after translate(10, 0), concatenating
// a scale of 2 takes x = 3 to 2 * 3 + 10 = 16.
void CairoContext::concat(const AffineTransform& m)
{
    if (!isUsable(m)) {
        log("concat: a singular matrix is ignored");
        return;
    }
    auto matrix = cairoMatrix(m);
    cairo_transform(m_cairo, &matrix);
}

// Replaces the whole matrix, the default flip included, so `m` must map user space right to the
// device, as the result of currentmatrix does.
void CairoContext::setmatrix(const AffineTransform& m)
{
    if (!isUsable(m)) {
        log("setmatrix: a singular matrix is ignored");
        return;
    }
    auto matrix = cairoMatrix(m);
    cairo_set_matrix(m_cairo, &matrix);
}

AffineTransform CairoContext::currentmatrix() const
{
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cairo, &matrix);
    return affine(matrix);
}

void CairoContext::newpath()
{
    cairo_new_path(m_cairo);
}
void CairoContext::moveto(float x, float y)
{
    cairo_move_to(m_cairo, x, y);
}
void CairoContext::rmoveto(float dx, float dy)
{
    // Cairo puts the context into a lasting error for a relative step without a current point, so
    // such a call is dropped, here and in the other relative operators.
    if (cairo_has_current_point(m_cairo))
        cairo_rel_move_to(m_cairo, dx, dy);
}
void CairoContext::lineto(float x, float y)
{
    cairo_line_to(m_cairo, x, y);
}
void CairoContext::rlineto(float dx, float dy)
{
    if (cairo_has_current_point(m_cairo))
        cairo_rel_line_to(m_cairo, dx, dy);
}
void CairoContext::curveto(float x1, float y1, float x2, float y2, float x3, float y3)
{
    cairo_curve_to(m_cairo, x1, y1, x2, y2, x3, y3);
}
void CairoContext::rcurveto(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3)
{
    if (cairo_has_current_point(m_cairo))
        cairo_rel_curve_to(m_cairo, dx1, dy1, dx2, dy2, dx3, dy3);
}
// A line joins the current point, if there is one, to the arc's start. An end angle below the
// start is raised by full turns: 350 to 10 degrees sweeps 20 degrees through 0.
void CairoContext::arc(float x, float y, float radius, float angle1, float angle2)
{
    cairo_arc(m_cairo, x, y, radius, radians(angle1), radians(angle2));
}
void CairoContext::arcn(float x, float y, float radius, float angle1, float angle2)
{
    cairo_arc_negative(m_cairo, x, y, radius, radians(angle1), radians(angle2));
}
void CairoContext::arct(float x1, float y1, float x2, float y2, float radius)
{
    appendArct(m_cairo, x1, y1, x2, y2, radius);
}
void CairoContext::closepath()
{
    cairo_close_path(m_cairo);
}

// Hands the colour in m_state to Cairo, so it has to run before each fill, stroke or text; the
// colour setters don't touch Cairo themselves.
void CairoContext::preparePaint()
{
    auto& s = m_state;
    cairo_set_source_rgba(m_cairo, s.red, s.green, s.blue, s.alpha);
    // Paint replaces what lies under it; with opaque paint that is the same as blending over it.
    cairo_set_operator(m_cairo, s.alpha < 1 ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
}

void CairoContext::fill()
{
    preparePaint();
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cairo);
}

// Two nested squares drawn the same way round leave a hole here but come out solid with fill. The
// winding rule is put back so that even-odd doesn't leak into later calls.
void CairoContext::eofill()
{
    preparePaint();
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_cairo);
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
}

void CairoContext::strokeCurrentPath(bool preserve)
{
    preparePaint();
    if (m_state.lineWidth > 0) {
        preserve ? cairo_stroke_preserve(m_cairo) : cairo_stroke(m_cairo);
        return;
    }
    // The path is kept in device space, so a pen of the identity matrix is one device unit wide.
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    cairo_set_line_width(m_cairo, thinnestLine(destination()));
    cairo_stroke_preserve(m_cairo);
    // Brings back the user matrix and the former line width but not the path, which Cairo keeps
    // outside its saved state; hence the separate clearing below.
    cairo_restore(m_cairo);
    if (!preserve)
        cairo_new_path(m_cairo);
}

void CairoContext::stroke()
{
    strokeCurrentPath(false);
}

// Narrows the clip to its overlap with the path and keeps the path, so it can still be filled or
// stroked. Only initclip or a grestore widens the clip again.
void CairoContext::clip()
{
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
    cairo_clip_preserve(m_cairo);
}

void CairoContext::eoclip()
{
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip_preserve(m_cairo);
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
}

void CairoContext::initclip()
{
    cairo_reset_clip(m_cairo);
}

// The rectangle is added without clearing the path first, so this relies on keepingPath to start
// with an empty one; fill then uses up the rectangle.
void CairoContext::rectfill(const Rect& r)
{
    detail::keepingPath(m_cairo, [&] {
        cairo_rectangle(m_cairo, r.minX(), r.minY(), r.width(), r.height());
        fill();
    });
}

void CairoContext::rectstroke(const Rect& r)
{
    detail::keepingPath(m_cairo, [&] {
        cairo_rectangle(m_cairo, r.minX(), r.minY(), r.width(), r.height());
        strokeCurrentPath(false);
    });
}

// Unlike rectfill and rectstroke, this drops the current path and leaves none behind.
void CairoContext::rectclip(const Rect& r)
{
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(m_cairo);
}

void CairoContext::show(std::string_view text)
{
    if (!m_state.font) {
        log("show: no font is set");
        return;
    }
    if (!cairo_has_current_point(m_cairo)) {
        log("show: no current point");
        return;
    }
    double x, y;
    cairo_get_current_point(m_cairo, &x, &y);
    preparePaint();
    cairo_matrix_t matrix;
    cairo_get_matrix(m_cairo, &matrix);
    // A negative determinant means the matrix mirrors, as the default one does: 1 * -1 - 0 * 0 =
    // -1. A flipped bitmap's matrix gives 1, and its text needs no turning.
    bool yUp = matrix.xx * matrix.yy - matrix.yx * matrix.xy < 0;
    cairo_save(m_cairo);
    cairo_new_path(m_cairo);
    cairo_translate(m_cairo, x, y);
    // Glyphs are drawn for a y-down space; in the platform's y-up space they are turned upright.
    if (yUp)
        cairo_scale(m_cairo, 1, -1);
    cairo_move_to(m_cairo, 0, 0);
    double advance = detail::drawText(m_cairo, *m_state.font, text);
    cairo_restore(m_cairo);
    // Runs after the restore, so the point is in the caller's user space and a following show
    // continues where this text ended. The path built before the call is gone.
    cairo_move_to(m_cairo, x + advance, y);
}

// Append extends the current path, StrokePath replaces it by an outline, Clip uses it up, and the
// painting actions leave it as it was.
void CairoContext::userpath(const UserPath& path)
{
    switch (path.action) {
    case UserPathAction::Append:
        appendUserPath(m_cairo, path);
        return;
    case UserPathAction::StrokePath: {
        cairo_new_path(m_cairo);
        appendUserPath(m_cairo, path);
        // Half the pen on each side of the path, so a width of 4 gives 2. Without a positive
        // width, 0.5 user units stand in, since a half width of 0 would leave an empty path.
        double halfWidth = m_state.lineWidth > 0 ? m_state.lineWidth / 2.0 : 0.5;
        replacePathByStrokeOutline(m_cairo, halfWidth, cairo_get_line_cap(m_cairo));
        return;
    }
    case UserPathAction::Clip:
        cairo_new_path(m_cairo);
        appendUserPath(m_cairo, path);
        cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
        cairo_clip(m_cairo);
        return;
    case UserPathAction::Fill:
    case UserPathAction::EOFill:
    case UserPathAction::Stroke:
        detail::keepingPath(m_cairo, [&] {
            appendUserPath(m_cairo, path);
            if (path.action == UserPathAction::Fill)
                fill();
            else if (path.action == UserPathAction::EOFill)
                eofill();
            else
                strokeCurrentPath(false);
        });
        return;
    }
}

void CairoContext::compositerect(const Rect& r, CompositingOperation op)
{
    detail::keepingPath(m_cairo, [&] {
        auto& s = m_state;
        cairo_save(m_cairo);
        cairo_set_source_rgba(m_cairo, s.red, s.green, s.blue, s.alpha);
        cairo_set_operator(m_cairo, detail::cairoOperator(op));
        cairo_rectangle(m_cairo, r.minX(), r.minY(), r.width(), r.height());
        // Clipping and then painting confines the operation to the rectangle; with operators such
        // as SourceIn, filling a shape would also change pixels outside it.
        cairo_clip(m_cairo);
        cairo_paint(m_cairo);
        cairo_restore(m_cairo);
    });
}

void CairoContext::flush()
{
    cairo_surface_flush(cairo_get_target(m_cairo));
    // A Cairo error stays on the context and turns later drawing calls into no-ops, so checking
    // here also reports failures from earlier calls.
    auto status = cairo_status(m_cairo);
    if (status != CAIRO_STATUS_SUCCESS)
        log("graphics context failed: %s", cairo_status_to_string(status));
}

} // namespace pf
