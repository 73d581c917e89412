// The player profile in the engine's key-value store: every key, its default, the
// reading of damaged values (logged, then read as the nearest valid value), and the
// merge of a session that started before the store could be read.
#include "data/ProfileStore.h"

#include "data/SignIn.h"

#include "data/DigitString.h"

#include "kite/Log.h"
#include "kite/UserDefault.h"

#include <algorithm>
#include <climits>

namespace {

const char* const kQuestStatesKey = "questStates";
const char* const kUserNameKey = "userName";
constexpr int kMaxQuestState = 2;

// How a session that started on the defaults (its store unreadable at launch) joins the
// profile it finds once the store can be read: gains are added, marks of progress keep
// the furthest, and dated or chosen values keep the session's when it changed them.
enum class Merge { ADD_GAIN, FURTHEST, SESSION_IF_CHANGED };

Merge mergeOf(const std::string& key) {
    static const char* const kFurthest[] = {"clearCount", "highScore", "guideIndex"};
    // The sign-in count is a gain (a day signed in this session adds to the saved run of days).
    static const char* const kSessionIfChanged[] = {"heroIndex", "signMonth", "signDay",     "signDayNumber",
                                                    "logMonth",  "logDay",    "musicVolume", "effectsVolume"};
    for (const char* name : kFurthest)
        if (key == name)
            return Merge::FURTHEST;
    for (const char* name : kSessionIfChanged)
        if (key == name)
            return Merge::SESSION_IF_CHANGED;
    return Merge::ADD_GAIN; // Gold, score, items and counts.
}

int mergedValue(Merge merge, int stored, int session, int base) {
    switch (merge) {
    case Merge::ADD_GAIN: {
        long long sum = static_cast<long long>(stored) + session - base;
        return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    }
    case Merge::FURTHEST:
        return std::max(stored, session);
    case Merge::SESSION_IF_CHANGED:
        return session != base ? session : stored;
    }
    return stored;
}

// Digit by digit, the higher: an upgrade bought or a quest claimed on either side stays.
std::vector<int> furthestDigits(std::vector<int> stored, const std::vector<int>& session) {
    for (size_t i = 0; i < stored.size() && i < session.size(); ++i)
        stored[i] = std::max(stored[i], session[i]);
    return stored;
}

} // namespace

std::vector<ProfileStore::IntKey> ProfileStore::intKeys() const {
    int heroCount = std::max(1, static_cast<int>(m_heroes.size()));
    int levelCount = static_cast<int>(m_levels.size());
    // In the order of the save file; the stock defaults come from the parameters.
    return {
        {"score", &PlayerProfile::score, 0, 0, INT_MAX},
        {"gold", &PlayerProfile::gold, 0, 0, INT_MAX},
        {"bomb", &PlayerProfile::bomb, m_para.bomb, 0, INT_MAX},
        {"life", &PlayerProfile::life, m_para.life, 0, INT_MAX},
        {"shield", &PlayerProfile::shield, m_para.shield, 0, INT_MAX},
        {"heroIndex", &PlayerProfile::heroIndex, 1, 1, heroCount},
        {"clearCount", &PlayerProfile::clearCount, 0, 0, levelCount},
        {"killNumTotal", &PlayerProfile::killNumTotal, 0, 0, INT_MAX},
        {"winCount", &PlayerProfile::winCount, 0, 0, INT_MAX},
        {"clearQuestNum", &PlayerProfile::questClearCount, 0, 0, INT_MAX},
        {"signMonth", &PlayerProfile::signMonth, 0, 0, 12},
        {"signDay", &PlayerProfile::signDay, 0, 0, 31},
        {"signCount", &PlayerProfile::signCount, 0, 0, SignIn::kSignDays},
        {"signDayNumber", &PlayerProfile::signDayNumber, 0, 0, INT_MAX},
        {"logMonth", &PlayerProfile::logMonth, 0, 0, 12},
        {"logDay", &PlayerProfile::logDay, 0, 0, 31},
        {"highScore", &PlayerProfile::highScore, 0, 0, INT_MAX},
        {"guideIndex", &PlayerProfile::guideIndex, 1, 1, kGuideDone},
        {"musicVolume", &PlayerProfile::musicVolume, kFullVolume, 0, kFullVolume},
        {"effectsVolume", &PlayerProfile::effectsVolume, kFullVolume, 0, kFullVolume},
    };
}

std::string ProfileStore::heroKey(const HeroAttributes& hero) {
    return "Hero" + std::to_string(hero.id);
}

