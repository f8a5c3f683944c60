/*
 * Runs the frame loop: stepFrame makes the posted calls, swaps in a requested scene, advances
 * actions, then the scheduler, then a slide, and drawFrame paints the result. Replacing a scene
 * only stores a request that the next unpaused step carries out, so code in the current scene can
 * ask for it in the middle of its own work. During a slide the incoming scene is already the
 * running one, while the transition holds the outgoing one until the slide ends. The mutex covers
 * only the posted calls and the wake handler; the other state has no lock.
 */
#include "engine/Director.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"
#include "engine/PictureRevision.h"
#include "engine/RenderTarget.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Texture.h"

namespace engine {

Director& Director::instance()
{
    // Never destroyed: nodes held by static singletons unregister from it during exit.
    static Director* director = new Director();
    return *director;
}

Director::Director() = default;

void Director::runWithScene(const RefPtr<Scene>& scene)
{
    replaceScene(scene);
    // The first scene is on screen at once, so the launch can be inspected before any frame.
    if (!m_runningScene) {
        applyPendingScene();
    }
}

void Director::replaceScene(const RefPtr<Scene>& scene)
{
    // A second request before the next step overwrites the first, whose scene is then never
    // entered. Null withdraws a request and leaves the current scene running.
    m_nextScene = scene;
    m_nextSceneSlides = false;
}

void Director::replaceSceneWithSlide(const RefPtr<Scene>& scene, SlideFrom from, float duration)
{
    m_nextScene = scene;
    // Without a running scene there is nothing to slide against, so the new scene is put straight
    // in place.
    m_nextSceneSlides = m_runningScene != nullptr;
    m_nextSlideFrom = from;
    m_nextSlideDuration = duration;
}

void Director::applyPendingScene()
{
    if (!m_nextScene) {
        return;
    }
    // Ends a slide still under way, so its outgoing scene gets onExit and cleanup before
    // m_transition is filled anew.
    if (m_transition.active) {
        finishTransition();
    }
    RefPtr<Scene> incoming = std::move(m_nextScene);
    m_nextScene.reset();
    notePictureChange();
    // Must come before the swap, while m_runningScene is still the scene that received the
    // touches.
    m_eventDispatcher.cancelAllTouches(m_runningScene.get());
    RefPtr<Scene> outgoing = m_runningScene;
    m_runningScene = incoming;
    if (m_nextSceneSlides && outgoing) {
        m_transition.active = true;
        m_transition.outgoing = outgoing;
        m_transition.from = m_nextSlideFrom;
        // The minimum keeps stepFrame from dividing by zero when a duration of 0 is asked for.
        m_transition.duration = std::max(0.01f, m_nextSlideDuration);
        m_transition.elapsed = 0;
        const float startX = m_nextSlideFrom == SlideFrom::Left ? -m_designSize.width : m_designSize.width;
        incoming->setPosition(startX, 0);
        incoming->onEnter();
        return;
    }
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
        // The scene that went is gone: its pictures need not stay decoded and uploaded.
        outgoing.reset();
        TextureCache::instance().removeUnused();
    }
    incoming->setPosition(0, 0);
    incoming->onEnter();
}

void Director::finishTransition()
{
    // Taken out first, because resetting m_transition would otherwise drop the scene before its
    // onExit and cleanup.
    RefPtr<Scene> outgoing = std::move(m_transition.outgoing);
    m_transition = Transition{};
    notePictureChange();
    if (m_runningScene) {
        m_runningScene->setPosition(0, 0);
    }
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
        // Let go before the texture sweep, since a scene still held here would keep its textures
        // in use.
        outgoing.reset();
        TextureCache::instance().removeUnused();
    }
}

void Director::pause()
{
    m_paused = true;
}

void Director::resume()
{
    m_paused = false;
}

void Director::postToMainThread(std::function<void()> fn)
{
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        m_posted.push_back(std::move(fn));
        // Copied under the lock but called after it is released. A handler that asks for
        // secondsUntilNextWork would otherwise lock the same mutex again and hang.
        wake = m_wake;
    }
    if (wake) {
        wake();
    }
}

void Director::setWakeHandler(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_wake = std::move(wake);
}

double Director::secondsUntilNextWork()
{
    return secondsUntilNextWork(true);
}

double Director::secondsUntilWorkBesidesChecks()
{
    return secondsUntilNextWork(false);
}

