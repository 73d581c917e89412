// Config records of planes: enemy weapon sets, enemy formations and their paths, heroes,
// wingmen, bosses and the gold crystals they drop.
#pragma once

#include "kite/Vec2.h"

#include <string>
#include <vector>

// A plane kind and its guns (config/EnemyPlane.json). Heroes, wingmen, bosses and the
// bomber use rows of this table as weapon sets too.
struct PlaneAttributes {
    int id = 0;
    std::string image;
    int HP = 0;
    int type = 0; // `PlaneSize`.
    // Parallel lists, one element per gun.
    std::vector<int> shoot_delay;
    std::vector<int> shoot_interval;
    std::vector<int> bullet_formation_id;
};

// One wave entry of a level (config/PlaneFormation.json).
struct PlaneFormation {
    int id = 0;
    int plane_id = 0;
    int formation_type = 0; // 1 line, 2 V, 3 W, 4 M, 5 curve, 6 zigzag.
    int formation_id = 0;
    std::string special; // "<drop code>,<which plane>", 0 = every plane.
};

// Line and V, W, M shapes (config/PlaneForm_VMW.json). Positions in percent of the visible size.
struct PlaneForm_VMW {
    int id = 0;
    int plane_count = 0;
    int min_velocity = 0;
    int max_velocity = 0;
    int x = 0;
    int y = 0;
    int end_x = 0;
    int end_y = 0;
    int interval_x = 0; // Scaled.
    int interval_y = 0; // Scaled.
    int angle = 0;
    int wait_time = 0; // Milliseconds.
    int velocity_change = 0;
};

// Curved paths (config/PlaneForm_Curve.json). Points in percent of the visible size.
struct PlaneForm_Curve {
    int id = 0;
    int plane_count = 0;
    int x = 0;
    int y = 0;
    int time_interval = 0;
    int start_angle = 0;
    int rot_angle = 0;
    kite::Vec2 control_pt1;
    kite::Vec2 control_pt2;
    kite::Vec2 end_pt;
    int move_time = 0;
    int wait_time = 0;
    int velocity_change = 0;
};

// Zigzag paths (config/PlaneForm_Z.json).
struct PlaneForm_Z {
    int id = 0;
    int plane_count = 0;
    int x = 0;
    int y = 0;
    int corner_x = 0;
    int corner_y = 0;
    int time_interval = 0;
    int move_count = 0;
    int move_time = 0;
    int rot_time = 0;
    int delta = 0; // Scaled.
    int velocity_change = 0;
};

// A hero plane (config/HeroPlane.json).
struct HeroAttributes {
    int id = 0;
    int HP = 0;
    std::vector<int> plane_id; // Weapon set per fire-power level; the last is the crazy mode.
    std::vector<int> wing_id;
    std::vector<kite::Vec2> fire_pos;
    int gold_base = 0;
    int power_base = 0;
    int wing_base = 0;
    int shield_base = 0;
    int bomb_base = 0;
    int crazy_base = 0;
    // Upgrade levels 0 to 6 by `StrongID`, from the save file rather than the JSON.
    std::vector<int> strongLevels;
    int offset_x = 0;
    int offset_y = 0;
};

// A wingman (config/Wing.json).
struct WingAttributes {
    int id = 0;
    std::vector<int> plane_id; // Weapon set per hero fire-power level.
    kite::Vec2 pos;            // Relative to the hero.
};

// A boss (config/BossPlane.json).
struct BossAttributes {
    int id = 0;
    int x = 0;
    int y = 0;
    int velocity = 0;
    int delay_time = 0;
    std::vector<int> plane_id; // First form, second form.
    int boss_id = 0;           // Number of the boss's editor scene.
    std::string damage_img;
    int originX1 = 0;
    int originY1 = 0;
    int width1 = 0;
    int height1 = 0;
    int originX2 = 0;
    int originY2 = 0;
    int width2 = 0;
    int height2 = 0;
    int gold1 = 0;
    int gold2 = 0;
    int scales = 0;
};

// A gold crystal kind (config/Gold.json), 1-based by kind.
struct GoldAttribute {
    int id = 0;
    std::string image;
    int count = 0;
    int radius = 0; // Scaled.
};
