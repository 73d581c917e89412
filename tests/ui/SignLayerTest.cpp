// The sign-in calendar through touches: signing on a new day pays once and shows the day's
// dialog, which closes by itself; the same day again, across a month's and a year's end,
// and with the clock set back, never pay twice.
#include "ui/SignLayer.h"

#include "ui/FrontEndFixture.h"
#include "ui/SignPopUp.h"

#include "kite/Clock.h"
#include "kite/ui/Button.h"

namespace {

kite::LocalTime day(int year, int month, int dayOfMonth) {
    kite::LocalTime t;
    t.year = year;
    t.month = month;
    t.day = dayOfMonth;
    t.hour = 10;
    return t;
}

class SignLayerTest : public FrontEndTest {
protected:
    SignLayerTest() { m_signInDue = true; }
    SignLayer* calendar() const {
        for (kite::Node* child : running()->getChildren())
            for (kite::Node* layer : child->getChildren())
                if (auto* sign = dynamic_cast<SignLayer*>(layer))
                    return sign;
        return nullptr;
    }
    SignPopUp* dayDialog() const {
        SignLayer* sign = calendar();
        for (kite::Node* child : sign ? sign->getChildren() : kite::Vector<kite::Node*>())
            if (auto* dialog = dynamic_cast<SignPopUp*>(child))
                return dialog;
        return nullptr;
    }
    // Opens the calendar on `date` and taps sign; the gold it paid.
    int signOn(const kite::LocalTime& date) {
        kite::Clock::getInstance().setFixedTime(date);
        kite::Director::getInstance()->replaceScene(createStartSceneOrNull("sign"));
        m_harness.step(15);
        const int gold = DataManager::getInstance()->getGold();
        m_ui.tap("Button_sign");
        m_harness.step(1);
        return DataManager::getInstance()->getGold() - gold;
    }
    static kite::Scene* createStartSceneOrNull(const std::string& name);
};

} // namespace

#include "ui/StartScenes.h"

namespace {

kite::Scene* SignLayerTest::createStartSceneOrNull(const std::string& name) {
    std::string error;
    return createStartScene(name, error);
}

TEST_F(SignLayerTest, ANewDayPaysOnceAndItsDialogClosesByItself) {
    kite::Clock::getInstance().setFixedTime(day(2026, 3, 10));
    ASSERT_NO_FATAL_FAILURE(launch("sign"));
    m_harness.step(15);
    ASSERT_NE(calendar(), nullptr);
    EXPECT_TRUE(calendar()->getSignButton()->isEnabled());
    EXPECT_FALSE(m_ui.isShown("huode1"));
    const int gold = DataManager::getInstance()->getGold();
    tapAndStep("Button_sign");
    EXPECT_EQ(DataManager::getInstance()->getGold(), gold + 200) << "day 1's 100 gold, doubled";
    EXPECT_FALSE(calendar()->getSignButton()->isEnabled());
    EXPECT_TRUE(m_ui.isShown("huode1"));
    ASSERT_NE(dayDialog(), nullptr);
    m_harness.step(60 * 5 - 5);
    EXPECT_NE(dayDialog(), nullptr);
    m_harness.step(10);
    EXPECT_EQ(dayDialog(), nullptr) << "gone after 5 s";
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("signCount", 0), 1) << "saved at the tap";
}

TEST_F(SignLayerTest, NoDayPaysTwiceWhateverTheCalendarDoes) {
    kite::Clock::getInstance().setFixedTime(day(2026, 12, 30));
    ASSERT_NO_FATAL_FAILURE(launch("menu"));
    struct Step {
        kite::LocalTime date;
        bool pays;
        int series; // The sign-in count afterwards.
        int gold;   // Paid.
    };
    const Step steps[] = {
        {day(2026, 12, 30), true, 1, 200},
        {day(2026, 12, 30), false, 1, 0}, // The same day again: the button is off.
        {day(2026, 12, 31), true, 2, 400},
        {day(2027, 1, 1), true, 3, 0},    // Across the year's end; day 3 pays shields.
        {day(2027, 1, 31), true, 1, 200}, // A gap breaks the series.
        {day(2027, 2, 1), true, 2, 400},  // Across a month's end.
        {day(2027, 1, 20), false, 2, 0},  // The clock set back before the last sign-in.
        {day(2027, 2, 1), false, 2, 0},   // Back to the day already signed.
        {day(2027, 2, 2), true, 3, 0},    // The clock passes it again.
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.date.year) + "-" + std::to_string(step.date.month) + "-" +
                     std::to_string(step.date.day));
        const int signCount = kite::UserDefault::getInstance()->getIntegerForKey("signCount", 0);
        EXPECT_EQ(signOn(step.date), step.gold);
        EXPECT_EQ(dayDialog() != nullptr, step.pays);
        EXPECT_FALSE(calendar()->getSignButton()->isEnabled()) << "signed, or not allowed";
        EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("signCount", 0),
                  step.pays ? step.series : signCount);
    }
}

} // namespace
