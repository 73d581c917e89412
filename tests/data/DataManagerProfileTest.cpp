// The player profile in the key-value store: first-start defaults, the full key set of a
// save, digit strings, damaged values, and a store locked across the launch.
#include "DataTestFixture.h"

#include "data/DigitString.h"

#include <sqlite3.h>

#include <climits>

namespace {

// Values reach the profile in two ways here: through DataManager calls after launch(), or as raw
// keys planted in the store, flushed and picked up by relaunch(). Results are read back from the
// getters, from the store and from the captured log. Dropping the store object with
// destroyInstance() makes the next store() call work from what was really saved. This list holds
// the 25 keys of a complete save, and it serves both the test that expects none of them and the
// test that expects them all.
const char* const kProfileKeys[] = {
    "score",     "gold",       "bomb",         "life",          "shield",
    "heroIndex", "clearCount", "killNumTotal", "winCount",      "clearQuestNum",
    "signMonth", "signDay",    "signCount",    "signDayNumber", "logMonth",
    "logDay",    "highScore",  "guideIndex",   "musicVolume",   "effectsVolume",
    "userName",  "Hero1",      "Hero2",        "Hero3",         "questStates"};

} // namespace

using ProfileTest = DataTest;

// Bombs, lives and shields start at the amounts in the Para table, while gold, score and cleared
// levels start at 0 and the hero, guide step and level indexes start at 1. The last loop requires
// that a launch alone writes no profile key.
TEST_F(ProfileTest, FirstStartIsTheDefaultProfileAndStoresNothing) {
    DataManager* data = launch();
    const Para& para = data->getPara();
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_EQ(data->getScore(), 0);
    EXPECT_EQ(data->getBomb(), para.bomb);
    EXPECT_EQ(data->getLife(), para.life);
    EXPECT_EQ(data->getShield(), para.shield);
    EXPECT_EQ(data->getHeroIndex(), 1);
    EXPECT_EQ(data->getClearCount(), 0);
    EXPECT_EQ(data->getGuideIndex(), 1);
    EXPECT_EQ(data->getUserName(), "");
    EXPECT_EQ(data->getTollgateIndex(), 1);
    // Comparing whole vectors checks the length as well, so a hero with no level entries fails
    // just like one with a level above 0.
    for (const HeroAttributes& hero : g_heroAttributes)
        EXPECT_EQ(hero.strongLevels, std::vector<int>(6, 0));
    for (int quest = 1; quest <= 45; ++quest)
        EXPECT_EQ(data->getQuestState(quest), 0);
    // Hero 1 is selected and sits at element 0; with its levels at 0 the shield is the bare base
    // value.
    EXPECT_EQ(data->getShieldHP(), g_heroAttributes[0].shield_base);
    for (const char* key : kProfileKeys)
        EXPECT_FALSE(store()->hasKey(key)) << key;
}

TEST_F(ProfileTest, SaveWritesEveryKeyAndSurvivesARestart) {
    DataManager* data = launch();
    data->addGold(234); // Below every gold quest.
    data->setHeroIndex(2);
    data->setUserName("IronHawk");
    data->setGuideIndex(9);
    ASSERT_TRUE(data->writeUserFile());

    // Without this the key checks could be answered by values that are still only in memory.
    kite::UserDefault::destroyInstance();
    for (const char* key : kProfileKeys)
        EXPECT_TRUE(store()->hasKey(key)) << key;
    // One digit per quest gives 45 characters, and one digit per upgrade kind gives six for a
    // hero, so an untouched table is saved as zeros rather than left out.
    EXPECT_EQ(store()->getStringForKey("questStates"), std::string(45, '0'));
    EXPECT_EQ(store()->getStringForKey("Hero3"), "000000");

    data = relaunch();
    EXPECT_EQ(data->getGold(), 234);
    EXPECT_EQ(data->getHeroIndex(), 2);
    EXPECT_EQ(data->getUserName(), "IronHawk");
    EXPECT_EQ(data->getGuideIndex(), 9);
    // The summary has one entry per saved key; a key added to the profile has to be added to the
    // list above too.
    EXPECT_EQ(data->getProfileSummary().size(), std::size(kProfileKeys));
}

