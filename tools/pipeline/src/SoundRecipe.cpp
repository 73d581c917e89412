// Tracks are written as steps: `track = lead 0.5 E5 - G5 . C6+E6` plays E5 for two half
// beats, G5 for one, rests one, then a chord. A loop repeats each track to its length.
#include "SoundRecipe.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace pipeline {

namespace {

// Turns a parsed key/value recipe into the instruments, notes, layers and settings of a
// SoundRecipe. The kind and loop length are read first, then instruments, then tracks, because a
// track looks up its instrument and is repeated to fill the loop. Notes refer to instruments by
// position in the list, so that list must keep its order once tracks are read. Problems are
// recorded on the Recipe with their line, and the final result is whether it is still ok.
const std::map<std::string, SoundKind> kKinds = {
    {"effect", SoundKind::Effect}, {"loop", SoundKind::Loop}, {"once", SoundKind::Once}};

const std::map<std::string, Wave> kWaves = {
    {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square},
    {"pulse", Wave::Pulse}, {"saw", Wave::Saw},           {"noise", Wave::Noise},
    {"kick", Wave::Kick},   {"snare", Wave::Snare},       {"hat", Wave::Hat}};

// Decides whether a track's steps are hits or pitches. The timing code in the synthesiser tests
// for the same three waves, so a new drum has to be added in both places.
bool isDrum(Wave wave) {
    return wave == Wave::Kick || wave == Wave::Snare || wave == Wave::Hat;
}

// Uses %g so that limits in messages read as 0.05 or 20000, without trailing zeros.
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Both limits are inclusive. A number that parses but is out of range has already been stored in
// `value` when this returns false, so callers must rely on the failure and not on the old value
// surviving.
bool readNumberIn(Recipe& recipe, int line, const std::string& key, const std::string& text, double low,
                  double high, double& value) {
    if (parseNumber(text, value) && value >= low && value <= high)
        return true;
    recipe.fail(line, "'" + key + "' must be a number from " + formatNumber(low) + " to " +
                          formatNumber(high) + ", got '" + text + "'");
    return false;
}

bool readInstrumentParameter(Recipe& recipe, int line, const std::string& word, Instrument& instrument) {
    size_t equals = word.find('=');
    if (equals == std::string::npos) {
        recipe.fail(line, "instrument parameter '" + word + "' is not 'name=value'");
        return false;
    }
    std::string key = word.substr(0, equals);
    std::string text = word.substr(equals + 1);
    // Vibrato packs two numbers into one word, cents then rate: `vibrato=20:5` bends by up to 20
    // cents five times a second.
    if (key == "vibrato") {
        size_t colon = text.find(':');
        return colon != std::string::npos &&
               readNumberIn(recipe, line, "vibrato cents", text.substr(0, colon), 0, 200,
                            instrument.vibratoCents) &&
               readNumberIn(recipe, line, "vibrato rate", text.substr(colon + 1), 0, 40,
                            instrument.vibratoHz);
    }
    struct Parameter {
        const char* name;
        double low;
        double high;
        double* value;
    };
    // Gain is written in decibels but stored as a linear factor, so it is read into this local
    // first and converted after the range check.
    double gainDb = 0;
    // The ranges also protect the synthesiser: drums divide by `decay`, so its lower limit is
    // above zero.
    const Parameter parameters[] = {{"attack", 0, 10, &instrument.attack},
                                    {"decay", 0.001, 10, &instrument.decay},
                                    {"sustain", 0, 1, &instrument.sustain},
                                    {"release", 0, 10, &instrument.release},
                                    {"gain", -60, 12, &gainDb},
                                    {"cutoff", 0, 20000, &instrument.cutoff},
                                    {"detune", -100, 100, &instrument.detune},
                                    {"gate", 0.05, 1, &instrument.gate}};
    for (const Parameter& parameter : parameters) {
        if (key != parameter.name)
            continue;
        if (!readNumberIn(recipe, line, key, text, parameter.low, parameter.high, *parameter.value))
            return false;
        // For example, -6 dB becomes 10^(-0.3), about 0.5, and 0 dB becomes 1.
        if (key == "gain")
            instrument.gain = std::pow(10.0, gainDb / 20.0);
        return true;
    }
    recipe.fail(line, "unknown instrument parameter '" + key + "'");
    return false;
}

// Parameters that are not given keep the defaults of Instrument. One that fails to read stops the
// function before the instrument is added to the list.
void readInstrument(Recipe& recipe, const RecipeLine& line, SoundRecipe& sound) {
    std::vector<std::string> words = splitWords(line.value);
    if (words.size() < 2) {
        recipe.fail(line.line, "'instrument' needs a name and a wave");
        return;
    }
    Instrument instrument;
    instrument.name = words[0];
    auto wave = kWaves.find(words[1]);
    if (wave == kWaves.end()) {
        recipe.fail(line.line, "unknown wave '" + words[1] + "'");
        return;
    }
    instrument.wave = wave->second;
    for (size_t i = 2; i < words.size(); ++i)
        if (!readInstrumentParameter(recipe, line.line, words[i], instrument))
            return;
    for (const Instrument& other : sound.instruments)
        if (other.name == instrument.name)
            recipe.fail(line.line, "instrument '" + instrument.name + "' is defined twice");
    sound.instruments.push_back(instrument);
}

bool readChord(const std::string& token, std::vector<double>& pitches) {
    size_t begin = 0;
    // The test is `<=` so that a trailing plus is still examined: after `C4+`, `begin` equals the
    // size, the part is empty, and parsePitch rejects it. An empty token fails the same way, so
    // success means at least one pitch.
    while (begin <= token.size()) {
        size_t plus = token.find('+', begin);
        std::string part = token.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
        double hertz = 0;
        if (!parsePitch(part, hertz))
            return false;
        pitches.push_back(hertz);
        if (plus == std::string::npos)
            break;
        begin = plus + 1;
    }
    return true;
}

// The notes of one pass over the track's steps, starting at beat `offset`.
bool readSteps(Recipe& recipe, int line, const std::vector<std::string>& tokens, size_t instrumentIndex,
               bool drum, double step, double offset, std::vector<Note>& notes) {
    // True only while the latest step of this pass began or extended a note, which is what makes
    // `notes.back()` below this track's own note. A `-` after a rest, or at the start of a pass,
    // therefore adds nothing but silence.
    bool holding = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        if (token == "-") {
            if (holding)
                notes.back().length += step;
            continue;
        }
        holding = false;
        if (token == ".")
            continue;
        // The start is computed from the step index instead of a running sum, so rounding does not
        // build up. With step 0.5 and offset 4, token 3 starts at beat 5.5.
        Note note{instrumentIndex, offset + i * step, step, {}};
        // A drum hit leaves `pitches` empty, and the synthesiser takes that emptiness as the sign
        // to render a drum.
        if (drum ? token != "x" : !readChord(token, note.pitches)) {
            recipe.fail(line, drum ? "a drum step is 'x', '.' or '-', got '" + token + "'"
                                   : "'" + token + "' is not a note (like C4, F#3, Bb5, C4+E4), '.' or '-'");
            return false;
        }
        notes.push_back(note);
        holding = true;
    }
    return true;
}

