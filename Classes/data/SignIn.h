// The daily sign-in: today's check, the length of the series shown, and signing with the
// day's reward, paid through the economy so that its quests run. Dates are local time from
// the engine's clock; the calendar is the sign-in part of the profile.
#pragma once

#include "data/Economy.h"
#include "data/LevelRecords.h"
#include "data/PlayerProfile.h"

#include <functional>
#include <vector>

class SignIn {
public:
    static constexpr int kSignDays = 8;

    // `days` is the sign-in table (record n pays day n); `save` runs after a sign-in.
    SignIn(PlayerProfile& profile, const std::vector<SignAttribute>& days, Economy& economy);

    void setSaver(std::function<void()> save) { m_save = std::move(save); }
    // True when the player may sign in today; also notes today as the last day played.
    bool checkFirstSign();
    // The length of the series to show, 0-7 (a broken series reads as 0).
    int signCount();
    // Signs in today and pays the day's reward doubled; nothing when today (or a later day,
    // the clock having gone back) is signed already.
    void sign();
    // 1 when today is known to be signed, 0 otherwise.
    int state() const { return m_state; }

private:
    bool isSignedToday() const;

    PlayerProfile& m_profile;
    const std::vector<SignAttribute>& m_days;
    Economy& m_economy;
    std::function<void()> m_save;
    int m_state = 0;
};
