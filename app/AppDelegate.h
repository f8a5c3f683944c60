#pragma once
// The application object: the engine calls it at launch and when the app leaves or returns to
// the foreground; what a game stores or pauses then is the running game's (app/RunningGame.h).
#include "app/GameEnums.h"

#include "engine/Ref.h"

namespace engine {
class Scene;
}

class AppDelegate {
public:
    static AppDelegate& instance();

    void applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    bool hasLaunched() const { return m_launched; }

    // The first scene of the launch: the intro, or the consent screen for a Korean player who
    // has not agreed yet.
    static engine::RefPtr<engine::Scene> chooseFirstScene();

private:
    AppDelegate() = default;
    bool m_launched = false;
};