void readTrack(Recipe& recipe, const RecipeLine& line, SoundRecipe& sound) {
    std::vector<std::string> words = splitWords(line.value);
    double step = 0;
    if (words.size() < 3 || !parseNumber(words[1], step) || step <= 0) {
        recipe.fail(line.line, "'track' is an instrument, a step in beats, then the steps");
        return;
    }
    // The list size stands for "not found", since no valid index can equal it.
    size_t index = sound.instruments.size();
    for (size_t i = 0; i < sound.instruments.size(); ++i)
        if (sound.instruments[i].name == words[0])
            index = i;
    if (index == sound.instruments.size()) {
        recipe.fail(line.line, "unknown instrument '" + words[0] + "' (define it above the track)");
        return;
    }
    std::vector<std::string> tokens(words.begin() + 2, words.end());
    double span = step * static_cast<double>(tokens.size());
    int passes = 1;
    if (sound.kind == SoundKind::Loop) {
        // A loop of 16 beats with eight steps of 0.5 has a span of 4, so the count is 4 passes.
        // The small tolerance absorbs floating-point error in steps such as 0.1, and the check for
        // at least one pass rejects a track longer than the loop.
        double count = sound.lengthBeats / span;
        if (std::fabs(count - std::round(count)) > 1e-6 || std::round(count) < 1) {
            recipe.fail(line.line, "the track is " + formatNumber(span) +
                                       " beats, which does not divide the loop's " +
                                       formatNumber(sound.lengthBeats));
            return;
        }
        passes = static_cast<int>(std::round(count));
    }
    bool drum = isDrum(sound.instruments[index].wave);
    // Each pass is shifted by a whole span, and the tokens are parsed again each time. Other kinds
    // play the track once.
    for (int pass = 0; pass < passes; ++pass)
        if (!readSteps(recipe, line.line, tokens, index, drum, step, pass * span, sound.notes))
            return;
}

