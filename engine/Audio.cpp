#include "engine/Audio.h"

namespace engine {

namespace {
std::shared_ptr<AudioEngine>& installedAudio()
{
    // Created on first use, so code running during static initialization can already ask for it.
    static std::shared_ptr<AudioEngine> audio = std::make_shared<RecordingAudioEngine>();
    return audio;
}
} // namespace

void RecordingAudioEngine::preloadMusic(const std::string& path)
{
    m_events.push_back({"preload-music", path, false});
}

void RecordingAudioEngine::preloadEffect(const std::string& path)
{
    m_events.push_back({"preload-effect", path, false});
}

void RecordingAudioEngine::playMusic(const std::string& path, bool loop)
{
    m_events.push_back({"play-music", path, loop});
    // Kept after a stop, so later pause, resume and stop events still name the last track.
    m_currentMusic = path;
    m_musicPlaying = true;
    m_musicPaused = false;
}

void RecordingAudioEngine::pauseMusic()
{
    m_events.push_back({"pause-music", m_currentMusic, false});
    // Pausing twice keeps the first pause's track for the resume.
    m_musicPaused = m_musicPaused || m_musicPlaying;
    m_musicPlaying = false;
}

void RecordingAudioEngine::resumeMusic()
{
    m_events.push_back({"resume-music", m_currentMusic, false});
    // Only music that was paused comes back; stopped music stays stopped.
    m_musicPlaying = m_musicPaused;
    m_musicPaused = false;
}

void RecordingAudioEngine::stopMusic()
{
    m_events.push_back({"stop-music", m_currentMusic, false});
    m_musicPlaying = false;
    m_musicPaused = false;
}

void RecordingAudioEngine::playEffect(const std::string& path)
{
    m_events.push_back({"play-effect", path, false});
}

void RecordingAudioEngine::stopAllEffects()
{
    m_events.push_back({"stop-effects", {}, false});
}

std::vector<AudioEvent> RecordingAudioEngine::takeEvents()
{
    std::vector<AudioEvent> events;
    // Leaves the log empty, so the next call returns only what happened since this one.
    events.swap(m_events);
    return events;
}

void setAudioEngine(std::shared_ptr<AudioEngine> audio)
{
    // Null brings back a fresh recording engine. A reference from audioEngine() may dangle after
    // this; audioEngineShared() keeps the old engine alive.
    installedAudio() = audio ? std::move(audio) : std::make_shared<RecordingAudioEngine>();
}

AudioEngine& audioEngine()
{
    return *installedAudio();
}

std::shared_ptr<AudioEngine> audioEngineShared()
{
    return installedAudio();
}

} // namespace engine
