/*
 * Expands one 64-bit seed into four words of state. Every draw, whether float, integer or point,
 * comes from NextUInt, so the same seed and the same calls in the same order give the same
 * results.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
} // namespace

void Random::SetSeed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // From an all-zero state NextUInt would return 0 forever, as its shifts, rotations and xors
    // keep zero at zero.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Random::Range(float min, float max) {
    // 24 bits over 2^24 - 1 steps reaches both ends exactly.
    float u = static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
    return min + (max - min) * u;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow int; max itself is never returned.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Lemire's unbiased bounded draw.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for a span of 6 it is 4, so a low half of 0 to 3 is redrawn and
        // each result stays equally likely.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(m >> 32));
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f);
        // Points outside the circle, about a fifth, are drawn again, so the number of draws used
        // varies.
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

} // namespace engine