// An absent key leaves `value` untouched, so the defaults in SoundRecipe stay in force.
void readNumberKey(Recipe& recipe, const std::string& key, double low, double high, double& value) {
    const RecipeLine* line = recipe.single(key);
    if (line)
        readNumberIn(recipe, line->line, key, line->value, low, high, value);
}

} // namespace

bool SoundRecipe::read(Recipe& recipe, SoundRecipe& sound) {
    recipe.allowOnly({"kind", "tempo", "length", "level", "quality", "instrument", "track", "layer", "post"});
    std::string kind = recipe.required("kind");
    auto found = kKinds.find(kind);
    // The kind is only judged if nothing has failed yet. The return just below must stay ahead of
    // `found->second`, because `found` may be the end iterator.
    if (recipe.ok() && found == kKinds.end())
        recipe.fail(recipe.single("kind")->line, "'kind' is effect, loop or once, not '" + kind + "'");
    if (!recipe.ok())
        return false;
    sound.kind = found->second;
    readNumberKey(recipe, "tempo", 20, 2000, sound.tempo);
    readNumberKey(recipe, "level", -30, 0, sound.levelDb);
    // Read through a double because the number reader works on doubles. The fraction is dropped,
    // so 6.9 becomes 6.
    double quality = sound.quality;
    readNumberKey(recipe, "quality", 0, 10, quality);
    sound.quality = static_cast<int>(quality);
    if (sound.kind == SoundKind::Loop) {
        // Checked here because readNumberKey says nothing about a missing key, and readTrack needs
        // the length to count passes.
        if (!recipe.single("length"))
            recipe.fail("a loop needs 'length' (in beats)");
        readNumberKey(recipe, "length", 1, 1024, sound.lengthBeats);
    }
    for (const RecipeLine* line : recipe.all("instrument"))
        readInstrument(recipe, *line, sound);
    // Tracks are skipped after any failure, since a rejected instrument would otherwise bring on a
    // misleading "unknown instrument" error.
    for (const RecipeLine* line : recipe.all("track"))
        if (recipe.ok())
            readTrack(recipe, *line, sound);
    for (const RecipeLine* line : recipe.all("layer")) {
        if (sound.kind == SoundKind::Loop)
            recipe.fail(line->line, "a loop is made of tracks only ('layer' has no length to wrap)");
        sound.layers.push_back(splitWords(line->value));
    }
    if (const RecipeLine* post = recipe.single("post"))
        sound.post = splitWords(post->value);
    if (recipe.ok() && sound.notes.empty() && sound.layers.empty())
        recipe.fail("the sound has neither a 'track' nor a 'layer'");
    return recipe.ok();
}

bool parsePitch(const std::string& text, double& hertz) {
    // Semitones above C, since octave numbers change at C and not at A: B4 lies 11 semitones above
    // C4.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return false;
    int semitone = kSemitones[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#' || text[i] == 'b') {
        semitone += text[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one octave digit must remain. The size is compared first, so `C#` is rejected before
    // anything past its end is read.
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '8')
        return false;
    int octave = text[i] - '0';
    // MIDI numbering, where C4 is 60 and A4 is (4 + 1) * 12 + 9 = 69, the 440 Hz reference below.
    // An accidental may cross the octave: Cb4 gives 59, the same as B3.
    int midi = (octave + 1) * 12 + semitone;
    hertz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

} // namespace pipeline
