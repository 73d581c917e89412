// The audio engine: clamps the caller's values and hands them to the backend.
#include "kite/AudioEngine.h"

#include "audio/AudioBackend.h"
#ifdef __EMSCRIPTEN__
#include "audio/web/OpenAlAudioBackend.h"
#else
#include "audio/SdlAudioBackend.h"
#endif
#include "audio/SilentAudioBackend.h"
#include "kite/Log.h"

#include <algorithm>

namespace kite {

namespace {

// Stands between the game and whichever sound backend is installed. Most calls are clamped where
// needed and forwarded; the engine itself remembers the two volumes, so that they survive a change
// of backend, and the running copies of each effect file, so that it can limit them. It starts on
// the silent backend and returns to it on request, so calls work without a sound device.
AudioEngine* s_instance = nullptr;

// The device's backend on this platform: SDL2_mixer on the desktop, OpenAL in the browser.
#ifdef __EMSCRIPTEN__
using DeviceAudioBackend = OpenAlAudioBackend;
#else
using DeviceAudioBackend = SdlAudioBackend;
#endif

float unit(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!s_instance)
        s_instance = new AudioEngine();
    return s_instance;
}

void AudioEngine::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Starting with a backend in place lets the forwarding methods use `m_backend` without a null
// check.
AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>()) {}

// Defined here because destroying the `unique_ptr` needs the complete `AudioBackend` type.
AudioEngine::~AudioEngine() = default;

// `backend` must not be null, as it is used at once. The previous backend is destroyed by the
// assignment, and its effect ids mean nothing to the new one, so the copy lists are emptied.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = std::move(backend);
    m_effectCopies.clear();
    m_backend->setMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
    // The volumes carried over are not the caller's calls.
    clearRecordedCalls();
}

bool AudioEngine::useDeviceBackend() {
    AudioEngine* engine = getInstance();
    // A device that is already open is kept, so repeated calls do not interrupt sound.
    if (!engine->isSilent())
        return true;
    std::string error;
    std::unique_ptr<DeviceAudioBackend> device = DeviceAudioBackend::open(error);
    // On failure the silent backend stays installed and later calls still have somewhere to go.
    if (!device) {
        log("AudioEngine: no audio device (%s); sound stays off", error.c_str());
        return false;
    }
    engine->setBackend(std::move(device));
    return true;
}

void AudioEngine::useSilentBackend() {
    getInstance()->setBackend(std::make_unique<SilentAudioBackend>());
}

// Silence is inferred from recording: a backend that returns a call list counts as silent.
bool AudioEngine::isSilent() const {
    return m_backend->recordedCalls() != nullptr;
}

const char* AudioEngine::getBackendName() const {
    return m_backend->name();
}

const std::vector<AudioCall>& AudioEngine::getRecordedCalls() const {
    // A static empty list gives the returned reference something lasting to refer to. A recorded
    // list belongs to the backend instead, so that reference ends when the backend is replaced.
    static const std::vector<AudioCall> kNone;
    const std::vector<AudioCall>* calls = m_backend->recordedCalls();
    return calls ? *calls : kNone;
}

void AudioEngine::clearRecordedCalls() {
    if (std::vector<AudioCall>* calls = m_backend->recordedCalls())
        calls->clear();
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    m_backend->preloadMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    m_backend->playMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    m_backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    m_backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    m_backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is kept so that `setBackend` can pass it to the next backend.
    m_musicVolume = unit(volume);
    m_backend->setMusicVolume(m_musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    EffectRequest request;
    request.file = file;
    request.loop = loop;
    // Pitch has only a lower bound; values above 1 pass through unchanged.
    request.pitch = std::max(pitch, 0.0f);
    request.pan = std::clamp(pan, -1.0f, 1.0f);
    request.gain = unit(gain);
    std::deque<unsigned>& copies = m_effectCopies[file];
    // Finished effects are dropped first so that they do not use up the limit. Paused ones still
    // count as playing and keep their place.
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [this](unsigned id) { return !m_backend->isEffectPlaying(id); }),
                 copies.end());
    // Ids are appended as they start, so the front is the oldest copy. The loop leaves room for
    // one more before the new effect starts, which means the oldest is stopped even if the new one
    // then fails to play.
    while (copies.size() >= kMaxEffectCopies) {
        m_backend->stopEffect(copies.front());
        copies.pop_front();
    }
    unsigned id = m_backend->playEffect(request);
    // An id of 0 means nothing started. Removing the empty list keeps files that fail to play from
    // piling up in the map; `copies` is invalid after that erase.
    if (id != 0)
        copies.push_back(id);
    else if (copies.empty())
        m_effectCopies.erase(file);
    return id;
}

// The id stays in its copy list until the next play of the same file clears it out.
void AudioEngine::stopEffect(unsigned id) {
    m_backend->stopEffect(id);
}

void AudioEngine::pauseEffect(unsigned id) {
    m_backend->pauseEffect(id);
}

void AudioEngine::resumeEffect(unsigned id) {
    m_backend->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    m_backend->stopAllEffects();
}

void AudioEngine::pauseAllEffects() {
    m_backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    m_backend->resumeAllEffects();
}

void AudioEngine::preloadEffect(const std::string& file) {
    m_backend->preloadEffect(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    m_backend->unloadEffect(file);
}

void AudioEngine::setEffectsVolume(float volume) {
    // Kept for the next backend, like the music volume. It is separate from the gain each effect
    // was started with.
    m_effectsVolume = unit(volume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

} // namespace kite