// The session reaches 120 gold but only 50 was saved, so 50 comes back. The sums must stay below
// the gold quests, because completing a quest saves the profile and would carry the extra 70
// along.
TEST_F(ProfileTest, ChangesBetweenSavesAreLostWithTheProcess) {
    DataManager* data = launch();
    data->addGold(50);
    data->writeUserFile();
    data->addGold(70);
    data = relaunch();
    EXPECT_EQ(data->getGold(), 50);
}

// A character's position selects the upgrade kind or the quest: "612003" loads as levels 6, 1, 2,
// 0, 0, 3, and the leading 2 of questStates belongs to quest 1.
TEST_F(ProfileTest, DigitStringsGiveUpgradeLevelsAndQuestStates) {
    store()->setStringForKey("Hero2", "000600");
    store()->setStringForKey("Hero1", "612003");
    store()->setStringForKey("questStates", "2" + std::string(44, '0'));
    store()->flush();
    DataManager* data = relaunch();
    EXPECT_EQ(g_heroAttributes[1].strongLevels, (std::vector<int>{0, 0, 0, 6, 0, 0}));
    EXPECT_EQ(g_heroAttributes[0].strongLevels, (std::vector<int>{6, 1, 2, 0, 0, 3}));
    EXPECT_EQ(data->getQuestState(1), 2);
    for (int quest = 2; quest <= 45; ++quest)
        EXPECT_EQ(data->getQuestState(quest), 0);
    // Damaged keys are logged with this prefix, so well-formed strings must load without a single
    // such entry.
    EXPECT_FALSE(m_log.contains("save:"));
}

TEST_F(ProfileTest, ClaimedQuestIsSavedAsItsDigit) {
    DataManager* data = launch();
    // The reward is paid only from state 1, so the quest has to be done before it can be claimed.
    data->setQuestState(3, 1);
    data->getQuestReward(3);
    kite::UserDefault::destroyInstance();
    std::string states = store()->getStringForKey("questStates");
    ASSERT_EQ(states.size(), 45u);
    // Quest 3 is the third character, which is index 2.
    EXPECT_EQ(states[2], '2');
}

// A stored upgrade string that breaks the format, with the six levels that must still come out of
// it.
struct DigitCase {
    const char* stored;
    std::vector<int> levels;
};

class DamagedHeroDigitsTest : public DataTest, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(DamagedHeroDigitsTest, ReadAsZerosAndAreReportedOnce) {
    store()->setStringForKey("Hero1", GetParam().stored);
    store()->flush();
    relaunch();
    EXPECT_EQ(g_heroAttributes[0].strongLevels, GetParam().levels);
    // One report covers the whole key: "9x0600" has two bad places and is still logged once.
    EXPECT_EQ(m_log.count("save: key \"Hero1\""), 1u);
}

// Damage costs only the places it touches. "12" is filled up with zeros, "1111119" is cut after
// six places, and in "9x0600" the 9 is above the top level and the x is no digit, yet the 6 in
// fourth place is kept. The minus sign of "-10000" takes up a place of its own, so the 1 lands on
// the second level.
INSTANTIATE_TEST_SUITE_P(Profile, DamagedHeroDigitsTest,
                         ::testing::Values(DigitCase{"12", {1, 2, 0, 0, 0, 0}},
                                           DigitCase{"", {0, 0, 0, 0, 0, 0}},
                                           DigitCase{"9x0600", {0, 0, 0, 6, 0, 0}},
                                           DigitCase{"1111119", {1, 1, 1, 1, 1, 1}},
                                           DigitCase{"-10000", {0, 1, 0, 0, 0, 0}}));

