#pragma once
// The application object: the engine calls it at launch and when the app leaves or returns to
// the foreground.
#include <array>
#include <functional>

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

    // What each play state stores or pauses when the app changes sides; the game scenes register
    // theirs as they are built, so this object needs no game headers.
    using LifecycleHook = std::function<void()>;
    void setBackgroundHook(int playState, LifecycleHook hook);
    void setForegroundHook(int playState, LifecycleHook hook);
    void clearLifecycleHooks();

    // The first scene of the launch: the intro, or the consent screen for a Korean player who
    // has not agreed yet.
    static engine::RefPtr<engine::Scene> chooseFirstScene();

private:
    AppDelegate() = default;
    bool m_launched = false;
    static constexpr int kPlayStateCount = eNowPlay_SpiderMulti + 1;
    std::array<LifecycleHook, kPlayStateCount> m_backgroundHooks;
    std::array<LifecycleHook, kPlayStateCount> m_foregroundHooks;
};
