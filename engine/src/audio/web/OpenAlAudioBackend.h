// The browser's sound backend: emscripten's OpenAL (on Web Audio) plays music on one
// source and effects on a pool of sources; OGG Vorbis files are decoded whole in the
// module by stb_vorbis, once, and kept until unloaded.
#pragma once

#include "audio/AudioBackend.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kite {

class OpenAlAudioBackend : public AudioBackend {
public:
    // Opens the default device (the page's audio context); nullptr with the reason in `error`.
    static std::unique_ptr<OpenAlAudioBackend> open(std::string& error);
    ~OpenAlAudioBackend() override;

    const char* name() const override { return "OpenAL"; }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const EffectRequest& request) override;
    bool isEffectPlaying(unsigned id) const override { return voiceOf(id) >= 0; }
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
    struct Voice {
        unsigned source = 0;
        unsigned id = 0; // The effect last started on it.
        float gain = 1;
    };

    OpenAlAudioBackend() = default;
    // The decoded sound of `file` as an OpenAL buffer, or 0 after logging (once) why not.
    unsigned buffer(const std::string& file);
    void logOnce(const std::string& file, const std::string& message);
    // The voice playing (or paused on) effect `id`, or -1.
    int voiceOf(unsigned id) const;
    void applyVoiceGain(const Voice& voice) const;
    // Applies `change` (alSourcePlay, alSourcePause, ...) to every effect voice that is in `state`.
    void forEachVoiceIn(int state, void (*change)(unsigned)) const;

    void* m_device = nullptr;
    void* m_context = nullptr;
    unsigned m_musicSource = 0;
    std::string m_musicFile;
    std::unordered_map<std::string, unsigned> m_buffers; // Music and effects alike, by file.
    std::set<std::string> m_reported;
    std::vector<Voice> m_voices;
    unsigned m_lastEffectId = 0;
    float m_effectsVolume = 1;
};

} // namespace kite
