// OpenAL sources and buffers. Effect ids map to the voice they started on and are checked
// against it before each use, so a finished id never touches the effect that took the
// voice over. Panning places the (mono) effect left or right of the listener.
#include "audio/web/OpenAlAudioBackend.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <stb_vorbis.h>

namespace kite {

namespace {

// Plays decoded OGG Vorbis through one music source and a fixed pool of effect voices, all created
// in open(). Both kinds of sound go through buffer(), which decodes a file on first use and shares
// the result by file name. playEffect() takes a voice that is neither playing nor paused and
// stamps it with a fresh id; later calls find the voice again through voiceOf(). OpenAL refuses to
// delete a buffer that is still attached to a source, so sources are stopped and detached, or
// deleted, first.
constexpr int kVoices = 32;

ALCdevice* deviceOf(void* device) {
    return static_cast<ALCdevice*>(device);
}

int sourceState(unsigned source) {
    // Starting from AL_STOPPED gives a defined answer even if the query writes nothing.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Paused counts as sounding: otherwise playEffect() could take a paused voice and its id could no
// longer be resumed.
bool isSounding(unsigned source) {
    int state = sourceState(source);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// These three wrappers have the exact signature that forEachVoiceIn() takes as its callback.
void playSource(unsigned source) {
    alSourcePlay(source);
}
void pauseSource(unsigned source) {
    alSourcePause(source);
}
void stopSource(unsigned source) {
    alSourceStop(source);
}

} // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "OpenAL: no audio device (the page has no Web Audio)";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        error = "OpenAL: cannot create a context";
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Created only once device and context both exist, so the destructor can rely on having them.
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
    backend->m_device = device;
    backend->m_context = context;
    alGenSources(1, &backend->m_musicSource);
    // Positions are then relative to the listener, so the default position of zero keeps music
    // centred.
    alSourcei(backend->m_musicSource, AL_SOURCE_RELATIVE, AL_TRUE);
    backend->m_voices.resize(kVoices);
    for (Voice& voice : backend->m_voices) {
        alGenSources(1, &voice.source);
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    return backend;
}

// Sources go before the buffers they hold, and the context stays current until the last AL call is
// done.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    alSourceStop(m_musicSource);
    alDeleteSources(1, &m_musicSource);
    for (Voice& voice : m_voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    for (auto& entry : m_buffers)
        alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_context));
    alcCloseDevice(deviceOf(m_device));
}

void OpenAlAudioBackend::logOnce(const std::string& file, const std::string& message) {
    // insert() reports true only for a new name. buffer() also reads this set to skip files that
    // have already failed.
    if (m_reported.insert(file).second)
        log("AudioEngine: %s", message.c_str());
}

// Tries the cache, then the known failures, and only then the disk. Callers treat 0 as no sound.
unsigned OpenAlAudioBackend::buffer(const std::string& file) {
    auto found = m_buffers.find(file);
    if (found != m_buffers.end())
        return found->second;
    if (m_reported.count(file))
        return 0;
    FileResult<std::vector<uint8_t>> bytes = FileUtils::getInstance()->readBytes(file);
    if (!bytes.ok()) {
        logOnce(file, "cannot find '" + file + "'; it will not play (" + bytes.error + ")");
        return 0;
    }
    // The decoder takes its length as an int, so a larger file gets -1 and shares the failure
    // branch below. samples is still null in that case, which free() accepts.
    int channels = 0, rate = 0;
    short* samples = nullptr;
    int frames = bytes.value.size() > static_cast<size_t>(INT_MAX)
                     ? -1
                     : stb_vorbis_decode_memory(bytes.value.data(), static_cast<int>(bytes.value.size()),
                                                &channels, &rate, &samples);
    if (frames <= 0 || (channels != 1 && channels != 2)) {
        std::free(samples);
        logOnce(file, "cannot decode '" + file + "' as OGG Vorbis (mono or stereo); it will not play");
        return 0;
    }
    unsigned id = 0;
    alGenBuffers(1, &id);
    // frames counts samples per channel, so 44100 stereo frames make 44100 * 2 * 2 = 176400 bytes.
    // OpenAL copies the data, so samples can be freed straight after.
    alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                 frames * channels * static_cast<int>(sizeof(short)), rate);
    std::free(samples);
    m_buffers[file] = id;
    return id;
}

void OpenAlAudioBackend::preloadMusic(const std::string& file) {
    buffer(file);
}

