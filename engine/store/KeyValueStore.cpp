/*
 * Turns the untyped StoredValue into what a caller asked for, and names and formats it as text.
 * IntOf, FloatOf and StringOf take a value only when the type name and the storage agree, so a
 * text under "int" gives none instead of a guess. ValueText looks at the storage alone, so it can
 * show such a mismatched value too. The functions keep no state and do not depend on the locale.
 */
#include "engine/store/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {

const char* StoreTypeName(StoreType type) {
    switch (type) {
    case StoreType::Int:
        return "int";
    case StoreType::Float:
        return "float";
    case StoreType::String:
        return "string";
    }
    return "string";
}

std::optional<StoreType> StoreTypeFromName(std::string_view name) {
    if (name == "int") return StoreType::Int;
    if (name == "float") return StoreType::Float;
    if (name == "string") return StoreType::String;
    return std::nullopt;
}

std::string FloatToText(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) return "0";
    return std::string(buffer, end);
}

std::optional<int> IntOf(const StoredValue& v) {
    if (v.type != "int" || v.storage != StoredValue::Storage::Integer) return std::nullopt;
    // Checked on the 64-bit number before narrowing: 2147483648 gives none rather than wrapping to
    // a negative int.
    if (v.integer < std::numeric_limits<int>::min() || v.integer > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v.integer);
}

std::optional<float> FloatOf(const StoredValue& v) {
    if (v.type != "float") return std::nullopt;
    double d = 0;
    if (v.storage == StoredValue::Storage::Real)
        d = v.real;
    else if (v.storage == StoredValue::Storage::Integer)
        d = static_cast<double>(v.integer);
    else
        return std::nullopt;
    // A number beyond the float range would turn into infinity.
    if (std::isfinite(d) && std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    // Infinity and NaN skip the range check above and come out unchanged; 1e39 is finite and has
    // already given none.
    return static_cast<float>(d);
}

std::optional<std::string> StringOf(const StoredValue& v) {
    if (v.type != "string" || v.storage != StoredValue::Storage::Text) return std::nullopt;
    return v.text;
}

std::string ValueText(const StoredValue& v) {
    switch (v.storage) {
    case StoredValue::Storage::Null:
        return "NULL";
    case StoredValue::Storage::Integer:
        return std::to_string(v.integer);
    case StoredValue::Storage::Real: {
        // A float's own shortest text when the number is one, else the double's.
        if (std::fabs(v.real) <= static_cast<double>(std::numeric_limits<float>::max())) {
            // The double 0.2199999988079071 is exactly a float, so it prints as 0.22 and not with
            // all its digits. The double 0.22 equals no float and prints from its own shortest
            // text, also 0.22.
            auto f = static_cast<float>(v.real);
            if (static_cast<double>(f) == v.real) return FloatToText(f);
        }
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.real);
        return ec == std::errc{} ? std::string(buffer, end) : "0";
    }
    case StoredValue::Storage::Text:
    case StoredValue::Storage::Blob:
        return v.text;
    }
    return v.text;
}

} // namespace engine
