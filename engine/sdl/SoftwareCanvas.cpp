#include "engine/sdl/SoftwareCanvas.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/Director.h"

namespace engine::sdl {

SoftwareCanvas::SoftwareCanvas(SurfaceHandle surface, RendererHandle renderer, Size designSize)
    : m_surface(std::move(surface))
    , m_renderer(std::move(renderer))
    , m_target(std::make_unique<SdlRenderTarget>(m_renderer.get(), designSize))
{
}

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::create(int pixelWidth, int pixelHeight, Size designSize)
{
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The format the software blitters and fills are fastest in.
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        return nullptr;
    }
    RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        return nullptr;
    }
    return std::unique_ptr<SoftwareCanvas>(new SoftwareCanvas(std::move(surface), std::move(renderer), designSize));
}

void SoftwareCanvas::drawDirectorFrame(Color4B clearColor, std::optional<Rect> area)
{
    m_target->beginFrame(clearColor, area);
    Director::instance().drawFrame(*m_target);
    m_target->flush();
}

std::optional<Color4B> SoftwareCanvas::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) {
        return std::nullopt;
    }
    const auto* row
        = static_cast<const std::uint8_t*>(m_surface->pixels) + static_cast<std::ptrdiff_t>(y) * m_surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Color4B color;
    SDL_GetRGBA(value, m_surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

bool SoftwareCanvas::savePng(const std::string& path) const
{
    return IMG_SavePNG(m_surface.get(), path.c_str()) == 0;
}

} // namespace engine::sdl
