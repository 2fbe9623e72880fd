
/*
 * Rounds points, sizes and rectangles to a square grid and draws the grid's lines. The spacing is
 * the divisor in both jobs, so both ways of loading it make sure it is positive and finite. grid()
 * and halfGrid() obey the enabled flag, while gridPoint(), halfGridPoint() and their size and
 * rectangle forms round regardless. Both drawing directions share drawLines(), which works out
 * line indexes, turns them into 16-bit coordinates and strokes them as one user path. Drawing does
 * not look at the visibility flags.
 */
#include <ZeltBase/TextArchive.h>
#include <ZeltDraw/ZCGrid.h>
#include <algorithm>
#include <cmath>
#include <pf/Archiver.h>
#include <pf/Bundle.h>
#include <pf/Class.h>
#include <pf/Dictionary.h>
#include <pf/GraphicsContext.h>
#include <pf/Log.h>
#include <pf/PS.h>

namespace {

pf::Ref<pf::Color> defaultGridColor()
{
    return pf::Color::calibratedWhite(0.83333f, 1.0f);
}

// Line indexes whose multiples of the spacing fit 16-bit coordinates, and no more lines per
// direction than there are such coordinates.
constexpr long maxLinesPerDirection = 65536;

struct IndexRange {
    long first;
    long last;
};

// low and high are in units of the spacing s. With s = 9 the indexes are held to -3640..3640,
// since 9 * 3640 = 32760 still fits and 9 * 3641 = 32769 does not. {1, 0} stands for no lines.
IndexRange lineIndexes(double low, double high, double s)
{
    double first = std::max(std::trunc(low), std::ceil(-32768.0 / s));
    double last = std::min(std::trunc(high), std::floor(32767.0 / s));
    if (first > last)
        return {1, 0};
    // With a spacing of 0.1 the limits above would still let through some 655,000 lines.
    last = std::min(last, first + maxLinesPerDirection - 1);
    return {static_cast<long>(first), static_cast<long>(last)};
}

std::int16_t coordinate(double s, long index)
{
    // Truncates toward zero, so 4.5 * 3 = 13.5 becomes 13 and -13.5 becomes -13. The clamp comes
    // before the cast because converting an out-of-range floating value to an integer is
    // undefined.
    return static_cast<std::int16_t>(
        std::clamp(std::trunc(s * static_cast<double>(index)), -32768.0, 32767.0));
}

float snap(float v, float unit)
{
    // Rounds to the nearest multiple, halves upward: with unit 9, 13 gives 9, 13.5 gives 18 and
    // -13.5 gives -9. A size under half a unit becomes 0.
    return std::floor(v / unit + 0.5f) * unit;
}

} // namespace

pf::Class& ZCGrid::classObject()
{
    static pf::Class& defined = []() -> pf::Class& {
        pf::Class& c = pf::Class::define<ZCGrid>("ZCGrid", ZGObject::classObject());
        c.setVersion(1);
        return c;
    }();
    return defined;
}

ZCGrid::ZCGrid()
    : m_color(defaultGridColor())
{
}

void ZCGrid::initWithDictionary(const pf::Dictionary& dictionary)
{
    ZGObject::initWithDictionary(dictionary);
    m_enabled = boolForKey(dictionary, "enabled", true);
    m_inFront = boolForKey(dictionary, "inFront", false);
    // The grid divides by the spacing: a stored spacing that is not a positive number reads as 9.
    m_spacing = floatForKey(dictionary, "width", 9.0f);
    if (!std::isfinite(m_spacing) || !(m_spacing > 0))
        m_spacing = 9.0f;
    pf::Ref<pf::Color> fallback = defaultGridColor();
    m_color = colorForKey(dictionary, "color", fallback.get());
    // With a vVisible key each direction has its own flag; without it the single visible key sets
    // both, and an hVisible key is ignored.
    if (dictionary.objectForKey("vVisible")) {
        m_hVisible = boolForKey(dictionary, "hVisible", false);
        m_vVisible = boolForKey(dictionary, "vVisible", false);
    } else {
        m_hVisible = m_vVisible = boolForKey(dictionary, "visible", false);
    }
}

