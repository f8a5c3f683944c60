// The SDL audio engine, with a (silent) dummy device and with no device at all.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/sdl/SdlAudioEngine.h"

namespace {

enum class Device { Dummy, None };

// Runs each test once with SDL's dummy driver and once with a driver name SDL does not know. The
// engine must report the same music state both ways, so a test asks `hasDevice()` only where the
// result depends on real mixing.
class SdlAudioTest : public EngineTest, public ::testing::WithParamInterface<Device> {
protected:
    // SDL reads SDL_AUDIODRIVER when its audio starts, so the variable has to be set before the
    // engine is constructed.
    void SetUp() override
    {
        EngineTest::SetUp();
        if (const char* previous = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string, because the `setenv` below may invalidate the pointer `getenv`
            // returned.
            m_previousDriver = previous;
        }
        // An unknown driver is what a machine without sound looks like to SDL.
        setenv("SDL_AUDIODRIVER", GetParam() == Device::Dummy ? "dummy" : "no-such-device", 1);
        m_audio = std::make_unique<engine::sdl::SdlAudioEngine>();
    }
    void TearDown() override
    {
        // The engine goes first, while the driver it was opened with is still the one named in the
        // environment.
        m_audio.reset();
        if (m_previousDriver) {
            setenv("SDL_AUDIODRIVER", m_previousDriver->c_str(), 1);
        } else {
            // An empty optional means the variable was not set at all, which differs from being
            // set to an empty string.
            unsetenv("SDL_AUDIODRIVER");
        }
        EngineTest::TearDown();
    }

