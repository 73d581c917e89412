// The calendar rules of the daily sign-in series: month lengths and whether yesterday's
// sign-in continues the series.
#pragma once

class SignCalendar {
public:
    static bool isLeapYear(int year);
    // Days in `month` (1-12) of `year`; 0 for a month outside 1-12.
    static int lastDayOfMonth(int month, int year);
    // Whether a series whose last sign-in was on (`signMonth`, `signDay`) goes on today, the
    // day `today` of a month in `year`. Only the day is compared for days 2 to 31; on day 1
    // the last sign-in must be the last day of its month (February by `year`). A `signMonth`
    // of 0 (never signed in) leaves the series as it is.
    static bool continuesSeries(int today, int year, int signMonth, int signDay);
    // Days from 1970-01-01 to the date (year, month 1-12, day 1-31), for ordering dates.
    static int dayNumber(int year, int month, int day);
};