TEST(DigitStringTest, NeverReadsPastTheEnd) {
    std::string text = "23";
    // The text is cut to "2" but 45 values up to 2 are asked for, so 44 places have to be filled
    // with zeros and the result marked as damaged.
    DigitStringRead read = DigitString::parse(text.substr(0, 1), 45, 2);
    EXPECT_EQ(read.values.size(), 45u);
    EXPECT_EQ(read.values[0], 2);
    EXPECT_EQ(read.values[1], 0);
    EXPECT_TRUE(read.damaged);
    // Formatting is the reverse of parsing: {6, 0, 1} gives "601", which then parses cleanly with
    // a maximum of 6.
    EXPECT_EQ(DigitString::format({6, 0, 1}), "601");
    EXPECT_FALSE(DigitString::parse("601", 3, 6).damaged);
}

// The maximum comes from the caller, 2 for quest states and 6 for upgrade levels. A place above it
// becomes 0 instead of being lowered to the maximum, and its neighbours keep their values: "192"
// with maximum 2 gives 1, 0, 2.
TEST(DigitStringTest, APlaceOutOfRangeReadsAsZero) {
    const struct {
        const char* text;
        int count, maxValue;
        std::vector<int> values;
        bool damaged;
    } cases[] = {
        {"012", 3, 2, {0, 1, 2}, false},
        {"3", 1, 2, {0}, true}, // Not "claimed": a damaged state must not hide a reward.
        {"192", 3, 2, {1, 0, 2}, true},
        {"7", 1, 6, {0}, true}, // Not the top level of an upgrade never bought.
        {"6?6", 3, 6, {6, 0, 6}, true},
    };
    for (const auto& c : cases) {
        DigitStringRead read = DigitString::parse(c.text, c.count, c.maxValue);
        EXPECT_EQ(read.values, c.values) << c.text;
        EXPECT_EQ(read.damaged, c.damaged) << c.text;
    }
}

// Adding to an int that already holds INT_MAX would overflow, which is undefined in C++, so these
// counters have to stop at the top. A wrapped value would be negative and would be lost at the
// next load.
TEST_F(ProfileTest, CountersAtTheirTopReloadAsSavedAndStayThere) {
    for (const char* key : {"gold", "score", "killNumTotal"})
        store()->setIntegerForKey(key, INT_MAX);
    store()->flush();
    DataManager* data = relaunch();
    EXPECT_EQ(data->getGold(), INT_MAX);
    data->addGold(10); // A pickup.
    data->addScoreType(kPlaneLarge);
    data->addKillNum(1);
    EXPECT_EQ(data->getGold(), INT_MAX);
    EXPECT_EQ(data->getScore(), INT_MAX);
    EXPECT_EQ(data->getKillNumTotal(), INT_MAX);
    // The kill count of the session starts from 0 and still rises while the saved total is stuck
    // at its top.
    EXPECT_EQ(data->getKillNum(), 1);
    ASSERT_TRUE(data->writeUserFile());
    data = relaunch();
    EXPECT_EQ(data->getGold(), INT_MAX);
    EXPECT_EQ(data->getScore(), INT_MAX);
    EXPECT_EQ(data->getKillNumTotal(), INT_MAX);
    // INT_MAX is a legal amount, so loading it must not be reported as out of range.
    EXPECT_FALSE(m_log.contains("save: key \"gold\""));
}

TEST_F(ProfileTest, DamagedQuestStatesAreReadSafely) {
    store()->setStringForKey("questStates", "129");
    store()->flush();
    DataManager* data = relaunch();
    EXPECT_EQ(data->getQuestState(1), 1);
    EXPECT_EQ(data->getQuestState(2), 2);
    EXPECT_EQ(data->getQuestState(3), 0); // A state above 2 reads as open, never as claimed.
    EXPECT_EQ(data->getQuestState(4), 0);
    // The quests end at 45; a number past the end answers 0 instead of reading beyond the table.
    EXPECT_EQ(data->getQuestState(46), 0);
    EXPECT_TRUE(m_log.contains("save: key \"questStates\""));
}

