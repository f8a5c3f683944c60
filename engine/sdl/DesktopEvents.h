#pragma once
// Turns SDL events into what a phone would send: the left mouse button as one touch, Back-key
// releases, and going to the background and coming back.
#include <SDL.h>

#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"

namespace engine::sdl {

class DesktopInputSink {
public:
    virtual ~DesktopInputSink() = default;
    virtual void touch(TouchPhase phase, Vec2 designPoint) = 0;
    virtual void keyReleased(int keyCode) = 0;
    virtual void enteredBackground() = 0;
    virtual void enteringForeground() = 0;
    virtual void quitRequested() = 0;
};

class DesktopEventTranslator {
public:
    explicit DesktopEventTranslator(DesktopInputSink& sink, Size designSize = {480, 800});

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
    bool m_touching = false;
    bool m_background = false;
    Vec2 m_lastPoint;
};

} // namespace engine::sdl
