// The daily sign-in: today's check, the length of the series, and signing with its reward.
// Dates are local time from the engine's clock.
#include "data/DataManager.h"

#include "data/SignCalendar.h"

#include "kite/Clock.h"
#include "kite/Log.h"

#include <algorithm>

namespace {

// The count shown before signing stops at 7, the count after signing at 8, so every day
// after the eighth in a row pays the eighth day's reward again.
constexpr int kShownSeriesCap = 7;

} // namespace

void DataManager::getCurrentTime(int& month, int& day, int& hour) const {
    kite::LocalTime now = kite::Clock::getInstance().localTime();
    month = now.month;
    day = now.day;
    hour = now.hour;
}

bool DataManager::isSignedToday() const {
    // A clock set back to before the last sign-in does not open the day again: nothing is
    // paid twice until the clock passes it.
    const kite::LocalTime now = kite::Clock::getInstance().localTime();
    const bool beforeLastSign =
        SignCalendar::dayNumber(now.year, now.month, now.day) < m_profile.signDayNumber;
    return (m_profile.signMonth == now.month && m_profile.signDay == now.day) || beforeLastSign;
}

bool DataManager::checkFirstSign() {
    int month = 0, day = 0, hour = 0;
    getCurrentTime(month, day, hour);
    if (month != m_profile.logMonth || day != m_profile.logDay) {
        m_profile.logMonth = month;
        m_profile.logDay = day;
    }
    if (isSignedToday()) {
        m_signState = 1;
        return false;
    }
    m_signState = 0;
    return true;
}

int DataManager::getSignCount() {
    if (m_signState == 1)
        return m_profile.signCount;
    kite::LocalTime now = kite::Clock::getInstance().localTime();
    if (!SignCalendar::continuesSeries(now.day, now.year, m_profile.signMonth, m_profile.signDay))
        m_profile.signCount = 0;
    m_profile.signCount = std::min(m_profile.signCount, kShownSeriesCap);
    return m_profile.signCount;
}

void DataManager::sign() {
    // Whoever calls, a day pays once: a second call on the same day changes nothing.
    if (isSignedToday()) {
        kite::log("DataManager: today is signed already; nothing is paid");
        m_signState = 1;
        return;
    }
    int month = 0, day = 0, hour = 0;
    getCurrentTime(month, day, hour);
    m_profile.signMonth = month;
    m_profile.signDay = day;
    const kite::LocalTime now = kite::Clock::getInstance().localTime();
    m_profile.signDayNumber = SignCalendar::dayNumber(now.year, now.month, now.day);
    m_profile.signCount = std::min(m_profile.signCount + 1, static_cast<int>(kSignDays));
    m_signState = 1;

    if (m_profile.signCount > static_cast<int>(g_signAttributes.size())) {
        kite::log("DataManager: config/Sign.json has no day %d; nothing is paid", m_profile.signCount);
    } else {
        // Each day pays its own kinds, every amount doubled, through the stock operations so
        // that their quests run.
        const SignAttribute& reward = g_signAttributes[static_cast<size_t>(m_profile.signCount - 1)];
        bool all = m_profile.signCount >= 7;
        if (m_profile.signCount <= 2 || all)
            addGold(reward.gold * 2);
        if (m_profile.signCount == 6 || all)
            addBomb(reward.bomb * 2);
        if (m_profile.signCount == 5 || all)
            addLife(reward.life * 2);
        if (m_profile.signCount == 3 || m_profile.signCount == 4 || all)
            addShield(reward.shield * 2);
    }
    writeUserFile();
}
