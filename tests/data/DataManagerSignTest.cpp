// The daily sign-in: today's check, every calendar case of the series, the doubled rewards
// and the cap at day 8.
#include "DataTestFixture.h"

#include "data/SignCalendar.h"

// Sign-in runs in two steps: checkFirstSign() decides whether today is still open and brings the
// series up to date, then sign() pays the reward for that place in the series, raises the count
// and saves. The count therefore excludes today until sign() has run. today() pins the clock, so
// results do not depend on when the tests run, and launchSigned() starts from a sign-in planted in
// the store.
class SignTest : public DataTest {
protected:
    // Only month, day and count are planted and signDayNumber is left out, so the loaded profile
    // does not tell the year of that sign-in.
    DataManager* launchSigned(int month, int day, int count) {
        store()->setIntegerForKey("signMonth", month);
        store()->setIntegerForKey("signDay", day);
        store()->setIntegerForKey("signCount", count);
        store()->flush();
        return relaunch();
    }
    void today(int year, int month, int day) {
        kite::Clock::getInstance().setFixedTime(localTime(year, month, day));
    }
};

struct SeriesCase {
    const char* name;
    int signMonth, signDay, count; // The last sign-in and the series then.
    int year, month, day;          // Today.
    int shown;
};

class SeriesTest : public SignTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(SeriesTest, ShowsTheSeriesOfToday) {
    const SeriesCase& c = GetParam();
    DataManager* data = launchSigned(c.signMonth, c.signDay, c.count);
    today(c.year, c.month, c.day);
    // No case has signed today, so the day is open in each of them; only the series differs.
    EXPECT_TRUE(data->checkFirstSign());
    EXPECT_EQ(data->getSignCount(), c.shown);
}

