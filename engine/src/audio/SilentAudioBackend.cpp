// The silent backend: a record of calls plus the little state queries need.
#include "audio/SilentAudioBackend.h"

#include <iterator>

namespace kite {

// Turns each audio call into an entry in m_calls while tracking the little that the queries read.
// record() returns a reference to the entry it has just appended, and the caller fills in loop,
// volume or id through it. The next push_back can move the vector's storage, so that reference
// must be used before anything else is recorded. Playing effects live in m_playingEffects, which
// starting, stopping and unloading change; pausing and resuming are recorded only.
AudioCall& SilentAudioBackend::record(const char* what, const std::string& file) {
    AudioCall call;
    call.what = what;
    call.file = file;
    m_calls.push_back(call);
    return m_calls.back();
}

void SilentAudioBackend::preloadMusic(const std::string& file) {
    record("preloadBackgroundMusic", file);
}

void SilentAudioBackend::playMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", file).loop = loop;
    m_musicPlaying = true;
}

// The entry does not carry releaseData, so both kinds of stop look alike in the record.
void SilentAudioBackend::stopMusic(bool releaseData) {
    record("stopBackgroundMusic");
    m_musicPlaying = false;
}

void SilentAudioBackend::pauseMusic() {
    record("pauseBackgroundMusic");
}

void SilentAudioBackend::resumeMusic() {
    record("resumeBackgroundMusic");
}

void SilentAudioBackend::setMusicVolume(float volume) {
    record("setBackgroundMusicVolume").volume = volume;
}

unsigned SilentAudioBackend::playEffect(const EffectRequest& request) {
    unsigned id = ++m_lastEffectId;
    AudioCall& call = record("playEffect", request.file);
    call.loop = request.loop;
    call.pitch = request.pitch;
    call.pan = request.pan;
    call.gain = request.gain;
    call.id = id;
    m_playingEffects[id] = request.file;
    return id;
}

void SilentAudioBackend::stopEffect(unsigned id) {
    // An unknown or already stopped id is still recorded, and the erase below then does nothing.
    record("stopEffect").id = id;
    m_playingEffects.erase(id);
}

void SilentAudioBackend::pauseEffect(unsigned id) {
    record("pauseEffect").id = id;
}

void SilentAudioBackend::resumeEffect(unsigned id) {
    record("resumeEffect").id = id;
}

void SilentAudioBackend::stopAllEffects() {
    record("stopAllEffects");
    m_playingEffects.clear();
}

void SilentAudioBackend::pauseAllEffects() {
    record("pauseAllEffects");
}

void SilentAudioBackend::resumeAllEffects() {
    record("resumeAllEffects");
}

void SilentAudioBackend::preloadEffect(const std::string& file) {
    record("preloadEffect", file);
}

void SilentAudioBackend::unloadEffect(const std::string& file) {
    record("unloadEffect", file);
    // erase() hands back the next iterator, so removal does not break the walk: with 1:a, 2:b,
    // 3:a, unloading a leaves 2:b.
    for (auto effect = m_playingEffects.begin(); effect != m_playingEffects.end();)
        effect = effect->second == file ? m_playingEffects.erase(effect) : std::next(effect);
}

void SilentAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume").volume = volume;
}

} // namespace kite