pf::Ref<pf::MutableDictionary> ZCGrid::archiveDictionary() const
{
    pf::Ref<pf::MutableDictionary> dictionary = pf::MutableDictionary::withCapacity(6);
    setBool(*dictionary, m_enabled, "enabled", true);
    setBool(*dictionary, m_inFront, "inFront", false);
    setFloat(*dictionary, m_spacing, "width", 9.0f);
    pf::Ref<pf::Color> fallback = defaultGridColor();
    setColor(*dictionary, m_color.get(), "color", fallback.get());
    return dictionary;
}

void ZCGrid::setGridSpacing(float spacing)
{
    // Setting the current value again changes nothing, even if it came from an archive and lies
    // outside 4..100. Other values are clamped, so 2 becomes 4.
    if (spacing == m_spacing)
        return;
    m_spacing = std::clamp(spacing, 4.0f, 100.0f);
}

pf::Point ZCGrid::gridPoint(pf::Point p) const
{
    return {snap(p.x, m_spacing), snap(p.y, m_spacing)};
}

pf::Size ZCGrid::gridSize(pf::Size z) const
{
    return {snap(z.width, m_spacing), snap(z.height, m_spacing)};
}

pf::Rect ZCGrid::gridRect(const pf::Rect& r) const
{
    // Origin and size are rounded separately. With spacing 9, origin 13 and width 20 give 9 and
    // 18, so the far edge lands on 27, though 33 rounded by itself would give 36.
    return {gridPoint(r.origin), gridSize(r.size)};
}

pf::Point ZCGrid::grid(pf::Point p) const
{
    return m_enabled ? gridPoint(p) : p;
}

pf::Point ZCGrid::halfGridPoint(pf::Point p) const
{
    float half = halfGridSpacing();
    return {snap(p.x, half), snap(p.y, half)};
}

pf::Size ZCGrid::halfGridSize(pf::Size z) const
{
    float half = halfGridSpacing();
    return {snap(z.width, half), snap(z.height, half)};
}

pf::Rect ZCGrid::halfGridRect(const pf::Rect& r) const
{
    return {halfGridPoint(r.origin), halfGridSize(r.size)};
}

pf::Point ZCGrid::halfGrid(pf::Point p) const
{
    return m_enabled ? halfGridPoint(p) : p;
}

void ZCGrid::copyValuesFrom(const pf::Object& source)
{
    const auto& grid = dynamic_cast<const ZCGrid&>(source);
    // Only the spacing and the enabled state are compared and copied; colour and the other flags
    // stay. The delegate is told once, after both are set.
    if (grid.m_spacing == m_spacing && grid.m_enabled == m_enabled)
        return;
    setGridEnabled(grid.m_enabled);
    setGridSpacing(grid.m_spacing);
    if (m_delegate)
        m_delegate->gridDidChange(*this);
}

std::string ZCGrid::undoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return pf::localized("Undo Grid Change");
}

std::string ZCGrid::redoChangeNameForChangeFrom(const pf::Object&, const pf::Object&) const
{
    return pf::localized("Redo Grid Change");
}

void ZCGrid::drawGrid(const pf::Rect& r)
{
    drawHorizontalGrid(r);
    drawVerticalGrid(r);
}

namespace {

// The screen and EPS show the grid's own colour at the thinnest width; paper gets thin black lines.
void setGridPen(const pf::Color& color)
{
    pf::GraphicsContext& context = pf::GraphicsContext::currentOrRaise();
    if (context.destination() == pf::Destination::Printer) {
        pf::ps::setlinewidth(0.15f);
        pf::ps::setgray(pf::gray::Black);
    } else {
        pf::ps::setlinewidth(0);
        context.setcolor(color);
    }
}

} // namespace

void ZCGrid::drawHorizontalGrid(const pf::Rect& r)
{
    drawLines(r, true);
}

void ZCGrid::drawVerticalGrid(const pf::Rect& r)
{
    drawLines(r, false);
}

