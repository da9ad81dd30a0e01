#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves: how a tween moves from its start (0) to its end (1).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for t in 0..1. Back and elastic curves overshoot on the way; every curve
// starts at 0 and ends at 1.
float Evaluate(Ease ease, float t);

// The curve's name as designers write it ("OutQuad", "InOutSine").
std::string_view EaseName(Ease ease);
// The curve of that name (case-insensitive, "out-quad" and "OutQuad" both read), or none.
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
