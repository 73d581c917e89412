// The audio engine: what the silent backend records, the values it clamps, the cap on
// copies of one effect, and the device backend on SDL's dummy driver (no sound card
// needed) and with no driver at all.
#include "kite/AudioEngine.h"
#include "kite/FileUtils.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

// SDL_mixer's own declarations: this test reads back the volumes the device backend set,
// and the test target does not see SDL's headers.
extern "C" {
// A volume of -1 asks for the current value without changing it. These declarations must match the
// library's own, because C linkage carries no types and the linker would not notice a difference.
int Mix_VolumeMusic(int volume);
int Mix_Volume(int channel, int volume);
int Mix_Playing(int channel);
// Passing -1 returns the number of channels; another number would resize the set, and 0 would free
// them all.
int Mix_AllocateChannels(int numchans);
}

namespace {

using kite::AudioCall;
using kite::AudioEngine;

// The engine is a singleton, so it is destroyed before and after each test. Neither volumes nor
// recorded calls pass from one test to the next.
struct AudioFixture : ::testing::Test {
    AudioFixture() {
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
    }
    ~AudioFixture() override { AudioEngine::destroyInstance(); }
    AudioEngine* audio = nullptr;
};

TEST_F(AudioFixture, StartsSilentAndRecordsEachCallWithItsArguments) {
    EXPECT_TRUE(audio->isSilent());
    EXPECT_STREQ(audio->getBackendName(), "silent");

    audio->preloadEffect("sound/getGold.ogg");
    audio->playBackgroundMusic("sound/menu.ogg", true);
    // Pitch, pan and gain all differ, so arguments passed in the wrong order would show up in the
    // record.
    unsigned shot = audio->playEffect("sound/explode.ogg", false, 1.5f, -0.25f, 0.5f);
    audio->stopEffect(shot);
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic("sound/victory.ogg");

    // The record holds calls in the order they were made, so the indices below follow the six
    // calls above.
    const std::vector<AudioCall>& calls = audio->getRecordedCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].what, "preloadEffect");
    EXPECT_EQ(calls[0].file, "sound/getGold.ogg");
    EXPECT_EQ(calls[1].what, "playBackgroundMusic");
    EXPECT_EQ(calls[1].file, "sound/menu.ogg");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].what, "playEffect");
    EXPECT_EQ(calls[2].file, "sound/explode.ogg");
    EXPECT_FALSE(calls[2].loop);
    EXPECT_FLOAT_EQ(calls[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[2].pan, -0.25f);
    EXPECT_FLOAT_EQ(calls[2].gain, 0.5f);
    // The recorded id is the one handed to the caller, which lets a reader of the record pair a
    // stop with its play.
    EXPECT_EQ(calls[2].id, shot);
    EXPECT_EQ(calls[3].what, "stopEffect");
    EXPECT_EQ(calls[3].id, shot);
    EXPECT_EQ(calls[4].what, "stopBackgroundMusic");
    EXPECT_EQ(calls[5].file, "sound/victory.ogg");
    EXPECT_FALSE(calls[5].loop) << "music plays once unless asked to loop";
}

TEST_F(AudioFixture, EffectIdsAreDistinctAndNeverZero) {
    unsigned first = audio->playEffect("a.ogg");
    // The same file is played twice on purpose: an id names one playing copy, not a file.
    unsigned second = audio->playEffect("a.ogg");
    audio->stopEffect(first);
    unsigned third = audio->playEffect("b.ogg", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(third, first) << "a stopped effect's id is not handed out again";
    EXPECT_NE(third, second);
}

TEST_F(AudioFixture, MusicPlaysFromPlayUntilStopAndAPauseKeepsIt) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/battle.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    // "Playing" here means started and not stopped, so a paused piece still counts.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioFixture, VolumesPanAndGainAreClamped) {
    struct Case {
        float asked, expected;
    };
    // One value below the range, one inside and one above: -0.5 becomes 0, 0.25 stays and 3
    // becomes 1.
    for (Case c : {Case{-0.5f, 0}, Case{0.25f, 0.25f}, Case{3, 1}}) {
        audio->setBackgroundMusicVolume(c.asked);
        audio->setEffectsVolume(c.asked);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.expected) << c.asked;
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.expected) << c.asked;
        // The newest call is the one from setEffectsVolume, and it records the clamped value, not
        // the one asked for.
        EXPECT_FLOAT_EQ(audio->getRecordedCalls().back().volume, c.expected) << c.asked;
    }
    // Pan is limited to -1 at the left end, so -4 becomes -1. Gain stops at 1, so 7 becomes 1.
    audio->playEffect("a.ogg", false, 1, -4, 7);
    EXPECT_FLOAT_EQ(audio->getRecordedCalls().back().pan, -1);
    EXPECT_FLOAT_EQ(audio->getRecordedCalls().back().gain, 1);
}

