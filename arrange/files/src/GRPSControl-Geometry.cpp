// The page geometry of the PostScript output: the page, its border and
// viewport, the grid of pages and the part of the world that is printed.
#include "gr/GRArithmetic.h"
#include "gr/GRDigraph.h"
#include "gr/files/GRFileStatus.h"
#include "gr/files/GRPSControl.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr double centimetresPerInch = 2.54;

// A length in the units of the settings as whole points; none when it does not
// fit the engine's 32-bit coordinates.
std::optional<long> toPoints(double length, int units)
{
    // Units of 1 are centimetres, anything else is inches, at 72 points to the inch: 21 cm gives
    // 595.27 and so 595 points.
    const double points = units == 1 ? 72 * length / centimetresPerInch : 72 * length;
    // Tested before the cast, because converting a double that is out of range to an integer is
    // undefined.
    if (!std::isfinite(points) || std::fabs(points) >= std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<long>(std::trunc(points));
}

// Zero and negative values fail as well, so a value that passes can be used as a size or a
// divisor.
bool fits32(long long value)
{
    return value > 0 && value <= std::numeric_limits<std::int32_t>::max();
}

// a * b / c with the product first, truncated; none when c is not positive or
// the result does not fit.
std::optional<long> scaled(long long a, long long b, long long c)
{
    if (c <= 0)
        return std::nullopt;
    // Well inside 64 bits, so the integer product cannot overflow.
    if (std::fabs(static_cast<double>(a) * static_cast<double>(b)) > 9.0e18)
        return std::nullopt;
    // Dividing first would lose the fraction: 72 * 50 / 100 is 36, while 50 / 100 taken first is
    // 0.
    return static_cast<long>((a * b) / c);
}

// Rounds up for a of zero or more and b above zero: 1001 over 500 gives 3, 1000 over 500 gives 2.
long ceilDiv(long long a, long long b)
{
    return static_cast<long>(a / b + (a % b != 0 ? 1 : 0));
}

} // namespace

// Converts all settings before changing any rectangle, so a refused setting leaves the geometry as
// it was. A page of 612 by 792 points with a border of 36 gets a viewport from (36, 36) to (576,
// 756).
int GRPSControl::setDevicePageSize()
{
    double width = pageWidth();
    double height = pageHeight();
    if (rotate())
        std::swap(width, height);
    const std::optional<long> pageW = toPoints(width, units());
    const std::optional<long> pageH = toPoints(height, units());
    const std::optional<long> border = toPoints(pageBorder(), units());
    if (!pageW || !pageH || !border || *border < 0 || *pageW - 2 * *border <= 0 || *pageH - 2 * *border <= 0)
        return GR_FILE_MISSING_ARGUMENT;
    pDevicePageBoundingRect()->setCorners(0, 0, *pageW, *pageH);
    pDeviceTotalBoundingRect()->setCorners(0, 0, *pageW, *pageH);
    devicePageBorder(*border);
    pDeviceViewportRect()->setCorners(*border, *border, *pageW - *border, *pageH - *border);
    return GR_FILE_OK;
}

// Widens a very small or empty drawing to a twentieth of the page, 30 by 39 for a page of 612 by
// 792. This keeps the scale from becoming huge; a page under 20 points still gives 0, which the
// caller tests for.
void GRPSControl::setMinimumPostScriptWorldRect()
{
    GRRect* world = pWorldTotalBoundingRect();
    const long minimumWidth = pDevicePageBoundingRect()->width() / 20;
    const long minimumHeight = pDevicePageBoundingRect()->height() / 20;
    if (world->width() < minimumWidth)
        world->width(minimumWidth);
    if (world->height() < minimumHeight)
        world->height(minimumHeight);
}