void OpenAlAudioBackend::playMusic(const std::string& file, bool loop) {
    // The old piece ends before the new one is looked up, so a file that fails to load leaves
    // silence rather than the previous music.
    alSourceStop(m_musicSource);
    alSourcei(m_musicSource, AL_BUFFER, 0);
    m_musicFile = file;
    unsigned piece = buffer(file);
    if (piece == 0)
        return;
    alSourcei(m_musicSource, AL_BUFFER, static_cast<ALint>(piece));
    alSourcei(m_musicSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(m_musicSource);
}

void OpenAlAudioBackend::stopMusic(bool releaseData) {
    alSourceStop(m_musicSource);
    alSourcei(m_musicSource, AL_BUFFER, 0);
    if (!releaseData)
        return;
    auto found = m_buffers.find(m_musicFile);
    if (found != m_buffers.end()) {
        alDeleteBuffers(1, &found->second);
        m_buffers.erase(found);
    }
}

void OpenAlAudioBackend::pauseMusic() {
    if (sourceState(m_musicSource) == AL_PLAYING)
        alSourcePause(m_musicSource);
}

// The state check matters because alSourcePlay on a source that is already playing restarts it
// from the beginning.
void OpenAlAudioBackend::resumeMusic() {
    if (sourceState(m_musicSource) == AL_PAUSED)
        alSourcePlay(m_musicSource);
}

bool OpenAlAudioBackend::isMusicPlaying() const {
    return isSounding(m_musicSource);
}

void OpenAlAudioBackend::setMusicVolume(float volume) {
    alSourcef(m_musicSource, AL_GAIN, volume);
}

unsigned OpenAlAudioBackend::playEffect(const EffectRequest& request) {
    unsigned sample = buffer(request.file);
    if (sample == 0)
        return 0;
    // A finished voice keeps its old id until it is reused here; from then on the old id matches
    // nothing.
    auto idle = std::find_if(m_voices.begin(), m_voices.end(),
                             [](const Voice& voice) { return !isSounding(voice.source); });
    if (idle == m_voices.end())
        return 0; // Every voice is busy: the effect is dropped, as a crowded mixer would.
    idle->gain = request.gain;
    idle->id = ++m_lastEffectId;
    applyVoiceGain(*idle);
    // The position lies on a unit circle round the listener, so panning does not change the
    // distance and hence the loudness: 0.6 gives (0.6, 0, -0.8), and 0 is straight ahead. The
    // clamp keeps the square root's argument from going negative.
    float pan = std::clamp(request.pan, -1.0f, 1.0f);
    alSource3f(idle->source, AL_POSITION, pan, 0, -std::sqrt(1 - pan * pan));
    // OpenAL accepts only a positive pitch, so zero and below become 0.01.
    alSourcef(idle->source, AL_PITCH, std::max(request.pitch, 0.01f));
    alSourcei(idle->source, AL_LOOPING, request.loop ? AL_TRUE : AL_FALSE);
    alSourcei(idle->source, AL_BUFFER, static_cast<ALint>(sample));
    alSourcePlay(idle->source);
    return idle->id;
}

int OpenAlAudioBackend::voiceOf(unsigned id) const {
    // Voices that have never been used carry id 0, so it must not be searched for.
    if (id == 0)
        return -1;
    for (size_t i = 0; i < m_voices.size(); ++i)
        if (m_voices[i].id == id)
            return isSounding(m_voices[i].source) ? static_cast<int>(i) : -1;
    return -1;
}

void OpenAlAudioBackend::applyVoiceGain(const Voice& voice) const {
    // The two gains multiply: an effect started at 0.5 under an effects volume of 0.5 plays at
    // 0.25.
    alSourcef(voice.source, AL_GAIN, voice.gain * m_effectsVolume);
}

void OpenAlAudioBackend::forEachVoiceIn(int state, void (*change)(unsigned)) const {
    for (const Voice& voice : m_voices)
        if (sourceState(voice.source) == state)
            change(voice.source);
}

void OpenAlAudioBackend::stopEffect(unsigned id) {
    int voice = voiceOf(id);
    if (voice >= 0)
        alSourceStop(m_voices[voice].source);
}

void OpenAlAudioBackend::pauseEffect(unsigned id) {
    int voice = voiceOf(id);
    if (voice >= 0 && sourceState(m_voices[voice].source) == AL_PLAYING)
        alSourcePause(m_voices[voice].source);
}

void OpenAlAudioBackend::resumeEffect(unsigned id) {
    int voice = voiceOf(id);
    if (voice >= 0 && sourceState(m_voices[voice].source) == AL_PAUSED)
        alSourcePlay(m_voices[voice].source);
}

// One pass handles one state, so paused voices need a second pass to be stopped too.
void OpenAlAudioBackend::stopAllEffects() {
    forEachVoiceIn(AL_PLAYING, stopSource);
    forEachVoiceIn(AL_PAUSED, stopSource);
}

void OpenAlAudioBackend::pauseAllEffects() {
    forEachVoiceIn(AL_PLAYING, pauseSource);
}

// Also resumes voices that were paused one by one through pauseEffect().
void OpenAlAudioBackend::resumeAllEffects() {
    forEachVoiceIn(AL_PAUSED, playSource);
}

void OpenAlAudioBackend::preloadEffect(const std::string& file) {
    buffer(file);
}

void OpenAlAudioBackend::unloadEffect(const std::string& file) {
    auto found = m_buffers.find(file);
    if (found == m_buffers.end())
        return;
    // Finished voices are checked as well, since a source keeps its buffer attached after it has
    // played out.
    for (const Voice& voice : m_voices) {
        ALint attached = 0;
        alGetSourcei(voice.source, AL_BUFFER, &attached);
        if (static_cast<unsigned>(attached) == found->second) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &found->second);
    m_buffers.erase(found);
}

void OpenAlAudioBackend::setEffectsVolume(float volume) {
    // Kept for effects started later, while the loop changes those already sounding.
    m_effectsVolume = volume;
    for (const Voice& voice : m_voices)
        applyVoiceGain(voice);
}

} // namespace kite
