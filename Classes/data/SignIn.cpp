// The sign-in rules: a day pays once, the series breaks on a missed day, and each day of the
// series pays its own kinds.
#include "data/SignIn.h"

#include "data/SafeInt.h"
#include "data/SignCalendar.h"

#include "kite/Clock.h"
#include "kite/Log.h"

#include <algorithm>
#include <utility>

namespace {

// The count shown before signing stops at 7, the count after signing at 8, so every day
// after the eighth in a row pays the eighth day's reward again.
constexpr int kShownSeriesCap = 7;

} // namespace

SignIn::SignIn(PlayerProfile& profile, const std::vector<SignAttribute>& days, Economy& economy)
    : m_profile(profile), m_days(days), m_economy(economy) {}

bool SignIn::isSignedToday() const {
    // A clock set back to before the last sign-in does not open the day again: nothing is
    // paid twice until the clock passes it.
    const kite::LocalTime now = kite::Clock::getInstance().localTime();
    const bool beforeLastSign =
        SignCalendar::dayNumber(now.year, now.month, now.day) < m_profile.signDayNumber;
    return (m_profile.signMonth == now.month && m_profile.signDay == now.day) || beforeLastSign;
}

bool SignIn::checkFirstSign() {
    const kite::LocalTime now = kite::Clock::getInstance().localTime();
    m_profile.logMonth = now.month;
    m_profile.logDay = now.day;
    if (isSignedToday()) {
        m_state = 1;
        return false;
    }
    m_state = 0;
    return true;
}

int SignIn::signCount() {
    if (m_state == 1)
        return m_profile.signCount;
    kite::LocalTime now = kite::Clock::getInstance().localTime();
    if (!SignCalendar::continuesSeries(now.day, now.year, m_profile.signMonth, m_profile.signDay))
        m_profile.signCount = 0;
    m_profile.signCount = std::min(m_profile.signCount, kShownSeriesCap);
    return m_profile.signCount;
}

void SignIn::sign() {
    // Whoever calls, a day pays once: a second call on the same day changes nothing.
    if (isSignedToday()) {
        kite::log("DataManager: today is signed already; nothing is paid");
        m_state = 1;
        return;
    }
    const kite::LocalTime now = kite::Clock::getInstance().localTime();
    m_profile.signMonth = now.month;
    m_profile.signDay = now.day;
    m_profile.signDayNumber = SignCalendar::dayNumber(now.year, now.month, now.day);
    m_profile.signCount = std::min(m_profile.signCount + 1, kSignDays);
    m_state = 1;

    if (m_profile.signCount > static_cast<int>(m_days.size())) {
        kite::log("DataManager: config/Sign.json has no day %d; nothing is paid", m_profile.signCount);
    } else {
        // Each day pays its own kinds, every amount doubled, through the stock operations so
        // that their quests run.
        const SignAttribute& reward = m_days[static_cast<size_t>(m_profile.signCount - 1)];
        const int day = m_profile.signCount;
        const bool all = day >= 7;
        if (day <= 2 || all)
            m_economy.addGold(reward.gold * 2);
        if (day == 6 || all)
            m_economy.addBomb(reward.bomb * 2);
        if (day == 5 || all)
            m_economy.addLife(reward.life * 2);
        if (day == 3 || day == 4 || all)
            m_profile.shield = SafeInt::add(m_profile.shield, reward.shield * 2);
    }
    if (m_save)
        m_save();
}
