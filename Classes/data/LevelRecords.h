// Config records of progress: levels, quests, sign-in days, tutorial steps, the global
// parameters and the name parts of the name generator.
#pragma once

#include <string>
#include <vector>

// A level (config/Tollgate.json for the campaign and the boss rush, config/TollgateInfi.json
// for the endless mode).
struct Tollgate {
    int id = 0;
    std::vector<int> form_interval; // Milliseconds before each wave.
    std::vector<int> plane_form_id; // `PlaneFormation` ids, parallel to `form_interval`.
    int boss_id = 0;
    int hp_ratio = 0;    // Percent.
    int power_ratio = 0; // Percent.
    std::string name;    // Node of the level in the mission map.
    std::string ui;      // Editor scene of the battle HUD.
    std::string background;
};

// A quest (config/Quest.json).
struct QuestAttribute {
    int id = 0;
    std::string title;
    std::string content;
    int type = 0;
    int index1 = 0;
    int index2 = 0;
    int gold = 0;
    int shield = 0;
    int bomb = 0;
    int life = 0;
};

// One day of the sign-in series (config/Sign.json).
struct SignAttribute {
    int id = 0;
    int gold = 0;
    int bomb = 0;
    int life = 0;
    int shield = 0;
};

// One tutorial step (config/Guide.json), positions and sizes in percent of the visible size.
struct GuideAttribute {
    int id = 0;
    int finger_posX = 0;
    int finger_posY = 0;
    int beauty_posX = 0;
    int beauty_posY = 0;
    int bg_posX = 0;
    int bg_posY = 0;
    int size_x1 = 0;
    int size_y1 = 0;
    int offset_x = 0;
    int offset_y = 0;
};

// The global parameters (config/Parameter.json).
struct Para {
    int life = 0;
    int bomb = 0;
    int shield = 0;
    int gold_for_life = 0;
    int bomb_for_life = 0;
    int small_score = 0;
    int middle_score = 0;
    int large_score = 0;
    int small_gold = 0;
    int middle_gold = 0;
    int large_gold = 0;
    int gold_score = 0;
    int hp_ratio_wave = 0;
    int score_ratio_wave = 0;
    // Upgrade values and prices by level 1 to 6.
    std::vector<int> gold_per_level;
    std::vector<int> power_per_level;
    std::vector<int> wing_per_level;
    std::vector<int> shield_per_level;
    std::vector<int> bomb_per_level;
    std::vector<int> crazy_per_level;
    std::vector<int> strong_gold_per_level;
    int infinite_mode = 0;
    int boss_mode = 0;
    int reward_speed = 0;
};

// The name parts of generated player names (config/RankName.json).
struct RankName {
    std::vector<std::string> last_name;
    std::vector<std::string> boy_double;
    std::vector<std::string> boy_single;
    std::vector<std::string> girl_double;
    std::vector<std::string> girl_single;
};