// Answers how long the frame loop may sleep: 0 means step now, infinity means nothing is due.
// Posted calls are looked at before the pause, because stepFrame runs them even while paused.
double Director::secondsUntilNextWork(bool countChecks)
{
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        if (!m_posted.empty()) {
            return 0;
        }
    }
    if (m_paused) {
        return std::numeric_limits<double>::infinity();
    }
    if (m_nextScene || m_transition.active || m_actionManager.hasActionsToStep()) {
        return 0;
    }
    return countChecks ? m_scheduler.secondsUntilNextRun() : m_scheduler.secondsUntilNextRunBesidesChecks();
}

void Director::runPostedCalls()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        // Takes the whole batch and runs it unlocked. A call that posts another one does not
        // block, and the new one waits for the next step instead of extending this loop.
        calls.swap(m_posted);
    }
    for (auto& call : calls) {
        call();
    }
}

void Director::stepFrame(float deltaTime)
{
    // Calls from the Java side arrive even in the background (the language comes before launch).
    runPostedCalls();
    if (m_paused) {
        return;
    }
    applyPendingScene();
    ++m_frameCount;
    m_totalTime += deltaTime;
    m_actionManager.update(deltaTime);
    m_scheduler.update(deltaTime);
    if (m_transition.active) {
        // A slide set up earlier in this same step already moves by this frame's time.
        m_transition.elapsed += deltaTime;
        const double progress = std::min(1.0, m_transition.elapsed / m_transition.duration);
        const float startX = m_transition.from == SlideFrom::Left ? -m_designSize.width : m_designSize.width;
        if (m_runningScene) {
            // With a width of 960, a slide from the left and a quarter of the time gone, x is -960
            // * 0.75 = -720; it reaches 0 when progress is 1.
            m_runningScene->setPosition(static_cast<float>(startX * (1.0 - progress)), 0);
        }
        if (progress >= 1.0) {
            finishTransition();
        }
    }
}

void Director::drawFrame(RenderTarget& target)
{
    const AffineTransform identity;
    // The outgoing scene is painted first, so the incoming one slides over it; the overlay comes
    // last and lies on top of both.
    if (m_transition.active && m_transition.outgoing) {
        m_transition.outgoing->visit(target, identity);
    }
    if (m_runningScene) {
        m_runningScene->visit(target, identity);
    }
    if (m_overlay) {
        m_overlay->visit(target, identity);
    }
}

void Director::injectTouch(TouchPhase phase, int touchId, Vec2 location)
{
    // A slide refuses only new touches; moves and ends still reach the dispatcher. A pause refuses
    // all phases.
    if (m_paused || (m_transition.active && phase == TouchPhase::Began)) {
        return;
    }
    m_eventDispatcher.dispatchTouch(phase, touchId, location, m_runningScene.get());
}

void Director::injectKeyRelease(int keyCode)
{
    if (m_paused || m_transition.active) {
        return;
    }
    m_eventDispatcher.dispatchKeyRelease(keyCode, m_runningScene.get());
}

void Director::injectScroll(Vec2 location, Vec2 delta)
{
    // A list held by a finger, or one sliding in, is not the wheel's to move.
    if (m_paused || m_transition.active || m_eventDispatcher.hasTouchInProgress()) {
        return;
    }
    if (ScrollView* list = scrollViewForWheel(m_runningScene.get(), location)) {
        list->scrollBy(delta);
    }
}

// The old overlay leaves completely before the new one enters. Null just removes it, and passing
// the current overlay again makes it exit and re-enter.
void Director::setOverlay(RefPtr<Node> overlay)
{
    if (m_overlay) {
        m_overlay->onExit();
        m_overlay->cleanup();
    }
    m_overlay = std::move(overlay);
    notePictureChange();
    if (m_overlay) {
        m_overlay->onEnter();
    }
}

void Director::reset()
{
    m_eventDispatcher.removeAll();
    m_transition = Transition{};
    notePictureChange();
    m_nextScene.reset();
    if (m_runningScene) {
        // Moved out before onExit, so code running there no longer finds a running scene in the
        // director.
        RefPtr<Scene> scene = std::move(m_runningScene);
        m_runningScene.reset();
        scene->onExit();
        scene->cleanup();
    }
    setOverlay(nullptr);
    m_paused = false;
    m_ended = false;
    m_frameCount = 0;
    m_totalTime = 0;
    std::lock_guard<std::mutex> lock(m_postedMutex);
    // Calls not yet made are dropped without running, while the wake handler stays installed.
    m_posted.clear();
}

} // namespace engine
