// SignIn on its own table: which kinds each day of the series pays through the economy, and
// that a day is saved and paid once.
#include "DataPartsFixture.h"

#include "kite/Clock.h"

class SignInPartTest : public DataPartsTest {
protected:
    SignInPartTest() {
        for (int day = 1; day <= SignIn::kSignDays; ++day)
            m_days.push_back(SignAttribute{day, 10 * day, day, day, day});
    }
    ~SignInPartTest() override { kite::Clock::getInstance().clearFixedTime(); }

    void today(int day) {
        kite::LocalTime t;
        t.year = 2023;
        t.month = 3;
        t.day = day;
        t.hour = 12;
        kite::Clock::getInstance().setFixedTime(t);
    }
};

TEST_F(SignInPartTest, EachDayOfTheSeriesPaysItsKindsDoubled) {
    struct Paid {
        int gold, bomb, life, shield;
    };
    // Days 1-2 gold, 3-4 shields, 5 lives, 6 bombs, 7 and 8 everything.
    const Paid expected[] = {{20, 0, 0, 0},    {40, 0, 0, 0}, {0, 0, 0, 6},      {0, 0, 0, 8},
                             {0, 0, 10, 0},    {0, 12, 0, 0}, {140, 14, 14, 14}, {160, 16, 16, 16},
                             {160, 16, 16, 16}}; // The ninth day pays the eighth's again.
    for (int day = 1; day <= 9; ++day) {
        today(day);
        m_profile.gold = m_profile.bomb = m_profile.life = m_profile.shield = 0;
        ASSERT_TRUE(m_signIn.checkFirstSign()) << "day " << day;
        m_signIn.sign();
        const Paid& paid = expected[day - 1];
        EXPECT_EQ(m_profile.gold, paid.gold) << "day " << day;
        EXPECT_EQ(m_profile.bomb, paid.bomb) << "day " << day;
        EXPECT_EQ(m_profile.life, paid.life) << "day " << day;
        EXPECT_EQ(m_profile.shield, paid.shield) << "day " << day;
    }
}

TEST_F(SignInPartTest, ADayIsPaidAndSavedOnceAndItsGoldRunsTheQuests) {
    questNeeds(13, 20);
    today(10);
    m_signIn.sign();
    m_signIn.sign();
    EXPECT_EQ(m_profile.gold, 20);
    EXPECT_EQ(m_signIn.state(), 1);
    EXPECT_FALSE(m_signIn.checkFirstSign());
    EXPECT_EQ(m_quests.state(13), QuestBook::kStateDone);
    EXPECT_EQ(m_saves, 2); // The quest's and the day's.
}

TEST_F(SignInPartTest, AMissingDayOfTheTableIsNotPaid) {
    m_days.resize(1);
    today(1);
    m_signIn.sign();
    today(2);
    m_signIn.sign();
    EXPECT_EQ(m_profile.signCount, 2);
    EXPECT_EQ(m_profile.gold, 20); // Day one's alone.
    EXPECT_TRUE(m_log.contains("has no day 2"));
}
