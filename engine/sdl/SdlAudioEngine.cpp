#include "engine/sdl/SdlAudioEngine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "engine/Files.h"
#include "engine/sdl/SoundFiles.h"

namespace engine::sdl {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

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

// The device's own thread asks for each piece of sound here.
void SDLCALL fillSound(void* mixer, Uint8* stream, int length)
{
    static_cast<SoundMixer*>(mixer)->mix(
        reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t)));
}

// Holds the device's thread off the mixer for a scope.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device)
        : m_device(device)
    {
        if (m_device != 0) {
            SDL_LockAudioDevice(m_device);
        }
    }
    ~DeviceLock()
    {
        if (m_device != 0) {
            SDL_UnlockAudioDevice(m_device);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

// 16-bit stereo at the game's rate whatever the hardware takes: SDL converts for it.
SDL_AudioDeviceID openSoundDevice(SoundMixer& mixer)
{
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return 0;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kChunkFrames;
    wanted.callback = fillSound;
    wanted.userdata = &mixer;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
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
    m_device = openSoundDevice(m_mixer);
    if (m_device == 0) {
        std::cerr << "orvanta: no sound device, sound is off\n";
        return;
    }
    m_rate = kFrequency;
    if (m_musicPlaying || m_musicPaused) {
        const bool paused = m_musicPaused;
        const std::string track = music(m_currentMusic);
        if (!track.empty()) {
            startMusic(track, m_musicLoops);
            if (paused) {
                const DeviceLock lock(m_device);
                m_mixer.setMusicPaused(true);
            }
        }
    }
    SDL_PauseAudioDevice(m_device, 0);
}

SdlAudioEngine::~SdlAudioEngine()
{
    if (m_device == 0) {
        return;
    }
    // Closing waits for the device's thread: nothing reads the clips or the track after it.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioEngine::music(const std::string& path)
{
    if (m_device == 0) {
        return {};
    }
    auto found = m_music.find(path);
    if (found != m_music.end()) {
        return found->second;
    }
    const std::string fullPath = Files::instance().fullPathForAsset(path);
    if (!isPlayableMusic(fullPath)) {
        return {}; // a missing or unreadable file stays silent
    }
    return m_music.emplace(path, fullPath).first->second;
}

const SoundClip* SdlAudioEngine::effect(const std::string& path)
{
    if (m_device == 0) {
        return nullptr;
    }
    auto found = m_effects.find(path);
    if (found != m_effects.end()) {
        return found->second.get();
    }
    std::unique_ptr<SoundClip> loaded = loadSoundClip(Files::instance().fullPathForAsset(path), m_rate);
    if (!loaded) {
        return nullptr;
    }
    return m_effects.emplace(path, std::move(loaded)).first->second.get();
}

void SdlAudioEngine::startMusic(const std::string& fullPath, bool loop)
{
    std::unique_ptr<MusicSource> track = openMusic(fullPath, m_rate, loop);
    std::unique_ptr<MusicSource> before;
    {
        const DeviceLock lock(m_device);
        before = track ? m_mixer.playMusic(std::move(track)) : m_mixer.stopMusic();
    }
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
    if (m_device != 0) {
        startMusic(music(path), loop);
    }
}

void SdlAudioEngine::pauseMusic()
{
    // Pausing paused music keeps it resumable: the background may come over a paused game.
    m_musicPaused = m_musicPaused || isMusicPlaying();
    m_musicPlaying = false;
    const DeviceLock lock(m_device);
    m_mixer.setMusicPaused(true);
}

void SdlAudioEngine::resumeMusic()
{
    // Only music that was paused comes back; stopped music stays stopped.
    m_musicPlaying = m_musicPaused;
    m_musicPaused = false;
    if (m_musicPlaying) {
        const DeviceLock lock(m_device);
        m_mixer.setMusicPaused(false);
    }
}

void SdlAudioEngine::stopMusic()
{
    m_musicPlaying = false;
    m_musicPaused = false;
    std::unique_ptr<MusicSource> before;
    const DeviceLock lock(m_device);
    before = m_mixer.stopMusic();
}

bool SdlAudioEngine::isMusicPlaying() const
{
    // A track played once ends by itself; a looping one, or one with no device to end it, does not.
    if (m_musicPlaying && m_device != 0 && !m_musicLoops && m_music.contains(m_currentMusic)) {
        const DeviceLock lock(m_device);
        return m_mixer.hasMusic();
    }
    return m_musicPlaying;
}

bool SdlAudioEngine::isMusicAudible() const
{
    const DeviceLock lock(m_device);
    return m_mixer.hasMusic() && !m_mixer.isMusicPaused();
}

void SdlAudioEngine::playEffect(const std::string& path)
{
    if (const SoundClip* sound = effect(path)) {
        const DeviceLock lock(m_device);
        m_mixer.playEffect(sound);
    }
}

void SdlAudioEngine::stopAllEffects()
{
    const DeviceLock lock(m_device);
    m_mixer.stopEffects();
}

int SdlAudioEngine::playingEffectCount() const
{
    const DeviceLock lock(m_device);
    return m_mixer.playingEffects();
}

} // namespace engine::sdl
