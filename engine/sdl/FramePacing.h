#pragma once
// When the window loop may sleep, and which window events take the picture away.
#include <SDL.h>

namespace engine::sdl {

// The longest sleep between two looks at the clock: a wake-up a second costs nothing.
inline constexpr int kLongestIdleWaitMs = 1000;

// How long the loop may wait for an event when the next frame that can change anything is
// secondsUntilWork away; 0 means step the next frame on time.
int idleWaitMilliseconds(double secondsUntilWork, double frameInterval);

// The most frames a check that runs every frame may be stepped late, when nothing else runs and
// the screen is still: ten wake-ups a second instead of sixty. Input and posted calls end the
// wait at once; the frames are then stepped, each a whole frame, before the input.
inline constexpr int kMostFramesLate = 6;

// How long the loop may wait when only such checks run and other work is secondsUntilOtherWork
// away: whole frames, so the steps after the wait are whole frames; 0 when that is under two.
int checksWaitMilliseconds(double secondsUntilOtherWork, double frameInterval);

// The window's pixels are gone or stale (shown again, resized, the renderer reset): the next
// frame must be drawn although the scene did not change.
bool eventNeedsRepaint(const SDL_Event& event);

} // namespace engine::sdl
