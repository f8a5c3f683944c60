#pragma once
// Music and effects through SDL's own sound device: the music decoded as it plays, effects mixed
// over it on several channels. With no audio device the game runs silent and the music state stays exact.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/sdl/SoundMixer.h"

namespace engine::sdl {

class SdlAudioEngine : public AudioEngine {
public:
    static constexpr int kEffectChannels = 16;

    enum class Open { Now, Later };
    // Later leaves the device closed until openDevice(): finding out that a machine has no sound
    // takes SDL a tenth of a second, which must not hold back the first frame.
    explicit SdlAudioEngine(Open when = Open::Now);
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void playEffect(const std::string& path) override;
    void stopAllEffects() override;

    // Opens the device once; music asked for while it was closed starts (or waits paused) now.
    void openDevice();
    // False when no device opened: everything is accepted and nothing is heard.
    bool hasDevice() const { return m_device != 0; }
    const std::string& currentMusic() const { return m_currentMusic; }
    // Decoded sounds held in memory (music and effects).
    std::size_t loadedSoundCount() const { return m_music.size() + m_effects.size(); }
    // Effects sounding now.
    int playingEffectCount() const;
    // What the mixer does with the music now: a track on, not paused and not at its end.
    bool isMusicAudible() const;

private:
    // The path's file, when the device is open and the file plays.
    std::string music(const std::string& path);
    const SoundClip* effect(const std::string& path);
    void startMusic(const std::string& fullPath, bool loop);

    SDL_AudioDeviceID m_device = 0;
    bool m_openTried = false;
    int m_rate = 0;
    // Reached from the device's thread while it is open: only under its lock.
    SoundMixer m_mixer{kEffectChannels};
    std::map<std::string, std::string> m_music; // the tracks found playable, by name
    std::map<std::string, std::unique_ptr<SoundClip>> m_effects;
    std::string m_currentMusic;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_musicLoops = false;
};

} // namespace engine::sdl
