#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <functional>
#include <vector>

namespace engine {

// Cubic curves from p1 to p2 with the handle h1 leaving p1 and h2 entering p2.
namespace BezierUtil {

// The point at t (clamped to 0..1), by repeated linear interpolation.
Vector3 EvaluateBezier(Vector3 p1, Vector3 p2, Vector3 h1, Vector3 h2, float t);
// `pointsOnBezier` points spread evenly in t from p1 to p2 (none below two).
std::vector<Vector3> GetBezier(Vector3 p1, Vector3 p2, Vector3 h1, Vector3 h2, int pointsOnBezier);
// Calls `drawLineAction(from, to)` for each consecutive pair of GetBezier's points.
void DrawBezier(Vector3 p1, Vector3 p2, Vector3 h1, Vector3 h2, int pointsOnBezier,
                const std::function<void(Vector3, Vector3)>& drawLineAction);

} // namespace BezierUtil

enum class BezierHandleType { Mirror = 0, Linear = 1, Broken = 2 };
enum class BezierHandle { In = 0, Out = 1 };

// One point of a path with its two handles, each kept as a direction and a length.
struct BezierPoint {
    BezierHandleType handleType = BezierHandleType::Mirror;
    Vector3 position;
    Quaternion rotationIn;
    float distanceIn = 1;
    Quaternion rotationOut;
    float distanceOut = 1;

    Vector3 handleIn() const;
    void set_handleIn(Vector3 v);
    Vector3 handleOut() const;
    void set_handleOut(Vector3 v);
    Vector3 handleInPosition() const { return position + handleIn(); }
    Vector3 handleOutPosition() const { return position + handleOut(); }

    // The path through `points` (closed with `loop`), `resolution` points a segment with the
    // shared ends counted once.
    static std::vector<Vector3> GetCurve(const std::vector<BezierPoint>& points, bool loop,
                                         int resolution = 10);
};

} // namespace engine
