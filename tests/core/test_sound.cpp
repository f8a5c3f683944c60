/*
 * Checks the sound player through a recording audio backend: each test drives hSound directly or
 * flips the saved sound option, then reads the recorded events by kind. The player is a shared
 * object holding the on/off switch and the remembered track, and both influence what a later start
 * does. Switching the option on also consults the current play state to choose the music, so tests
 * set that state before saving.
 */
#include "test_game_control_fixture.h"

#include <algorithm>

namespace {

class SoundTest : public GameControlTest {
protected:
    // Filters the log by kind and keeps the recorded order, so results can be compared as whole
    // lists. It reads without clearing; a test that wants only later events calls takeEvents
    // first.
    std::vector<std::string> events(const char* kind) const
    {
        std::vector<std::string> paths;
        for (const auto& event : m_audio->events()) {
            if (event.kind == kind) {
                paths.push_back(event.path);
            }
        }
        return paths;
    }
    // Puts the game in `state` and flips the switch as the options dialog does.
    void switchSound(_nowPlayGameKind state, bool on)
    {
        // The state has to be set before the save, because saving the option picks the music from
        // it at once.
        control().m_nowPlayGameKind = state;
        control().etcGameData_Save(eSaveKind_SoundOption, on ? 1 : 0);
    }
};

// The instance is fetched twice on purpose: a second fetch must not add a second set of preloads.
TEST_F(SoundTest, PreloadsBothTracksAndTwelveEffectsOnce)
{
    hSound::sharedInstand();
    hSound::sharedInstand();
    EXPECT_EQ(events("preload-music"), (std::vector<std::string>{"sound/01.ogg", "sound/02.ogg"}));
    const auto effects = events("preload-effect");
    EXPECT_EQ(effects.size(), 12u);
    EXPECT_NE(std::find(effects.begin(), effects.end(), "sound/13.wav"), effects.end());
    EXPECT_NE(std::find(effects.begin(), effects.end(), "sound/10.ogg"), effects.end());
}

// A start is skipped only if the track is both remembered and still playing. That is why the three
// recorded plays are 01, 02 and 02 again after the stop, while the repeated 01 adds none.
TEST_F(SoundTest, TheSameTrackIsNotRestartedAnotherOneReplacesIt)
{
    hSound& sound = *hSound::sharedInstand();
    sound.Sound_StartBg("sound/01.ogg");
    sound.Sound_StartBg("sound/01.ogg");
    EXPECT_EQ(events("play-music").size(), 1u);
    EXPECT_TRUE(events("stop-music").empty());

    sound.Sound_StartBg("sound/02.ogg");
    EXPECT_EQ(events("stop-music").size(), 1u);
    EXPECT_EQ(m_audio->currentMusic(), "sound/02.ogg");
    EXPECT_EQ(sound.m_currentBgm, "sound/02.ogg");
    ASSERT_FALSE(m_audio->events().empty());
    EXPECT_TRUE(m_audio->events().back().loop);

    // Stopped, the track stays remembered and starting it again plays it from the top.
    sound.Sound_StopBg();
    EXPECT_EQ(sound.m_currentBgm, "sound/02.ogg");
    sound.Sound_StartBg("sound/02.ogg");
    EXPECT_EQ(events("play-music").size(), 3u);
    EXPECT_TRUE(m_audio->isMusicPlaying());
}

// Requests made while the switch is off are dropped, not queued: turning it on here brings back
// neither the effect nor the track, and only the effect asked for afterwards is heard.
TEST_F(SoundTest, SwitchedOffNothingPlaysAndNoTrackIsRemembered)
{
    hSound& sound = *hSound::sharedInstand();
    sound.m_bSoundOn = false;
    sound.Sound_Effect("sound/03.ogg");
    sound.Sound_StartBg("sound/01.ogg");
    EXPECT_TRUE(events("play-effect").empty());
    EXPECT_TRUE(events("play-music").empty());
    EXPECT_EQ(sound.m_currentBgm, "");
    sound.m_bSoundOn = true;
    sound.Sound_Effect("sound/04.ogg");
    EXPECT_EQ(events("play-effect"), std::vector<std::string>{"sound/04.ogg"});
}

TEST_F(SoundTest, OffDuringAGameStopsTheMusicOnRestartsTheGameTrack)
{
    hSound& sound = *hSound::sharedInstand();
    control().m_nowPlayGameKind = eNowPlay_SpiderClassic;
    sound.Sound_StartBg("sound/02.ogg");

    switchSound(eNowPlay_SpiderClassic, false);
    EXPECT_FALSE(m_audio->isMusicPlaying());
    sound.Sound_Effect("sound/06.ogg");
    EXPECT_TRUE(events("play-effect").empty());
    EXPECT_EQ(value(readPlist("etcGameData.txt"), "eSaveKind_SoundOption"), "0");

    // Empties the log, which still holds the first start of the game track and would otherwise
    // give two entries below.
    m_audio->takeEvents();
    switchSound(eNowPlay_SpiderClassic, true);
    EXPECT_EQ(events("play-music"), std::vector<std::string>{"sound/02.ogg"});
    EXPECT_TRUE(m_audio->isMusicPlaying());
}

// Menus below the main one and stage selection start nothing, while classic, stage and two-player
// games share one track.
TEST_F(SoundTest, OnStartsTheMusicOfThePlayStateOnly)
{
    struct Case {
        _nowPlayGameKind state;
        const char* music; // nullptr: nothing starts
    };
    const Case cases[] = {
        {eNowPlay_MainMenu, "sound/01.ogg"},
        {eNowPlay_SolitaireMenu, nullptr},
        {eNowPlay_SpiderStageSelect, nullptr},
        {eNowPlay_None, nullptr},
        {eNowPlay_SolitaireClassic, "sound/02.ogg"},
        {eNowPlay_SolitaireMulti, "sound/02.ogg"},
        {eNowPlay_FreecellStage, "sound/02.ogg"},
        {eNowPlay_FreecellMulti, "sound/02.ogg"},
        {eNowPlay_SpiderMulti, "sound/02.ogg"},
    };
    for (const auto& c : cases) {
        // Each case starts from silence, so music left by the previous case cannot hide a missing
        // start; the events of switching off are then discarded.
        switchSound(c.state, false);
        m_audio->takeEvents();
        switchSound(c.state, true);
        const auto played = events("play-music");
        if (c.music == nullptr) {
            EXPECT_TRUE(played.empty()) << "state " << c.state;
        } else {
            EXPECT_EQ(played, std::vector<std::string>{c.music}) << "state " << c.state;
        }
        EXPECT_TRUE(hSound::sharedInstand()->m_bSoundOn);
    }
}

// The stored 0 is in place before the player is fetched here, so its first start request is
// already refused. Switching on must then start the menu track without another request.
TEST_F(SoundTest, SoundOffAtLaunchKeepsTheMainMenuSilentUntilSwitchedOn)
{
    writePlist("etcGameData.txt", {{"eSaveKind_SoundOption", "0"}});
    control().m_nowPlayGameKind = eNowPlay_MainMenu;
    hSound::sharedInstand()->Sound_StartBg("sound/01.ogg");
    EXPECT_TRUE(events("play-music").empty());
    switchSound(eNowPlay_MainMenu, true);
    EXPECT_EQ(events("play-music"), std::vector<std::string>{"sound/01.ogg"});
}

} // namespace
