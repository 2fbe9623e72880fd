/*
 * Offers the drawing operators as free functions that act on the current GraphicsContext. Each
 * call looks that context up and passes its arguments on, so no drawing state is kept here and the
 * order rules are the context's own: build a path, then paint or clip with it. The graded helpers
 * and frameRect look the context up once and issue several operators to it.
 */
#include <algorithm>
#include <cmath>
#include <pf/GraphicsContext.h>
#include <pf/PS.h>

namespace pf::ps {

namespace {
// Looked up again for each operator, so a change of current context between two calls sends the
// second one to the new context. The result is a reference, which callers use without a null test.
GraphicsContext& context()
{
    return GraphicsContext::currentOrRaise();
}
} // namespace

void gsave()
{
    context().gsave();
}
void grestore()
{
    context().grestore();
}
void setlinewidth(float width)
{
    context().setlinewidth(width);
}
void setlinejoin(LineJoin join)
{
    context().setlinejoin(join);
}
void setlinecap(LineCap cap)
{
    context().setlinecap(cap);
}
void setmiterlimit(float limit)
{
    context().setmiterlimit(limit);
}
void setdash(std::span<const float> pattern, float offset)
{
    context().setdash(pattern, offset);
}
// The span views the list's own array, which lasts only as long as the caller's list; nothing may
// hold on to it after the call.
void setdash(std::initializer_list<float> pattern, float offset)
{
    context().setdash(std::span<const float>(pattern.begin(), pattern.size()), offset);
}
void setgray(float gray)
{
    context().setgray(gray);
}
void setrgbcolor(float red, float green, float blue)
{
    context().setrgbcolor(red, green, blue);
}
void setcmykcolor(float cyan, float magenta, float yellow, float black)
{
    context().setcmykcolor(cyan, magenta, yellow, black);
}
void setalpha(float alpha)
{
    context().setalpha(alpha);
}
void setfont(const Font& font)
{
    context().setfont(font);
}

void translate(float x, float y)
{
    context().translate(x, y);
}
void rotate(float degrees)
{
    context().rotate(degrees);
}
void scale(float sx, float sy)
{
    context().scale(sx, sy);
}
void concat(const AffineTransform& matrix)
{
    context().concat(matrix);
}
void setmatrix(const AffineTransform& matrix)
{
    context().setmatrix(matrix);
}
AffineTransform currentmatrix()
{
    return context().currentmatrix();
}
void initmatrix()
{
    context().initmatrix();
}

void newpath()
{
    context().newpath();
}
void moveto(float x, float y)
{
    context().moveto(x, y);
}
void rmoveto(float dx, float dy)
{
    context().rmoveto(dx, dy);
}
void lineto(float x, float y)
{
    context().lineto(x, y);
}
void rlineto(float dx, float dy)
{
    context().rlineto(dx, dy);
}
void curveto(float x1, float y1, float x2, float y2, float x3, float y3)
{
    context().curveto(x1, y1, x2, y2, x3, y3);
}
void rcurveto(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3)
{
    context().rcurveto(dx1, dy1, dx2, dy2, dx3, dy3);
}
void arc(float x, float y, float radius, float angle1, float angle2)
{
    context().arc(x, y, radius, angle1, angle2);
}
void arcn(float x, float y, float radius, float angle1, float angle2)
{
    context().arcn(x, y, radius, angle1, angle2);
}
void arct(float x1, float y1, float x2, float y2, float radius)
{
    context().arct(x1, y1, x2, y2, radius);
}
void closepath()
{
    context().closepath();
}

void fill()
{
    context().fill();
}
void eofill()
{
    context().eofill();
}
void stroke()
{
    context().stroke();
}
void clip()
{
    context().clip();
}
void eoclip()
{
    context().eoclip();
}
void initclip()
{
    context().initclip();
}
void rectfill(const Rect& rect)
{
    context().rectfill(rect);
}
// Packs the four numbers into a Rect, so both forms reach the same context method; rectstroke,
// rectclip and compositerect do likewise.
void rectfill(float x, float y, float width, float height)
{
    context().rectfill(makeRect(x, y, width, height));
}
void rectstroke(const Rect& rect)
{
    context().rectstroke(rect);
}
void rectstroke(float x, float y, float width, float height)
{
    context().rectstroke(makeRect(x, y, width, height));
}
void rectclip(const Rect& rect)
{
    context().rectclip(rect);
}
void rectclip(float x, float y, float width, float height)
{
    context().rectclip(makeRect(x, y, width, height));
}

void show(std::string_view text)
{
    context().show(text);
}

void douserpath(std::span<const float> coordinates, std::span<const UserPathOp> operators,
    std::span<const float, 4> boundingBox, UserPathAction action)
{
    context().douserpath(coordinates, operators, boundingBox, action);
}

void douserpath(std::span<const std::int16_t> coordinates, std::span<const UserPathOp> operators,
    std::span<const float, 4> boundingBox, UserPathAction action)
{
    context().douserpath(coordinates, operators, boundingBox, action);
}

void compositerect(const Rect& rect, CompositingOperation op)
{
    context().compositerect(rect, op);
}
void compositerect(float x, float y, float width, float height, CompositingOperation op)
{
    context().compositerect(makeRect(x, y, width, height), op);
}
void composite(const Rect& from, GraphicsContext& source, Point to, CompositingOperation op)
{
    context().composite(from, source, to, op);
}

void flush()
{
    context().flush();
}

// Adds the corners in the order 3, 2, 1 to the current path, with no newpath or gsave: segments
// already pending are filled too, and the colour stays set for the caller afterwards.
void gradedTriangle(
    float x1, float y1, float x2, float y2, float x3, float y3, float red, float green, float blue)
{
    auto& c = context();
    c.setrgbcolor(red, green, blue);
    c.moveto(x3, y3);
    c.lineto(x2, y2);
    c.lineto(x1, y1);
    c.closepath();
    c.fill();
}

// As in PostScript, a current point left from earlier is joined to the start of the arc by a line,
// so callers begin with an empty path. The colour stays set afterwards.
void gradedArcStroke(
    float x, float y, float radius, float angle1, float angle2, float red, float green, float blue)
{
    auto& c = context();
    c.setrgbcolor(red, green, blue);
    c.arc(x, y, radius, angle1, angle2);
    c.stroke();
}

// Takes no colour and fills with the one already set. The sweep from 0 to 361 degrees runs one
// degree past a full turn, so the end of the arc overlaps its start.
void gradedCircleFill(float x, float y, float radius)
{
    auto& c = context();
    c.arc(x, y, radius, 0, 361);
    c.fill();
}

} // namespace pf::ps

