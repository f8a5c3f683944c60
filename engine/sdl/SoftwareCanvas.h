#pragma once
// An off-screen RGBA surface with a software renderer and the same render target as the window:
// screenshots, pixel tests and the render benchmark draw through it.
#include <memory>
#include <optional>
#include <string>

#include "engine/Geometry.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlRenderTarget.h"

namespace engine::sdl {

class SoftwareCanvas {
public:
    // Null when SDL cannot make the surface or the renderer.
    static std::unique_ptr<SoftwareCanvas> create(int pixelWidth, int pixelHeight, Size designSize = {480, 800});

    SdlRenderTarget& target() { return *m_target; }
    int pixelWidth() const { return m_surface->w; }
    int pixelHeight() const { return m_surface->h; }

    // Clears, draws the director's scene (and transition and overlay) and finishes the drawing.
    // With an area (design points), only that part is drawn again over the last frame.
    void drawDirectorFrame(Color4B clearColor = {0, 0, 0, 255}, std::optional<Rect> area = std::nullopt);
    // Row 0 is the top of the picture; nullopt outside it.
    std::optional<Color4B> pixel(int x, int y) const;
    bool savePng(const std::string& path) const;

private:
    SoftwareCanvas(SurfaceHandle surface, RendererHandle renderer, Size designSize);

    // Declared in the order they are built; destroyed target first, surface last.
    SurfaceHandle m_surface;
    RendererHandle m_renderer;
    std::unique_ptr<SdlRenderTarget> m_target;
};

} // namespace engine::sdl
