// What `AudioEngine` asks of a sound backend. Volumes and gains arrive clamped; file
// names arrive as the game gave them (a backend that reads files resolves them).
#pragma once

#include "kite/AudioEngine.h"

#include <string>
#include <vector>

namespace kite {

struct EffectRequest {
    std::string file;
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Returns the new play's id (never 0), or 0 when nothing plays.
    virtual unsigned playEffect(const EffectRequest& request) = 0;
    // True from play until the effect ends or is stopped; a pause keeps it true.
    virtual bool isEffectPlaying(unsigned id) const = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // The calls recorded so far; nullptr for a backend that does not record.
    virtual std::vector<AudioCall>* recordedCalls() { return nullptr; }
};

} // namespace kite
