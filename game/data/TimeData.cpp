/*
 * Stores a date as the decimal text of its ticks and parses it back, while the base class handles
 * plain int64_t values.
 */
#include "game/data/TimeData.h"

#include <charconv>

namespace {

PersistentData<int64_t>::Callback WrapCallback(std::function<void(DateTime)> callback) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!callback) return [](const int64_t&) {};
    return [callback = std::move(callback)](const int64_t& ticks) { callback(DateTime::FromTicks(ticks)); };
}

} // namespace

TimeData::TimeData(std::string id, DateTime defaultValue, std::function<void(DateTime)> onValueChanged)
    : PersistentData(std::move(id), defaultValue.ticks, WrapCallback(std::move(onValueChanged))) {}

std::optional<int64_t> TimeData::ParseTicks(std::string_view text) {
    if (text.empty() || text.front() == '+') return std::nullopt;
    int64_t ticks = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be used up: "12x" stops at the x and gives none, as does a number beyond
    // 64 bits.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return ticks;
}

int64_t TimeData::GetValue() {
    // The default goes in as text, so an absent key parses back to it.
    std::string text = PlayerDataUtil::GetString(dataId(), std::to_string(defaultValue()));
    if (auto ticks = ParseTicks(text)) return *ticks;
    PlayerDataUtil::KeepUnreadable(PlayerDataUtil::StoreKey(dataId()), "not a decimal 64-bit tick count");
    return defaultValue();
}

void TimeData::SetValue(const int64_t& v) {
    PlayerDataUtil::SetString(dataId(), std::to_string(v));
}
