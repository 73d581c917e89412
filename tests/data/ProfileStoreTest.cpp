// ProfileStore on its own tables: the ranges and defaults of the save come from the tables it
// is given (heroes, levels, parameters), and it saves one key per hero of its table.
#include "data/ProfileStore.h"

#include "kite/FileUtils.h"
#include "kite/UserDefault.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

// Runs a ProfileStore over a key-value store in a temporary folder, with the profile and the
// tables owned by the fixture. A test puts raw keys in through store() or edits the members, calls
// read() or write(), and checks the other side. The store instance is dropped before the writable
// path is set and again at the end, so each test opens its own.
class ProfileStoreTest : public ::testing::Test {
protected:
    ProfileStoreTest() {
        kite::UserDefault::destroyInstance();
        kite::FileUtils::getInstance()->setWritablePath(m_dataDir.path());
        m_heroes.resize(2);
        m_heroes[0].id = 1;
        m_heroes[1].id = 2;
        m_levels.resize(3);
        m_para.bomb = 4;
        m_para.life = 2;
    }
    ~ProfileStoreTest() override { kite::UserDefault::destroyInstance(); }

    static kite::UserDefault* store() { return kite::UserDefault::getInstance(); }

    kite::testing::TempDir m_dataDir;
    kite::testing::LogCapture m_log{true};
    PlayerProfile m_profile;
    std::vector<HeroAttributes> m_heroes;
    std::vector<Tollgate> m_levels;
    Para m_para;
    // Declared last because it is built from the members above. The constructor body fills the
    // tables only afterwards, so the defaults of 4 bombs and 2 lives can be seen only through
    // references.
    ProfileStore m_store{m_profile, m_heroes, m_para, m_levels};
};

TEST_F(ProfileStoreTest, DefaultsAndRangesComeFromItsTables) {
    store()->setIntegerForKey("heroIndex", 5);  // Two heroes.
    store()->setIntegerForKey("clearCount", 9); // Three levels.
    m_store.read();
    EXPECT_EQ(m_profile.bomb, 4);
    EXPECT_EQ(m_profile.life, 2);
    // Heroes count from 1, so the stored 5 is read as 2, the last one.
    EXPECT_EQ(m_profile.heroIndex, 2);
    EXPECT_EQ(m_profile.clearCount, 3);
    EXPECT_TRUE(m_log.contains("key \"clearCount\" holds 9, outside 0 to 3; read as 3"));
}

TEST_F(ProfileStoreTest, EachHeroOfTheTableKeepsItsUpgradesUnderItsOwnKey) {
    m_store.read();
    m_heroes[1].strongLevels = {1, 2, 3, 4, 5, 6};
    m_profile.gold = 77;
    ASSERT_TRUE(m_store.write());
    EXPECT_EQ(store()->getStringForKey("Hero2"), "123456");
    EXPECT_EQ(store()->getStringForKey("Hero1"), "000000");
    EXPECT_EQ(store()->getStringForKey("Hero3", "absent"), "absent");

    // Emptied first, so the values checked below can only come from the store.
    m_heroes[1].strongLevels.clear();
    m_profile = PlayerProfile();
    m_store.read();
    EXPECT_EQ(m_heroes[1].strongLevels, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_profile.gold, 77);
}
