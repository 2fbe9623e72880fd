#pragma once

#include <array>
#include <cstdint>
#include <pf/AffineTransform.h>
#include <pf/Geometry.h>
#include <pf/GraphicsTypes.h>
#include <pf/Object.h>
#include <span>
#include <string_view>

namespace pf {

class Color;
class Font;
class ImageRep;

// A user path as a context receives it: coordinates widened to doubles, checked against the operators.
struct UserPath {
    std::span<const double> coordinates;
    std::span<const UserPathOp> operators;
    std::array<double, 4> boundingBox; // llx, lly, urx, ury
    UserPathAction action;
};

// Where drawing goes: the current context receives the PostScript operators of namespace ps. Its user
// space starts as the platform's: the origin at the lower left corner and y growing upward, one unit a
// point (a pixel on the screen). Contexts stack: making one current keeps the one below it for when
// it is done (focus).
class GraphicsContext : public Object {
public:
    // The context on top of the focus stack, or null.
    static GraphicsContext* current();
    // The current context; raises when there is none.
    static GraphicsContext& currentOrRaise();
    static void pushCurrent(GraphicsContext&);
    static void popCurrent();

    // Makes a context current for its lifetime.
    class Focus {
    public:
        explicit Focus(GraphicsContext& context) { pushCurrent(context); }
        ~Focus() { popCurrent(); }
        Focus(const Focus&) = delete;
        Focus& operator=(const Focus&) = delete;
    };

    PF_CLASS();

    Destination destination() const { return m_destination; }
    bool isDrawingToScreen() const { return m_destination == Destination::Screen; }

    // Graphics state. A line width of 0 is the thinnest line the device draws.
    virtual void gsave() = 0;
    virtual void grestore() = 0;
    virtual void setlinewidth(float) = 0;
    virtual void setlinejoin(LineJoin) = 0;
    virtual void setlinecap(LineCap) = 0;
    virtual void setmiterlimit(float) = 0;
    // An empty pattern draws solid lines. Raises the invalid-argument exception for a negative element
    // or a pattern whose elements are all zero.
    virtual void setdash(std::span<const float> pattern, float offset) = 0;
    virtual void setgray(float) = 0;
    virtual void setrgbcolor(float red, float green, float blue) = 0;
    virtual void setcmykcolor(float cyan, float magenta, float yellow, float black) = 0;
    // Painting with an alpha below 1 replaces what lies under the paint, as the platform's painting
    // does; compositing blends.
    virtual void setalpha(float) = 0;
    virtual void setfont(const Font&) = 0;
    // The colour's components in its own space, then its alpha.
    void setcolor(const Color&);

    // Coordinates.
    virtual void translate(float x, float y) = 0;
    virtual void rotate(float degrees) = 0;
    virtual void scale(float sx, float sy) = 0;
    virtual void concat(const AffineTransform&) = 0;
    virtual void setmatrix(const AffineTransform&) = 0;
    virtual AffineTransform currentmatrix() const = 0;
    // The matrix a fresh context starts with.
    virtual AffineTransform defaultmatrix() const = 0;
    void initmatrix() { setmatrix(defaultmatrix()); }

    // Paths. Angles are in degrees, counterclockwise when y grows upward; arc draws a line from the
    // current point to its start.
    virtual void newpath() = 0;
    virtual void moveto(float x, float y) = 0;
    virtual void rmoveto(float dx, float dy) = 0;
    virtual void lineto(float x, float y) = 0;
    virtual void rlineto(float dx, float dy) = 0;
    virtual void curveto(float x1, float y1, float x2, float y2, float x3, float y3) = 0;
    virtual void rcurveto(float dx1, float dy1, float dx2, float dy2, float dx3, float dy3) = 0;
    virtual void arc(float x, float y, float radius, float angle1, float angle2) = 0;
    virtual void arcn(float x, float y, float radius, float angle1, float angle2) = 0;
    virtual void arct(float x1, float y1, float x2, float y2, float radius) = 0;
    virtual void closepath() = 0;

    // Painting and clipping; each painting operator and clip consumes the current path.
    virtual void fill() = 0;
    virtual void eofill() = 0;
    virtual void stroke() = 0;
    virtual void clip() = 0;
    virtual void eoclip() = 0;
    virtual void initclip() = 0;
    virtual void rectfill(const Rect&) = 0;
    virtual void rectstroke(const Rect&) = 0;
    virtual void rectclip(const Rect&) = 0;

    // Shows UTF-8 text in the current font from the current point, which moves to the end of the text.
    // Glyphs stand upright also in a flipped coordinate system.
    virtual void show(std::string_view text) = 0;

    // A user path in one call. Raises the range exception when the coordinates do not match the
    // operators.
    void douserpath(std::span<const float> coordinates, std::span<const UserPathOp> operators,
        std::span<const float, 4> boundingBox, UserPathAction);
    void douserpath(std::span<const std::int16_t> coordinates, std::span<const UserPathOp> operators,
        std::span<const float, 4> boundingBox, UserPathAction);

    // Composites the current colour and alpha over a rectangle.
    virtual void compositerect(const Rect&, CompositingOperation) = 0;
    // Copies the pixels under `from` (in the source's user space) of another context so that their
    // lower left corner lands on `to`; pixels are neither scaled nor rotated.
    virtual void composite(const Rect& from, GraphicsContext& source, Point to, CompositingOperation) = 0;
    // The same for the part `from` (in the representation's own points) of an image representation,
    // blended with `fraction` of its strength.
    virtual void compositeImage(ImageRep&, const Rect& from, Point to, CompositingOperation, float fraction)
        = 0;
    // Draws a representation into a rectangle of user space, upright when y grows upward. Answers
    // false when the representation could not draw.
    virtual bool drawImage(ImageRep&, const Rect& in) = 0;

    // Makes sure everything drawn has reached the device.
    virtual void flush() { }

protected:
    explicit GraphicsContext(Destination destination)
        : m_destination(destination)
    {
    }
    virtual void userpath(const UserPath&) = 0;

private:
    Destination m_destination;
};

} // namespace pf
