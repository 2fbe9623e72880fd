#pragma once

#include <cstdint>
#include <initializer_list>
#include <pf/AffineTransform.h>
#include <pf/Geometry.h>
#include <pf/GraphicsTypes.h>
#include <span>
#include <string_view>

namespace pf {
class Font;
class GraphicsContext;
} // namespace pf

// The PostScript operators, sent to the current graphics context. Each raises the generic exception
// when no context is current.
namespace pf::ps {

void gsave();
void grestore();
void setlinewidth(float);
void setlinejoin(LineJoin);
void setlinecap(LineCap);
void setmiterlimit(float);
void setdash(std::span<const float> pattern, float offset);
void setdash(std::initializer_list<float> pattern, float offset);
void setgray(float);
void setrgbcolor(float red, float green, float blue);
void setcmykcolor(float cyan, float magenta, float yellow, float black);
void setalpha(float);
void setfont(const Font&);

void translate(float x, float y);
void rotate(float degrees);
void scale(float sx, float sy);
void concat(const AffineTransform&);
void setmatrix(const AffineTransform&);
AffineTransform currentmatrix();
void initmatrix();

void newpath();
void moveto(float x, float y);
void rmoveto(float dx, float dy);
void lineto(float x, float y);
void rlineto(float dx, float dy);
void curveto(float x1, float y1, float x2, float y2, float x3, float y3);
void rcurveto(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3);
void arc(float x, float y, float radius, float angle1, float angle2);
void arcn(float x, float y, float radius, float angle1, float angle2);
void arct(float x1, float y1, float x2, float y2, float radius);
void closepath();

void fill();
void eofill();
void stroke();
void clip();
void eoclip();
void initclip();
void rectfill(const Rect&);
void rectfill(float x, float y, float width, float height);
void rectstroke(const Rect&);
void rectstroke(float x, float y, float width, float height);
void rectclip(const Rect&);
void rectclip(float x, float y, float width, float height);

void show(std::string_view text);

void douserpath(std::span<const float> coordinates, std::span<const UserPathOp> operators,
    std::span<const float, 4> boundingBox, UserPathAction);
void douserpath(std::span<const std::int16_t> coordinates, std::span<const UserPathOp> operators,
    std::span<const float, 4> boundingBox, UserPathAction);

void compositerect(const Rect&, CompositingOperation);
void compositerect(float x, float y, float width, float height, CompositingOperation);
void composite(const Rect& from, GraphicsContext& source, Point to, CompositingOperation);

void flush();

// The graded-fill procedures as plain drawing: set a colour, paint, in one call. A triangle's path
// starts at its third corner; the circle is an arc from 0 to 361 degrees.
void gradedTriangle(
    float x1, float y1, float x2, float y2, float x3, float y3, float red, float green, float blue);
void gradedArcStroke(
    float x, float y, float radius, float angle1, float angle2, float red, float green, float blue);
void gradedCircleFill(float x, float y, float radius);

} // namespace pf::ps

namespace pf {

// Frames the inside of a rectangle with lines `width` wide; width 0 frames it with the thinnest line.
void frameRect(const Rect&, float width = 1);

} // namespace pf
