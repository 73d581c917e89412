// The SDL2_mixer backend. Samples and pieces are loaded on first use and kept until
// unloaded; effect ids map to the channel they started on, checked before each use so
// that a finished id never touches the effect that took its channel over.
#include "audio/SdlAudioBackend.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace kite {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kMixingChannels = 32;

int mixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

#if defined(__linux__) && !defined(__ANDROID__)
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines to stderr while SDL probes for a device, a dozen of them
// on a machine without a sound card; SDL's error already says what failed, so the
// library's chatter is turned off. ALSA is looked up at run time because SDL itself
// loads it that way and the game must start on machines that lack it.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (alsa == nullptr)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr)
        setHandler(&ignoreAlsaMessage);
    // Left loaded on purpose: unloading would drop the handler SDL's own handle relies on.
}
#else
void quietAlsa() {}
#endif

// SDL is shared with the desktop window: it shuts down once neither uses it.
void quitAudio() {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        log("AudioEngine: no OGG Vorbis decoder (%s); only WAV files will play", Mix_GetError());
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kChannels, kBufferFrames) != 0) {
        error = std::string("Mix_OpenAudio: ") + Mix_GetError();
        quitAudio();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    int channels = Mix_AllocateChannels(kMixingChannels);
    backend->m_channelIds.assign(static_cast<size_t>(channels), 0);
    backend->m_channelGains.assign(static_cast<size_t>(channels), 1.0f);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : m_chunks)
        Mix_FreeChunk(entry.second);
    for (auto& entry : m_music)
        Mix_FreeMusic(entry.second);
    Mix_CloseAudio();
    quitAudio();
}

void SdlAudioBackend::logOnce(const std::string& file, const std::string& message) {
    if (m_reported.insert(file).second)
        log("AudioEngine: %s", message.c_str());
}

std::string SdlAudioBackend::locate(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty())
        logOnce(file, "cannot find '" + file + "'; it will not play");
    return path;
}

template <class Sound, class Load>
Sound* SdlAudioBackend::cachedSound(std::unordered_map<std::string, Sound*>& cache, const std::string& file,
                                    const char* what, Load load) {
    auto found = cache.find(file);
    if (found != cache.end())
        return found->second;
    if (m_reported.count(file))
        return nullptr;
    std::string path = locate(file);
    if (path.empty())
        return nullptr;
    Sound* loaded = load(path);
    if (!loaded) {
        logOnce(file, std::string("cannot load ") + what + " '" + path + "': " + Mix_GetError());
        return nullptr;
    }
    cache[file] = loaded;
    return loaded;
}

Mix_Music* SdlAudioBackend::music(const std::string& file) {
    return cachedSound(m_music, file, "music",
                       [](const std::string& path) { return Mix_LoadMUS(path.c_str()); });
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& file) {
    return cachedSound(m_chunks, file, "effect", [](const std::string& path) {
        // The mixer's own file loader leaks its file handle when decoding fails.
        SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* loaded = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
        if (source)
            SDL_RWclose(source);
        return loaded;
    });
}

void SdlAudioBackend::preloadMusic(const std::string& file) {
    music(file);
}

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_HaltMusic();
    m_musicFile = file;
    Mix_Music* piece = music(file);
    if (!piece)
        return;
    if (Mix_PlayMusic(piece, loop ? -1 : 0) != 0) {
        logOnce(file, "cannot play music '" + file + "': " + Mix_GetError());
        return;
    }
    // A pause asked before belongs to the piece it stopped, not to this one.
    Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (!releaseData)
        return;
    auto found = m_music.find(m_musicFile);
    if (found != m_music.end()) {
        Mix_FreeMusic(found->second);
        m_music.erase(found);
    }
}

void SdlAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

void SdlAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

unsigned SdlAudioBackend::playEffect(const EffectRequest& request) {
    Mix_Chunk* sample = chunk(request.file);
    if (!sample)
        return 0;
    // The channel's volume and panning are set before it starts, so its first buffer is
    // not mixed at whatever the channel's last effect left.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= static_cast<int>(m_channelIds.size())) {
        // Every channel is busy: the effect is dropped, as a crowded mixer would.
        return 0;
    }
    m_channelGains[channel] = request.gain;
    applyChannelVolume(channel);
    float pan = std::clamp(request.pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(255 * std::min(1.0f, 1.0f - pan));
    auto right = static_cast<Uint8>(255 * std::min(1.0f, 1.0f + pan));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, sample, request.loop ? -1 : 0) != channel) {
        logOnce(request.file, "cannot play effect '" + request.file + "': " + Mix_GetError());
        return 0;
    }
    unsigned id = ++m_lastEffectId;
    m_channelIds[channel] = id;
    return id;
}

int SdlAudioBackend::channelOf(unsigned id) const {
    if (id == 0)
        return -1;
    for (size_t channel = 0; channel < m_channelIds.size(); ++channel)
        if (m_channelIds[channel] == id)
            return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    return -1;
}

void SdlAudioBackend::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixerVolume(m_channelGains[channel] * m_effectsVolume));
}

void SdlAudioBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_Pause(channel);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_Resume(channel);
}

void SdlAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
}

void SdlAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudioBackend::preloadEffect(const std::string& file) {
    chunk(file);
}

void SdlAudioBackend::unloadEffect(const std::string& file) {
    auto found = m_chunks.find(file);
    if (found == m_chunks.end())
        return;
    for (size_t channel = 0; channel < m_channelIds.size(); ++channel)
        if (Mix_GetChunk(static_cast<int>(channel)) == found->second)
            Mix_HaltChannel(static_cast<int>(channel));
    Mix_FreeChunk(found->second);
    m_chunks.erase(found);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    for (size_t channel = 0; channel < m_channelIds.size(); ++channel)
        applyChannelVolume(static_cast<int>(channel));
}

} // namespace kite
