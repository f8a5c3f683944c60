#pragma once
// Music and effects through SDL_mixer: the music on its own looping stream, effects mixed over it
// on several channels. With no audio device the game runs silent and the music state stays exact.
#include <map>
#include <string>

#include "engine/Audio.h"
#include "engine/sdl/SdlHandles.h"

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
    bool hasDevice() const { return m_device; }
    const std::string& currentMusic() const { return m_currentMusic; }
    // Decoded sounds held in memory (music and effects).
    std::size_t loadedSoundCount() const { return m_music.size() + m_effects.size(); }
    // Effects sounding now.
    int playingEffectCount() const;

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);

    bool m_device = false;
    bool m_openTried = false;
    std::map<std::string, MusicHandle> m_music;
    std::map<std::string, ChunkHandle> m_effects;
    std::string m_currentMusic;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    bool m_musicLoops = false;
};

} // namespace engine::sdl