// Numbers move to the nearest end of their range, 7 to hero 3 and -3 to 0 cleared levels, unlike
// bad digits, which become 0. Text under a number key reads as 0. Each case is logged once, with
// the key and, for numbers, the value found.
TEST_F(ProfileTest, OutOfRangeNumbersAreClampedAndReported) {
    store()->setIntegerForKey("heroIndex", 7);
    store()->setIntegerForKey("clearCount", -3);
    store()->setIntegerForKey("signCount", 40);
    store()->setStringForKey("gold", "lots");
    store()->flush();
    DataManager* data = relaunch();
    EXPECT_EQ(data->getHeroIndex(), 3);
    EXPECT_EQ(data->getClearCount(), 0);
    EXPECT_EQ(data->getTollgateIndex(), 1);
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_EQ(m_log.count("save: key \"heroIndex\" holds 7"), 1u);
    EXPECT_EQ(m_log.count("save: key \"clearCount\" holds -3"), 1u);
    EXPECT_EQ(m_log.count("save: key \"signCount\" holds 40"), 1u);
    EXPECT_EQ(m_log.count("'gold'"), 1u);
}

// The two mute flags and the revive flag are not part of the saved profile, so loading again on a
// manager already in use has to reset them.
TEST_F(ProfileTest, LoadingClearsTheSoundAndReviveFlags) {
    DataManager* data = launch();
    data->changeMuteState();
    data->setSystemMuteState(true);
    data->setBornState(true);
    data->loadUserFile();
    EXPECT_FALSE(data->getGameMuteState());
    EXPECT_FALSE(data->getMuteState());
    EXPECT_FALSE(data->getBornState());
}

// Another process holds the store's lock through the launch: the session starts on the
// defaults, its saves fail (and stay pending) while the lock lasts, and once it is gone
// the session's progress joins the saved profile instead of replacing it.
TEST_F(ProfileTest, StoreLockedAcrossTheLaunchKeepsTheSavedProfileAndAddsTheSession) {
    store()->setIntegerForKey("gold", 500);
    store()->setIntegerForKey("clearCount", 4);
    store()->setIntegerForKey("guideIndex", 9);
    store()->setIntegerForKey("heroIndex", 2);
    store()->setStringForKey("userName", "Ace");
    store()->setStringForKey("Hero1", "210000");
    store()->setStringForKey("questStates", "2" + std::string(44, '0'));
    ASSERT_TRUE(store()->flush());
    // The relaunch must meet the locked file, not values that this store object already holds.
    kite::UserDefault::destroyInstance();

    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open(kite::UserDefault::getStorePath().c_str(), &lock), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first read or write
    // and leave the launch undisturbed.
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    DataManager* data = relaunch();
    EXPECT_FALSE(store()->isLoaded());
    EXPECT_EQ(data->getGold(), 0);
    data->addGold(30);
    g_heroAttributes[0].strongLevels[1] = 3; // An upgrade bought in this session.
    // The failed save must report false and keep the changes pending, because the later save
    // depends on them.
    EXPECT_FALSE(data->writeUserFile());
    EXPECT_TRUE(store()->hasUnsavedChanges());
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);

    ASSERT_TRUE(data->writeUserFile());
    // Gold is added up: 500 saved plus 30 earned since the default start of 0 makes 530, and the
    // running session sees the sum too.
    EXPECT_EQ(data->getGold(), 530);
    EXPECT_TRUE(m_log.contains("merged this session's progress"));
    data = relaunch();
    EXPECT_EQ(data->getGold(), 530);
    // The session left these values at their defaults, so the saved ones win.
    EXPECT_EQ(data->getClearCount(), 4);
    EXPECT_EQ(data->getGuideIndex(), 9);
    EXPECT_EQ(data->getHeroIndex(), 2);
    EXPECT_EQ(data->getUserName(), "Ace");
    // Levels are merged place by place to the higher one, not added: the second is 1 in the store
    // and 3 in the session and ends as 3, while the first keeps its saved 2.
    EXPECT_EQ(g_heroAttributes[0].strongLevels, (std::vector<int>{2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(data->getQuestState(1), 2);
}
