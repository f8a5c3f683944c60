/*
 * Builds an off-screen ARGB surface with an SDL software renderer on top of it, so that frames can
 * be drawn without a window and read back from memory. The factory makes the surface, then the
 * renderer over it, and the constructor wraps both in a render target. A director frame goes
 * through that target into the surface, and the pixel and PNG readers look straight at the
 * surface's bytes, so they depend on the flush that ends each frame.
 */
#include "engine/sdl/SoftwareCanvas.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/Director.h"
#include "engine/ImageCodec.h"

namespace engine::sdl {

// The target takes its pointer from m_renderer, because the renderer parameter is already empty
// after the move; this needs m_renderer declared before m_target.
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
    // SDL reads this hint when a texture is created, so it is set before the target can upload
    // anything. It applies to the whole process.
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
    // The constructor is private, which std::make_unique could not reach.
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
    // Rows are pitch bytes apart, which may exceed width times 4. Pixel (3, 2) starts at 2 * pitch
    // + 12.
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    Color4B color;
    SDL_GetRGBA(value, m_surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

namespace {

// Every byte on disk, or false: a buffered file stream would answer success on a full disk.
bool writeWhole(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            ::close(descriptor);
            return false;
        }
        // One write may take only part: if 4096 of 10000 bytes go, the next asks for 5904 from
        // offset 4096.
        written += static_cast<std::size_t>(result);
    }
    // Some file systems report a failed write only on close, so its result counts too.
    return ::close(descriptor) == 0;
}

} // namespace

bool SoftwareCanvas::savePng(const std::string& path) const
{
    // Encoded in memory first, so that a failure to write is seen as one. The surface is
    // ARGB8888: blue, green, red, alpha in memory.
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the canvas bytes are read as blue first");
    const std::vector<std::uint8_t> bytes = encodePng(m_surface->w, m_surface->h,
        static_cast<const std::uint8_t*>(m_surface->pixels), m_surface->pitch, PixelOrder::Bgra);
    if (bytes.empty()) {
        return false;
    }
    return writeWhole(path, bytes);
}

} // namespace engine::sdl
