// The pipeline's small synthesiser: renders a sound recipe's notes (band-limited
// oscillators with an envelope, a low-pass and vibrato; kick, snare and hat drums) into
// mono samples in [-1, 1] at the recipe's rate. Deterministic: noise comes from a fixed
// seed.
#pragma once

#include "SoundRecipe.h"

#include <vector>

namespace pipeline {

class Synth {
public:
    // A loop's length in samples: its beats at the recipe's tempo.
    static size_t loopSamples(const SoundRecipe& sound);
    // Every note mixed. A loop is exactly `loopSamples` long, with what rings past its
    // end added onto its start; other kinds last until their last note has died away.
    static std::vector<float> render(const SoundRecipe& sound);
};

} // namespace pipeline
