// The generated sounds, decoded from the Ogg Vorbis files the game plays: every sound the
// game names exists and decodes, music loops last exactly their beats and meet at the
// seam without a click, effects are short and peak at their level.
#include "PipelineTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace skyraid::pipelinetest {
namespace {

struct SoundRecipeKeys {
    std::string name;
    std::string kind;
    double tempo = 120;
    double lengthBeats = 0;
    double levelDb = -3;
};

std::vector<SoundRecipeKeys> soundRecipes() {
    std::vector<SoundRecipeKeys> recipes;
    for (const std::string& file : artFiles("sounds", ".txt")) {
        std::map<std::string, std::string> keys = recipeKeys(artFile("sounds/" + file));
        SoundRecipeKeys recipe;
        recipe.name = stem(file);
        recipe.kind = keys["kind"];
        if (keys.count("tempo"))
            recipe.tempo = std::atof(keys["tempo"].c_str());
        if (keys.count("length"))
            recipe.lengthBeats = std::atof(keys["length"].c_str());
        if (keys.count("level"))
            recipe.levelDb = std::atof(keys["level"].c_str());
        recipes.push_back(recipe);
    }
    return recipes;
}

DecodedSound decoded(const std::string& name) {
    return decodeOgg(builtAsset("sound/" + name + ".ogg"));
}

double peakDb(const DecodedSound& sound) {
    float peak = 0;
    for (float sample : sound.samples)
        peak = std::max(peak, std::fabs(sample));
    return 20 * std::log10(std::max(peak, 1e-9f));
}

// The largest step between neighbouring samples within `span` of the loop's end and start.
float stepsNearTheSeam(const std::vector<float>& samples, size_t span) {
    float largest = 0;
    for (size_t i = samples.size() - span - 1; i + 1 < samples.size(); ++i)
        largest = std::max(largest, std::fabs(samples[i + 1] - samples[i]));
    for (size_t i = 0; i < span; ++i)
        largest = std::max(largest, std::fabs(samples[i + 1] - samples[i]));
    return largest;
}

// Music is played looping by name, jingles once, effects as effects.
TEST(SoundMakerTest, EverySoundTheGameNamesIsMadeAsItIsPlayed) {
    struct Named {
        const char* name;
        const char* kind;
    };
    const Named named[] = {{"battle", "loop"},      {"boss", "loop"},      {"menu", "loop"},
                           {"warning", "loop"},     {"reward", "loop"},    {"victory", "once"},
                           {"fail", "once"},        {"explode", "effect"}, {"bossExplode", "effect"},
                           {"getGold", "effect"},   {"gogogo", "effect"},  {"powerup", "effect"},
                           {"shieldBomb", "effect"}};
    std::map<std::string, std::string> kinds;
    for (const SoundRecipeKeys& recipe : soundRecipes())
        kinds[recipe.name] = recipe.kind;
    for (const Named& sound : named) {
        SCOPED_TRACE(sound.name);
        EXPECT_EQ(kinds[sound.name], sound.kind);
        DecodedSound decodedSound = decoded(sound.name);
        ASSERT_EQ(decodedSound.channels, 1) << "missing, or not mono Ogg Vorbis";
        EXPECT_EQ(decodedSound.sampleRate, 44100);
        EXPECT_GT(peakDb(decodedSound), -40) << "silent";
    }
}

TEST(SoundMakerTest, LoopsLastTheirBeatsAndMeetWithoutAClick) {
    for (const SoundRecipeKeys& recipe : soundRecipes()) {
        if (recipe.kind != "loop")
            continue;
        SCOPED_TRACE(recipe.name);
        DecodedSound sound = decoded(recipe.name);
        ASSERT_EQ(sound.channels, 1);
        double expected = recipe.lengthBeats * 60.0 / recipe.tempo * sound.sampleRate;
        EXPECT_NEAR(double(sound.frames()), expected, 1.0) << "not a whole number of beats";
        ASSERT_GT(sound.frames(), 256u);
        // Played again from the start, the last sample is followed by the first: that step
        // must be no larger than the steps around it, or it is heard as a click.
        float seam = std::fabs(sound.samples.front() - sound.samples.back());
        EXPECT_LE(seam, stepsNearTheSeam(sound.samples, 64))
            << "first " << sound.samples.front() << ", last " << sound.samples.back();
        EXPECT_NEAR(peakDb(sound), recipe.levelDb, 0.5);
    }
}

TEST(SoundMakerTest, EffectsAreShortAndLevelled) {
    for (const SoundRecipeKeys& recipe : soundRecipes()) {
        if (recipe.kind != "effect")
            continue;
        SCOPED_TRACE(recipe.name);
        DecodedSound sound = decoded(recipe.name);
        ASSERT_EQ(sound.channels, 1);
        EXPECT_LE(sound.seconds(), 3.0);
        EXPECT_NEAR(peakDb(sound), recipe.levelDb, 0.5);
        // It fades out rather than stopping dead.
        float tail = 0;
        for (size_t i = sound.samples.size() - sound.samples.size() / 50; i < sound.samples.size(); ++i)
            tail = std::max(tail, std::fabs(sound.samples[i]));
        EXPECT_LT(20 * std::log10(std::max(tail, 1e-9f)), recipe.levelDb - 20) << "ends abruptly";
    }
}

} // namespace
} // namespace skyraid::pipelinetest
