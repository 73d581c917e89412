// What a sound is made from (art/sounds/<name>.txt): sox layers (effect chains that start
// from silence, such as `synth 0.4 brownnoise ...`), note tracks played on the pipeline's
// own instruments, post effects, and the peak level. A loop's length is a whole number of
// beats and what rings past its end wraps onto its start, so it repeats without a seam.
#pragma once

#include "Recipe.h"

#include <string>
#include <vector>

namespace pipeline {

enum class SoundKind { Effect, Loop, Once };

enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise, Kick, Snare, Hat };

struct Instrument {
    std::string name;
    Wave wave = Wave::Sine;
    // Seconds, and the sustain level (0-1) the decay falls to. Drums only use `decay`.
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.05;
    // Linear, from the recipe's decibels.
    double gain = 1.0;
    // Low-pass corner in hertz (0: none).
    double cutoff = 0;
    // A second oscillator this many cents above the first (0: none).
    double detune = 0;
    double vibratoCents = 0;
    double vibratoHz = 0;
    // The part of each note's length that is held before the release.
    double gate = 1.0;
};

struct Note {
    size_t instrument = 0;
    // In beats from the start of the sound.
    double start = 0;
    double length = 0;
    // Hertz; empty for a drum hit.
    std::vector<double> pitches;
};

struct SoundRecipe {
    SoundKind kind = SoundKind::Effect;
    int sampleRate = 44100;
    double tempo = 120;
    // A loop's exact length, in beats.
    double lengthBeats = 0;
    // Peak level of the encoded sound, in dBFS.
    double levelDb = -3;
    int quality = 6;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
    // Sox effect words, one list per layer.
    std::vector<std::vector<std::string>> layers;
    std::vector<std::string> post;

    double secondsPerBeat() const { return 60.0 / tempo; }

    // False (the error is the recipe's) on a missing or malformed key, an unknown note
    // or instrument, or a track that does not fill a loop evenly.
    static bool read(Recipe& recipe, SoundRecipe& sound);
};

// "A4" is 440 Hz; "C#5", "Bb3". False for anything else.
bool parsePitch(const std::string& text, double& hertz);

} // namespace pipeline