namespace pf {

// Draws the frame wholly inside the rectangle: a stroked hairline for width 0, otherwise four
// filled strips.
void frameRect(const Rect& r, float width)
{
    auto& c = GraphicsContext::currentOrRaise();
    if (width == 0) {
        // The thinnest line, kept inside the rectangle by half a device pixel.
        auto matrix = c.currentmatrix();
        // The length of one user unit along x after the matrix, which a rotation leaves unchanged.
        // With a scale of 2 it is 2, so the inset below is 0.25 units, half a device pixel.
        double unitX = std::hypot(matrix.a, matrix.b);
        double unitY = std::hypot(matrix.c, matrix.d);
        // A matrix that flattens an axis gives length 0; the test avoids dividing by it.
        float insetX = unitX > 0 ? static_cast<float>(0.5 / unitX) : 0;
        float insetY = unitY > 0 ? static_cast<float>(0.5 / unitY) : 0;
        // Saved so that the zero line width does not outlast the call.
        c.gsave();
        c.setlinewidth(0);
        c.rectstroke(insetRect(r, insetX, insetY));
        c.grestore();
        return;
    }
    // At most half of each side, so opposite strips meet but never cross. For a 10 by 6 rectangle
    // and width 4, w is 4 and h is 3: the two horizontal strips cover everything and the side
    // strips get height 0.
    float w = std::min(width, r.size.width / 2);
    float h = std::min(width, r.size.height / 2);
    c.rectfill(makeRect(r.minX(), r.minY(), r.width(), h));
    c.rectfill(makeRect(r.minX(), r.maxY() - h, r.width(), h));
    // The side strips run only between the horizontal ones, so no corner is painted twice, which
    // would show with a translucent colour.
    c.rectfill(makeRect(r.minX(), r.minY() + h, w, r.height() - 2 * h));
    c.rectfill(makeRect(r.maxX() - w, r.minY() + h, w, r.height() - 2 * h));
}

} // namespace pf