void ZCGrid::drawLines(const pf::Rect& r, bool horizontal)
{
    // "Across" counts the lines, "along" spans each of them.
    double s = m_spacing;
    float acrossLow = horizontal ? r.minY() : r.minX();
    float acrossHigh = horizontal ? r.maxY() : r.maxX();
    float alongLow = horizontal ? r.minX() : r.minY();
    float alongHigh = horizontal ? r.maxX() : r.maxY();
    // Counted lines start at index 1 at the lowest, so none is drawn at 0 or below. For y from 0
    // to 100 and s = 9 the range is 1..12, that is 9 to 108; the line beyond r is clipped away.
    IndexRange lines = lineIndexes(std::max(acrossLow / s, 1.0), acrossHigh / s + 1, s);
    IndexRange span = lineIndexes(alongLow / s, alongHigh / s + 1, s);
    setGridPen(*m_color);
    // Beyond the 16-bit coordinates nothing is drawn.
    if (lines.last < lines.first || span.last < span.first)
        return;
    std::int16_t from = coordinate(s, span.first);
    std::int16_t to = coordinate(s, span.last);
    // The buffers are members reused by each call, so the lines of the last call must go first.
    m_pathCoords.clear();
    m_pathOps.clear();
    for (long i = lines.first; i <= lines.last; ++i) {
        std::int16_t at = coordinate(s, i);
        if (horizontal)
            m_pathCoords.insert(m_pathCoords.end(), {from, at, to, at});
        else
            m_pathCoords.insert(m_pathCoords.end(), {at, from, at, to});
        m_pathOps.insert(m_pathOps.end(), {pf::UserPathOp::MoveTo, pf::UserPathOp::LineTo});
    }
    float first = coordinate(s, lines.first);
    float last = coordinate(s, lines.last);
    float low = from;
    float high = to;
    // Lower left and upper right corners around all the points: the box of a user path has to
    // enclose every coordinate in it.
    const float horizontalBox[4] = {low, first, high, last};
    const float verticalBox[4] = {first, low, last, high};
    // grestore() undoes the clip but not the pen, which was set before gsave() and stays in force
    // for the caller.
    pf::ps::gsave();
    pf::ps::rectclip(r);
    pf::ps::douserpath(
        m_pathCoords, m_pathOps, horizontal ? horizontalBox : verticalBox, pf::UserPathAction::Stroke);
    pf::ps::grestore();
}

bool ZCGrid::isGridVisible() const
{
    pf::log("isGridVisible is obsolete in ZCGrid. It is now in ZCDisplayData.");
    return m_hVisible || m_vVisible;
}

bool ZCGrid::isGridHVisible() const
{
    pf::log("isGridHVisible is obsolete in ZCGrid. It is now in ZCDisplayData.");
    return m_hVisible;
}

bool ZCGrid::isGridVVisible() const
{
    pf::log("isGridVVisible is obsolete in ZCGrid. It is now in ZCDisplayData.");
    return m_vVisible;
}

void ZCGrid::setGridVisible(bool visible)
{
    pf::log("setGridVisible is obsolete in ZCGrid. It is now in ZCDisplayData.");
    m_hVisible = m_vVisible = visible;
}

void ZCGrid::setGridHVisible(bool visible)
{
    pf::log("setGridHVisible is obsolete in ZCGrid. It is now in ZCDisplayData.");
    m_hVisible = visible;
}

void ZCGrid::setGridVVisible(bool visible)
{
    pf::log("setGridVVisible is obsolete in ZCGrid. It is now in ZCDisplayData.");
    m_vVisible = visible;
}

void ZCGrid::setGridBounds(const pf::Rect&)
{
    pf::log("setGridBounds is obsolete - You can probably just delete the call from your code.");
}

void ZCGrid::encodeWithCoder(pf::Coder& coder) const
{
    // initWithCoder reads these values back by position, so both must keep the same order.
    coder.encodeBool(m_hVisible);
    coder.encodeBool(m_vVisible);
    coder.encodeBool(m_enabled);
    coder.encodeBool(m_inFront);
    coder.encodeFloat(m_spacing);
    // The colour is coded as its archive dictionary, as the grid's coder form holds it.
    pf::Ref<pf::MutableDictionary> color = pf::MutableDictionary::withCapacity(1);
    ::setColor(*color, *m_color, "color");
    coder.encodeObject(color.get());
}

void ZCGrid::initWithCoder(pf::Coder& coder)
{
    m_hVisible = coder.decodeBool();
    m_vVisible = coder.decodeBool();
    m_enabled = coder.decodeBool();
    m_inFront = coder.decodeBool();
    m_spacing = coder.decodeFloat();
    // Other positive values pass, even outside 4..100, since only setGridSpacing() applies that
    // range.
    if (!std::isfinite(m_spacing) || !(m_spacing > 0))
        m_spacing = 9.0f;
    // Without a colour in the archive the present one is kept.
    if (pf::Ref<pf::Dictionary> holder = coder.decodeObjectOf<pf::Dictionary>())
        if (pf::Ref<pf::Color> color = colorForKey(*holder, "color"))
            m_color = color;
}