    // Held by pointer so that a test can destroy it early and build an engine of its own.
    std::unique_ptr<engine::sdl::SdlAudioEngine> m_audio;
    std::optional<std::string> m_previousDriver;
};

TEST_P(SdlAudioTest, OpensTheDeviceOnlyWhenThereIsOne)
{
    EXPECT_EQ(m_audio->hasDevice(), GetParam() == Device::Dummy);
}

// The steps run in order on one engine, so each expectation depends on those before it. Inserting
// or moving a step changes what the later ones must show.
TEST_P(SdlAudioTest, MusicStateFollowsPlayPauseResumeAndStop)
{
    enum class Op { Play1, Play2, Pause, Resume, Stop };
    struct Step {
        Op op;
        bool playing;
        // What `currentMusic()` must return after the step: empty before the first play, and kept
        // through pause and stop.
        const char* music;
    };
    const Step steps[] = {
        {Op::Resume, false, ""}, // nothing to resume yet
        {Op::Play1, true, "sound/01.ogg"},
        {Op::Pause, false, "sound/01.ogg"},
        {Op::Pause, false, "sound/01.ogg"}, // a second pause (background over a pause dialog) keeps it resumable
        {Op::Resume, true, "sound/01.ogg"},
        {Op::Stop, false, "sound/01.ogg"},
        {Op::Resume, false, "sound/01.ogg"}, // stopped music stays stopped
        {Op::Play2, true, "sound/02.ogg"},
        {Op::Play1, true, "sound/01.ogg"}, // a new track replaces the old one
        {Op::Stop, false, "sound/01.ogg"},
        {Op::Pause, false, "sound/01.ogg"},
        {Op::Resume, false, "sound/01.ogg"},
    };
    int index = 0;
    for (const Step& step : steps) {
        switch (step.op) {
        case Op::Play1:
            m_audio->playMusic("sound/01.ogg", true);
            break;
        case Op::Play2:
            m_audio->playMusic("sound/02.ogg", true);
            break;
        case Op::Pause:
            m_audio->pauseMusic();
            break;
        case Op::Resume:
            m_audio->resumeMusic();
            break;
        case Op::Stop:
            m_audio->stopMusic();
            break;
        }
        EXPECT_EQ(m_audio->isMusicPlaying(), step.playing) << "step " << index;
        EXPECT_EQ(m_audio->currentMusic(), step.music) << "step " << index;
        // Without a device only the reported state can be compared, since no mixer is running.
        if (m_audio->hasDevice()) {
            // What is heard matches what is reported.
            EXPECT_EQ(m_audio->isMusicAudible(), step.playing) << "mixer, step " << index;
        }
        ++index;
    }
}

TEST_P(SdlAudioTest, EffectsMixOverTheMusicOnSeveralChannels)
{
    m_audio->playMusic("sound/01.ogg", true);
    for (const char* effect : {"sound/07.ogg", "sound/08.ogg", "sound/09.ogg"}) {
        m_audio->playEffect(effect);
    }
    EXPECT_TRUE(m_audio->isMusicPlaying());
    // Three different sounds on three channels count as 3, and as 0 where nothing can play. The
    // count is taken straight after the starts, so the sounds must outlast that short gap.
    EXPECT_EQ(m_audio->playingEffectCount(), m_audio->hasDevice() ? 3 : 0);
    m_audio->stopAllEffects();
    EXPECT_EQ(m_audio->playingEffectCount(), 0);
    EXPECT_TRUE(m_audio->isMusicPlaying()) << "stopping the effects leaves the music alone";
}

TEST_P(SdlAudioTest, PreloadingDecodesEachFileOnceAndSkipsMissingOnes)
{
    m_audio->preloadMusic("sound/01.ogg");
    m_audio->preloadMusic("sound/01.ogg");
    m_audio->preloadEffect("sound/03.ogg");
    m_audio->preloadEffect("sound/13.wav");
    m_audio->preloadEffect("sound/no-such-sound.ogg");
    m_audio->playEffect("sound/03.ogg");
    // 01.ogg, 03.ogg and 13.wav make three. The repeated preload, the missing file and playing the
    // already loaded 03.ogg add nothing. With no device nothing is decoded at all.
    EXPECT_EQ(m_audio->loadedSoundCount(), m_audio->hasDevice() ? 3u : 0u);

    // A missing track still counts as the one playing, as on a silent machine.
    m_audio->playMusic("sound/no-such-track.ogg", true);
    EXPECT_TRUE(m_audio->isMusicPlaying());
    EXPECT_EQ(m_audio->currentMusic(), "sound/no-such-track.ogg");
}

TEST_P(SdlAudioTest, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes)
{
    struct Case {
        const char* before;
        bool pauseFirst;
        bool playingAfter;
    };
    const Case cases[] = {{"playing", false, true}, {"paused", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Removes the fixture's engine so that `later` is the one engine using SDL's audio. In the
        // second case it is already gone and this does nothing.
        m_audio.reset();
        engine::sdl::SdlAudioEngine later(engine::sdl::SdlAudioEngine::Open::Later);
        EXPECT_FALSE(later.hasDevice());
        // With no device yet the engine can only remember the request; `openDevice()` has to act
        // on it.
        later.playMusic("sound/01.ogg", true);
        if (c.pauseFirst) {
            later.pauseMusic();
        }
        later.openDevice();
        EXPECT_EQ(later.hasDevice(), GetParam() == Device::Dummy);
        EXPECT_EQ(later.isMusicPlaying(), c.playingAfter);
        if (later.hasDevice()) {
            EXPECT_EQ(later.isMusicAudible(), c.playingAfter) << "what is heard";
        }
        // A track paused before the device opened must stay silent on opening, yet remain
        // resumable. With no device it is reported as playing but is not audible.
        if (c.pauseFirst) {
            later.resumeMusic();
            EXPECT_TRUE(later.isMusicPlaying());
            EXPECT_EQ(later.isMusicAudible(), later.hasDevice()) << "a paused track resumes where it waited";
        }
        // A second call must leave the device state as the first one made it.
        later.openDevice(); // once only
        EXPECT_EQ(later.hasDevice(), GetParam() == Device::Dummy);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, SdlAudioTest, ::testing::Values(Device::Dummy, Device::None),
    [](const ::testing::TestParamInfo<Device>& info) {
        // These names end the test names, so they must be unique and hold only letters, digits and
        // underscores.
        return info.param == Device::Dummy ? std::string("DummyDevice") : std::string("NoDevice");
    });

// SDL's disk driver writes what the mixer plays to a file: what a player would hear.
class SdlAudioOutputTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time from writing to one file.
        m_file = (std::filesystem::temp_directory_path() / ("orvanta_audio_" + std::to_string(::getpid()) + ".raw"))
                     .string();
        // Sizes are measured from the start of the file, so output left by an earlier run would be
        // taken for new sound. Removing a file that does not exist is no error.
        std::filesystem::remove(m_file);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_file.c_str(), 1);
    }
    // The engine is a local of the test body, so it is destroyed before this runs and no longer
    // writes to the file. The driver is left at "dummy", not at its earlier value.
    void TearDown() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(m_file);
        EngineTest::TearDown();
    }

    // The loudest sample in the output written after `skipBytes`, once `bytes` more have come.
    int loudestSample(std::uintmax_t skipBytes, std::uintmax_t bytes) const
    {
        // Waits at most 200 x 25 ms = 5 seconds, then measures whatever has arrived.
        for (int attempt = 0; attempt < 200; ++attempt) {
            std::error_code error;
            // On failure `file_size` returns the largest possible value, which would pass the
            // comparison, so `error` must be checked too. The call comes first in the expression
            // because it sets `error`.
            if (std::filesystem::file_size(m_file, error) >= skipBytes + bytes && !error) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::ifstream in(m_file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(skipBytes));
        std::vector<std::int16_t> samples(bytes / 2);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(bytes));
        int loudest = 0;
        // A read may come up short, so `gcount()` decides how many samples are looked at. If the
        // file cannot be opened it is 0, and so is the result.
        for (std::streamsize index = 0; index < in.gcount() / 2; ++index) {
            // Widened to int before `abs`, because -32768 has no positive counterpart in 16 bits.
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[static_cast<std::size_t>(index)])));
        }
        return loudest;
    }
    std::uintmax_t written() const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(m_file, error);
        // The driver may not have created the file yet, which counts as nothing written.
        return error ? 0 : size;
    }

    std::string m_file;
};

TEST_F(SdlAudioOutputTest, MusicAndEffectsAreHeardAndStoppedMusicFallsSilent)
{
    engine::sdl::SdlAudioEngine audio;
    ASSERT_TRUE(audio.hasDevice()) << SDL_GetError();
    // 44100 frames a second x 4 bytes a frame (two channels of two bytes) = 176400 bytes, and a
    // quarter of that is 44100.
    constexpr std::uintmax_t kQuarterSecond = 44100 * 4 / 4; // 16-bit stereo

    audio.playMusic("sound/01.ogg", true);
    // `written()` is evaluated before the wait begins, so just the output that arrives from now on
    // is measured.
    EXPECT_GT(loudestSample(written(), kQuarterSecond), 1000) << "the music is not heard";

    audio.stopMusic();
    // What was already mixed still drains out; after it, silence.
    const std::uintmax_t afterStop = written() + kQuarterSecond;
    EXPECT_LT(loudestSample(afterStop, kQuarterSecond), 50) << "stopped music is still heard";

    audio.playEffect("sound/08.ogg");
    // The music has been stopped, so a loud sample here comes from the effect.
    EXPECT_GT(loudestSample(written(), kQuarterSecond), 1000) << "the effect is not heard";
}

} // namespace
