#include "engine/sdl/SdlAudioEngine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "engine/Files.h"

namespace engine::sdl {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;

// The sound libraries SDL tries in turn write their own complaints to standard error when a
// machine has no sound card; while the device is looked for they go nowhere.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
        }
        if (nowhere >= 0) {
            close(nowhere);
        }
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved = -1;
};

bool openMixer()
{
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
} // namespace

SdlAudioEngine::SdlAudioEngine(Open when)
{
    if (when == Open::Now) {
        openDevice();
    }
}

void SdlAudioEngine::openDevice()
{
    if (m_openTried) {
        return;
    }
    m_openTried = true;
    if (!openMixer()) {
        std::cerr << "orvanta: no sound device, sound is off\n";
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    m_device = true;
    if (m_musicPlaying || m_musicPaused) {
        const bool paused = m_musicPaused;
        if (Mix_Music* track = music(m_currentMusic)) {
            Mix_PlayMusic(track, m_musicLoops ? -1 : 1);
            if (paused) {
                Mix_PauseMusic();
            }
        }
    }
}

SdlAudioEngine::~SdlAudioEngine()
{
    if (!m_device) {
        return;
    }
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    m_music.clear();
    m_effects.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudioEngine::music(const std::string& path)
{
    if (!m_device) {
        return nullptr;
    }
    auto found = m_music.find(path);
    if (found != m_music.end()) {
        return found->second.get();
    }
    MusicHandle loaded(Mix_LoadMUS(Files::instance().fullPathForAsset(path).c_str()));
    if (!loaded) {
        return nullptr; // a missing or unreadable file stays silent
    }
    return m_music.emplace(path, std::move(loaded)).first->second.get();
}

Mix_Chunk* SdlAudioEngine::effect(const std::string& path)
{
    if (!m_device) {
        return nullptr;
    }
    auto found = m_effects.find(path);
    if (found != m_effects.end()) {
        return found->second.get();
    }
    ChunkHandle loaded(Mix_LoadWAV(Files::instance().fullPathForAsset(path).c_str()));
    if (!loaded) {
        return nullptr;
    }
    return m_effects.emplace(path, std::move(loaded)).first->second.get();
}

void SdlAudioEngine::preloadMusic(const std::string& path)
{
    music(path);
}

void SdlAudioEngine::preloadEffect(const std::string& path)
{
    effect(path);
}

void SdlAudioEngine::playMusic(const std::string& path, bool loop)
{
    m_currentMusic = path;
    m_musicPlaying = true;
    m_musicPaused = false;
    m_musicLoops = loop;
    if (Mix_Music* track = music(path)) {
        Mix_PlayMusic(track, loop ? -1 : 1);
    } else if (m_device) {
        Mix_HaltMusic();
    }
}

void SdlAudioEngine::pauseMusic()
{
    // Pausing paused music keeps it resumable: the background may come over a paused game.
    m_musicPaused = m_musicPaused || isMusicPlaying();
    m_musicPlaying = false;
    if (m_device) {
        Mix_PauseMusic();
    }
}

void SdlAudioEngine::resumeMusic()
{
    // Only music that was paused comes back; stopped music stays stopped.
    m_musicPlaying = m_musicPaused;
    m_musicPaused = false;
    if (m_device && m_musicPlaying) {
        Mix_ResumeMusic();
    }
}

void SdlAudioEngine::stopMusic()
{
    m_musicPlaying = false;
    m_musicPaused = false;
    if (m_device) {
        Mix_HaltMusic();
    }
}

bool SdlAudioEngine::isMusicPlaying() const
{
    // A track played once ends by itself; a looping one, or one with no device to end it, does not.
    if (m_musicPlaying && m_device && !m_musicLoops && m_music.contains(m_currentMusic)) {
        return Mix_PlayingMusic() != 0;
    }
    return m_musicPlaying;
}

void SdlAudioEngine::playEffect(const std::string& path)
{
    if (Mix_Chunk* sound = effect(path)) {
        Mix_PlayChannel(-1, sound, 0);
    }
}

void SdlAudioEngine::stopAllEffects()
{
    if (m_device) {
        Mix_HaltChannel(-1);
    }
}

int SdlAudioEngine::playingEffectCount() const
{
    return m_device ? Mix_Playing(-1) : 0;
}

} // namespace engine::sdl
