#pragma once
// Turns SDL events into what a phone would send: the left mouse button as one touch, Back-key
// releases, and going to the background and coming back; and into what a desktop adds: the
// wheel as scrolling, other keys with their codes, F11 or Alt+Enter for fullscreen.
#include <SDL.h>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/sdl/DesignSpace.h"

namespace engine::sdl {

class DesktopInputSink {
public:
    virtual ~DesktopInputSink() = default;
    virtual void touch(TouchPhase phase, Vec2 designPoint) = 0;
    virtual void keyReleased(int keyCode) = 0;
    // delta: the drag in design points the turn stands for.
    virtual void scrolled(Vec2 designPoint, Vec2 delta) = 0;
    virtual void fullscreenToggled() = 0;
    virtual void enteredBackground() = 0;
    virtual void enteringForeground() = 0;
    virtual void quitRequested() = 0;
};

class DesktopEventTranslator {
public:
    // Design points one notch of the wheel moves a list.
    static constexpr float kWheelStep = 60.0f;

    explicit DesktopEventTranslator(
        DesktopInputSink& sink, Size designSize = {480, 800}, FitPolicy policy = FitPolicy::ExactFit);

    // windowSize is in the units of mouse positions (window points, not drawable pixels).
    void handle(const SDL_Event& event, Size windowSize);
    bool isTouching() const { return m_touching; }
    bool isInBackground() const { return m_background; }

private:
    void handleWindowEvent(const SDL_WindowEvent& event);
    void cancelTouch();
    void enterBackground();
    void enterForeground();

    DesktopInputSink& m_sink;
    Size m_designSize;
    FitPolicy m_policy;
    bool m_touching = false;
    bool m_background = false;
    Vec2 m_lastPoint;
};

} // namespace engine::sdl
