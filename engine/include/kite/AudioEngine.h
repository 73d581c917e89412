// Sound: one piece of background music and any number of effects, played by a
// backend: SDL2_mixer on a real audio device, or a silent one that records each call.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kite {

class AudioBackend;

// One call the silent backend recorded, named after the `AudioEngine` method.
struct AudioCall {
    std::string what; // "playBackgroundMusic", "playEffect", "stopEffect", ...
    std::string file; // As the caller named it; empty for calls without a file.
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1; // playEffect.
    float volume = 0;                   // setBackgroundMusicVolume, setEffectsVolume.
    unsigned id = 0;                    // The effect id returned (playEffect) or passed.
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Stops all sound and releases the device; the next `getInstance()` starts silent.
    static void destroyInstance();

    // The silent backend is the default: tests and headless runs make no sound. A host
    // that wants sound asks for the device; without one (no audio device, as in CI) it
    // logs why, stays silent and returns false.
    static bool useDeviceBackend();
    // Drops the current backend (and its sound) for a fresh silent one.
    static void useSilentBackend();
    bool isSilent() const;
    // "silent" or "SDL2_mixer".
    const char* getBackendName() const;

    // Every call that changes sound since the silent backend was chosen, in order;
    // queries are not recorded. Empty with the device backend.
    const std::vector<AudioCall>& getRecordedCalls() const;
    void clearRecordedCalls();

    // Music. Files are found along the search paths; a missing or unreadable file is
    // logged once by name and plays nothing. A new piece replaces the one playing.
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True from play until stop or the end of a piece played once; a pause keeps it true.
    bool isBackgroundMusicPlaying() const;
    // Volumes are clamped to [0, 1] and kept across a change of backend.
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // Effects. `pitch` 1 is the recorded speed (the device backend plays every effect
    // at 1), `pan` runs from -1 (left) to 1 (right), `gain` multiplies the effects
    // volume. Returns an id for the calls below, or 0 when nothing plays.
    // At most `kMaxEffectCopies` copies of one file play at once: a further play first
    // stops the oldest copy still playing (a recorded `stopEffect`), so the newest hit
    // is always heard and ten pickups in one frame do not sound ten times as loud.
    static constexpr size_t kMaxEffectCopies = 3;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Unknown or finished ids are ignored.
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& file);
    // Stops the effect's plays and frees its samples.
    void unloadEffect(const std::string& file);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

private:
    AudioEngine();
    ~AudioEngine();
    void setBackend(std::unique_ptr<AudioBackend> backend);

    std::unique_ptr<AudioBackend> m_backend;
    // Per file, the ids of its copies that may still be playing, oldest first.
    std::unordered_map<std::string, std::deque<unsigned>> m_effectCopies;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
};

} // namespace kite
