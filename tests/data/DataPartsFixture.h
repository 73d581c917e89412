// The fixture of the tests of DataManager's parts on their own: a profile, a run and small
// hand-made tables (no files, no singleton), with the parts wired as the facade wires them
// and the hooks' calls recorded.
#pragma once

#include "data/Economy.h"
#include "data/QuestBook.h"
#include "data/SignIn.h"

#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <vector>

class DataPartsTest : public ::testing::Test {
protected:
    DataPartsTest() {
        // Every quest of type 0 (no won-level check) with index 1000, so that nothing
        // completes unless a test opens the way.
        for (int id = 1; id <= PlayerProfile::kQuestCount; ++id) {
            QuestAttribute quest;
            quest.id = id;
            quest.index1 = 1000;
            m_questTable.push_back(quest);
        }
        for (int id = 1; id <= 2; ++id) {
            HeroAttributes hero;
            hero.id = id;
            hero.shield_base = 10 * id;
            hero.bomb_base = 100 * id;
            hero.crazy_base = 5 * id;
            m_heroes.push_back(hero);
        }
        m_para.gold_per_level = {5, 10, 15, 20, 25, 30};
        m_para.power_per_level = {1, 2, 3, 4, 5, 6};
        m_para.wing_per_level = {1, 2, 3, 4, 5, 6};
        m_para.shield_per_level = {2, 4, 6, 8, 10, 12};
        m_para.bomb_per_level = {10, 20, 30, 40, 50, 60};
        m_para.crazy_per_level = {1, 2, 3, 4, 5, 6};
        m_para.strong_gold_per_level = {100, 200, 300, 400, 500, 600};
        m_para.small_score = 10;
        m_para.gold_score = 7;
        m_para.small_gold = 3;
        QuestBook::Hooks hooks;
        hooks.save = [this] { ++m_saves; };
        hooks.toast = [this](int quest) { m_toasts.push_back(quest); };
        hooks.tutorialKillDone = [this] { ++m_tutorialEvents; };
        m_quests.setHooks(std::move(hooks));
        m_signIn.setSaver([this] { ++m_saves; });
    }

    // Sets quest `number`'s first index (what a stock, score or count must reach).
    void questNeeds(int number, int index1) { m_questTable[static_cast<size_t>(number - 1)].index1 = index1; }

    PlayerProfile m_profile;
    SessionState m_session;
    std::vector<QuestAttribute> m_questTable;
    std::vector<HeroAttributes> m_heroes;
    std::vector<SignAttribute> m_days;
    Para m_para;
    QuestBook m_quests{m_profile, m_session, m_questTable, m_heroes};
    Economy m_economy{m_profile, m_session, m_para, m_heroes, m_quests};
    SignIn m_signIn{m_profile, m_days, m_economy};
    int m_saves = 0;
    int m_tutorialEvents = 0;
    std::vector<int> m_toasts;
    kite::testing::LogCapture m_log{true};
};
