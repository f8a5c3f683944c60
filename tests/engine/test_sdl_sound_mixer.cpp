// The mixer under the sound device: what it adds, where it clips, and how tracks and channels
// come and go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sdl/SoundMixer.h"

namespace {

using engine::sdl::MusicSource;
using engine::sdl::SoundClip;
using engine::sdl::SoundMixer;

// A track of `frames` frames whose left sample counts up from 1 and whose right is its negative.
class CountingTrack : public MusicSource {
public:
    explicit CountingTrack(std::size_t frames)
        : m_frames(frames)
    {
    }
    std::size_t read(std::int16_t* stereo, std::size_t frames) override
    {
        std::size_t done = 0;
        for (; done < frames && m_next < m_frames; ++done, ++m_next) {
            stereo[done * 2] = static_cast<std::int16_t>(m_next + 1);
            stereo[done * 2 + 1] = static_cast<std::int16_t>(-static_cast<int>(m_next + 1));
        }
        return done;
    }

private:
    std::size_t m_frames;
    std::size_t m_next = 0;
};

std::vector<std::int16_t> mixed(SoundMixer& mixer, std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

TEST(SoundMixer, AddsMusicAndEffectsAndClipsAtSixteenBits)
{
    const SoundClip mono{1, {100, 200, 30000}};
    const SoundClip stereo{2, {-5, 7, -32000, 1000, 20000, -20000}};
    SoundMixer mixer(4);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{0, 0, 0, 0})) << "nothing playing is silence";

    mixer.playMusic(std::make_unique<CountingTrack>(100));
    ASSERT_TRUE(mixer.playEffect(&mono));
    ASSERT_TRUE(mixer.playEffect(&stereo));
    ASSERT_TRUE(mixer.playEffect(&stereo));
    // frame 0: music 1/-1, mono 100 on both sides, stereo -5/7 twice
    // frame 1: music 2/-2, mono 200, stereo -32000/1000 twice: the left clips low
    // frame 2: music 3/-3, mono 30000, stereo 20000/-20000 twice: the left clips high
    // frame 3: only the music is left
    EXPECT_EQ(mixed(mixer, 4),
        (std::vector<std::int16_t>{
            1 + 100 - 10, -1 + 100 + 14, -32768, -2 + 200 + 2000, 32767, -3 + 30000 - 40000, 4, -4}));
    EXPECT_EQ(mixer.playingEffects(), 0) << "effects let their channel go at their end";
}

TEST(SoundMixer, AnEffectFindsAFreeChannelOrIsNotHeard)
{
    const SoundClip click{1, std::vector<std::int16_t>(10, 1)};
    const SoundClip empty{1, {}};
    SoundMixer mixer(3);
    EXPECT_FALSE(mixer.playEffect(nullptr));
    EXPECT_FALSE(mixer.playEffect(&empty));
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_TRUE(mixer.playEffect(&click)) << channel;
    }
    EXPECT_FALSE(mixer.playEffect(&click)) << "every channel busy";
    EXPECT_EQ(mixer.playingEffects(), 3);
    EXPECT_EQ(mixed(mixer, 1)[0], 3);
    mixer.stopEffects();
    EXPECT_EQ(mixer.playingEffects(), 0);
    EXPECT_EQ(mixed(mixer, 1)[0], 0) << "stopped effects are silent at once";
    EXPECT_TRUE(mixer.playEffect(&click));
}

TEST(SoundMixer, PausedMusicWaitsWhereItWasAndAnEndedTrackIsGone)
{
    SoundMixer mixer(1);
    EXPECT_FALSE(mixer.hasMusic());
    mixer.playMusic(std::make_unique<CountingTrack>(5));
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{1, -1, 2, -2}));
    mixer.setMusicPaused(true);
    EXPECT_TRUE(mixer.hasMusic());
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{0, 0, 0, 0})) << "paused";
    mixer.setMusicPaused(false);
    // Three frames left: the rest of the piece is silence and the track has ended.
    EXPECT_EQ(mixed(mixer, 4), (std::vector<std::int16_t>{3, -3, 4, -4, 5, -5, 0, 0}));
    EXPECT_FALSE(mixer.hasMusic());

    mixer.playMusic(std::make_unique<CountingTrack>(50));
    EXPECT_TRUE(mixer.hasMusic()) << "a new track after an ended one";
    auto before = mixer.playMusic(std::make_unique<CountingTrack>(50));
    EXPECT_NE(before, nullptr) << "the replaced track is handed back";
    EXPECT_NE(mixer.stopMusic(), nullptr);
    EXPECT_FALSE(mixer.hasMusic());
    mixer.setMusicPaused(true);
    EXPECT_FALSE(mixer.isMusicPaused()) << "no track, nothing to pause";
}

TEST(SoundMixer, ALongRequestIsMixedWhole)
{
    // Longer than the mixer's own pieces: the music runs on across them without a gap.
    SoundMixer mixer(1);
    mixer.playMusic(std::make_unique<CountingTrack>(10000));
    const std::vector<std::int16_t> out = mixed(mixer, 5000);
    for (std::size_t frame = 0; frame < 5000; ++frame) {
        ASSERT_EQ(out[frame * 2], static_cast<std::int16_t>(frame + 1)) << frame;
    }
}

} // namespace
