/*
 * Maps points between a world and a device rectangle, each axis separately and in both directions
 * through one linear formula. In mode 2, finalSetup must run before mapping if the world is to
 * have the device's proportions, since the mapping itself uses both rectangles as they stand.
 */
#include "gr/GRTransform.h"

#include "gr/GRCopy.h"

#include <cstdint>
#include <limits>

namespace {

// Wide enough to form the product of a 32-bit extent and a 64-bit offset exactly.
__extension__ typedef __int128 Wide;

// from + extentTo * (value - originFrom) / extentFrom, truncated toward zero.
long mapLinear(long value, long originFrom, long extentFrom, long originTo, long extentTo)
{
    // An empty source extent would mean division by zero; the result is then 0, not the target
    // origin.
    if (extentFrom == 0)
        return 0;
    // Only the quotient is truncated, before the origin is added: value 3 from origin 0 and extent
    // 10 to origin 100 and extent 25 gives 75 / 10 = 7, hence 107.
    const Wide mapped = Wide(originTo) + Wide(extentTo) * (Wide(value) - originFrom) / extentFrom;
    constexpr long lowest = std::numeric_limits<long>::min();
    constexpr long highest = std::numeric_limits<long>::max();
    return mapped < lowest ? lowest : mapped > highest ? highest : static_cast<long>(mapped);
}

} // namespace

GRTransform::GRTransform()
{
    init();
}

GRTransform::GRTransform(const GRTransform& other)
    : GRObject()
{
    init();
    GRTransformmemberCopy(other);
}

GR_ASSIGN_DEFINE(GRTransform);

void GRTransform::GRTransformmemberCopy(const GRTransform& other)
{
    world_ = other.world_;
    device_ = other.device_;
    mode_ = other.mode_;
}

void GRTransform::init()
{
    mode_ = 2;
}

int GRTransform::finalSetup()
{
    if (mode_ != 2)
        return 0;
    const std::int64_t worldWidth = world_.width(), worldHeight = world_.height();
    const std::int64_t deviceWidth = device_.width(), deviceHeight = device_.height();
    // Without a device extent there is no proportion to take. A world without
    // width or height still takes the device's proportions.
    if (deviceWidth == 0 || deviceHeight == 0)
        return 4;
    // The larger ratio wins, so the other extent is widened. A world of 100 by 100 on a device of
    // 200 by 100 gets factor 1 from the heights and becomes 200 by 100.
    const double factor = worldHeight * deviceWidth > worldWidth * deviceHeight
        ? static_cast<double>(worldHeight) / static_cast<double>(deviceHeight)
        : static_cast<double>(worldWidth) / static_cast<double>(deviceWidth);
    world_.width(static_cast<long>(factor * static_cast<double>(deviceWidth)));
    world_.height(static_cast<long>(factor * static_cast<double>(deviceHeight)));
    return 0;
}

long GRTransform::xToDevice(long x) const
{
    return mapLinear(x, world_.left(), world_.width(), device_.left(), device_.width());
}

long GRTransform::yToDevice(long y) const
{
    return mapLinear(y, world_.bottom(), world_.height(), device_.bottom(), device_.height());
}

long GRTransform::xToWorld(long x) const
{
    return mapLinear(x, device_.left(), device_.width(), world_.left(), world_.width());
}

long GRTransform::yToWorld(long y) const
{
    return mapLinear(y, device_.bottom(), device_.height(), world_.bottom(), world_.height());
}
