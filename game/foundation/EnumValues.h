#pragma once
#include <array>
#include <concepts>
#include <type_traits>

// The declared values of an enumeration, in declaration order. An enumeration that wants
// random picks specialises this with `static constexpr std::array<E, N> values{...}`.
template <class E> struct EnumValues;

// An enumeration whose declared values are listed through EnumValues.
template <class E>
concept ListedEnum = std::is_enum_v<E> && requires {
    { EnumValues<E>::values.size() } -> std::convertible_to<std::size_t>;
    EnumValues<E>::values[0];
};