// Works in steps that build on each other: page size, number of pages, printed part of the world,
// then scale and transform.
int GRPSControl::setDevicePageInfo(GRDigraph* digraph)
{
    if (!digraph || setDevicePageSize() != GR_FILE_OK)
        return GR_FILE_MISSING_ARGUMENT;
    const long viewportW = pDeviceViewportRect()->width();
    const long viewportH = pDeviceViewportRect()->height();
    const GRRect* frame = digraph->pFrameBoundingRect();

    // Without a scale factor the drawing is fitted to the pages already set. EPSF output is always
    // a single page, so it overrides both the grid and the scale factor.
    if (!useScaleFactor() || EPSF()) {
        fillPages(1);
        if (EPSF()) {
            numberOfPageRows(1);
            numberOfPageColumns(1);
            useScaleFactor(0);
        }
    } else {
        if (scaleFactor() <= 0 || worldUnitsPerInch() <= 0 || deviceUnitsPerInch() <= 0)
            return GR_FILE_MISSING_ARGUMENT;
        // The size of the drawing in device units at the wanted percentage. A width of 1000 at 100
        // world units and 72 device units per inch, scaled to 50, needs 360.
        const std::optional<long> neededW
            = scaled(static_cast<long long>(deviceUnitsPerInch()) * frame->width(), scaleFactor(),
                static_cast<long long>(worldUnitsPerInch()) * 100);
        const std::optional<long> neededH
            = scaled(static_cast<long long>(deviceUnitsPerInch()) * frame->height(), scaleFactor(),
                static_cast<long long>(worldUnitsPerInch()) * 100);
        if (!neededW || !neededH)
            return GR_FILE_MISSING_ARGUMENT;
        // An empty drawing still takes one page.
        const long columns = std::max(1L, ceilDiv(*neededW, viewportW));
        const long rows = std::max(1L, ceilDiv(*neededH, viewportH));
        if (!fits32(columns) || !fits32(rows))
            return GR_FILE_MISSING_ARGUMENT;
        numberOfPageColumns(static_cast<int>(columns));
        numberOfPageRows(static_cast<int>(rows));
    }

    // Held in 64 bits so that the products can be tested before they are narrowed.
    const long long columns = numberOfPageColumns();
    const long long rows = numberOfPageRows();
    if (columns <= 0 || rows <= 0 || !fits32(columns * rows) || !fits32(columns * viewportW)
        || !fits32(rows * viewportH))
        return GR_FILE_MISSING_ARGUMENT;
    numberOfPages(static_cast<int>(columns * rows));
    // The total covers the viewports only, without borders, and replaces the single page that
    // setDevicePageSize put there.
    const long totalW = static_cast<long>(columns * viewportW);
    const long totalH = static_cast<long>(rows * viewportH);
    pDeviceTotalBoundingRect()->setCorners(0, 0, totalW, totalH);

    GRRect* world = pWorldTotalBoundingRect();
    *world = *frame;
    setMinimumPostScriptWorldRect();
    if (fillPages()) {
        if (world->width() <= 0 || world->height() <= 0)
            return GR_FILE_MISSING_ARGUMENT;
        // Grow the world in one direction to the proportions of the pages.
        const double byHeight = static_cast<double>(totalH) / static_cast<double>(world->height());
        const double byWidth = static_cast<double>(totalW) / static_cast<double>(world->width());
        std::optional<long> grown;
        // The direction with the smaller ratio limits the scale, so the other one grows. For pages
        // of 540 by 720 and a world of 100 by 100 the ratios are 7.2 and 5.4, and the height
        // becomes 720 * 100 / 540, or 133.
        if (byHeight <= byWidth) {
            grown = scaled(world->height(), totalW, totalH);
            if (grown)
                world->width(*grown);
        } else {
            grown = scaled(totalH, world->width(), totalW);
            if (grown)
                world->height(*grown);
        }
        if (!grown || !fits32(*grown))
            return GR_FILE_MISSING_ARGUMENT;
    } else {
        if (scaleFactor() <= 0 || deviceUnitsPerInch() <= 0)
            return GR_FILE_MISSING_ARGUMENT;
        // The reverse of the sum above: how much of the world the pages show at this scale. A
        // total width of 540 at 50 percent, with 100 world and 72 device units per inch, shows
        // 1500.
        const std::optional<long> worldW = scaled(100LL * worldUnitsPerInch(), totalW,
            static_cast<long long>(scaleFactor()) * deviceUnitsPerInch());
        const std::optional<long> worldH = scaled(100LL * worldUnitsPerInch(), totalH,
            static_cast<long long>(scaleFactor()) * deviceUnitsPerInch());
        if (!worldW || !worldH || !fits32(*worldW) || !fits32(*worldH))
            return GR_FILE_MISSING_ARGUMENT;
        world->width(*worldW);
        world->height(*worldH);
    }
    // Each page must show at least one world unit, or the division for the world viewport below
    // would give 0.
    if (world->width() <= 0 || world->height() <= 0 || world->width() < columns || world->height() < rows)
        return GR_FILE_MISSING_ARGUMENT;

    // Device units per world unit, such as 540 / 1500 = 0.36. It is taken from the width alone, as
    // both directions now have the same proportions apart from truncation.
    scalePS(static_cast<double>(totalW) / static_cast<double>(world->width()));

    // World to PostScript: a shift that puts the printed world's lower-left
    // corner at the origin.
    GRTransform* transform = pTransform();
    transform->mappingMode(1);
    *transform->pWorldRect() = *world;
    // The same size as the world rectangle, so the transform does not scale; the scale is held in
    // scalePS alone.
    transform->pDeviceRect()->setCorners(0, 0, world->width(), world->height());
    transform->finalSetup();

    // The share of the world that one page shows; a remainder of the division is dropped.
    pWorldViewportRect()->setCorners(
        0, 0, world->width() / static_cast<long>(columns), world->height() / static_cast<long>(rows));
    return GR_FILE_OK;
}
