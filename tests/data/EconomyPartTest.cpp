// Economy on its own tables: upgrades bought on a hero record that starts without levels, the
// values and prices they give, and the quests a change of stock completes.
#include "DataPartsFixture.h"

TEST_F(DataPartsTest, UpgradesAreBoughtOnTheSelectedHeroOnlyInOrder) {
    m_profile.gold = 250;
    m_profile.heroIndex = 2;
    EXPECT_FALSE(m_economy.buyStrong(kStrongBomb, 2)); // Skips level 1.
    EXPECT_TRUE(m_economy.buyStrong(kStrongBomb, 1));
    EXPECT_FALSE(m_economy.buyStrong(kStrongBomb, 1)); // Bought already.
    EXPECT_FALSE(m_economy.buyStrong(kStrongBomb, 2)); // 150 left, 200 asked.
    EXPECT_EQ(m_profile.gold, 150);
    EXPECT_EQ(m_heroes[1].strongLevels, (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_TRUE(m_heroes[0].strongLevels.empty());
    EXPECT_EQ(m_economy.bombPower(), 220);                // 200 raised by 10 %.
    EXPECT_EQ(m_quests.state(24), QuestBook::kStateDone); // The first upgrade.
}

TEST_F(DataPartsTest, UpgradeValuesOfTheSelectedHero) {
    m_heroes[0].strongLevels = {2, 0, 0, 6, 3, 6};
    EXPECT_EQ(m_economy.strongValue(kStrongGold), 10);
    EXPECT_EQ(m_economy.strongValue(kStrongPower), 0); // Level 0.
    EXPECT_EQ(m_economy.killGold(kPlaneSmall), 4);     // 3 raised by 10 %, rounded up.
    EXPECT_EQ(m_economy.crazyTime(), 11);              // 5 + 6.
    m_economy.resetShieldHP();
    EXPECT_EQ(m_session.shieldHP, 22); // 10 + 12.
    EXPECT_FALSE(m_economy.subShieldHP(21));
    EXPECT_TRUE(m_economy.subShieldHP(1));
    EXPECT_EQ(m_economy.strongGold(0), 0);
    EXPECT_EQ(m_economy.strongGold(7), 0);
    m_profile.heroIndex = 3; // No such hero: nothing to read.
    EXPECT_EQ(m_economy.strongLevel(kStrongGold), 0);
    EXPECT_EQ(m_economy.crazyTime(), 0);
}

TEST_F(DataPartsTest, StockChangesCompleteTheirQuests) {
    struct Case {
        const char* change;
        int quest, index1;
        std::function<void(Economy&)> act;
    };
    const Case cases[] = {
        {"gold reaches the goal", 13, 30, [](Economy& e) { e.addGold(30); }},
        {"score reaches the goal", 9, 20, [](Economy& e) { e.addScore(kPlaneSmall, 200); }},
        {"a crystal scores without the wave", 9, 7, [](Economy& e) { e.addScore(5, 0); }},
        {"kills reach the goal", 18, 2, [](Economy& e) { e.addKills(2); }},
        {"bombs in stock", 28, 3, [](Economy& e) { e.addBomb(3); }},
        {"the first bomb gained", 26, 1000, [](Economy& e) { e.addBomb(1); }},
        {"the first bomb used", 25, 1000, [](Economy& e) { e.subBomb(1); }},
        {"bombs used in a battle", 30, 2, [](Economy& e) { e.subBomb(2); }},
        {"lives in stock", 29, 2, [](Economy& e) { e.addLife(2); }},
        {"more revives than the goal", 31, 1, [](Economy& e) { e.addRebornUse(2); }},
    };
    for (const Case& c : cases) {
        m_profile = PlayerProfile();
        m_session = SessionState();
        questNeeds(c.quest, c.index1);
        c.act(m_economy);
        EXPECT_EQ(m_quests.state(c.quest), QuestBook::kStateDone) << c.change;
        questNeeds(c.quest, 1000);
    }
}

TEST_F(DataPartsTest, StockChangesShortOfTheirGoalsCompleteNothing) {
    questNeeds(31, 2); // As many revives as the goal is not more.
    questNeeds(13, 30);
    m_economy.addRebornUse(2);
    m_economy.addGold(29);
    m_economy.addBomb(1000); // The tutorial's gift: one bomb, no quest.
    EXPECT_EQ(m_profile.bomb, 1);
    EXPECT_EQ(m_quests.unclaimedCount(), 0);
    EXPECT_TRUE(m_toasts.empty());
}
