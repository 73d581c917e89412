// Oscillators use polyBLEP corrections at their steps, so high notes do not alias into
// a buzz; envelopes never start or stop in one step, so notes do not click.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pipeline {

namespace {

// Renders each note on its own and adds it into one buffer, then folds that buffer onto itself for
// a loop. The timing of a note fixes both the buffer size and how many samples are written, so the
// two passes in render must compute it identically. One noise generator serves the whole sound, so
// adding or reordering notes that use noise changes the noise of those after them.
constexpr double kTwoPi = 6.283185307179586;
// Seconds; the shortest attack, hold, release and fade allowed, about 88 samples at 44100 Hz.
constexpr double kMinimumRamp = 0.002;

// Park-Miller, so the noise is the same on every machine.
class Noise {
public:
    double next() {
        // The product needs 64 bits before the remainder is taken. The state stays between 1 and
        // 2147483646, so the division below gives values between -1 and 1.
        m_state = static_cast<uint32_t>((static_cast<uint64_t>(m_state) * 48271u) % 2147483647u);
        return m_state / 1073741823.5 - 1.0;
    }

private:
    uint32_t m_state = 20240601u;
};

// Smooths a jump over one sample step on each side of the phase wrap and is zero elsewhere. At t =
// 0 it returns -1, so a saw there gives -1 + 1 = 0, the middle of its jump. `t` must lie in [0,
// 1).
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(Wave wave, double phase, double step, Noise& noise) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0 - polyBlep(phase, step);
    case Wave::Square:
        // The first correction covers the rise at phase 0. The second is moved by half a cycle to
        // cover the fall at 0.5.
        return (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, step) -
               polyBlep(std::fmod(phase + 0.5, 1.0), step);
    case Wave::Pulse:
        // High for a quarter of the cycle. Adding 0.75 makes the shifted phase wrap at 0.25, where
        // the fall is, and the corrections are halved because the jump is 1 and not 2.
        return (phase < 0.25 ? 0.5 : -0.5) + 0.5 * polyBlep(phase, step) -
               0.5 * polyBlep(std::fmod(phase + 0.75, 1.0), step);
    default:
        return noise.next();
    }
}

// A two-pole low-pass (two one-pole stages).
class LowPass {
public:
    // A cutoff of 0 gives a factor of 1, which passes the input through unchanged. At 1000 Hz and
    // a rate of 44100 the factor is about 0.13.
    LowPass(double cutoff, double rate) : m_a(cutoff > 0 ? 1.0 - std::exp(-kTwoPi * cutoff / rate) : 1.0) {}
    double run(double x) {
        m_one += m_a * (x - m_one);
        m_two += m_a * (m_one - m_two);
        return m_two;
    }

private:
    double m_a;
    double m_one = 0;
    double m_two = 0;
};

struct NoteTiming {
    double held;
    double total;
};

NoteTiming timing(const Instrument& instrument, const Note& note, double secondsPerBeat) {
    bool drum =
        instrument.wave == Wave::Kick || instrument.wave == Wave::Snare || instrument.wave == Wave::Hat;
    if (drum)
        return NoteTiming{0, instrument.decay * 7.0};
    // One beat at 120 beats a minute with gate 0.5 is held for 0.25 seconds; a release of 0.05
    // makes the total 0.3.
    double held = std::max(kMinimumRamp, note.length * secondsPerBeat * instrument.gate);
    return NoteTiming{held, held + std::max(kMinimumRamp, instrument.release)};
}

double envelope(const Instrument& instrument, double t, double held) {
    double attack = std::max(kMinimumRamp, instrument.attack);
    auto level = [&](double at) {
        if (at < attack)
            return at / attack;
        if (at < attack + instrument.decay)
            return 1.0 - (1.0 - instrument.sustain) * (at - attack) / instrument.decay;
        return instrument.sustain;
    };
    if (t < held)
        return level(t);
    double release = std::max(kMinimumRamp, instrument.release);
    double fall = std::max(0.0, 1.0 - (t - held) / release);
    // The release starts from the level reached at `held`, not from the sustain level, so a note
    // let go during its attack does not jump. Held 0.05 seconds of a 0.1 second attack, it falls
    // from 0.5. Squaring makes the fall flatten out towards zero.
    return level(held) * fall * fall;
}

