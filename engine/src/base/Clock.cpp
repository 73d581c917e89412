// The wall clock over the C library's time and local-time conversions.
#include "kite/Clock.h"

#include <ctime>

namespace kite {

namespace {

// Supplies the current time as epoch seconds and as local calendar fields, from the system or from
// a fixed moment. Either setFixedTime() stores both forms together, so now() and localTime() agree
// until clearFixedTime() returns to the system clock. C counts years from 1900 and months from 0,
// so 124 and 0 become 2024 and 1 here.
LocalTime fromTm(const std::tm& tm) {
    LocalTime local;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    local.weekday = tm.tm_wday;
    local.yearDay = tm.tm_yday;
    return local;
}

} // namespace

Clock& Clock::getInstance() {
    static Clock instance;
    return instance;
}

int64_t Clock::now() const {
    if (m_fixed)
        return m_fixedSeconds;
    return static_cast<int64_t>(std::time(nullptr));
}

LocalTime Clock::localTime() const {
    if (m_fixed)
        return m_fixedLocal;
    return toLocalTime(now());
}

void Clock::setFixedTime(int64_t secondsSinceEpoch) {
    m_fixed = true;
    m_fixedSeconds = secondsSinceEpoch;
    m_fixedLocal = toLocalTime(secondsSinceEpoch);
}

void Clock::setFixedTime(const LocalTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;                       // Let the C library decide whether daylight saving applies.
    // January 32 becomes February 1, and the weekday and day of the year are computed, so those
    // given in `local` are ignored.
    std::time_t seconds = std::mktime(&tm); // Also normalises the fields of `tm`.
    m_fixed = true;
    m_fixedSeconds = static_cast<int64_t>(seconds);
    m_fixedLocal = fromTm(tm);
}

void Clock::clearFixedTime() {
    m_fixed = false;
}

LocalTime Clock::toLocalTime(int64_t secondsSinceEpoch) {
    std::time_t seconds = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    // A time that cannot be converted yields a default LocalTime.
    if (localtime_r(&seconds, &tm) == nullptr)
        return LocalTime();
    return fromTm(tm);
}

} // namespace kite