namespace {

// A stored digit string, or its default; a damaged one is logged and read as `DigitString` says.
std::vector<int> readDigitKey(const std::string& key, int count, int maxValue) {
    std::string text = kite::UserDefault::getInstance()->getStringForKey(key, std::string(count, '0'));
    DigitStringRead read = DigitString::parse(text, count, maxValue);
    if (read.damaged)
        kite::log("save: key \"%s\" holds \"%s\", not %d digits 0-%d; read as \"%s\"", key.c_str(),
                  text.c_str(), count, maxValue, DigitString::format(read.values).c_str());
    return read.values;
}

} // namespace

ProfileStore::ProfileStore(PlayerProfile& profile, std::vector<HeroAttributes>& heroes, const Para& para,
                           const std::vector<Tollgate>& levels)
    : m_profile(profile), m_heroes(heroes), m_para(para), m_levels(levels) {}

void ProfileStore::read() {
    kite::UserDefault* store = kite::UserDefault::getInstance();
    m_fromStore = store->isLoaded();
    for (const IntKey& entry : intKeys()) {
        int value = store->getIntegerForKey(entry.key, entry.defaultValue);
        int clamped = std::clamp(value, entry.minValue, std::max(entry.minValue, entry.maxValue));
        if (clamped != value)
            kite::log("save: key \"%s\" holds %d, outside %d to %d; read as %d", entry.key, value,
                      entry.minValue, entry.maxValue, clamped);
        m_profile.*entry.member = clamped;
    }
    m_profile.userName = store->getStringForKey(kUserNameKey, "");
    for (HeroAttributes& hero : m_heroes)
        hero.strongLevels = readDigitKey(heroKey(hero), kStrongKindCount, kStrongMaxLevel);
    m_profile.questStates = readDigitKey(kQuestStatesKey, PlayerProfile::kQuestCount, kMaxQuestState);
}

bool ProfileStore::write() {
    kite::UserDefault* store = kite::UserDefault::getInstance();
    if (!m_fromStore && store->retryLoad()) {
        // This session played on the defaults; writing it as it is would put them over the
        // saved profile. Its progress is merged into the stored one instead.
        std::vector<IntKey> keys = intKeys();
        std::vector<int> session;
        for (const IntKey& entry : keys)
            session.push_back(m_profile.*entry.member);
        std::string sessionName = m_profile.userName;
        std::vector<std::vector<int>> sessionLevels;
        for (const HeroAttributes& hero : m_heroes)
            sessionLevels.push_back(hero.strongLevels);
        std::vector<int> sessionQuests = m_profile.questStates;
        read();
        for (size_t i = 0; i < keys.size(); ++i) {
            const IntKey& entry = keys[i];
            int merged =
                mergedValue(mergeOf(entry.key), m_profile.*entry.member, session[i], entry.defaultValue);
            m_profile.*entry.member =
                std::clamp(merged, entry.minValue, std::max(entry.minValue, entry.maxValue));
        }
        if (!sessionName.empty())
            m_profile.userName = sessionName;
        for (size_t i = 0; i < m_heroes.size(); ++i)
            m_heroes[i].strongLevels = furthestDigits(m_heroes[i].strongLevels, sessionLevels[i]);
        m_profile.questStates = furthestDigits(m_profile.questStates, sessionQuests);
        kite::log(
            "save: the store could be read at last; merged this session's progress into the saved profile");
    }
    for (const IntKey& entry : intKeys())
        store->setIntegerForKey(entry.key, m_profile.*entry.member);
    store->setStringForKey(kUserNameKey, m_profile.userName);
    for (const HeroAttributes& hero : m_heroes)
        store->setStringForKey(heroKey(hero), DigitString::format(hero.strongLevels));
    store->setStringForKey(kQuestStatesKey, DigitString::format(m_profile.questStates));
    return store->flush();
}

std::vector<std::pair<std::string, std::string>> ProfileStore::summary() const {
    std::vector<std::pair<std::string, std::string>> summary;
    for (const IntKey& entry : intKeys())
        summary.emplace_back(entry.key, std::to_string(m_profile.*entry.member));
    summary.emplace_back(kUserNameKey, m_profile.userName);
    for (const HeroAttributes& hero : m_heroes)
        summary.emplace_back(heroKey(hero), DigitString::format(hero.strongLevels));
    summary.emplace_back(kQuestStatesKey, DigitString::format(m_profile.questStates));
    return summary;
}
