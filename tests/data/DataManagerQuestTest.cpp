// The quest protocol: completion, quest 45, rewards, the fixed-number checks and the checks by
// type after a won level, the toast seam and the tutorial's kill event.
#include "DataTestFixture.h"

// A quest's state moves one way, from 0 (open) to 1 (done) to 2 (claimed). The tests push it
// either directly with setQuestState() or by raising a stock, score or counter and running the
// checks that watch it. Announcements and tutorial events are caught by handlers that append to
// the two vectors, so a test can tell which were sent and how often. Quest numbers start at 1 and
// g_questAttributes at 0, so quest 13 is element 12. Thresholds are mostly read from that table,
// which keeps the tests valid when the packaged numbers change.
class QuestTest : public DataTest {
protected:
    // Launches first and then installs both recorders on the manager. The lambdas capture this
    // fixture, so they may only be called while the test object exists.
    DataManager* launchWithToasts() {
        DataManager* data = launch();
        data->setQuestToastHandler([this](int quest) { m_toasts.push_back(quest); });
        data->setCustomEventSender([this](const std::string& name) { m_events.push_back(name); });
        return data;
    }
    std::vector<int> m_toasts;
    std::vector<std::string> m_events;
};

TEST_F(QuestTest, CompletionIsAnnouncedCountedAndSaved) {
    DataManager* data = launchWithToasts();
    data->setQuestState(9, 1);
    EXPECT_EQ(data->getQuestState(9), 1);
    EXPECT_EQ(data->getQuestClearCount(), 1);
    // A quest counts as unrewarded while it is done but not yet claimed.
    EXPECT_EQ(data->getQuestUnRewardCount(), 1);
    EXPECT_EQ(m_toasts, std::vector<int>{9});
    // Nothing here asks for a save: completion itself has to write the digit and the count. Quest
    // 9 is at index 8.
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(store()->getStringForKey("questStates")[8], '1');
    EXPECT_EQ(store()->getIntegerForKey("clearQuestNum"), 1);
}

// The amounts are compared as differences from the starting stocks, so the test does not depend on
// the defaults. The reward is tried in all three states and pays in only one of them.
TEST_F(QuestTest, RewardOnlyFromDoneToClaimedAndPaidDirectly) {
    DataManager* data = launchWithToasts();
    const QuestAttribute& quest = g_questAttributes[4]; // Quest 5 pays gold and lives.
    int gold = data->getGold(), lives = data->getLife(), bombs = data->getBomb(), shields = data->getShield();
    data->getQuestReward(5); // Open: nothing.
    EXPECT_EQ(data->getQuestState(5), 0);
    EXPECT_EQ(data->getGold(), gold);

    data->setQuestState(5, 1);
    data->getQuestReward(5);
    EXPECT_EQ(data->getQuestState(5), 2);
    EXPECT_EQ(data->getGold(), gold + quest.gold);
    EXPECT_EQ(data->getLife(), lives + quest.life);
    EXPECT_EQ(data->getBomb(), bombs + quest.bomb);
    EXPECT_EQ(data->getShield(), shields + quest.shield);
    // Reward gold goes straight into the stock and must leave this figure untouched.
    EXPECT_EQ(data->getGoldPerT(), 0);
    EXPECT_EQ(data->getQuestState(13), 0); // No gold quest check on a reward.

    data->getQuestReward(5); // Claimed: nothing more.
    EXPECT_EQ(data->getGold(), gold + quest.gold);
    data->checkFirstAction(5); // A claimed quest never goes back.
    EXPECT_EQ(data->getQuestState(5), 2);
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(store()->getStringForKey("questStates")[4], '2');
}

// Quest 45 counts the other completions, and its own completion is counted too: the tenth quest
// brings the count to 10, quest 45 makes it 11, and the eleventh quest makes it 12. The toasts
// stop at 11 because quest 45 sends none.
TEST_F(QuestTest, QuestFortyFiveCountsCompletionsWithoutAToast) {
    // Lowering the threshold from 30 to 10 keeps the test short. The changed table has to be in
    // place before the launch that reads it.
    std::string quests =
        replaced(packagedConfig("Quest.json"), "\"Complete 30 quests.\", \"type\": 12, \"index1\": 30",
                 "\"Complete 10 quests.\", \"type\": 12, \"index1\": 10");
    useAssetsWith({{"Quest.json", quests}});
    DataManager* data = launchWithToasts();
    for (int quest = 1; quest <= 9; ++quest)
        data->setQuestState(quest, 1);
    EXPECT_EQ(data->getQuestState(45), 0);
    data->setQuestState(10, 1);
    EXPECT_EQ(data->getQuestState(45), 1);
    EXPECT_EQ(data->getQuestClearCount(), 11);
    data->setQuestState(11, 1);
    EXPECT_EQ(data->getQuestClearCount(), 12);
    EXPECT_EQ(m_toasts.size(), 11u);
    EXPECT_EQ(std::count(m_toasts.begin(), m_toasts.end(), 45), 0);
}

