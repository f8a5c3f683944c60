#pragma once
// Mixes one music stream and a fixed number of effect channels into 16-bit stereo, as the sound
// device asks for it. Plain code: the device's lock is the caller's business.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

// A decoded effect at the mixing rate: 16-bit samples, mono or interleaved stereo.
struct SoundClip {
    int channels = 1;
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Music decoded as it plays, so a long track is never held whole.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Up to `frames` stereo frames at the mixing rate; fewer only when the track has ended.
    virtual std::size_t read(std::int16_t* stereo, std::size_t frames) = 0;
};

class SoundMixer {
public:
    explicit SoundMixer(int effectChannels);

    // Fills `frames` stereo frames: the music and every sounding effect added, clipped to 16 bits.
    void mix(std::int16_t* stereo, std::size_t frames);

    // False when every channel is busy (the effect is not heard) or the clip is empty. The clip
    // must outlive its playing.
    bool playEffect(const SoundClip* clip);
    void stopEffects();
    int playingEffects() const;

    // The track that was on before, handed back so it is let go outside the device's lock.
    std::unique_ptr<MusicSource> playMusic(std::unique_ptr<MusicSource> music);
    std::unique_ptr<MusicSource> stopMusic();
    void setMusicPaused(bool paused);
    // A track is on and has not ended, paused or not.
    bool hasMusic() const { return m_music != nullptr && !m_musicEnded; }
    bool isMusicPaused() const { return m_musicPaused; }

private:
    struct Voice {
        const SoundClip* clip = nullptr;
        std::size_t frame = 0;
    };
    std::vector<Voice> m_voices;
    std::unique_ptr<MusicSource> m_music;
    bool m_musicEnded = false;
    bool m_musicPaused = false;
    std::vector<std::int32_t> m_sum;
    std::vector<std::int16_t> m_musicBuffer;
};

} // namespace engine::sdl
