// QuestBook on its own tables: what its owner hears of (saves, toasts, the tutorial's event)
// and when, quest 45 counting the others, and a claim paying the record's stock once.
#include "DataPartsFixture.h"

TEST_F(DataPartsTest, ACompletionIsToastedAndSavedOnceAndStatesOnlyMoveForward) {
    m_quests.setState(3, QuestBook::kStateDone);
    m_quests.setState(3, QuestBook::kStateDone);    // Counted once.
    m_quests.setState(4, QuestBook::kStateClaimed); // Claimed only through the reward.
    m_quests.setState(0, QuestBook::kStateDone);    // No such quest.
    m_quests.setState(46, QuestBook::kStateDone);
    EXPECT_EQ(m_toasts, std::vector<int>{3});
    EXPECT_EQ(m_saves, 1);
    EXPECT_EQ(m_quests.state(3), QuestBook::kStateDone);
    EXPECT_EQ(m_quests.state(4), QuestBook::kStateOpen);
    EXPECT_EQ(m_profile.questClearCount, 1);
    EXPECT_EQ(m_quests.unclaimedCount(), 1);
}

TEST_F(DataPartsTest, QuestFortyFiveCompletesSilentlyWithTheCompletionThatReachesItsCount) {
    questNeeds(QuestBook::kQuestOfQuests, 2);
    m_quests.setState(1, QuestBook::kStateDone);
    EXPECT_EQ(m_quests.state(QuestBook::kQuestOfQuests), QuestBook::kStateOpen);
    m_quests.setState(2, QuestBook::kStateDone);
    EXPECT_EQ(m_quests.state(QuestBook::kQuestOfQuests), QuestBook::kStateDone);
    EXPECT_EQ(m_profile.questClearCount, 3); // Quest 45 counts itself too.
    EXPECT_EQ(m_toasts, (std::vector<int>{1, 2}));
}

TEST_F(DataPartsTest, AClaimPaysTheRecordIntoTheProfileOnce) {
    QuestAttribute& record = m_questTable[9];
    record.gold = 50;
    record.shield = 1;
    record.bomb = 2;
    record.life = 3;
    m_quests.claim(10); // Open: nothing.
    EXPECT_EQ(m_profile.gold, 0);
    m_quests.setState(10, QuestBook::kStateDone);
    m_quests.claim(10);
    m_quests.claim(10);
    EXPECT_EQ(m_quests.state(10), QuestBook::kStateClaimed);
    EXPECT_EQ(m_profile.gold, 50);
    EXPECT_EQ(m_profile.shield, 1);
    EXPECT_EQ(m_profile.bomb, 2);
    EXPECT_EQ(m_profile.life, 3);
    EXPECT_EQ(m_session.goldPerT, 0); // Not battle income.
    EXPECT_EQ(m_saves, 2);            // The completion and the claim.
}

TEST_F(DataPartsTest, TheTutorialHearsOfTheFirstKillQuestOnlyAtItsStep) {
    questNeeds(17, 1);
    m_profile.killNumTotal = 1;
    m_profile.guideIndex = 7;
    m_quests.checkKills();
    EXPECT_EQ(m_tutorialEvents, 0);

    m_profile.questStates[16] = QuestBook::kStateOpen; // As if not done yet, now at the step.
    m_profile.guideIndex = 8;
    m_quests.checkKills();
    m_quests.checkKills(); // Done already: no second event.
    EXPECT_EQ(m_tutorialEvents, 1);
}

TEST_F(DataPartsTest, WonLevelChecksReadTheRunAndTheProfileByType) {
    struct Case {
        int type, index1, index2;
        ModeID mode;
        int tollgate, kills, enemies, clears, wins;
        bool hurt;
        bool completes;
    };
    const Case cases[] = {
        {1, 3, 0, kModeStory, 3, 0, 0, 3, 0, false, true},     // Level 3 cleared.
        {1, 3, 0, kModeInfinite, 3, 0, 0, 3, 0, false, false}, // Not in the campaign.
        {6, 2, 4, kModeStory, 4, 9, 9, 0, 0, false, true},     // Every enemy of level 4.
        {6, 2, 4, kModeStory, 5, 9, 9, 0, 0, false, false},    // Level outside the range.
        {6, 2, 4, kModeStory, 3, 8, 9, 0, 0, false, false},    // One got away.
        {9, 4, 0, kModeBoss, 1, 0, 0, 0, 4, false, true},      // Four wins in a row.
        {9, 4, 0, kModeStory, 1, 0, 0, 0, 3, false, false},
        {11, 2, 0, kModeStory, 2, 0, 0, 0, 0, false, true}, // Level 2 untouched.
        {11, 2, 0, kModeStory, 2, 0, 0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        m_profile = PlayerProfile();
        m_questTable[19] = QuestAttribute{20, "", "", c.type, c.index1, c.index2};
        m_session.playMode = c.mode;
        m_session.tollgateIndex = c.tollgate;
        m_session.killNum = c.kills;
        m_session.enemyNum = c.enemies;
        m_session.hurtState = c.hurt;
        m_profile.clearCount = c.clears;
        m_profile.winCount = c.wins;
        m_quests.checkWonLevel();
        EXPECT_EQ(m_quests.state(20) == QuestBook::kStateDone, c.completes)
            << "type " << c.type << ", level " << c.tollgate;
    }
}
