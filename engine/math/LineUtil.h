#pragma once
#include "engine/math/Vector.h"

#include <utility>

namespace engine::LineUtil {

inline bool Approximately(float a, float b, float tolerance = 0.00001f) {
    return (a > b ? a - b : b - a) <= tolerance;
}
inline float CrossProduct2D(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
template <class T> void Swap(T& lhs, T& rhs) {
    std::swap(lhs, rhs);
}

// Where segment p1 meets segment p2. Collinear segments that overlap meet in the middle of the
// overlap. False, with (0, 0), when they do not meet.
bool IntersectLineSegments2D(Vector2 p1start, Vector2 p1end, Vector2 p2start, Vector2 p2end,
                             Vector2& intersection);

} // namespace engine::LineUtil