TEST_F(AudioFixture, ChoosingTheSilentBackendAgainStartsAnEmptyRecordAndKeepsVolumes) {
    audio->setEffectsVolume(0.5f);
    audio->playBackgroundMusic("sound/menu.ogg", true);
    // Replaces the backend behind the same engine object, so `audio` stays valid. The record and
    // the music belong to the backend and start afresh; the volumes belong to the engine and stay.
    AudioEngine::useSilentBackend();
    EXPECT_TRUE(audio->getRecordedCalls().empty());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
    audio->stopAllEffects();
    audio->clearRecordedCalls();
    EXPECT_TRUE(audio->getRecordedCalls().empty());
}

// The ids of the effects `calls` started and did not stop, per file.
std::map<std::string, std::set<unsigned>> playingEffects(const std::vector<AudioCall>& calls) {
    // Replays the record from oldest to newest, so a stop takes effect only on copies started
    // before it.
    std::map<std::string, std::set<unsigned>> playing;
    for (const AudioCall& call : calls) {
        // A stopEffect call is matched by its id alone, so the id is erased from each file's set;
        // ids are distinct, so at most one set holds it. An unload ends all copies of its file.
        // Other calls, such as music, change nothing.
        if (call.what == "playEffect")
            playing[call.file].insert(call.id);
        else if (call.what == "stopEffect")
            for (auto& file : playing)
                file.second.erase(call.id);
        else if (call.what == "stopAllEffects")
            playing.clear();
        else if (call.what == "unloadEffect")
            playing.erase(call.file);
    }
    return playing;
}

TEST_F(AudioFixture, ABurstOfOneEffectLeavesOnlyItsNewestCopiesPlaying) {
    std::vector<unsigned> gold;
    // With a cap of three, the fourth play stops the first copy, and so on. After ten plays, seven
    // have been stopped and the ids at 7, 8 and 9 remain.
    for (int i = 0; i < 10; ++i)
        gold.push_back(audio->playEffect("sound/getGold.ogg"));
    unsigned boom = audio->playEffect("sound/explode.ogg");

    std::map<std::string, std::set<unsigned>> playing = playingEffects(audio->getRecordedCalls());
    EXPECT_EQ(playing["sound/getGold.ogg"], (std::set<unsigned>{gold[7], gold[8], gold[9]}))
        << "the oldest copies make way for the newest";
    EXPECT_EQ(playing["sound/explode.ogg"], std::set<unsigned>{boom}) << "other files are not limited by it";
    for (unsigned id : gold)
        EXPECT_NE(id, 0u) << "a play over the cap still plays";
}

