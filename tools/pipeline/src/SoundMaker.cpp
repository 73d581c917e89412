// A loop's post effects run over two copies of it and keep the second: its start then
// carries the reverb of its own end, exactly as when it repeats.
#include "SoundMaker.h"

#include "OutputFile.h"
#include "Recipe.h"
#include "SoundRecipe.h"
#include "Sox.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace pipeline {

namespace {

// Turns a sound recipe into a levelled Ogg file. Notes are synthesised first, sox layers are added
// on top, the post effects run over the sum, and the encoder loop then sets the final loudness.
// The steps pass samples to sox through raw float files in a work folder, whose names one object
// hands out and deletes when the job ends, whether it succeeded or not. Each step returns false
// with `error` set, and that stops the ones after it.
class WorkFiles {
public:
    explicit WorkFiles(std::string dir) : m_dir(std::move(dir)) {
        // Like `mkdir -p`: every missing folder on the way.
        for (size_t slash = m_dir.find('/', 1);; slash = m_dir.find('/', slash + 1)) {
            // On the last round `slash` is `npos`, so `substr` yields the whole path:
            // `build/work/a` makes `build`, `build/work` and `build/work/a`. Failure is ignored
            // because a folder that already exists also causes it.
            mkdir(m_dir.substr(0, slash).c_str(), 0755);
            if (slash == std::string::npos)
                break;
        }
    }
    ~WorkFiles() {
        for (const std::string& file : m_files)
            std::remove(file.c_str());
    }
    std::string file(const std::string& name) {
        // The name is recorded before anything is written, so a file left by a step that fails
        // halfway is removed too.
        m_files.push_back(m_dir + "/" + name);
        return m_files.back();
    }

private:
    std::string m_dir;
    std::vector<std::string> m_files;
};

// The mix grows to the longest layer, with silence filling the gap: 3 samples plus 5 give 5. Sums
// may pass 1.0 here, as later steps rescale by the measured peak.
void mixInto(std::vector<float>& mix, const std::vector<float>& layer) {
    if (layer.size() > mix.size())
        mix.resize(layer.size(), 0.0f);
    for (size_t i = 0; i < layer.size(); ++i)
        mix[i] += layer[i];
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool renderLayers(const SoundRecipe& sound, const Sox& sox, WorkFiles& work, std::vector<float>& mix,
                  std::string& error) {
    for (size_t i = 0; i < sound.layers.size(); ++i) {
        std::string file = work.file("layer" + std::to_string(i) + ".f32");
        // `-n` gives sox no input file, so the layer's own effect words, placed after the output
        // file, have to generate the sound.
        std::vector<std::string> args = concat({"-n"}, Sox::rawFormat(sound.sampleRate));
        args.push_back(file);
        std::vector<float> layer;
        if (!sox.run(concat(args, sound.layers[i]), error) || !Sox::readSamples(file, layer, error))
            return false;
        mixInto(mix, layer);
    }
    return true;
}

void scale(std::vector<float>& samples, double factor) {
    for (float& sample : samples)
        sample = static_cast<float>(sample * factor);
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

bool applyPost(const SoundRecipe& sound, const Sox& sox, WorkFiles& work, std::vector<float>& mix,
               std::string& error) {
    if (sound.post.empty())
        return true;
    // Headroom for effects that add energy (reverb, echo): sox works in fixed point.
    float peak = peakOf(mix);
    // A silent mix is left alone, since its peak would be a zero divisor. The quarter level needs
    // no undoing: `encodeLevelled` scales from whatever peak it finds.
    if (peak > 0)
        scale(mix, 0.25 / peak);
    size_t length = mix.size();
    std::vector<float> input = mix;
    if (sound.kind == SoundKind::Loop)
        input.insert(input.end(), mix.begin(), mix.end());
    std::string in = work.file("post-in.f32");
    std::string out = work.file("post-out.f32");
    std::vector<std::string> args = Sox::rawFormat(sound.sampleRate);
    args.push_back(in);
    args = concat(args, Sox::rawFormat(sound.sampleRate));
    args.push_back(out);
    std::vector<float> processed;
    if (!Sox::writeSamples(in, input, error) || !sox.run(concat(args, sound.post), error) ||
        !Sox::readSamples(out, processed, error))
        return false;
    // A one-shot keeps the full output, including any tail the effects added.
    if (sound.kind != SoundKind::Loop) {
        mix = processed;
        return true;
    }
    // The second copy must be complete. For a loop of 48000 samples, samples 48000 to 95999 are
    // kept and any tail after them is dropped.
    if (processed.size() < 2 * length) {
        error = "the post effects shortened the loop";
        return false;
    }
    mix.assign(processed.begin() + static_cast<long>(length),
               processed.begin() + static_cast<long>(2 * length));
    return true;
}

// Encodes, measures the decoded peak and, while encoding has moved it off the target by
// more than a tenth of a decibel, encodes again with the gain corrected. The encoder's
// peaks do not follow the gain exactly, so after a few tries the closest one is kept.
bool encodeLevelled(const SoundRecipe& sound, const Sox& sox, WorkFiles& work, std::vector<float> mix,
                    const std::string& ogg, std::string& error) {
    // Decibels to amplitude: -6 dB gives about 0.501.
    double target = std::pow(10.0, sound.levelDb / 20.0);
    // Needs a mix that is not silent, which `make` checks beforehand. `mix` is a copy, so the
    // caller's samples keep their level.
    scale(mix, target / peakOf(mix));
    std::string in = work.file("mix.f32");
    std::string encoded = work.file("encoded.ogg");
    std::string best = work.file("best.ogg");
    std::vector<std::string> args = Sox::rawFormat(sound.sampleRate);
    args.push_back(in);
    args = concat(args, {"-t", "ogg", "-C", std::to_string(sound.quality), encoded});
    // Larger than any real miss, so the first successful pass becomes the best one.
    double bestMiss = 1e9;
    for (int pass = 0; pass < 4 && bestMiss >= 0.1; ++pass) {
        float peak = 0;
        size_t length = 0;
        if (!Sox::writeSamples(in, mix, error) || !sox.run(args, error) ||
            !Sox::measureOgg(encoded, peak, length, error))
            return false;
        if (peak <= 0) {
            error = "the encoded sound is silent";
            return false;
        }
        double miss = std::fabs(20.0 * std::log10(peak / target));
        if (miss < bestMiss) {
            bestMiss = miss;
            // Moving the file aside keeps it from being overwritten by the next pass, which
            // encodes to the same name.
            std::rename(encoded.c_str(), best.c_str());
        }
        // The correction builds on the current gain: a measured 0.55 against a target of 0.5
        // scales the mix by 0.909.
        scale(mix, target / peak);
    }
    // `rename` cannot cross file systems, so the work folder and the output have to share one.
    if (std::rename(best.c_str(), ogg.c_str()) != 0) {
        error = "'" + ogg + "': cannot write it";
        return false;
    }
    return true;
}

} // namespace

bool SoundMaker::make(const SoundJob& job, std::string& error) {
    Recipe recipe;
    SoundRecipe sound;
    if (!recipe.load(job.recipe) || !SoundRecipe::read(recipe, sound)) {
        error = recipe.error();
        return false;
    }
    Sox sox(job.sox);
    WorkFiles work(job.workDir);
    // Without notes the mix starts empty and takes its length from the layers.
    std::vector<float> mix = sound.notes.empty() ? std::vector<float>() : Synth::render(sound);
    bool made = renderLayers(sound, sox, work, mix, error) && applyPost(sound, sox, work, mix, error);
    // This has to come before encoding, where the peak is a divisor.
    if (made && peakOf(mix) <= 0) {
        error = "the sound is silent";
        made = false;
    }
    if (!made || !encodeLevelled(sound, sox, work, mix, job.oggFile, error)) {
        error = job.recipe + ": " + error;
        return false;
    }
    return true;
}

} // namespace pipeline
