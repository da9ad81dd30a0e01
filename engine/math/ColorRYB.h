#pragma once
#include "engine/math/Color.h"

#include <cstddef>
#include <vector>

namespace engine {

// A colour in red, yellow and blue, the painter's primaries: mixing in this model gives the
// blends a painter expects (blue and yellow make green).
struct ColorRYB {
    float r = 0, y = 0, b = 0, a = 1;

    constexpr ColorRYB() = default;
    constexpr ColorRYB(float ar, float ay, float ab, float aa = 1) : r(ar), y(ay), b(ab), a(aa) {}
    // Converted from an RGB colour.
    explicit ColorRYB(Color c);

    // Back to RGB.
    Color rgb() const;

    static ColorRYB FromRGB(Color c);
    static Color ToRGB(const ColorRYB& c);

    // Alpha plays no part in equality.
    bool Equals(const ColorRYB& o) const { return r == o.r && y == o.y && b == o.b; }
    bool operator==(const ColorRYB& o) const { return Equals(o); }
    size_t Hash() const;

    // Per-channel mean, alpha included; none gives the default colour.
    static ColorRYB GetAverageRYB(const std::vector<ColorRYB>& colors);
    // Root of the mean of squares for r, y, b; plain mean for alpha.
    static ColorRYB GetAverageRYBSqrt(const std::vector<ColorRYB>& colors);
    // The same two averages of RGB colours, taken in RYB.
    static Color GetAverage(const std::vector<Color>& colors);
    static Color GetAverageSqrt(const std::vector<Color>& colors);
};

namespace ColorExtensions {
inline ColorRYB RYB(Color c) {
    return ColorRYB(c);
}
} // namespace ColorExtensions

} // namespace engine
