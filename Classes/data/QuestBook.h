// The 45 quests: the state protocol (0 open, 1 done, 2 claimed), quest 45 counting the others,
// rewards, the checks with fixed quest numbers and the checks by quest type after a won level.
// Its state is the quest part of the profile; what it cannot know (saving, the toast, the
// tutorial's event) it asks of its owner through the hooks.
#pragma once

#include "data/GameEnums.h"
#include "data/LevelRecords.h"
#include "data/PlaneRecords.h"
#include "data/PlayerProfile.h"
#include "data/SessionState.h"

#include <functional>
#include <vector>

class QuestBook {
public:
    static constexpr int kStateOpen = 0;
    static constexpr int kStateDone = 1;
    static constexpr int kStateClaimed = 2;
    // The quest that counts completed quests.
    static constexpr int kQuestOfQuests = 45;

    struct Hooks {
        std::function<void()> save;             // After a completion or a claim.
        std::function<void(int quest)> toast;   // A completion to announce.
        std::function<void()> tutorialKillDone; // The tutorial's kill quest done at its step.
    };

    // `quests` is the quest table (record n is quest n), `heroes` the hero table.
    QuestBook(PlayerProfile& profile, const SessionState& session, const std::vector<QuestAttribute>& quests,
              const std::vector<HeroAttributes>& heroes);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    const QuestAttribute* quest(int number) const;
    // 0 open, 1 done and unclaimed, 2 claimed; open for a number outside the quests.
    int state(int number) const;
    bool isOpen(int number) const;
    // Records a completion (`state` 1) of an open quest; nothing for any other state.
    void setState(int number, int state);
    // Completes an open quest when `condition` holds; returns whether it did.
    bool completeIf(int number, bool condition);
    // Completes quest `number` when `value` reaches its first index.
    void completeAtLeast(int number, int value);
    // Pays the reward of a done quest into the profile and marks it claimed.
    void claim(int number);
    int unclaimedCount() const;

    // The checks, each on what the profile and the run hold now.
    void checkWonLevel();
    void checkKillBoss();
    void checkHurtState(int bossNumber);
    // `level` is the new level of upgrade `id` of the selected hero.
    void checkStrongUp(StrongID id, int level);
    void checkAllStrongUp(const HeroAttributes* selected);
    void checkAllHeroesAllStrongUp();
    void checkHeroPlane();
    void checkScore();
    void checkGold();
    void checkKills();

private:
    PlayerProfile& m_profile;
    const SessionState& m_session;
    const std::vector<QuestAttribute>& m_quests;
    const std::vector<HeroAttributes>& m_heroes;
    Hooks m_hooks;
};
