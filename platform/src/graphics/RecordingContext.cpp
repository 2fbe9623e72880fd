/*
 * Appends each drawing call to m_operations as a named entry with numeric operands instead of
 * drawing it. An entry also carries the matrix in force when the call came, and some add a text or
 * path operators. The matrix, with its stack for gsave and grestore, is the only graphics state
 * followed here; colours, line settings, paths and clips are merely listed.
 */
#include "UserPathCheck.h"

#include <pf/Class.h>
#include <pf/Font.h>
#include <pf/ImageRep.h>
#include <pf/RecordingContext.h>

namespace pf {

// The call is qualified because the plain name would find this member function first.
Ref<RecordingContext> RecordingContext::make(Destination destination)
{
    return pf::make<RecordingContext>(destination);
}

PF_DEFINE_CLASS_WITHOUT_FACTORY(RecordingContext, GraphicsContext);

std::vector<std::string> RecordingContext::operatorNames() const
{
    std::vector<std::string> names;
    names.reserve(m_operations.size());
    for (auto& operation : m_operations)
        names.push_back(operation.name);
    return names;
}

// Returns the new entry so that the caller can add text, operands or path operators to it. Finish
// with the reference before recording again, since growing the list may move the entries.
RecordedOperation& RecordingContext::record(std::string name, std::initializer_list<double> operands)
{
    return m_operations.emplace_back(RecordedOperation{std::move(name), operands, {}, {}, m_matrix});
}

void RecordingContext::gsave()
{
    record("gsave");
    m_savedMatrices.push_back(m_matrix);
}

// An unmatched grestore is still recorded but leaves the matrix as it is.
void RecordingContext::grestore()
{
    record("grestore");
    if (m_savedMatrices.empty())
        return;
    m_matrix = m_savedMatrices.back();
    m_savedMatrices.pop_back();
}

void RecordingContext::setlinewidth(float width)
{
    record("setlinewidth", {width});
}
// Operands are all doubles, so enumerations are stored as their numeric values.
void RecordingContext::setlinejoin(LineJoin join)
{
    record("setlinejoin", {static_cast<double>(join)});
}
void RecordingContext::setlinecap(LineCap cap)
{
    record("setlinecap", {static_cast<double>(cap)});
}
void RecordingContext::setmiterlimit(float limit)
{
    record("setmiterlimit", {limit});
}

// The check comes first, so a refused pattern leaves no entry behind. The offset is always the
// last operand: pattern 4, 2 with offset 1 is stored as 4, 2, 1, and an empty pattern as the
// offset alone.
void RecordingContext::setdash(std::span<const float> pattern, float offset)
{
    detail::checkDashPattern(pattern);
    auto& operation = record("setdash");
    operation.operands.assign(pattern.begin(), pattern.end());
    operation.operands.push_back(offset);
}

void RecordingContext::setgray(float gray)
{
    record("setgray", {gray});
}
void RecordingContext::setrgbcolor(float red, float green, float blue)
{
    record("setrgbcolor", {red, green, blue});
}
void RecordingContext::setcmykcolor(float cyan, float magenta, float yellow, float black)
{
    record("setcmykcolor", {cyan, magenta, yellow, black});
}
void RecordingContext::setalpha(float alpha)
{
    record("setalpha", {alpha});
}
// The point size is the operand and the font's name goes into the text.
void RecordingContext::setfont(const Font& font)
{
    record("setfont", {font.pointSize()}).text = font.name();
}

// Recorded before the matrix changes, so the entry holds the matrix the operator started from and
// the next entry is the first to show the new one. The other matrix operators keep the same order.
void RecordingContext::translate(float x, float y)
{
    record("translate", {x, y});
    m_matrix = m_matrix.after(AffineTransform::translation(x, y));
}

void RecordingContext::rotate(float degrees)
{
    record("rotate", {degrees});
    m_matrix = m_matrix.after(AffineTransform::rotation(degrees));
}

void RecordingContext::scale(float sx, float sy)
{
    record("scale", {sx, sy});
    m_matrix = m_matrix.after(AffineTransform::scaling(sx, sy));
}

void RecordingContext::concat(const AffineTransform& m)
{
    record("concat", {m.a, m.b, m.c, m.d, m.tx, m.ty});
    m_matrix = m_matrix.after(m);
}

// Replaces the matrix instead of combining with it; matrices saved by gsave are untouched.
void RecordingContext::setmatrix(const AffineTransform& m)
{
    record("setmatrix", {m.a, m.b, m.c, m.d, m.tx, m.ty});
    m_matrix = m;
}

void RecordingContext::newpath()
{
    record("newpath");
}
// Path operands stay as the caller gave them, untransformed, and relative ones stay relative; the
// entry's matrix is needed to place them.
void RecordingContext::moveto(float x, float y)
{
    record("moveto", {x, y});
}
void RecordingContext::rmoveto(float dx, float dy)
{
    record("rmoveto", {dx, dy});
}
void RecordingContext::lineto(float x, float y)
{
    record("lineto", {x, y});
}
void RecordingContext::rlineto(float dx, float dy)
{
    record("rlineto", {dx, dy});
}
void RecordingContext::curveto(float x1, float y1, float x2, float y2, float x3, float y3)
{
    record("curveto", {x1, y1, x2, y2, x3, y3});
}
void RecordingContext::rcurveto(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3)
{
    record("rcurveto", {dx1, dy1, dx2, dy2, dx3, dy3});
}
void RecordingContext::arc(float x, float y, float radius, float angle1, float angle2)
{
    record("arc", {x, y, radius, angle1, angle2});
}
void RecordingContext::arcn(float x, float y, float radius, float angle1, float angle2)
{
    record("arcn", {x, y, radius, angle1, angle2});
}
void RecordingContext::arct(float x1, float y1, float x2, float y2, float radius)
{
    record("arct", {x1, y1, x2, y2, radius});
}
void RecordingContext::closepath()
{
    record("closepath");
}

void RecordingContext::fill()
{
    record("fill");
}
void RecordingContext::eofill()
{
    record("eofill");
}
void RecordingContext::stroke()
{
    record("stroke");
}
void RecordingContext::clip()
{
    record("clip");
}
void RecordingContext::eoclip()
{
    record("eoclip");
}
void RecordingContext::initclip()
{
    record("initclip");
}
void RecordingContext::rectfill(const Rect& r)
{
    record("rectfill", {r.minX(), r.minY(), r.width(), r.height()});
}
void RecordingContext::rectstroke(const Rect& r)
{
    record("rectstroke", {r.minX(), r.minY(), r.width(), r.height()});
}
void RecordingContext::rectclip(const Rect& r)
{
    record("rectclip", {r.minX(), r.minY(), r.width(), r.height()});
}

void RecordingContext::show(std::string_view text)
{
    record("show").text = text;
}

// The action's numeric value indexes the name table, so the table must keep the order of the
// enumeration. The first four operands are the bounding box and the coordinates follow: one moveto
// and one lineto give 4 + 4 = 8 operands.
void RecordingContext::userpath(const UserPath& path)
{
    static constexpr const char* names[] = {"ufill", "ueofill", "ustroke", "ustrokepath", "uappend", "uclip"};
    auto& operation = record(names[static_cast<int>(path.action)]);
    operation.operands.assign(path.boundingBox.begin(), path.boundingBox.end());
    operation.operands.insert(operation.operands.end(), path.coordinates.begin(), path.coordinates.end());
    operation.pathOperators.assign(path.operators.begin(), path.operators.end());
}

void RecordingContext::compositerect(const Rect& r, CompositingOperation op)
{
    record("compositerect", {r.minX(), r.minY(), r.width(), r.height(), static_cast<double>(op)});
}

// The source is asked only for its class name; none of its pixels are read.
void RecordingContext::composite(const Rect& from, GraphicsContext& source, Point to, CompositingOperation op)
{
    record("composite",
        {from.minX(), from.minY(), from.width(), from.height(), to.x, to.y, static_cast<double>(op)})
        .text
        = source.className();
}

// The operands are those of composite with the fraction added as the eighth.
void RecordingContext::compositeImage(
    ImageRep& rep, const Rect& from, Point to, CompositingOperation op, float fraction)
{
    record("compositeimage",
        {from.minX(), from.minY(), from.width(), from.height(), to.x, to.y, static_cast<double>(op),
            fraction})
        .text
        = rep.className();
}

// Answers true although nothing is painted, so callers take the image as drawn.
bool RecordingContext::drawImage(ImageRep& rep, const Rect& in)
{
    record("drawimage", {in.minX(), in.minY(), in.width(), in.height()}).text = rep.className();
    return true;
}

} // namespace pf
