/*
 * Builds rotation matrices and inverts affine transforms, reporting those that have no inverse.
 */
#include <cmath>
#include <pf/AffineTransform.h>

namespace pf {

AffineTransform AffineTransform::rotation(double degrees)
{
    // Quarter turns are exact, so that rotated drawings keep whole-number coordinates.
    double turns = degrees / 90;
    if (turns == std::floor(turns)) {
        static constexpr double cosines[] = {1, 0, -1, 0};
        // The double fmod brings negative turns into 0 to 3: -90 degrees is -1 turn, which becomes
        // 3. The cosine is then 0, and the sine is the cosine three quarters further on, entry 2,
        // or -1.
        int quarter = static_cast<int>(std::fmod(std::fmod(turns, 4) + 4, 4));
        double c = cosines[quarter];
        double s = cosines[(quarter + 3) % 4];
        return {c, s, -s, c, 0, 0};
    }
    double radians = degrees * M_PI / 180;
    double c = std::cos(radians);
    double s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

std::optional<AffineTransform> AffineTransform::inverted() const
{
    double det = determinant();
    // A zero determinant flattens the plane and cannot be undone; an infinite or NaN one would
    // spoil every element.
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    return AffineTransform{
        d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

} // namespace pf