TEST_F(QuestTest, ToastTextIsThePrefixAndTheTitle) {
    DataManager* data = launch();
    EXPECT_EQ(data->getQuestToastText(1), "Quest complete: " + g_questAttributes[0].title);
    // With the text file gone the prefix is lost, but the title comes from the quest table already
    // in memory. The missing file is logged once.
    useOnlyAssets({});
    EXPECT_EQ(data->getQuestToastText(1), g_questAttributes[0].title);
    EXPECT_EQ(m_log.count("config/Text.xml"), 1u);
}

TEST_F(QuestTest, StockAndCounterQuestsCompleteAtTheirThresholds) {
    DataManager* data = launchWithToasts();
    // One below the threshold leaves the quest open and one more completes it, so reaching the
    // number is enough.
    data->addGold(g_questAttributes[12].index1 - 1);
    EXPECT_EQ(data->getQuestState(13), 0);
    data->addGold(1);
    EXPECT_EQ(data->getQuestState(13), 1);
    // The loop ends only because a large plane scores more than 0. Its last step may overshoot,
    // but it must not reach the threshold of quest 10, which is checked to be open.
    while (data->getScore() < g_questAttributes[8].index1)
        data->addScoreType(kPlaneLarge);
    EXPECT_EQ(data->getQuestState(9), 1);
    EXPECT_EQ(data->getQuestState(10), 0);
    // The full threshold is added on top of the starting stock, so the quest is reached whatever
    // the launch gave.
    data->addBomb(g_questAttributes[27].index1);
    EXPECT_EQ(data->getQuestState(28), 1);
    data->addLife(g_questAttributes[28].index1);
    EXPECT_EQ(data->getQuestState(29), 1);
}

// The event needs two things at once: the kill quest completing and the guide standing at step 8.
// One kill short sends nothing, and a kill after completion sends nothing more.
TEST_F(QuestTest, KillQuestOpensTheTutorialStepOnlyAtItsStep) {
    DataManager* data = launchWithToasts();
    int needed = g_questAttributes[16].index1;
    data->setGuideIndex(8);
    data->addKillNum(needed - 1);
    EXPECT_TRUE(m_events.empty());
    data->addKillNum(1);
    EXPECT_EQ(data->getQuestState(17), 1);
    EXPECT_EQ(m_events, std::vector<std::string>{"guide"});
    EXPECT_EQ(data->getItemPt(), kite::Vec2(240, 800 - 123));
    data->addKillNum(1); // Already done: no second event.
    EXPECT_EQ(m_events.size(), 1u);
}

// At step 7 the quest still completes, but the tutorial is not told.
TEST_F(QuestTest, KillQuestAtAnotherStepSendsNothing) {
    DataManager* data = launchWithToasts();
    data->setGuideIndex(7);
    data->addKillNum(g_questAttributes[16].index1);
    EXPECT_EQ(data->getQuestState(17), 1);
    EXPECT_TRUE(m_events.empty());
}

// Kills alone do not complete quest 6; the threshold is looked at when checkKillBoss() runs. For
// quests 41 and 42 the value passed in must reach index2.
TEST_F(QuestTest, BossRushQuests) {
    DataManager* data = launchWithToasts();
    data->addKillNum(g_questAttributes[5].index2 - 1);
    data->checkKillBoss();
    EXPECT_EQ(data->getQuestState(6), 0);
    data->addKillNum(1);
    data->checkKillBoss();
    EXPECT_EQ(data->getQuestState(6), 1);
    EXPECT_EQ(data->getQuestState(7), 0);

    int first = g_questAttributes[40].index2, second = g_questAttributes[41].index2;
    data->checkHurtState(first - 1);
    EXPECT_EQ(data->getQuestState(41), 0);
    data->checkHurtState(first);
    EXPECT_EQ(data->getQuestState(41), 1);
    // After this call the hurt state is set, so quest 42 stays open although its threshold is met.
    data->changeHurtState();
    data->checkHurtState(second);
    EXPECT_EQ(data->getQuestState(42), 0);
}

