// The device backend: SDL2_mixer plays music (one stream) and effects (decoded
// samples on mixing channels). OGG Vorbis is the game's format; WAV works too.
#pragma once

#include "audio/AudioBackend.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace kite {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default audio device; nullptr with the reason in `error` when there is none.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "SDL2_mixer"; }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const EffectRequest& request) override;
    bool isEffectPlaying(unsigned id) const override { return channelOf(id) >= 0; }
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;

private:
    SdlAudioBackend() = default;
    // The loaded piece or sample, or nullptr after logging (once per file) why not.
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    // The one loader of both: `cache`'s entry for `file`, else `load(path)` cached, else nullptr
    // after one log line naming the file (`what` says music or effect); never retried.
    template <class Sound, class Load>
    Sound* cachedSound(std::unordered_map<std::string, Sound*>& cache, const std::string& file,
                       const char* what, Load load);
    // The full path of `file`, or empty after logging (once) that it is missing.
    std::string locate(const std::string& file);
    void logOnce(const std::string& file, const std::string& message);
    // The channel playing effect `id`, or -1 when it has finished or was never played.
    int channelOf(unsigned id) const;
    void applyChannelVolume(int channel);

    std::unordered_map<std::string, Mix_Music*> m_music;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    std::set<std::string> m_reported; // Files whose failure was logged.
    std::string m_musicFile;          // The piece last asked to play.
    // Per mixing channel: the id of the effect last started on it, and its gain.
    std::vector<unsigned> m_channelIds;
    std::vector<float> m_channelGains;
    unsigned m_lastEffectId = 0;
    float m_effectsVolume = 1;
};

} // namespace kite
