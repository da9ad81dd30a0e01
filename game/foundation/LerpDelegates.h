#pragma once
#include <concepts>
#include <functional>
#include <type_traits>

// Turns a start value, an end value and a fraction into the value in between.
template <class T> using LerpDelegate = std::function<T(T startValue, T endValue, float t)>;
// Gets the start value, end value and fraction and applies the value itself.
template <class T> using LerpDelegateNoReturn = std::function<void(T startValue, T endValue, float t)>;

// An interpolation written as a class rather than a function.
template <class T> class LerpDataBase {
  public:
    virtual ~LerpDataBase() = default;
    // The value at fraction `t` between the two ends.
    virtual T Lerp(T startVal, T endVal, float t) = 0;
};

// A callable that interpolates and hands back the value.
template <class D, class T>
concept ReturningLerp =
    std::invocable<D&, T, T, float> && !std::is_void_v<std::invoke_result_t<D&, T, T, float>> &&
    std::convertible_to<std::invoke_result_t<D&, T, T, float>, T>;
// A callable that interpolates and applies the value itself.
template <class D, class T>
concept ApplyingLerp =
    std::invocable<D&, T, T, float> && std::is_void_v<std::invoke_result_t<D&, T, T, float>>;
