#pragma once

#include <ZeltBase/TextArchive.h>
#include <cmath>
#include <pf/Exception.h>
#include <string>
#include <string_view>

// Numbers read from an archive that geometry is made of. One that is not finite (undefined, an
// infinity, or beyond the float range) would leave the graphic nowhere and spin every search over
// it, and one near the float range overflows the sums and products drawing makes of it; so the
// archive is refused as damaged. No drawing reaches a billion points.
namespace zc {

inline constexpr float LargestCoordinate = 1e9f;

inline void requireFinite(std::string_view key, std::initializer_list<float> values)
{
    for (float value : values)
        if (!(std::fabs(value) <= LargestCoordinate))
            pf::raise(pf::InvalidArgumentException, "The archived %s is not a number of a drawing",
                std::string(key));
}

inline float finiteFloatForKey(const pf::Dictionary& d, std::string_view key, float dflt)
{
    float value = floatForKey(d, key, dflt);
    requireFinite(key, {value});
    return value;
}

inline pf::Point finitePointForKey(const pf::Dictionary& d, std::string_view key, pf::Point dflt = {})
{
    pf::Point value = pointForKey(d, key, dflt);
    requireFinite(key, {value.x, value.y});
    return value;
}

inline pf::Rect finiteRectForKey(const pf::Dictionary& d, std::string_view key, const pf::Rect& dflt = {})
{
    pf::Rect value = rectForKey(d, key, dflt);
    requireFinite(key, {value.origin.x, value.origin.y, value.size.width, value.size.height});
    return value;
}

} // namespace zc
