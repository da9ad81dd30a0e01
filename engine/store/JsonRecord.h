#pragma once
#include "engine/store/KeyValueStore.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

// Plain records as compact JSON: fields in declaration order, no whitespace, enumerations as
// their integer values. A record lists its fields once:
//
//     struct Price {
//         Currency currency = Currency::Coins;
//         int amount = 0;
//         static constexpr auto JsonFields() {
//             return std::tuple{engine::JsonField("currency", &Price::currency),
//                               engine::JsonField("amount", &Price::amount)};
//         }
//     };
//
// Reading is strict: every listed field must be present with a value of its type (fields we do
// not list are ignored), so a damaged text is reported instead of read half-way.
namespace engine {

using Json = nlohmann::ordered_json;

// One serialisable field of a record: its JSON name and the member it maps to.
template <class R, class M> struct JsonFieldRef {
    const char* name;
    M R::*member;
};

// Names a field for a record's JsonFields() list.
template <class R, class M> constexpr JsonFieldRef<R, M> JsonField(const char* name, M R::*member) {
    return {name, member};
}

// A type that lists its fields for JSON.
template <class T>
concept JsonRecordType = requires {
    T::JsonFields();
};

namespace json_detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        // The shortest text of a float, read as a double, writes as the same short text.
        if constexpr (std::is_same_v<T, float>)
            return std::stod(FloatToText(value));
        else
            return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(ToJson(element));
        return array;
    } else {
        static_assert(JsonRecordType<T>, "a JSON record must declare JsonFields()");
        Json object = Json::object();
        std::apply([&](const auto&... field) { ((object[field.name] = ToJson(value.*(field.member))), ...); },
                   T::JsonFields());
        return object;
    }
}

template <class T> bool FromJson(const Json& j, T& out, std::string& error, const std::string& where);

template <class I> bool IntegerFromJson(const Json& j, I& out, std::string& error, const std::string& where) {
    bool fits = false;
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        fits = v <= static_cast<uint64_t>(std::numeric_limits<I>::max());
        if (fits) out = static_cast<I>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        fits = v >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
               (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<I>::max()));
        if (fits) out = static_cast<I>(v);
    } else {
        error = where + ": expected an integer";
        return false;
    }
    if (!fits) error = where + ": integer out of range";
    return fits;
}

template <class T> bool FromJson(const Json& j, T& out, std::string& error, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            error = where + ": expected true or false";
            return false;
        }
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!IntegerFromJson(j, raw, error, where)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return IntegerFromJson(j, out, error, where);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            error = where + ": expected a number";
            return false;
        }
        out = static_cast<T>(j.get<double>());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            error = where + ": expected a string";
            return false;
        }
        out = j.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) {
            error = where + ": expected a list";
            return false;
        }
        T list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            if (!FromJson(j[i], element, error, where + "[" + std::to_string(i) + "]")) return false;
            list.push_back(std::move(element));
        }
        out = std::move(list);
        return true;
    } else {
        static_assert(JsonRecordType<T>, "a JSON record must declare JsonFields()");
        if (!j.is_object()) {
            error = (where.empty() ? std::string("the text") : where) + ": expected an object";
            return false;
        }
        T record{};
        bool ok = std::apply(
            [&](const auto&... field) {
                auto one = [&](const auto& f) {
                    std::string at = where.empty() ? std::string(f.name) : where + "." + f.name;
                    auto it = j.find(f.name);
                    if (it == j.end()) {
                        error = at + ": missing";
                        return false;
                    }
                    return FromJson(*it, record.*(f.member), error, at);
                };
                return (one(field) && ...);
            },
            T::JsonFields());
        if (ok) out = std::move(record);
        return ok;
    }
}

} // namespace json_detail

// The JSON value of a record (or of a plain value or list).
template <class T> Json ToJsonValue(const T& value) {
    return json_detail::ToJson(value);
}

// The compact JSON text of a record: `{"currencyType":0,"amount":750}`.
template <class T> std::string WriteJson(const T& value) {
    return json_detail::ToJson(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads a value of type T from a JSON value; on failure says where in `error`.
template <class T> std::optional<T> FromJsonValue(const Json& j, std::string& error) {
    T out{};
    if (!json_detail::FromJson(j, out, error, "")) return std::nullopt;
    return out;
}

// Reads a record from JSON text; none, with the reason in `error`, when the text is not valid
// JSON or not of the record's shape.
template <class T> std::optional<T> ReadJson(std::string_view text, std::string& error) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return FromJsonValue<T>(j, error);
}

} // namespace engine
