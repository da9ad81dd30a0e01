#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Four points by coordinate (a picture's corners), so that each step works on all four side
// by side. Every result is exactly what the one-point operations give, step for step.
struct Points4 {
    float x[4], y[4], z[4];

    explicit Points4(const Vector3 (&p)[4]) {
        for (int i = 0; i < 4; ++i)
            x[i] = p[i].x, y[i] = p[i].y, z[i] = p[i].z;
    }
    Vector3 operator[](int i) const { return {x[i], y[i], z[i]}; }

    // Each point turned as `q * point` turns it.
    void Rotate(const Quaternion& q) {
        for (int i = 0; i < 4; ++i) {
            const float tx = (q.y * z[i] - q.z * y[i]) * 2.0f, ty = (q.z * x[i] - q.x * z[i]) * 2.0f,
                        tz = (q.x * y[i] - q.y * x[i]) * 2.0f;
            x[i] = x[i] + tx * q.w + (q.y * tz - q.z * ty);
            y[i] = y[i] + ty * q.w + (q.z * tx - q.x * tz);
            z[i] = z[i] + tz * q.w + (q.x * ty - q.y * tx);
        }
    }
    // Each point scaled by `s` then moved by `d`, or only moved.
    void Scale(Vector3 s) {
        for (int i = 0; i < 4; ++i)
            x[i] = s.x * x[i], y[i] = s.y * y[i], z[i] = s.z * z[i];
    }
    void Add(Vector3 d) {
        for (int i = 0; i < 4; ++i)
            x[i] = x[i] + d.x, y[i] = y[i] + d.y, z[i] = z[i] + d.z;
    }
    void Subtract(Vector3 d) {
        for (int i = 0; i < 4; ++i)
            x[i] = x[i] - d.x, y[i] = y[i] - d.y, z[i] = z[i] - d.z;
    }
};

} // namespace engine
