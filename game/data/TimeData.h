#pragma once
#include "game/data/DateTime.h"
#include "game/data/PersistentData.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

// A saved date and time, stored as the decimal text of its tick count.
class TimeData : public PersistentData<int64_t> {
  public:
    TimeData(std::string id, DateTime defaultValue, std::function<void(DateTime)> onValueChanged = {});

    int64_t GetValue() override;
    void SetValue(const int64_t& v) override;

    // The saved value as a date and time.
    DateTime time() { return DateTime::FromTicks(value()); }
    void set_time(DateTime t) { set_value(t.ticks); }
    // How long ago the saved time was (negative when it lies ahead).
    TimeSpan timeSince() { return timeSince(DateTime::Now()); }
    TimeSpan timeSince(DateTime now) { return now - time(); }
    // How long until 24 hours after the saved time (negative once they have passed).
    TimeSpan timeLeftTo24H() { return timeLeftTo24H(DateTime::Now()); }
    TimeSpan timeLeftTo24H(DateTime now) { return (time() + std::chrono::hours(24)) - now; }

    // A tick count from its decimal text: digits only, a minus sign allowed in front.
    static std::optional<int64_t> ParseTicks(std::string_view text);
};
