#pragma once
// One texture observer for every live render target (the window and an off-screen screenshot may
// exist together), installed while at least one target is alive.
namespace engine::sdl {

class SdlRenderTarget;

void registerRenderTarget(SdlRenderTarget* target);
void unregisterRenderTarget(SdlRenderTarget* target);

} // namespace engine::sdl
