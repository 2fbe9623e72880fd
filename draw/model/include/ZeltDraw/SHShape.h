#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Geometry.h>
#include <string>
#include <string_view>
#include <vector>

class ZCGraphic;
class ZCSymbolGraphic;
namespace pf {
class Image;
}

// What drawing an outline does with it.
namespace SHMode {
inline constexpr int Fill = 1;
inline constexpr int Stroke = 2;
inline constexpr int Clip = 3;
// Replaces the current path by the area stroking would paint; paints nothing.
inline constexpr int StrokeOutline = 4;
} // namespace SHMode

// The outline a symbol graphic shows: pure geometry, worked out afresh for whatever rectangle it is
// handed. The base answers as a plain rectangle would and draws nothing. Every shape class has one
// shared instance, registered with the shape manager under its name when it is made.
//
// The inset and the inside flag are parameters of the next draw(): the caller sets them right
// before it and puts them back (inset 0, inside false) right after, since every graphic of the shape
// shares them.
class SHShape : public ZGObject {
public:
    PF_CLASS();

    void setInside(bool inside) { m_inside = inside; }
    bool isInside() const { return m_inside; }
    void setInset(float inset) { m_inset = inset; }
    float inset() const { return m_inset; }
    bool isBuiltIn() const { return true; }
    const std::string& shapeName() const { return m_shapeName; }
    std::string_view shapeAuthor() const;

    // Draws the outline inscribed in the rectangle, moved inwards by the inset, in one of the modes
    // of SHMode; an empty rectangle draws nothing. The graphic is the symbol drawn, or null.
    virtual void draw(const pf::Rect&, const ZCGraphic* graphic, int mode);
    // Whether the point lies in the shape inscribed in the bounds.
    virtual bool hit(pf::Point, const pf::Rect& bounds, const ZCGraphic* graphic) const;
    // Where a line through the centre with the slope dy/dx leaves the outline, on the side the signs
    // of the direction give.
    virtual pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect& bounds) const;
    // The outline point a vertex position from 0 to 1 names.
    virtual pf::Point pointForPosition(float position, const pf::Rect& bounds) const;
    // The rectangle text is laid out in, for bounds and a frame of the line width.
    virtual pf::Rect inscribedRect(const pf::Rect& bounds, float lineWidth) const;
    pf::Rect inscribedRectForSymbol(const ZCSymbolGraphic&) const;
    // The rectangle the outline is drawn in for an inset.
    virtual pf::Rect insetBy(const pf::Rect& r, float amount) const
    {
        (void)amount;
        return r;
    }
    // The shape as an icon in the image, on gray.
    void drawIcon(pf::Image&);

    // The crossing of a plain rectangle.
    static pf::Point rectangleCrossing(pf::Point direction, float slope, const pf::Rect& bounds);

    // Registers the shared instance under its name.
    void registerShape();

protected:
    explicit SHShape(std::string name);

    // A path built in floats, then filled, stroked, clipped to or turned into a stroke outline.
    class Path {
    public:
        void moveto(float x, float y);
        void lineto(float x, float y);
        void rlineto(float dx, float dy);
        void curveto(float x1, float y1, float x2, float y2, float x3, float y3);
        void arc(float x, float y, float radius, float angle1, float angle2);
        void closepath();
        void clear();
        // Performs the path in the mode with the box as its bounding box.
        void perform(const pf::Rect& box, int mode, const char* shapeClass, int line) const;

    private:
        std::vector<float> m_coordinates;
        std::vector<std::uint8_t> m_operators;
    };

    // Builds the outline for the given rectangle and the current inset; answers the path's bounding
    // box, or an empty rectangle when nothing is to be drawn.
    virtual pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const { return {}; }
    // The class name an assertion names.
    virtual const char* shapeClassName() const { return "SHShape"; }
    // The path every draw builds into; shapes are drawn one at a time.
    static Path& sharedPath();

private:
    bool m_inside{false};
    float m_inset{0};
    std::string m_shapeName;
};

// The thirteen built-in shapes. Each is made once, by instance(), and registers itself then.
class SHRectangle final : public SHShape {
public:
    static SHRectangle& instance();
    PF_CLASS();
    void draw(const pf::Rect&, const ZCGraphic*, int mode) override;
    pf::Point pointForPosition(float, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHRectangle();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHRectangle"; }
};

class SHRoundedRectangle final : public SHShape {
public:
    static SHRoundedRectangle& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHRoundedRectangle();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHRoundedRectangle"; }
};

class SHCircle final : public SHShape {
public:
    static SHCircle& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHCircle();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHCircle"; }
};

class SHSemicircle final : public SHShape {
public:
    static SHSemicircle& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHSemicircle();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHSemicircle"; }
};

class SHHexagon final : public SHShape {
public:
    static SHHexagon& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHHexagon();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHHexagon"; }
};

class SHHorizontalTriangle final : public SHShape {
public:
    static SHHorizontalTriangle& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHHorizontalTriangle();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHHorizontalTriangle"; }
};

class SHVerticalTriangle final : public SHShape {
public:
    static SHVerticalTriangle& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHVerticalTriangle();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHVerticalTriangle"; }
};

class SHHorizontalArrow final : public SHShape {
public:
    static SHHorizontalArrow& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHHorizontalArrow();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHHorizontalArrow"; }
};

class SHVerticalArrow final : public SHShape {
public:
    static SHVerticalArrow& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHVerticalArrow();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHVerticalArrow"; }
};

class SHDiamond final : public SHShape {
public:
    static SHDiamond& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHDiamond();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHDiamond"; }
};

class SHParallelogram final : public SHShape {
public:
    static SHParallelogram& instance();
    PF_CLASS();
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHParallelogram();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHParallelogram"; }
};

class SHParallelLines final : public SHShape {
public:
    static SHParallelLines& instance();
    PF_CLASS();
    void draw(const pf::Rect&, const ZCGraphic*, int mode) override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHParallelLines();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHParallelLines"; }
};

class SHCylinder final : public SHShape {
public:
    static SHCylinder& instance();
    PF_CLASS();
    void draw(const pf::Rect&, const ZCGraphic*, int mode) override;
    bool hit(pf::Point, const pf::Rect&, const ZCGraphic*) const override;
    pf::Point findCrossing(pf::Point direction, float slope, const pf::Rect&) const override;
    pf::Rect inscribedRect(const pf::Rect&, float lineWidth) const override;
    pf::Rect insetBy(const pf::Rect&, float amount) const override;

    SHCylinder();

protected:
    pf::Rect buildOutline(const pf::Rect&, const ZCGraphic*, Path&) const override;
    const char* shapeClassName() const override { return "SHCylinder"; }
};

// The registry of shapes by name, one per process.
class SHShapeManager : public ZGObject {
public:
    static SHShapeManager& instance();
    PF_CLASS();

    // Replaces an earlier shape of the name; the list takes it again all the same.
    void registerShape(SHShape&, const std::string& name);
    // Makes the thirteen built-in shapes, which register themselves.
    void instantiateAllKnownShapes();
    // The rectangle for a name that is not registered.
    SHShape& findShapeNamed(std::string_view name) const;
    // The registered shapes in registration order, as a copy.
    std::vector<SHShape*> shapeList() const { return m_shapeList; }

private:
    std::vector<std::pair<std::string, SHShape*>> m_allShapes;
    std::vector<SHShape*> m_shapeList;
};
