#pragma once
// The one running scene, the frame step, and the services every node reaches.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"

namespace engine {

class Node;
class Scene;
class RenderTarget;

enum class SlideFrom { Left, Right };

class Director {
public:
    static Director& instance();

    Scheduler& scheduler() { return m_scheduler; }
    ActionManager& actionManager() { return m_actionManager; }
    EventDispatcher& eventDispatcher() { return m_eventDispatcher; }

    // The design space: 480 x 800 points, stretched to the whole window.
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setDesignResolution(Size size) { m_designSize = size; }
    void setAnimationInterval(float seconds) { m_animationInterval = seconds; }
    float getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }

    Scene* getRunningScene() const { return m_runningScene.get(); }
    // The change happens at the start of the next frame, as on the device.
    void runWithScene(const RefPtr<Scene>& scene);
    void replaceScene(const RefPtr<Scene>& scene);
    // The new scene slides in over 0.3 s; touches are ignored meanwhile.
    void replaceSceneWithSlide(const RefPtr<Scene>& scene, SlideFrom from, float duration = 0.3f);
    bool isTransitioning() const { return m_transition.active; }

    // The background: nothing ticks, nothing draws, no input.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // The game asked to quit; the backend's loop ends after this frame.
    void end() { m_ended = true; }
    bool hasEnded() const { return m_ended; }

    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void postToMainThread(std::function<void()> fn);
    // Called (on the posting thread) after each post, so a loop asleep until its next event wakes.
    void setWakeHandler(std::function<void()> wake);

    // Seconds of frame steps before the next one that can change anything: 0 while actions run,
    // something ticks every frame, a scene change or a slide is under way, or calls are queued;
    // infinity when nothing at all is scheduled.
    double secondsUntilNextWork();
    // The same, leaving out the checks that run every frame for ever: with nothing else to do,
    // the loop may step their frames a little late, together.
    double secondsUntilWorkBesidesChecks();

    // One frame: queued calls, a pending scene change, actions, schedules, the transition.
    void stepFrame(float deltaTime);
    void drawFrame(RenderTarget& target);
    std::uint64_t frameCount() const { return m_frameCount; }
    double totalTime() const { return m_totalTime; }

    // Input in design points (origin bottom left).
    void injectTouch(TouchPhase phase, int touchId, Vec2 location);
    void injectKeyRelease(int keyCode);
    // A wheel or touchpad turn over a point: the list under it moves as a drag by delta would.
    void injectScroll(Vec2 location, Vec2 delta);

    // Drops the scenes, listeners, schedules and actions (tests and shutdown).
    void reset();

    // A hook run at the end of each frame (the desktop toast overlay, driver bookkeeping).
    void setOverlay(RefPtr<Node> overlay);
    Node* getOverlay() const { return m_overlay.get(); }

private:
    Director();
    void applyPendingScene();
    void finishTransition();
    void runPostedCalls();
    double secondsUntilNextWork(bool countChecks);

    Scheduler m_scheduler;
    ActionManager m_actionManager;
    EventDispatcher m_eventDispatcher;

    Size m_designSize{480, 800};
    float m_animationInterval = 1.0f / 60.0f;
    bool m_displayStats = false;

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_nextSceneSlides = false;
    SlideFrom m_nextSlideFrom = SlideFrom::Left;
    float m_nextSlideDuration = 0.3f;
    struct Transition {
        bool active = false;
        RefPtr<Scene> outgoing;
        SlideFrom from = SlideFrom::Left;
        float duration = 0.3f;
        double elapsed = 0;
    } m_transition;
    RefPtr<Node> m_overlay;

    bool m_paused = false;
    bool m_ended = false;
    std::uint64_t m_frameCount = 0;
    double m_totalTime = 0;

    std::mutex m_postedMutex;
    std::vector<std::function<void()>> m_posted;
    std::function<void()> m_wake;
};

} // namespace engine