// A drum hit; `t` in seconds from the hit.
double drum(const Instrument& instrument, double t, double& phase, double rate, Noise& noise, double& last) {
    double body = std::exp(-t / instrument.decay);
    double attack = std::min(1.0, t / kMinimumRamp);
    switch (instrument.wave) {
    case Wave::Kick: {
        // The pitch drops from 165 Hz towards 45 Hz. Since it changes with each sample, the phase
        // is accumulated instead of being computed from `t`.
        double hertz = 45.0 + 120.0 * std::exp(-t / 0.035);
        phase = std::fmod(phase + hertz / rate, 1.0);
        return attack * body * std::sin(kTwoPi * phase);
    }
    case Wave::Snare: {
        phase = std::fmod(phase + 185.0 / rate, 1.0);
        // The tone dies 2.5 times as fast as the noise, leaving mostly hiss in the tail.
        double tone = std::sin(kTwoPi * phase) * std::exp(-t / (instrument.decay * 0.4));
        return attack * (0.75 * noise.next() * body + 0.5 * tone);
    }
    default: {
        // First differences of white noise: a bright, thin hiss.
        double white = noise.next();
        double bright = 0.5 * (white - last);
        last = white;
        return attack * body * bright;
    }
    }
}

// Adds one pitch into `out`, which must already reach `start` plus the note's total length. A
// chord calls this once per pitch, each with its own filter and phases.
void renderTone(const Instrument& instrument, double hertz, const NoteTiming& time, int rate,
                std::vector<float>& out, size_t start, Noise& noise) {
    LowPass filter(instrument.cutoff, rate);
    double phase = 0;
    // The second oscillator starts a quarter cycle away, so the pair does not begin in step.
    double phase2 = 0.25;
    double detuneRatio = std::pow(2.0, instrument.detune / 1200.0);
    size_t count = static_cast<size_t>(time.total * rate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double bend = instrument.vibratoCents > 0
                          ? std::pow(2.0, instrument.vibratoCents / 1200.0 *
                                              std::sin(kTwoPi * instrument.vibratoHz * t))
                          : 1.0;
        double step = hertz * bend / rate;
        double value = oscillator(instrument.wave, phase, step, noise);
        if (instrument.detune != 0) {
            double step2 = step * detuneRatio;
            // Averaging the two keeps the level within the range of a single oscillator.
            value = 0.5 * (value + oscillator(instrument.wave, phase2, step2, noise));
            phase2 = std::fmod(phase2 + step2, 1.0);
        }
        phase = std::fmod(phase + step, 1.0);
        // The filter runs before the envelope, so its lag cannot cut into the fade at the end of
        // the note.
        out[start + i] +=
            static_cast<float>(instrument.gain * envelope(instrument, t, time.held) * filter.run(value));
    }
}

void renderDrum(const Instrument& instrument, const NoteTiming& time, int rate, std::vector<float>& out,
                size_t start, Noise& noise) {
    LowPass filter(instrument.cutoff, rate);
    double phase = 0;
    double last = 0;
    size_t count = static_cast<size_t>(time.total * rate);
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double value = drum(instrument, t, phase, rate, noise, last);
        // The tail fades to nothing instead of stopping.
        double fade = std::min(1.0, static_cast<double>(count - i) / (kMinimumRamp * rate));
        out[start + i] += static_cast<float>(instrument.gain * fade * filter.run(value));
    }
}

} // namespace

size_t Synth::loopSamples(const SoundRecipe& sound) {
    return static_cast<size_t>(std::llround(sound.lengthBeats * sound.secondsPerBeat() * sound.sampleRate));
}

std::vector<float> Synth::render(const SoundRecipe& sound) {
    int rate = sound.sampleRate;
    double spb = sound.secondsPerBeat();
    size_t end = 0;
    for (const Note& note : sound.notes) {
        NoteTiming time = timing(sound.instruments[note.instrument], note, spb);
        size_t start = static_cast<size_t>(std::llround(note.start * spb * rate));
        // Uses the same rounding as the rendering pass below, so no note writes past the end.
        end = std::max(end, start + static_cast<size_t>(time.total * rate) + 1);
    }
    std::vector<float> out(end, 0.0f);
    Noise noise;
    for (const Note& note : sound.notes) {
        const Instrument& instrument = sound.instruments[note.instrument];
        NoteTiming time = timing(instrument, note, spb);
        size_t start = static_cast<size_t>(std::llround(note.start * spb * rate));
        if (note.pitches.empty())
            renderDrum(instrument, time, rate, out, start, noise);
        for (double hertz : note.pitches)
            renderTone(instrument, hertz, time, rate, out, start, noise);
    }
    if (sound.kind != SoundKind::Loop)
        return out;
    size_t length = loopSamples(sound);
    std::vector<float> loop(length, 0.0f);
    // The remainder folds a tail of any length, even one longer than the loop. If the notes end
    // early, the rest of the loop stays silent.
    for (size_t i = 0; i < out.size(); ++i)
        loop[i % length] += out[i];
    return loop;
}

} // namespace pipeline
