// The wall clock: seconds since the epoch and the local calendar time of day.
// Tests fix the time so that anything that depends on the date runs the same every day.
#pragma once

#include <cstdint>

namespace kite {

// A local calendar time in natural units (unlike `struct tm`, months run 1 to 12
// and the year is the full year).
struct LocalTime {
    int year = 1970;
    int month = 1;   // 1 to 12.
    int day = 1;     // Day of the month, 1 to 31.
    int hour = 0;    // 0 to 23.
    int minute = 0;  // 0 to 59.
    int second = 0;  // 0 to 60 (a leap second).
    int weekday = 4; // Days since Sunday, 0 to 6.
    int yearDay = 0; // Days since January 1, 0 to 365.
};

class Clock {
public:
    // The process-wide clock.
    static Clock& getInstance();

    // Seconds since 1970-01-01 00:00 UTC: the fixed time when one is set.
    int64_t now() const;
    // The local time of `now()`.
    LocalTime localTime() const;

    // From now on `now()` returns `secondsSinceEpoch` and `localTime()` its local time.
    void setFixedTime(int64_t secondsSinceEpoch);
    // From now on `localTime()` returns `local` (normalised, so day 32 of January is
    // February 1) and `now()` the matching seconds.
    void setFixedTime(const LocalTime& local);
    // Back to the system clock.
    void clearFixedTime();
    bool isFixed() const { return m_fixed; }

    // The local time of any instant.
    static LocalTime toLocalTime(int64_t secondsSinceEpoch);

private:
    Clock() = default;

    bool m_fixed = false;
    int64_t m_fixedSeconds = 0;
    LocalTime m_fixedLocal;
};

} // namespace kite
