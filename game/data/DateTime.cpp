/*
 * Both functions count ticks from 1970 and then add UnixEpochTicks to move the start to year 1.
 */
#include "game/data/DateTime.h"

#include <ctime>

DateTime DateTime::FromCivil(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    // The parts are simply added, so hour 25 becomes 01:00 on the next day.
    auto sinceEpoch =
        duration_cast<TimeSpan>(date.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second});
    return DateTime{UnixEpochTicks + sinceEpoch.count()};
}

DateTime DateTime::Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    auto utc = duration_cast<TimeSpan>(now.time_since_epoch());
    // The offset is in seconds east of UTC, daylight saving included; two hours add 72,000,000,000
    // ticks.
    return DateTime{UnixEpochTicks + utc.count() + duration_cast<TimeSpan>(seconds{local.tm_gmtoff}).count()};
}
