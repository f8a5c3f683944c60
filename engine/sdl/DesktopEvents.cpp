/*
 * Feeds SDL events through one switch into sink calls, keeping two flags between events: whether a
 * touch is in progress and whether the game is in the background. A touch starts only with a left
 * press in the foreground and finishes with either Ended or Cancelled, each path clearing
 * m_touching before it reports. Window events take a second switch, whose helpers ignore repeats,
 * so overlapping SDL notices of one change reach the sink once.
 */
#include "engine/sdl/DesktopEvents.h"

#include "engine/sdl/DesktopKeys.h"

namespace engine::sdl {

DesktopEventTranslator::DesktopEventTranslator(DesktopInputSink& sink, Size designSize, FitPolicy policy)
    : m_sink(sink)
    , m_designSize(designSize)
    , m_policy(policy)
{
}

void DesktopEventTranslator::handle(const SDL_Event& event, Size windowSize)
{
    // Built anew for each event, so a resized window changes the mapping from the next event on.
    const DesignSpace space(m_designSize, windowSize, m_policy);
    // Mouse positions name a pixel; its centre is the point touched.
    auto designPoint = [&](int x, int y) {
        // With a 480x800 design in a 960x1600 window, pixel (0, 0) is touched at (0.5, 0.5) and
        // becomes design point (0.25, 799.75).
        return space.toDesign({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    };
    auto insideWindow = [&](int x, int y) {
        return x >= 0 && y >= 0 && static_cast<float>(x) < windowSize.width
            && static_cast<float>(y) < windowSize.height;
    };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // A press in a bar still begins a touch, at a point outside the design area.
        if (event.button.button == SDL_BUTTON_LEFT && !m_touching && !m_background) {
            m_touching = true;
            m_lastPoint = designPoint(event.button.x, event.button.y);
            m_sink.touch(TouchPhase::Began, m_lastPoint);
        }
        break;
    case SDL_MOUSEMOTION:
        if (!m_touching) {
            break;
        }
        // A captured mouse reports positions past the edge: the window has lost it.
        if (!insideWindow(event.motion.x, event.motion.y)) {
            // The rest of this drag is ignored, even if the mouse comes back, until the button is
            // pressed again.
            cancelTouch();
            break;
        }
        m_lastPoint = designPoint(event.motion.x, event.motion.y);
        m_sink.touch(TouchPhase::Moved, m_lastPoint);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_touching) {
            m_touching = false;
            // A release outside the window ends the touch at the last point reported inside it.
            if (insideWindow(event.button.x, event.button.y)) {
                m_lastPoint = designPoint(event.button.x, event.button.y);
            }
            m_sink.touch(TouchPhase::Ended, m_lastPoint);
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (m_background) {
            break;
        }
        // A turn away from the player shows what lies above: the drag of a finger moving down.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        // One notch away from the player has preciseY 1 and gives a y delta of -60, which is
        // downwards because design y points up. A flipped direction reverses SDL's sign, so flip
        // turns it back.
        const Vec2 delta(-event.wheel.preciseX * flip * kWheelStep, -event.wheel.preciseY * flip * kWheelStep);
        if (delta.x != 0 || delta.y != 0) {
            m_sink.scrolled(designPoint(event.wheel.mouseX, event.wheel.mouseY), delta);
        }
        break;
    }
    case SDL_KEYDOWN:
        // A held key sends repeated key-downs; without the repeat test the window would switch
        // back and forth.
        if (!event.key.repeat && !m_background && isFullscreenToggle(event.key.keysym.sym, event.key.keysym.mod)) {
            m_sink.fullscreenToggled();
        }
        break;
    case SDL_KEYUP: {
        // The window's own key is not the game's.
        if (isFullscreenToggle(event.key.keysym.sym, event.key.keysym.mod)) {
            break;
        }
        const int code = keyCodeForKey(event.key.keysym.sym, event.key.keysym.scancode, event.key.keysym.mod);
        if (code != 0 && !m_background) {
            m_sink.keyReleased(code);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    // Platforms that suspend applications say so themselves.
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;
    case SDL_QUIT:
        cancelTouch();
        m_sink.quitRequested();
        break;
    default:
        break;
    }
}

void DesktopEventTranslator::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_LEAVE:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        cancelTouch();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        enterBackground();
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        enterForeground();
        break;
    case SDL_WINDOWEVENT_CLOSE:
        cancelTouch();
        m_sink.quitRequested();
        break;
    default:
        break;
    }
}

// Callers need not check for a touch first. The point sent is the last one stored, since the
// events that lead here may carry no position inside the window.
void DesktopEventTranslator::cancelTouch()
{
    if (!m_touching) {
        return;
    }
    m_touching = false;
    m_sink.touch(TouchPhase::Cancelled, m_lastPoint);
}

void DesktopEventTranslator::enterBackground()
{
    // The finger is lifted before the game is put away, as on a phone.
    cancelTouch();
    if (!m_background) {
        m_background = true;
        m_sink.enteredBackground();
    }
}

void DesktopEventTranslator::enterForeground()
{
    if (m_background) {
        m_background = false;
        m_sink.enteringForeground();
    }
}

} // namespace engine::sdl
