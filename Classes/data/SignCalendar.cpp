// Gregorian month lengths and the series rule.
#include "data/SignCalendar.h"

// Answers date questions by integer arithmetic alone, without shared state. `continuesSeries`
// relies on `lastDayOfMonth`, which asks `isLeapYear` about February, while `dayNumber` has the
// leap rule in its own terms.
bool SignCalendar::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int SignCalendar::lastDayOfMonth(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return kDays[month - 1];
}

bool SignCalendar::continuesSeries(int today, int year, int signMonth, int signDay) {
    if (today >= 2)
        return signDay == today - 1;
    if (signMonth == 0)
        return true;
    return signDay == lastDayOfMonth(signMonth, year);
}

int SignCalendar::dayNumber(int year, int month, int day) {
    // The civil-from-days inverse on a March-based year, so February's length falls last.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates towards zero; subtracting 399 first makes negative years round
    // down.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01 the year becomes 1969, era 4, year of era 369, day of year 306: 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}
