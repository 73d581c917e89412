// The backend with no device: it records every call in order and keeps just enough
// state to answer the queries (is the music or an effect playing).
#pragma once

#include "audio/AudioBackend.h"

#include <map>

namespace kite {

class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    // Nothing is ever heard, so a piece played once plays until it is stopped.
    bool isMusicPlaying() const override { return m_musicPlaying; }
    void setMusicVolume(float volume) override;

    // Ids count up from 1 and are never reused. As with music, nothing is heard, so an
    // effect plays until it is stopped (alone, by file, or all at once).
    unsigned playEffect(const EffectRequest& request) override;
    bool isEffectPlaying(unsigned id) const override { return m_playingEffects.count(id) != 0; }
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;

    std::vector<AudioCall>* recordedCalls() override { return &m_calls; }

private:
    AudioCall& record(const char* what, const std::string& file = std::string());

    std::vector<AudioCall> m_calls;
    bool m_musicPlaying = false;
    unsigned m_lastEffectId = 0;
    std::map<unsigned, std::string> m_playingEffects; // Id to file.
};

} // namespace kite