// The series goes on if the last sign-in fell on yesterday's day number, or on the last day of the
// previous month when today is the 1st. February 28 followed by March 1 continues in 2023 and 2100
// but breaks in 2024 and 2000, where the 29th lies between. Later in a month the month is not
// compared, so January 4 and March 5 keep the series of 2. A count of 8 is shown as 7.
INSTANTIATE_TEST_SUITE_P(
    Calendar, SeriesTest,
    ::testing::Values(SeriesCase{"NextDay", 6, 14, 3, 2023, 6, 15, 3},
                      SeriesCase{"SkippedADay", 6, 13, 3, 2023, 6, 15, 0},
                      SeriesCase{"DayOfAnEarlierMonth", 1, 4, 2, 2023, 3, 5, 2},
                      SeriesCase{"FebruaryEndOfCommonYear", 2, 28, 4, 2023, 3, 1, 4},
                      SeriesCase{"FebruaryTwentyEighthOfLeapYear", 2, 28, 4, 2024, 3, 1, 0},
                      SeriesCase{"FebruaryEndOfLeapYear", 2, 29, 4, 2024, 3, 1, 4},
                      SeriesCase{"CenturyIsNoLeapYear", 2, 28, 4, 2100, 3, 1, 4},
                      SeriesCase{"FourHundredIsALeapYear", 2, 28, 4, 2000, 3, 1, 0},
                      SeriesCase{"MonthOfThirtyOne", 7, 31, 2, 2023, 8, 1, 2},
                      SeriesCase{"MonthOfThirty", 4, 30, 2, 2023, 5, 1, 2},
                      SeriesCase{"ThirtiethOfLongMonth", 3, 30, 2, 2023, 4, 1, 0},
                      SeriesCase{"NewYear", 12, 31, 5, 2024, 1, 1, 5},
                      SeriesCase{"NeverSignedOnTheFirst", 0, 0, 0, 2023, 6, 1, 0},
                      SeriesCase{"NeverSigned", 0, 0, 0, 2023, 6, 15, 0},
                      SeriesCase{"CappedAtSeven", 6, 14, 8, 2023, 6, 15, 7}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

TEST(SignCalendarTest, MonthLengths) {
    EXPECT_EQ(SignCalendar::lastDayOfMonth(2, 2023), 28);
    EXPECT_EQ(SignCalendar::lastDayOfMonth(2, 2024), 29);
    EXPECT_EQ(SignCalendar::lastDayOfMonth(11, 2024), 30);
    EXPECT_EQ(SignCalendar::lastDayOfMonth(12, 2024), 31);
    // A month that does not exist has length 0.
    EXPECT_EQ(SignCalendar::lastDayOfMonth(13, 2024), 0);
}

// Day 0 is 1 January 1970 and earlier dates are negative. For 1 March 2000, 30 years of 365 days
// give 10950, seven leap days make 10957, and the 60 days of January and February bring it to
// 11017.
TEST(SignCalendarTest, DayNumbersCountFromTheEpochAcrossLeapDays) {
    const struct {
        int year, month, day, number;
    } cases[] = {
        {1970, 1, 1, 0}, {1969, 12, 31, -1}, {2000, 3, 1, 11017}, {2024, 2, 29, 19782}, {2027, 1, 1, 20819}};
    for (const auto& c : cases)
        EXPECT_EQ(SignCalendar::dayNumber(c.year, c.month, c.day), c.number)
            << c.year << "-" << c.month << "-" << c.day;
}

// Month and day are not enough here: 6 March 2023 looks like the day after 5 March 2024, and only
// the year shows that it lies in the past.
TEST_F(SignTest, AClockSetBackBeforeTheLastSignInOpensNoDay) {
    DataManager* data = launch();
    today(2024, 3, 5);
    ASSERT_TRUE(data->checkFirstSign());
    data->sign();
    today(2024, 3, 4);
    EXPECT_FALSE(data->checkFirstSign()) << "yesterday was not signed, but it lies before the last sign-in";
    today(2023, 3, 6);
    EXPECT_FALSE(data->checkFirstSign()) << "a year earlier, on a day after the last one";
    today(2024, 3, 6);
    EXPECT_TRUE(data->checkFirstSign());
}

TEST_F(SignTest, SigningRecordsTodayAndClosesItUntilTomorrow) {
    DataManager* data = launch();
    today(2023, 6, 15);
    EXPECT_TRUE(data->checkFirstSign());
    EXPECT_EQ(data->getSignState(), 0);
    EXPECT_EQ(data->getSignCount(), 0);
    data->sign();
    EXPECT_EQ(data->getSignState(), 1);
    EXPECT_EQ(data->getSignCount(), 1);
    EXPECT_FALSE(data->checkFirstSign());
    // Saved at once.
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("signMonth"), 6);
    EXPECT_EQ(store()->getIntegerForKey("signDay"), 15);
    EXPECT_EQ(store()->getIntegerForKey("signCount"), 1);
    // Signing also records the day of the log-in, in the same save.
    EXPECT_EQ(store()->getIntegerForKey("logDay"), 15);

    data = relaunch();
    EXPECT_FALSE(data->checkFirstSign());
    today(2023, 6, 16);
    EXPECT_TRUE(data->checkFirstSign());
    EXPECT_EQ(data->getSignCount(), 1);
}

// The rows mark which kinds a day pays: gold on days 1 and 2, shields on 3 and 4, lives on 5,
// bombs on 6 and all four on 7 and 8. A 0 in the row demands no change even if the reward table
// holds an amount for that kind.
TEST_F(SignTest, EachDayPaysItsKindsDoubled) {
    DataManager* data = launch();
    const struct {
        int gold, shield, life, bomb;
    } paid[] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0},
                {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    for (int day = 1; day <= 8; ++day) {
        today(2023, 6, day);
        ASSERT_TRUE(data->checkFirstSign());
        // Before signing on day 3 the count is 2, which is also the index of that day's reward.
        ASSERT_EQ(data->getSignCount(), day - 1);
        int gold = data->getGold(), shield = data->getShield(), life = data->getLife(),
            bomb = data->getBomb();
        data->sign();
        const SignAttribute& reward = g_signAttributes[static_cast<size_t>(day - 1)];
        const auto& p = paid[day - 1];
        EXPECT_EQ(data->getGold() - gold, p.gold * reward.gold * 2) << "day " << day;
        EXPECT_EQ(data->getShield() - shield, p.shield * reward.shield * 2) << "day " << day;
        EXPECT_EQ(data->getLife() - life, p.life * reward.life * 2) << "day " << day;
        EXPECT_EQ(data->getBomb() - bomb, p.bomb * reward.bomb * 2) << "day " << day;
    }
    // The ninth day in a row shows 7 before signing and pays day 8 again.
    today(2023, 6, 9);
    ASSERT_TRUE(data->checkFirstSign());
    // The count of 8 is lowered to 7 by the check, so signing picks element 7 again and returns to
    // 8.
    EXPECT_EQ(data->getSignCount(), 7);
    int gold = data->getGold();
    data->sign();
    EXPECT_EQ(data->getSignCount(), 8);
    EXPECT_EQ(data->getGold() - gold, g_signAttributes[7].gold * 2);
}

// June 10 is not the day before June 15, so the series of 5 drops to 0 and the reward is taken
// from element 0.
TEST_F(SignTest, SkippedDayStartsOverAtDayOne) {
    DataManager* data = launchSigned(6, 10, 5);
    today(2023, 6, 15);
    ASSERT_TRUE(data->checkFirstSign());
    EXPECT_EQ(data->getSignCount(), 0);
    int gold = data->getGold();
    data->sign();
    EXPECT_EQ(data->getSignCount(), 1);
    EXPECT_EQ(data->getGold() - gold, g_signAttributes[0].gold * 2);
}

// Unlike the rewards of quests, sign-in rewards go through the stock checks, so the bombs paid
// here complete quest 26.
TEST_F(SignTest, SignRewardsRunTheirQuests) {
    DataManager* data = launchSigned(6, 14, 5); // Day 6 pays bombs.
    today(2023, 6, 15);
    ASSERT_TRUE(data->checkFirstSign());
    ASSERT_EQ(data->getSignCount(), 5);
    data->sign();
    EXPECT_EQ(data->getQuestState(26), 1);
}

TEST_F(SignTest, CurrentTimeComesFromTheClock) {
    DataManager* data = launch();
    kite::Clock::getInstance().setFixedTime(localTime(2024, 2, 29, 23));
    int month = 0, day = 0, hour = 0;
    data->getCurrentTime(month, day, hour);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 29);
    EXPECT_EQ(hour, 23);
}

// sign() has to refuse by itself, without relying on checkFirstSign() being called first. The
// relaunch repeats this with nothing but the saved date to go by.
TEST_F(SignTest, ASecondSignInOnTheSameDayPaysNothing) {
    DataManager* data = launch();
    today(2023, 6, 15);
    ASSERT_TRUE(data->checkFirstSign());
    data->sign();
    const int gold = data->getGold(), count = data->getSignCount();
    data->sign(); // A caller that skipped the day's check.
    EXPECT_EQ(data->getGold(), gold);
    EXPECT_EQ(data->getSignCount(), count);
    data = relaunch();
    data->sign();
    EXPECT_EQ(data->getGold(), gold);
    EXPECT_EQ(data->getSignCount(), count);
    today(2023, 6, 16);
    ASSERT_TRUE(data->checkFirstSign());
    data->sign();
    EXPECT_EQ(data->getSignCount(), count + 1);
}
