#pragma once
#include <chrono>
#include <cstdint>

// A span of time in 100-nanosecond ticks.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// A date and time without a time zone, as the count of 100-nanosecond ticks since midnight of
// 1 January of the year 1 (proleptic Gregorian calendar).
struct DateTime {
    int64_t ticks = 0;

    // The ticks of 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static constexpr DateTime FromTicks(int64_t ticks) { return DateTime{ticks}; }
    // A calendar date and time of day.
    static DateTime FromCivil(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                              int second = 0);
    // The current local date and time.
    static DateTime Now();

    DateTime operator+(TimeSpan span) const { return DateTime{ticks + span.count()}; }
    DateTime operator-(TimeSpan span) const { return DateTime{ticks - span.count()}; }
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks - other.ticks); }
    auto operator<=>(const DateTime&) const = default;
};