TEST_F(AudioFixture, CopiesStoppedByTheGameNoLongerCountTowardsTheCap) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // engine and the ids as arguments.
        void (*free)(AudioEngine*, const std::vector<unsigned>&);
    };
    const Case cases[] = {
        {"stopEffect", [](AudioEngine* a, const std::vector<unsigned>& ids) { a->stopEffect(ids[0]); }},
        {"stopAllEffects", [](AudioEngine* a, const std::vector<unsigned>&) { a->stopAllEffects(); }},
        {"unloadEffect", [](AudioEngine* a, const std::vector<unsigned>&) { a->unloadEffect("hit.ogg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no copies playing; otherwise those left over from the previous
        // case would count towards the cap.
        AudioEngine::useSilentBackend();
        std::vector<unsigned> ids;
        // Fills the cap exactly, so one more play would have to stop a copy unless `free` has made
        // room.
        for (size_t i = 0; i < AudioEngine::kMaxEffectCopies; ++i)
            ids.push_back(audio->playEffect("hit.ogg"));
        c.free(audio, ids);
        audio->clearRecordedCalls();
        audio->playEffect("hit.ogg");
        // Had the freed copy still counted, a stopEffect would stand in the record beside the play
        // and the size would be 2.
        ASSERT_EQ(audio->getRecordedCalls().size(), 1u);
        EXPECT_EQ(audio->getRecordedCalls()[0].what, "playEffect") << "no copy had to be stopped";
    }
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied at once, because the pointer from getenv may no longer hold
        // after setenv changes the variable.
        if (const char* old = std::getenv(name))
            m_old = old, m_hadOld = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // The flag tells a variable that was unset from one that was set to an empty string, so
        // each is put back as it was.
        if (m_hadOld)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_hadOld = false;
};

TEST_F(AudioFixture, WithoutAnAudioDeviceTheEngineLogsAndStaysSilent) {
    // Must be set before the device backend is tried, since SDL reads the driver name when it
    // opens the audio system.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    kite::testing::LogCapture logs(true);
    // A failed switch reports false and leaves the silent backend in place, so the game can go on
    // calling the engine.
    EXPECT_FALSE(AudioEngine::useDeviceBackend());
    EXPECT_TRUE(audio->isSilent());
    EXPECT_TRUE(logs.contains("no audio device")) << "the reason is logged";
    audio->playEffect("sound/explode.ogg");
    EXPECT_EQ(audio->getRecordedCalls().size(), 1u) << "the silent backend still records";
}

// A second of 16-bit mono silence.
void writeWav(const std::string& path) {
    // One second of sound, so there are as many samples as the rate.
    const uint32_t rate = 22050, samples = rate;
    std::ofstream out(path, std::ios::binary);
    // Numbers are written in the machine's own byte order. WAV wants the low byte first, so this
    // suits little-endian machines.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: the 44-byte header less 8, plus two
    // bytes a sample. Here that is 36 + 44100 = 44136.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The length of the format block that follows, up to the sample width.
    u32(16);
    u16(1); // PCM.
    u16(1);
    u32(rate);
    // Bytes per second: 22050 frames of one 2-byte sample each. The next two fields, 2 bytes a
    // frame and 16 bits a sample, must agree with it.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    std::vector<char> silence(samples * 2, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// The device backend on SDL's dummy driver, with sounds in a temporary assets root.
struct DeviceAudioFixture : AudioFixture {
    DeviceAudioFixture() {
        // Sounds are named relative to this root. The names are appended to path() directly, so it
        // has to end in a separator.
        kite::FileUtils::getInstance()->setAssetsRoot(assets.path());
        writeWav(assets.path() + "tone.wav");
        std::ofstream(assets.path() + "broken.ogg") << "not a sound";
    }
    // Drops the singleton that still points at the temporary directory. The members go next and
    // the engine last, in the base destructor.
    ~DeviceAudioFixture() override { kite::FileUtils::destroyInstance(); }

    // Members are set up after the base constructor, so the engine already exists by now. That is
    // early enough, as the device is opened by useDeviceBackend() in each test.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    kite::testing::TempDir assets;
    kite::testing::LogCapture logs{true};
};

TEST_F(DeviceAudioFixture, PlaysMusicAndEffectsFoundAlongTheSearchPaths) {
    // Opening the device succeeds without a sound card thanks to the dummy driver. If it fails,
    // the last log line says why.
    ASSERT_TRUE(AudioEngine::useDeviceBackend()) << (logs.lines().empty() ? "" : logs.lines().back());
    EXPECT_STREQ(audio->getBackendName(), "SDL2_mixer");
    EXPECT_TRUE(audio->getRecordedCalls().empty());

    audio->playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    unsigned first = audio->playEffect("tone.wav", true, 1, 0.5f, 0.8f);
    unsigned second = audio->playEffect("tone.wav", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    audio->stopEffect(first);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->unloadEffect("tone.wav");
    audio->stopEffect(second); // Already stopped by the unload: ignored.
    // The message is built just when the check fails, and then there is at least one line, so
    // front() is valid.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST_F(DeviceAudioFixture, AppliesBothVolumesAndCapsCopiesOfOneEffect) {
    // Set while the engine is still silent, to see whether the device backend takes it over.
    audio->setBackgroundMusicVolume(0.5f);
    ASSERT_TRUE(AudioEngine::useDeviceBackend());
    // SDL_mixer counts volume from 0 to 128, so 0.5 gives 64, and 0.25 further down gives 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "the volume set before the device opened is carried over";
    audio->playBackgroundMusic("tone.wav", true);
    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    audio->setEffectsVolume(0.5f);
    // Ten looping plays, so no copy ends by itself and the cap alone decides how many remain.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(audio->playEffect("tone.wav", true, 1, 0, 0.5f), 0u);
    std::vector<int> volumes;
    // Asks the mixer itself which channels are busy, since the device backend is what applies the
    // cap and the volumes. Each copy should be at 0.5 gain times 0.5 effects volume times 128,
    // which is 32.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel))
            volumes.push_back(Mix_Volume(channel, -1));
    EXPECT_EQ(volumes, (std::vector<int>(AudioEngine::kMaxEffectCopies, 32)))
        << "three copies, each at its gain times the effects volume";
    // The effects volume goes to 1 while each copy keeps its own gain of 0.5, so the channels move
    // from 32 to 64.
    audio->setEffectsVolume(1);
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel))
            EXPECT_EQ(Mix_Volume(channel, -1), 64) << "a new effects volume reaches playing effects";
    }
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST_F(DeviceAudioFixture, AMissingOrBrokenFileIsLoggedOnceByNameAndPlaysNothing) {
    ASSERT_TRUE(AudioEngine::useDeviceBackend());
    // Something must be playing first, to show that a failed request still ends the previous
    // music.
    audio->playBackgroundMusic("tone.wav", true);
    // Three rounds, with each file asked for both as music and as an effect, give six chances to
    // log the same failure.
    for (int i = 0; i < 3; ++i) {
        audio->playBackgroundMusic("broken.ogg", true);
        audio->playBackgroundMusic("sound/missing.ogg", true);
        // Zero means that no copy was started; ids of effects that do play are never zero.
        EXPECT_EQ(audio->playEffect("sound/missing.ogg"), 0u);
        EXPECT_EQ(audio->playEffect("broken.ogg"), 0u);
    }
    EXPECT_FALSE(audio->isBackgroundMusicPlaying())
        << "the new piece replaced the old even though it is missing";
    EXPECT_EQ(logs.count("'sound/missing.ogg'"), 1u);
    EXPECT_EQ(logs.count("broken.ogg"), 1u) << "one line for the file, whether music or effect";
}

} // namespace
