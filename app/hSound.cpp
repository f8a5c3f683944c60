/*
 * Builds one shared player on first use, preloading both tracks and every listed effect, and lets
 * a switch and a remembered track name decide what sounds. Starting an effect or a track checks
 * the switch first, while stopping and pausing go straight to the audio engine. Flipping the
 * switch on turns the play state into a track and starts it by the same path as any other music.
 */
#include "app/hSound.h"

#include "app/PlayState.h"

#include "engine/Audio.h"

namespace {

constexpr const char* kEffects[] = {
    "sound/03.ogg",
    "sound/04.ogg",
    "sound/05.ogg",
    "sound/06.ogg",
    "sound/07.ogg",
    "sound/08.ogg",
    "sound/09.ogg",
    "sound/10.ogg",
    "sound/11.ogg",
    "sound/12.ogg",
    "sound/13.wav",
    "sound/14.ogg",
};

engine::RefPtr<hSound>& instanceHolder()
{
    static engine::RefPtr<hSound> instance;
    return instance;
}

} // namespace

hSound* hSound::sharedInstand()
{
    auto& holder = instanceHolder();
    if (!holder) {
        holder = engine::RefPtr<hSound>(new hSound());
        holder->init();
    }
    return holder.get();
}

void hSound::destroyInstance()
{
    instanceHolder().reset();
}

bool hSound::init()
{
    m_currentBgm.clear();
    m_bSoundOn = true;
    auto& audio = engine::audioEngine();
    audio.preloadMusic(kMenuMusic);
    audio.preloadMusic(kGameMusic);
    for (const char* effect : kEffects) {
        audio.preloadEffect(effect);
    }
    return true;
}

void hSound::Sound_Effect(const std::string& name)
{
    if (m_bSoundOn) {
        engine::audioEngine().playEffect(name);
    }
}

void hSound::Sound_StartBg(const std::string& name)
{
    if (!m_bSoundOn) {
        return;
    }
    auto& audio = engine::audioEngine();
    // The name alone is not enough: Sound_StopBg leaves m_currentBgm set, so without asking the
    // engine a stopped track could not be started again.
    if (audio.isMusicPlaying()) {
        if (name == m_currentBgm) {
            return;
        }
        audio.stopMusic();
    }
    m_currentBgm = name;
    audio.playMusic(name, true);
}

void hSound::Sound_StopBg()
{
    engine::audioEngine().stopMusic();
}

void hSound::Sound_PauseBg()
{
    engine::audioEngine().pauseMusic();
}

const char* hSound::musicForPlayState(_nowPlayGameKind playState)
{
    if (isGamePlayState(playState)) {
        return kGameMusic;
    }
    return playState == eNowPlay_MainMenu ? kMenuMusic : nullptr;
}

void hSound::applySoundSwitch(bool on, _nowPlayGameKind playState)
{
    // Must come before Sound_StartBg, which returns at once while the switch is off.
    m_bSoundOn = on;
    if (!on) {
        Sound_StopBg();
        return;
    }
    if (const char* music = musicForPlayState(playState)) {
        Sound_StartBg(music);
    }
}
