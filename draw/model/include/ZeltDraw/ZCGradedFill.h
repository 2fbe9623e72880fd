#pragma once

#include <ZeltBase/ZGObject.h>
#include <pf/Color.h>
#include <pf/Geometry.h>
#include <string_view>

// Supplies the two colours of a graded fill; the graded symbol style does.
class ZCGradedFillColors {
public:
    virtual pf::Color& startColor() const = 0;
    virtual pf::Color& endColor() const = 0;

protected:
    ~ZCGradedFillColors() = default;
};

// Paints a rectangle with a gradient between two colours in bands of solid colour. The base paints
// nothing; the rectangle, arc and concentric fills paint strips, wedges about a centre and rings
// about a centre. A centre code places the centre or picks the direction:
//
//     16 (minX, maxY)   4 (midX, maxY)   12 (maxX, maxY)
//      1 (minX, midY)   5 (midX, midY)   13 (maxX, midY)
//      3 (minX, minY)   7 (midX, minY)   15 (maxX, minY)
//
// The centre codes, named as the knob codes are.
namespace ZCFillCenter {
inline constexpr int MinXMaxY = 16;
inline constexpr int MidXMaxY = 4;
inline constexpr int MaxXMaxY = 12;
inline constexpr int MinXMidY = 1;
inline constexpr int Middle = 5;
inline constexpr int MaxXMidY = 13;
inline constexpr int MinXMinY = 3;
inline constexpr int MidXMinY = 7;
inline constexpr int MaxXMinY = 15;
} // namespace ZCFillCenter

// The fill type codes (fillType()): 2 to 9 a rectangle fill's by its centre code, 10 to 18 an arc
// fill's, and one code for every concentric fill, whose centre code places its rings.
namespace ZCFillType {
inline constexpr int Concentric = 19;
} // namespace ZCFillType

// Fills archive as small dictionaries naming their kind under "gradedStyle" and are made again from
// them through the registry of fill classes.
class ZCGradedFill : public ZGObject {
public:
    PF_CLASS();

    // The kind's archive name: "graded style" here.
    static std::string_view gradedFillName() { return "graded style"; }
    virtual std::string_view fillName() const { return gradedFillName(); }
    // Registered: the arc, concentric and rectangle fills, in that order.
    static void registerGradedFill(const pf::Class&, std::string_view name);
    // The registered class named under "gradedStyle"; `receiver` when the key is missing or names
    // no registered kind.
    static const pf::Class& gradedFillClassForDictionary(
        const pf::Dictionary&, const pf::Class& receiver = classObject());
    // A fill of the class the dictionary names, read from it.
    static pf::Ref<ZCGradedFill> gradedFillWithDictionary(const pf::Dictionary&);
    // Nothing to load: the procedures the fills paint with exist in every context.
    static void setupPostscriptContext() { }

    void initWithDictionary(const pf::Dictionary&) override;
    pf::Ref<pf::MutableDictionary> archiveDictionary() const override;
    // The same kind and code, without the delegate.
    pf::Ref<ZCGradedFill> copy() const;

    // Not retained.
    void setDelegate(ZCGradedFillColors* delegate) { m_delegate = delegate; }
    ZCGradedFillColors* delegate() const { return m_delegate; }
    int fillCenter() const { return m_fillCenter; }
    void setFillCenter(int code) { m_fillCenter = code; }
    // The number the style and inspectors name the kind and code by.
    virtual int fillType() const { return 0; }

    // Paints the rectangle in the number of bands; the caller sets the clip.
    void fill(const pf::Rect& r, int steps) { doFill(r, steps); }
    virtual void doFill(const pf::Rect&, int /*steps*/) { }

    struct RGB {
        float red, green, blue;
    };

protected:
    // The delegate's colours in calibrated RGB; black without a delegate.
    RGB startRGB() const;
    RGB endRGB() const;
    static RGB mix(RGB from, RGB to, float t);

private:
    ZCGradedFillColors* m_delegate{nullptr};
    int m_fillCenter{0};
};

// Parallel strips: straight, diagonal, or mirrored about the middle.
class ZCGFRectangle final : public ZCGradedFill {
public:
    PF_CLASS();
    static std::string_view gradedFillName() { return "rectangle graded style"; }
    std::string_view fillName() const override { return gradedFillName(); }
    int fillType() const override;
    void doFill(const pf::Rect&, int steps) override;

private:
    // Strips from the end colour to the start colour (reversed: the other way), as columns
    // advancing along x or rows advancing along y.
    void basicFill(const pf::Rect&, int steps, bool vertical, bool reverse) const;
};

// Fans of wedges about the centre: the colour turns with the angle.
class ZCGFArc final : public ZCGradedFill {
public:
    PF_CLASS();
    static std::string_view gradedFillName() { return "arc graded style"; }
    std::string_view fillName() const override { return gradedFillName(); }
    int fillType() const override;
    void doFill(const pf::Rect&, int steps) override;

private:
    void basicFill(
        const pf::Rect&, pf::Point center, int steps, RGB from, RGB to, float fromAngle, float toAngle) const;
};

// Rings about the centre: the colour changes with the distance.
class ZCGFConcentric final : public ZCGradedFill {
public:
    PF_CLASS();
    static std::string_view gradedFillName() { return "concentric graded style"; }
    std::string_view fillName() const override { return gradedFillName(); }
    int fillType() const override { return ZCFillType::Concentric; }
    void doFill(const pf::Rect&, int steps) override;

private:
    void basicFill(pf::Point center, float radius, int steps, float fromAngle, float toAngle) const;
};

extern "C" {
// length × cos(angle) and length × sin(angle), angle in radians.
float deltaX(float angle, float length);
float deltaY(float angle, float length);
// The painting procedures of the fills, sent to the current context. Nothing needs defining first.
void ZCGF_PSWInit();
void ZCGF_PSWtriangle(
    float x1, float y1, float x2, float y2, float x3, float y3, float red, float green, float blue);
void ZCGF_PSWarcstroke(
    float x, float y, float radius, float angle1, float angle2, float red, float green, float blue);
void ZCGF_PSWcirclefill(float x, float y, float radius);
void ZCGF_PSWsetrgbcolor(float red, float green, float blue);
}
