#pragma once
// The one way the game plays music and effects: everything preloaded once, the track already
// playing is not restarted, and nothing sounds while the switch is off.
#include <string>

#include "app/GameEnums.h"
#include "engine/Ref.h"

class hSound : public engine::Ref {
public:
    static constexpr const char* kMenuMusic = "sound/01.ogg";
    static constexpr const char* kGameMusic = "sound/02.ogg";

    static hSound* sharedInstand();
    // Drops the instance so that the next sharedInstand() starts over (tests, shutdown).
    static void destroyInstance();

    virtual bool init();

    void Sound_Effect(const std::string& name);
    void Sound_StartBg(const std::string& name);
    // The track stays remembered, so starting it again later plays it from the top.
    void Sound_StopBg();
    void Sound_PauseBg();

    // The sound switch: off stops the music; on starts the music of the play state (game music in
    // a game, menu music on the main menu, nothing elsewhere until the next screen starts its own).
    void applySoundSwitch(bool on, _nowPlayGameKind playState);
    static const char* musicForPlayState(_nowPlayGameKind playState);

    std::string m_currentBgm;
    bool m_bSoundOn = true;

protected:
    hSound() = default;
    ~hSound() override = default;
};
