/*
 * Paints colour gradients in a rectangle as a number of flat steps: straight bands, wedges around
 * a point or concentric rings. The base class takes its two colours from a delegate, and makes
 * fills from dictionaries by looking up their style name in a registry. A centre code chooses the
 * geometry, which each doFill turns into one or more basicFill calls. The doFill methods set no
 * clip, and wedges, rings and turned bands reach past the rectangle, so the caller has to clip
 * first.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCGradedFill.h>
#include <cmath>
#include <pf/Assertion.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/GraphicsContext.h>
#include <pf/PS.h>
#include <pf/String.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The single-precision π the fans turn by.
constexpr float pi = 3.1415927f;

struct RegisteredFill {
    std::string name;
    const pf::Class* fillClass;
};

// The built-in fills are added on the first call, so they precede registered ones and the list is
// ready however early it is asked for.
std::vector<RegisteredFill>& registry()
{
    static std::vector<RegisteredFill> fills;
    static const bool builtIn = [] {
        fills.push_back({std::string(ZCGFArc::gradedFillName()), &ZCGFArc::classObject()});
        fills.push_back({std::string(ZCGFConcentric::gradedFillName()), &ZCGFConcentric::classObject()});
        fills.push_back({std::string(ZCGFRectangle::gradedFillName()), &ZCGFRectangle::classObject()});
        return true;
    }();
    (void)builtIn;
    return fills;
}

// The centre a code places in the rectangle; nothing for a code that places none.
std::optional<pf::Point> centerForCode(const pf::Rect& r, int code)
{
    // For a rectangle at the origin, 100 wide and 50 high, code 16 gives (0, 50), code 7 gives
    // (50, 0) and code 5 gives (50, 25). Code 0, the default in an archive, gives no centre.
    switch (code) {
    case 16:
        return pf::Point{r.minX(), r.maxY()};
    case 4:
        return pf::Point{r.midX(), r.maxY()};
    case 12:
        return pf::Point{r.maxX(), r.maxY()};
    case 1:
        return pf::Point{r.minX(), r.midY()};
    case 5:
        return pf::Point{r.midX(), r.midY()};
    case 13:
        return pf::Point{r.maxX(), r.midY()};
    case 3:
        return pf::Point{r.minX(), r.minY()};
    case 7:
        return pf::Point{r.midX(), r.minY()};
    case 15:
        return pf::Point{r.maxX(), r.minY()};
    default:
        return std::nullopt;
    }
}

} // namespace

// Base ------------------------------------------------------------------------------------------------

pf::Class& ZCGradedFill::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCGradedFill>("ZCGradedFill", ZGObject::classObject());
        // Set inside the initializer, so the class is not handed out before it has its version.
        c.setVersion(1);
        return c;
    }();
    return defined;
}

// Adds to the end without looking for duplicates; lookup takes the first match, so a name already
// present keeps its earlier class. The class must produce ZCGradedFill objects, because
// gradedFillWithDictionary uses the result of its cast directly.
void ZCGradedFill::registerGradedFill(const pf::Class& fillClass, std::string_view name)
{
    registry().push_back({std::string(name), &fillClass});
}

const pf::Class& ZCGradedFill::gradedFillClassForDictionary(
    const pf::Dictionary& d, const pf::Class& receiver)
{
    // A missing name, a value that is not a string and an unregistered name all fall back to the
    // receiver.
    auto* name = dynamic_cast<pf::String*>(objectForKey(d, "gradedStyle", nullptr));
    if (!name)
        return receiver;
    for (const RegisteredFill& fill : registry())
        if (fill.name == name->view())
            return *fill.fillClass;
    return receiver;
}

pf::Ref<ZCGradedFill> ZCGradedFill::gradedFillWithDictionary(const pf::Dictionary& d)
{
    pf::Ref<pf::Object> made = gradedFillClassForDictionary(d).instantiate();
    pf::Ref<ZCGradedFill> fill(dynamic_cast<ZCGradedFill*>(made.get()));
    fill->initWithDictionary(d);
    return fill;
}

void ZCGradedFill::initWithDictionary(const pf::Dictionary& d)
{
    m_fillCenter = intForKey(d, "fillCenter", 0);
}

pf::Ref<pf::MutableDictionary> ZCGradedFill::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> d = pf::MutableDictionary::withCapacity(2);
    // The style name is what gradedFillClassForDictionary chooses the class by, so it is stored
    // even when the centre is the default.
    d->setObject(pf::String::make(std::string(fillName())), "gradedStyle");
    setInt(*d, m_fillCenter, "fillCenter", 0);
    return d;
}

// Makes an object of the same dynamic class and carries over the centre. The delegate is not
// copied: the new owner must set itself, or the colours come out black.
pf::Ref<ZCGradedFill> ZCGradedFill::copy() const
{
    pf::Ref<pf::Object> made = objectClass().instantiate();
    pf::Ref<ZCGradedFill> fill(dynamic_cast<ZCGradedFill*>(made.get()));
    fill->setFillCenter(m_fillCenter);
    return fill;
}

namespace {

// Black stands in for a missing colour and for one that has no RGB form, such as a pattern.
ZCGradedFill::RGB rgbOf(const pf::Color* color)
{
    if (!color)
        return {0, 0, 0};
    pf::Ref<pf::Color> rgb = color->usingColorSpace(pf::ColorSpace::CalibratedRGB);
    if (!rgb)
        return {0, 0, 0};
    pf::Color::RGBA c = rgb->rgba();
    return {c.red, c.green, c.blue};
}

} // namespace

ZCGradedFill::RGB ZCGradedFill::startRGB() const
{
    return rgbOf(m_delegate ? &m_delegate->startColor() : nullptr);
}

ZCGradedFill::RGB ZCGradedFill::endRGB() const
{
    return rgbOf(m_delegate ? &m_delegate->endColor() : nullptr);
}

// Linear blend: t = 0 gives from and t = 1 gives to. With t = 0.25, a component going from 0.2 to
// 1 becomes 0.4.
ZCGradedFill::RGB ZCGradedFill::mix(RGB from, RGB to, float t)
{
    return {(1 - t) * from.red + t * to.red, (1 - t) * from.green + t * to.green,
        (1 - t) * from.blue + t * to.blue};
}

// Rectangle fill ---------------------------------------------------------------------------------------

PF_DEFINE_CLASS(ZCGFRectangle, ZCGradedFill);

// The reverse of the fillKinds table used by fillForFillType: centre 7 is type 2 there and here.
// Change the two together.
int ZCGFRectangle::fillType() const
{
    switch (fillCenter()) {
    case 7:
        return 2;
    case 1:
        return 3;
    case 13:
        return 4;
    case 4:
        return 5;
    case 12:
        return 6;
    case 15:
        return 7;
    case 16:
        return 8;
    case 3:
        return 9;
    default:
        return 1;
    }
}

// Runs from the end colour to the start colour, or the other way round when reverse is set.
// Vertical bands follow one another along x, the others along y. With n = 4 and a width of 100
// they start at 0, 25, 50 and 75, and t stops at 0.75, so the last band falls one step short of
// the second colour.
void ZCGFRectangle::basicFill(const pf::Rect& r, int n, bool vertical, bool reverse) const
{
    RGB a = reverse ? startRGB() : endRGB();
    RGB b = reverse ? endRGB() : startRGB();
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        RGB c = mix(a, b, t);
        ZCGF_PSWsetrgbcolor(c.red, c.green, c.blue);
        if (vertical)
            pf::ps::rectfill(
                r.minX() + r.width() * t, r.minY(), r.width() / static_cast<float>(n), r.height());
        else
            pf::ps::rectfill(
                r.minX(), r.minY() + r.height() * t, r.width(), r.height() / static_cast<float>(n));
    }
}

void ZCGFRectangle::doFill(const pf::Rect& r, int n)
{
    float w = r.width(), h = r.height();
    // Turns the bands to lie along a diagonal of the rectangle; sign picks which one. The turn is
    // about the middle, hence the translation there and back, and gsave with grestore keeps it
    // from affecting later drawing.
    auto diagonal = [&](float sign, bool halves) {
        pf::ps::gsave();
        double theta = std::atan(static_cast<double>(h) / w) * 57.29577951308232;
        pf::ps::translate(r.midX(), r.midY());
        pf::ps::rotate(static_cast<float>(sign * theta));
        pf::ps::translate(-r.midX(), -r.midY());
        // The insets are negative and enlarge the rectangle until, once turned, it still covers
        // the original. For 40 by 30 the angle is about 36.87 degrees, dx is -5 and dy is -9,
        // giving a cover of 50 by 48.
        auto dx = static_cast<float>(
            -(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h) - w) * 0.5);
        auto dy = static_cast<float>(h * 0.5 - std::cos(theta * 0.017453292519943295) * h);
        pf::Rect cover = pf::insetRect(r, dx, dy);
        if (halves) {
            // The second half runs in reverse, so the start colour meets itself on the diagonal
            // and the end colour lies at both outer sides.
            float half = cover.height() / 2;
            basicFill({cover.origin, {cover.width(), half}}, n, false, false);
            basicFill({{cover.minX(), cover.minY() + half}, {cover.width(), half}}, n, false, true);
        } else {
            basicFill(cover, n, false, false);
        }
        pf::ps::grestore();
    };
    switch (fillCenter()) {
    case 1:
        basicFill({r.origin, {w / 2, h}}, n, true, false);
        // The width is taken from maxX and not as w / 2, so that rounding leaves no gap at the far
        // edge.
        basicFill({{r.midX(), r.minY()}, {r.maxX() - r.midX(), h}}, n, true, true);
        break;
    case 4:
        basicFill({r.origin, {w, h / 2}}, n, false, false);
        basicFill({{r.minX(), r.midY()}, {w, r.maxY() - r.midY()}}, n, false, true);
        break;
    case 13:
        basicFill(r, n, false, false);
        break;
    case 16:
        diagonal(1, false);
        break;
    case 12:
        diagonal(-1, false);
        break;
    case 3:
        diagonal(1, true);
        break;
    case 15:
        diagonal(-1, true);
        break;
    // Code 7 and unknown codes alike give plain vertical bands; unlike the arc and concentric
    // fills, this one reports no bad code.
    default:
        basicFill(r, n, true, false);
        break;
    }
}

// Arc fill ---------------------------------------------------------------------------------------------

PF_DEFINE_CLASS(ZCGFArc, ZCGradedFill);

int ZCGFArc::fillType() const
{
    switch (fillCenter()) {
    case 16:
        return 10;
    case 1:
        return 11;
    case 3:
        return 12;
    case 7:
        return 13;
    case 15:
        return 14;
    case 13:
        return 15;
    case 12:
        return 16;
    case 4:
        return 17;
    case 5:
        return 18;
    default:
        return 1;
    }
}

// Draws the sweep as n triangles that share the point c. Angles are in radians, and a sweep with
// toAngle below fromAngle gives a negative step. n must be at least 1.
void ZCGFArc::basicFill(
    const pf::Rect& r, pf::Point c, int n, RGB from, RGB to, float fromAngle, float toAngle) const
{
    float delta = (toAngle - fromAngle) / static_cast<float>(n);
    float dx = c.x - (c.x == r.minX() ? r.maxX() : r.minX());
    float dy = c.y - (c.y == r.minY() ? r.maxY() : r.minY());
    // The first factor is the distance to the farthest corner. The flat outer edge of a triangle
    // lies nearer than its tips, so dividing by the cosine of half a step pushes that edge out to
    // the corner. For 40 by 30 seen from a corner with n = 9 over a quarter turn, 50 becomes about
    // 50.19.
    float reach = std::sqrt(dx * dx + dy * dy) / std::cos(delta / 2);
    for (int i = 0; i < n; ++i) {
        // One wedge has the from colour.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        RGB color = mix(from, to, t);
        float a1 = fromAngle + delta * static_cast<float>(i);
        float a2 = a1 + delta;
        // Sines are subtracted, so a positive angle points towards smaller y.
        ZCGF_PSWtriangle(c.x, c.y, c.x + deltaX(a1, reach), c.y - deltaY(a1, reach), c.x + deltaX(a2, reach),
            c.y - deltaY(a2, reach), color.red, color.green, color.blue);
    }
}

void ZCGFArc::doFill(const pf::Rect& r, int n)
{
    std::optional<pf::Point> center = centerForCode(r, fillCenter());
    if (!center) {
        // A bad code is the caller's error; drawing goes on without this fill.
        pf::reportAssertionFailure({"doFill", "ZCGFArc", 246, {}});
        return;
    }
    RGB from = startRGB(), to = endRGB();
    auto fan = [&](float a, float b) { basicFill(r, *center, n, from, to, a, b); };
    // Every fan starts on the horizontal and ends on the vertical. Neighbouring fans therefore
    // meet in the same colour, the start colour along x and the end colour along y, and no seam
    // shows.
    switch (fillCenter()) {
    case 16:
        fan(0, pi / 2);
        break;
    case 3:
        fan(0, -pi / 2);
        break;
    case 15:
        fan(-pi, -pi / 2);
        break;
    case 12:
        fan(pi, pi / 2);
        break;
    case 1:
        fan(0, -pi / 2);
        fan(0, pi / 2);
        break;
    case 13:
        fan(-pi, -pi / 2);
        fan(pi, pi / 2);
        break;
    case 7:
        fan(-pi, -pi / 2);
        fan(0, -pi / 2);
        break;
    case 4:
        fan(pi, pi / 2);
        fan(0, pi / 2);
        break;
    case 5:
        fan(pi, pi / 2);
        fan(0, pi / 2);
        fan(0, -pi / 2);
        fan(-pi, -pi / 2);
        break;
    }
}

// Concentric fill --------------------------------------------------------------------------------------

PF_DEFINE_CLASS(ZCGFConcentric, ZCGradedFill);

// Strokes rings from the outside in, end colour first, so each ring covers the overlap of the one
// before. Angles are in degrees here, unlike those of the arc fill. For radius 100 and n = 5 the
// rings lie at 100, 80, 60, 40 and 20.
void ZCGFConcentric::basicFill(pf::Point c, float radius, int n, float fromAngle, float toAngle) const
{
    // Neighbouring rings overlap by one and a half device pixels, whatever the scale.
    pf::AffineTransform m = pf::GraphicsContext::currentOrRaise().currentmatrix();
    float overlap = 1.5f;
    // Turns the device distance into user units: at scale 2 the overlap is 0.75. A matrix without
    // an inverse leaves it at 1.5 units.
    if (std::optional<pf::AffineTransform> inverse = m.inverted())
        overlap = std::abs(inverse->applyToSize({1.5f, 1.5f}).width);
    pf::ps::setlinewidth(radius / static_cast<float>(n) + overlap);
    RGB start = startRGB(), end = endRGB();
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        RGB color = mix(end, start, t);
        float ring = radius * (1 - t);
        ZCGF_PSWarcstroke(c.x, c.y, ring, fromAngle, toAngle, color.red, color.green, color.blue);
        // The innermost ring leaves a hole at the centre. The disc call takes no colour, so it has
        // to follow the stroke in the last colour.
        if (i == n - 1)
            ZCGF_PSWcirclefill(c.x, c.y, ring);
    }
}

void ZCGFConcentric::doFill(const pf::Rect& r, int n)
{
    std::optional<pf::Point> center = centerForCode(r, fillCenter());
    if (!center) {
        pf::reportAssertionFailure({"doFill", "ZCGFConcentric", 127, {}});
        return;
    }
    // The radii reach the farthest corner from a corner, from the middle of a vertical edge and
    // from the middle of a horizontal edge. For 40 by 30 they are 50, about 42.7 and about 36.1;
    // from the middle, half of the first is enough.
    float w = r.width(), h = r.height();
    float corner = std::sqrt(w * w + h * h);
    float side = std::sqrt(w * w + (h / 2) * (h / 2));
    float end = std::sqrt((w / 2) * (w / 2) + h * h);
    switch (fillCenter()) {
    case 1:
        basicFill(*center, side, n, 270, 90);
        break;
    case 3:
        basicFill(*center, corner, n, 0, 90);
        break;
    case 4:
        basicFill(*center, end, n, 180, 0);
        break;
    case 5:
        // One degree more than a full turn, so the end of each ring overlaps its beginning.
        basicFill(*center, corner / 2, n, 0, 361);
        break;
    case 7:
        basicFill(*center, end, n, 0, 180);
        break;
    case 12:
        basicFill(*center, corner, n, 180, 270);
        break;
    case 13:
        basicFill(*center, side, n, 90, 270);
        break;
    case 15:
        basicFill(*center, corner, n, 90, 180);
        break;
    case 16:
        basicFill(*center, corner, n, 270, 0);
        break;
    }
}

// Procedures -------------------------------------------------------------------------------------------

float deltaX(float angle, float length)
{
    return length * std::cos(angle);
}

// The arc fill subtracts this from the centre's y, so the sign of its angles depends on this
// result not being negated.
float deltaY(float angle, float length)
{
    return length * std::sin(angle);
}

void ZCGF_PSWInit()
{
}

void ZCGF_PSWtriangle(
    float x1, float y1, float x2, float y2, float x3, float y3, float red, float green, float blue)
{
    pf::ps::gradedTriangle(x1, y1, x2, y2, x3, y3, red, green, blue);
}

void ZCGF_PSWarcstroke(
    float x, float y, float radius, float angle1, float angle2, float red, float green, float blue)
{
    pf::ps::gradedArcStroke(x, y, radius, angle1, angle2, red, green, blue);
}

void ZCGF_PSWcirclefill(float x, float y, float radius)
{
    pf::ps::gradedCircleFill(x, y, radius);
}

void ZCGF_PSWsetrgbcolor(float red, float green, float blue)
{
    pf::ps::setrgbcolor(red, green, blue);
}
