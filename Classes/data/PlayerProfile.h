// What the player keeps between sessions, as the profile saves it: stock and score, progress,
// the sign-in calendar, quests, the tutorial step, the name and the volumes. Plain values: the
// rules that change them are DataManager's parts (`Economy`, `QuestBook`, `SignIn`), the save
// format is `ProfileStore`'s.
#pragma once

#include "data/GameEnums.h"

#include <string>
#include <vector>

struct PlayerProfile {
    static constexpr int kQuestCount = 45;

    int score = 0;
    int gold = 0;
    int bomb = 0;
    int life = 0;
    int shield = 0;
    int heroIndex = 1;
    int clearCount = 0;
    int killNumTotal = 0;
    int winCount = 0;
    int questClearCount = 0;
    int signMonth = 0;
    int signDay = 0;
    int signCount = 0;
    int signDayNumber = 0; // `SignCalendar::dayNumber` of the last sign-in; 0 before any.
    int logMonth = 0;
    int logDay = 0;
    int highScore = 0;
    int guideIndex = 1;
    std::string userName;
    std::vector<int> questStates = std::vector<int>(kQuestCount, 0); // 0 open, 1 done, 2 claimed.
    int musicVolume = kFullVolume;                                   // Percent.
    int effectsVolume = kFullVolume;                                 // Percent.
};