TEST_F(QuestTest, WonLevelChecksByType) {
    DataManager* data = launchWithToasts();
    data->setPlayMode(kModeStory);
    data->setTollgate(1);
    data->addClearCount(1);
    // Twenty enemies appeared and 19 were shot; quest 20 needs the two counts to match, which the
    // later single kill achieves.
    data->addEnemyNum(20);
    data->addKillNum(19);
    data->checkQuest();
    EXPECT_EQ(data->getQuestState(1), 1); // Level 1 cleared.
    EXPECT_EQ(data->getQuestState(2), 0);
    EXPECT_EQ(data->getQuestState(20), 0); // One enemy escaped.
    EXPECT_EQ(data->getQuestState(37), 1); // The hangar quests are recorded at the first check.
    EXPECT_EQ(data->getQuestState(38), 1);
    data->addKillNum(1);
    data->checkQuest();
    EXPECT_EQ(data->getQuestState(20), 1);

    // Quest 43 wants its own level won with the hurt state clear. The same check is run with the
    // state set and then reset, so the state alone makes the difference.
    data->setTollgate(g_questAttributes[42].index1); // No hit in that level.
    data->changeHurtState();
    data->checkQuest();
    EXPECT_EQ(data->getQuestState(43), 0);
    data->resetHurtState();
    data->checkQuest();
    EXPECT_EQ(data->getQuestState(43), 1);

    for (int i = 0; i < g_questAttributes[31].index1; ++i)
        data->addWinCount();
    data->checkQuest();
    EXPECT_EQ(data->getQuestState(32), 1);
}

// This is the cleared level that completes quest 1 in story mode; here the play mode keeps it
// open.
TEST_F(QuestTest, LevelQuestsNeedTheCampaign) {
    DataManager* data = launchWithToasts();
    data->setPlayMode(kModeInfinite);
    data->addClearCount(1);
    data->checkQuest();
    EXPECT_EQ(data->getQuestState(1), 0);
}

TEST_F(QuestTest, UpgradeQuestsForOneHeroAndForAll) {
    DataManager* data = launchWithToasts();
    // The loops buy 3 x 6 x 6 = 108 upgrades, so gold must not run out on the way.
    data->addGold(1000000);
    for (int hero = 1; hero <= 3; ++hero) {
        data->setHeroIndex(hero);
        for (int kind = 0; kind < 6; ++kind)
            for (int level = 1; level <= 6; ++level)
                ASSERT_TRUE(data->strongLevel(static_cast<StrongID>(kind), level));
        EXPECT_EQ(data->getQuestState(39), 1);
        // Quest 39 is satisfied by one fully upgraded hero, quest 40 only once the third one is
        // finished as well.
        EXPECT_EQ(data->getQuestState(40), hero == 3 ? 1 : 0);
    }
    for (int quest : {33, 34, 35, 36})
        EXPECT_EQ(data->getQuestState(quest), 1);
}

// 0 and 46 are the nearest numbers outside the range 1 to 45. Used as an index, 0 would become -1,
// so both must be turned away before the table is touched.
TEST_F(QuestTest, NumbersOutsideTheTableAreIgnored) {
    DataManager* data = launchWithToasts();
    data->setQuestState(0, 1);
    data->setQuestState(46, 1);
    data->getQuestReward(46);
    EXPECT_EQ(data->getQuestClearCount(), 0);
    EXPECT_TRUE(m_toasts.empty());
}

TEST_F(QuestTest, DirectStateCallsNeverGoBackNorCountTwice) {
    DataManager* data = launchWithToasts();
    const QuestAttribute& quest = g_questAttributes[4];
    const int gold = data->getGold();
    // Each step: the state asked for quest 5, then its state, the completions and the toasts.
    const struct {
        int asked;
        int state, completions;
        size_t toasts;
    } steps[] = {
        {2, 0, 0, 0}, // Claimed without being done: refused, so no reward is skipped or owed.
        {7, 0, 0, 0}, // Not a state.
        {1, 1, 1, 1}, // Done.
        {1, 1, 1, 1}, // Done again: counted and announced once.
        {0, 1, 1, 1}, // Back to open: refused.
    };
    // The rows share one manager and build on each other, so their order matters: "done again"
    // means something only after the row that completes the quest.
    for (const auto& step : steps) {
        data->setQuestState(5, step.asked);
        EXPECT_EQ(data->getQuestState(5), step.state) << "asked " << step.asked;
        EXPECT_EQ(data->getQuestClearCount(), step.completions) << "asked " << step.asked;
        EXPECT_EQ(m_toasts.size(), step.toasts) << "asked " << step.asked;
    }
    // Three claims and one attempt to complete the quest again must together pay the gold once.
    data->getQuestReward(5);
    data->getQuestReward(5);
    data->setQuestState(5, 1); // A claimed quest is not done again: no second reward.
    data->getQuestReward(5);
    EXPECT_EQ(data->getQuestState(5), 2);
    EXPECT_EQ(data->getGold(), gold + quest.gold);
    EXPECT_EQ(data->getQuestClearCount(), 1);
}
