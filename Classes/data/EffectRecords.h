// Config records of the data-driven visual effects: particle emitters and the effects made of them.
#pragma once

#include <string>
#include <vector>

// One particle system or editor-scene animation (config/Particle.json).
struct ParticleAttribute {
    int id = 0;
    std::string file;
    int type = 0;     // 0: particle system; any other value: editor-scene animation.
    int delay = 0;    // Frames before the first emission.
    int interval = 0; // Frames between repeats.
    int repeat = 0;
    int z_order = 0;
};

// One effect: the particle rows it is made of (config/Effect.json).
struct EffectAttribute {
    int id = 0;
    std::vector<int> particle_id;
};
