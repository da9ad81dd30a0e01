#include "engine/store/KeyValueStore.h"

#include <charconv>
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

} // namespace engine
