/*
 * Sums the music and every sounding effect into 32-bit totals, then narrows them to 16-bit stereo.
 * The play and stop methods only set what sounds; mix moves each source forward, frees a voice
 * when its clip runs out and marks the music ended when a read comes up short. Both sides use the
 * same voices and music state with no lock here, so calls from different threads must be
 * serialised by the caller.
 */
#include "engine/sdl/SoundMixer.h"

#include <algorithm>
#include <limits>

namespace engine::sdl {

namespace {
// The device asks for about this much at a time; larger requests are mixed in pieces.
constexpr std::size_t kPieceFrames = 2048;
} // namespace

// Both buffers hold one piece of two samples per frame and keep that size, which is why mix splits
// longer requests. A negative channel count gives no voices, and playEffect then returns false.
SoundMixer::SoundMixer(int effectChannels)
    : m_voices(static_cast<std::size_t>(std::max(0, effectChannels)))
    , m_sum(kPieceFrames * 2)
    , m_musicBuffer(kPieceFrames * 2)
{
}

void SoundMixer::mix(std::int16_t* stereo, std::size_t frames)
{
    while (frames > 0) {
        const std::size_t piece = std::min(frames, kPieceFrames);
        std::fill(m_sum.begin(), m_sum.begin() + static_cast<std::ptrdiff_t>(piece * 2), 0);
        if (m_music && !m_musicEnded && !m_musicPaused) {
            const std::size_t got = m_music->read(m_musicBuffer.data(), piece);
            for (std::size_t index = 0; index < got * 2; ++index) {
                m_sum[index] += m_musicBuffer[index];
            }
            // A track that ends exactly on a piece boundary is marked ended one piece later, when
            // the read returns 0.
            m_musicEnded = got < piece;
        }
        for (Voice& voice : m_voices) {
            if (voice.clip == nullptr) {
                continue;
            }
            const SoundClip& clip = *voice.clip;
            // playEffect refuses empty clips and finished voices are reset below, so voice.frame
            // stays under clip.frames() and the unsigned subtraction cannot wrap.
            const std::size_t count = std::min(piece, clip.frames() - voice.frame);
            const std::int16_t* source = clip.samples.data() + voice.frame * static_cast<std::size_t>(clip.channels);
            for (std::size_t frame = 0; frame < count; ++frame) {
                // A mono effect sounds on both sides.
                const std::int16_t left = source[frame * static_cast<std::size_t>(clip.channels)];
                const std::int16_t right = clip.channels > 1 ? source[frame * 2 + 1] : left;
                m_sum[frame * 2] += left;
                m_sum[frame * 2 + 1] += right;
            }
            voice.frame += count;
            if (voice.frame >= clip.frames()) {
                voice = {};
            }
        }
        for (std::size_t index = 0; index < piece * 2; ++index) {
            // Clamping waits until all sources are added, so opposite peaks can cancel first.
            // 30000 + 10000 gives 40000, stored as 32767 instead of wrapping to a negative sample.
            stereo[index] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
                m_sum[index], std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
        }
        stereo += piece * 2;
        frames -= piece;
    }
}

bool SoundMixer::playEffect(const SoundClip* clip)
{
    if (clip == nullptr || clip->frames() == 0 || clip->channels < 1 || clip->channels > 2) {
        return false;
    }
    const auto free = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& voice) { return !voice.clip; });
    if (free == m_voices.end()) {
        return false;
    }
    *free = {clip, 0};
    return true;
}

void SoundMixer::stopEffects()
{
    std::fill(m_voices.begin(), m_voices.end(), Voice{});
}

int SoundMixer::playingEffects() const
{
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& voice) { return voice.clip != nullptr; }));
}

std::unique_ptr<MusicSource> SoundMixer::playMusic(std::unique_ptr<MusicSource> music)
{
    // The swap leaves the previous track in the parameter, which is returned instead of being
    // destroyed here.
    std::swap(m_music, music);
    m_musicEnded = false;
    m_musicPaused = false;
    return music;
}

std::unique_ptr<MusicSource> SoundMixer::stopMusic()
{
    return playMusic(nullptr);
}

void SoundMixer::setMusicPaused(bool paused)
{
    m_musicPaused = paused && m_music != nullptr;
}

} // namespace engine::sdl
