// Config records of everything a gun fires: bullet kinds, gun patterns and their shapes,
// and laser beams. Field names are the JSON keys; lengths marked "scaled" arrive halved.
#pragma once

#include <string>

// One bullet sprite kind (config/Bullet.json).
struct BulletAttributes {
    int id = 0;
    std::string image;
    int power = 0;
    int trace = 0;      // 1: each bullet is aimed at the hero when fired.
    int anim_index = 0; // Animated bullets use an editor scene chosen by this number.
};

// One gun pattern (config/BulletFormationType.json).
struct BulletFormation {
    int id = 0;
    int bullet_id = 0;      // `BulletAttributes` id.
    int formation_type = 0; // 1 line, 2 sector, 3 triangle, 4 random, 5 laser.
    int formation_id = 0;   // Row of the kind's own table (`LaserAttribute` for kind 5).
};

// A row of bullets across the firing direction (config/BulletForm_Line.json).
struct BulletForm_Line {
    int id = 0;
    int bullet_count = 0;
    int min_velocity = 0; // Kept; no formation uses it.
    int max_velocity = 0; // Bullet speed before the screen's speed scale.
    int x = 0;            // Scaled.
    int y = 0;            // Scaled.
    int radius = 0;       // Scaled.
    int interval = 0;     // Scaled: spacing between the bullets of the row.
    int angle = 0;        // Degrees, counter-clockwise from +x.
    int velocity_change = 0;
};

// A fan of bullets (config/BulletForm_Sector.json).
struct BulletForm_Sector {
    int id = 0;
    int bullet_count = 0;
    int min_velocity = 0;
    int max_velocity = 0;
    int x = 0;      // Scaled.
    int y = 0;      // Scaled.
    int radius = 0; // Scaled.
    int start_angle = 0;
    int interval = 0;      // Degrees between neighbouring bullets; not scaled.
    int time_interval = 0; // Milliseconds between the bullets of one volley; 0 fires the fan at once.
    int velocity_change = 0;
};

// An arrowhead of bullets (config/BulletForm_Triangle.json).
struct BulletForm_Triangle {
    int id = 0;
    int bullet_count = 0;
    int min_velocity = 0;
    int max_velocity = 0;
    int x = 0;        // Scaled.
    int y = 0;        // Scaled.
    int radius = 0;   // Scaled.
    int delta = 0;    // Scaled: forward step from one rank to the next.
    int interval = 0; // Scaled: spacing within a row.
    int angle = 0;
    int velocity_change = 0;
};

// A random spray (config/BulletForm_Random.json).
struct BulletForm_Random {
    int id = 0;
    int bullet_count = 0;
    int min_velocity = 0;
    int max_velocity = 0;
    int x = 0;      // Scaled.
    int y = 0;      // Scaled.
    int radius = 0; // Scaled.
    int start_angle = 0;
    int end_angle = 0;
    int velocity_change = 0;
};

// A vertical beam weapon (config/Laser.json).
struct LaserAttribute {
    int id = 0;
    std::string image; // One beam segment.
    int power = 0;     // Damage per frame.
    int x = 0;         // Foot of the beam relative to the shooter; not scaled.
    int y = 0;
    int velocity = 0; // Texture scroll, units per frame.
    int size = 0;     // 0, 1 or 2: the hit effect.
};
