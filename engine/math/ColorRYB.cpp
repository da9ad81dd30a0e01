/*
 * Converts colours between RGB and RYB and averages them in RYB. Both conversions remove the part
 * w shared by all three channels, remap the rest, scale it by n and add k, the gap between the
 * largest channel and one. This turns the scale over: RGB white becomes RYB 0, 0, 0 and black
 * becomes 1, 1, 1.
 */
#include "engine/math/ColorRYB.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

float Max4(float a, float b, float c) {
    // The floor of one keeps n from dividing by zero when the channels are all 0.
    return std::max({a, b, c, 1.0f});
}

} // namespace

ColorRYB::ColorRYB(Color c) : ColorRYB(FromRGB(c)) {}

ColorRYB ColorRYB::FromRGB(Color c) {
    const float w = std::min({c.r, c.g, c.b});
    const float k = std::min({1 - c.r, 1 - c.g, 1 - c.b});
    const float r = c.r - w, g = c.g - w, b = c.b - w;
    // Red and green in equal parts make yellow, so RGB (1,1,0) becomes RYB (0,1,0). Green beyond m
    // is split between yellow and blue.
    const float m = std::min(r, g);
    const float r2 = r - m, y2 = (g + m) / 2, b2 = (b + g - m) / 2;
    const float n = Max4(r2, y2, b2) / Max4(r, g, b);
    return {r2 / n + k, y2 / n + k, b2 / n + k, c.a};
}

Color ColorRYB::ToRGB(const ColorRYB& c) {
    const float w = std::min({c.r, c.y, c.b});
    const float k = std::min({1 - c.r, 1 - c.y, 1 - c.b});
    const float r = c.r - w, y = c.y - w, b = c.b - w;
    // Yellow and blue in equal parts make green: RYB (0,1,1) gives g2 = 3 and n = 3, so RGB
    // (0,1,0).
    const float m = std::min(y, b);
    const float r2 = r + y - m, g2 = y + 2 * m, b2 = 2 * (b - m);
    const float n = Max4(r2, g2, b2) / Max4(r, y, b);
    return {r2 / n + k, g2 / n + k, b2 / n + k, c.a};
}

Color ColorRYB::rgb() const {
    return ToRGB(*this);
}

// Leaves alpha out to agree with Equals; colours with swapped channels hash alike.
size_t ColorRYB::Hash() const {
    std::hash<float> h;
    return h(r) ^ h(y) ^ h(b);
}

ColorRYB ColorRYB::GetAverageRYB(const std::vector<ColorRYB>& colors) {
    if (colors.empty()) return {};
    // Alpha is zeroed explicitly because a default colour starts at 1.
    ColorRYB sum{0, 0, 0, 0};
    for (auto& c : colors) {
        sum.r += c.r;
        sum.y += c.y;
        sum.b += c.b;
        sum.a += c.a;
    }
    const auto n = static_cast<float>(colors.size());
    return {sum.r / n, sum.y / n, sum.b / n, sum.a / n};
}

// Squaring favours strong channels: 0 and 1 average to about 0.71 instead of 0.5.
ColorRYB ColorRYB::GetAverageRYBSqrt(const std::vector<ColorRYB>& colors) {
    if (colors.empty()) return {};
    ColorRYB sum{0, 0, 0, 0};
    for (auto& c : colors) {
        sum.r += c.r * c.r;
        sum.y += c.y * c.y;
        sum.b += c.b * c.b;
        sum.a += c.a;
    }
    const auto n = static_cast<float>(colors.size());
    return {std::sqrt(sum.r / n), std::sqrt(sum.y / n), std::sqrt(sum.b / n), sum.a / n};
}

namespace {

std::vector<ColorRYB> ToRYB(const std::vector<Color>& colors) {
    std::vector<ColorRYB> out;
    out.reserve(colors.size());
    for (auto& c : colors)
        out.push_back(ColorRYB::FromRGB(c));
    return out;
}

} // namespace

// An empty list gives opaque white, which is what the default RYB colour converts to.
Color ColorRYB::GetAverage(const std::vector<Color>& colors) {
    return GetAverageRYB(ToRYB(colors)).rgb();
}

Color ColorRYB::GetAverageSqrt(const std::vector<Color>& colors) {
    return GetAverageRYBSqrt(ToRYB(colors)).rgb();
}

} // namespace engine
