#pragma once
// Background music on one looping channel and sound effects mixed over it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void playEffect(const std::string& path) = 0;
    virtual void stopAllEffects() = 0;
};

struct AudioEvent {
    std::string kind; // "preload-music", "preload-effect", "play-music", "pause-music", "resume-music", "stop-music",
                      // "play-effect", "stop-effects"
    std::string path;
    bool loop = false;
};

// No device: keeps the music state exactly and records every call.
class RecordingAudioEngine : public AudioEngine {
public:
    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override { return m_musicPlaying; }
    void playEffect(const std::string& path) override;
    void stopAllEffects() override;

    const std::string& currentMusic() const { return m_currentMusic; }
    const std::vector<AudioEvent>& events() const { return m_events; }
    std::vector<AudioEvent> takeEvents();

private:
    std::vector<AudioEvent> m_events;
    std::string m_currentMusic;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
};

void setAudioEngine(std::shared_ptr<AudioEngine> audio);
// Never null: a recording engine stands in until a backend installs its own.
AudioEngine& audioEngine();
std::shared_ptr<AudioEngine> audioEngineShared();

} // namespace engine
