#include "engine/sdl/SoftwareCanvas.h"

#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

namespace {

std::size_t SDLCALL appendBytes(SDL_RWops* sink, const void* data, std::size_t size, std::size_t count)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(sink->hidden.unknown.data1);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size * count);
    return count;
}

Sint64 SDLCALL noSize(SDL_RWops*)
{
    return -1;
}

Sint64 SDLCALL noSeek(SDL_RWops*, Sint64, int)
{
    return -1;
}

std::size_t SDLCALL noRead(SDL_RWops*, void*, std::size_t, std::size_t)
{
    return 0;
}

int SDLCALL freeSink(SDL_RWops* sink)
{
    SDL_FreeRW(sink);
    return 0;
}

// Every byte on disk, or false: a buffered file stream would answer success on a full disk.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            ::close(descriptor);
            return false;
        }
        written += static_cast<std::size_t>(result);
    }
    return ::close(descriptor) == 0;
}

} // namespace

bool SoftwareCanvas::savePng(const std::string& path) const
{
    // Encoded in memory first, so that a failure to write is seen as one.
    std::vector<unsigned char> bytes;
    SDL_RWops* sink = SDL_AllocRW();
    if (sink == nullptr) {
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->size = noSize;
    sink->seek = noSeek;
    sink->read = noRead;
    sink->write = appendBytes;
    sink->close = freeSink;
    sink->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(m_surface.get(), sink, 1) != 0 || bytes.empty()) {
        return false;
    }
    return writeWhole(path, bytes);
}

} // namespace engine::sdl
