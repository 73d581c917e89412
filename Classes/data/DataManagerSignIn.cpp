// The facade's daily sign-in: forwards to `SignIn`; the clock's reading for the screens.
#include "data/DataManager.h"

#include "kite/Clock.h"

void DataManager::getCurrentTime(int& month, int& day, int& hour) const {
    kite::LocalTime now = kite::Clock::getInstance().localTime();
    month = now.month;
    day = now.day;
    hour = now.hour;
}

bool DataManager::checkFirstSign() {
    return m_signIn.checkFirstSign();
}
int DataManager::getSignCount() {
    return m_signIn.signCount();
}
void DataManager::sign() {
    m_signIn.sign();
}
