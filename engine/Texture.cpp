#include "engine/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/Files.h"

namespace engine {

namespace {
TextureObserver* g_observer = nullptr;

std::uint64_t nextTextureId()
{
    static std::uint64_t counter = 0;
    return ++counter;
}

void initialiseImageLoader()
{
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
}
} // namespace

void setTextureObserver(TextureObserver* observer)
{
    g_observer = observer;
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : m_width(width)
    , m_height(height)
    , m_pixels(std::move(rgba))
    , m_name(std::move(name))
    , m_id(nextTextureId())
{
}

Texture::~Texture()
{
    if (g_observer) {
        g_observer->textureDestroyed(m_id);
    }
}

RefPtr<Texture> Texture::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        return nullptr;
    }
    return RefPtr<Texture>(new Texture(width, height, std::move(rgba), std::move(name)));
}

RefPtr<Texture> Texture::createFromFile(const std::string& fullPath, const std::string& name)
{
    initialiseImageLoader();
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (loaded == nullptr) {
        return nullptr;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(converted->w) * converted->h * 4);
    SDL_LockSurface(converted);
    for (int row = 0; row < converted->h; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * converted->w * 4,
            static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::size_t>(row) * converted->pitch,
            static_cast<std::size_t>(converted->w) * 4);
    }
    SDL_UnlockSurface(converted);
    const int width = converted->w;
    const int height = converted->h;
    SDL_FreeSurface(converted);
    return createWithPixels(width, height, std::move(pixels), name);
}

TextureCache& TextureCache::instance()
{
    static TextureCache* cache = new TextureCache();
    return *cache;
}

RefPtr<Texture> TextureCache::addImage(const std::string& name)
{
    auto found = m_textures.find(name);
    if (found != m_textures.end()) {
        return found->second;
    }
    const std::string path = Files::instance().fullPathForAsset(name);
    RefPtr<Texture> texture = Files::exists(path) ? Texture::createFromFile(path, name) : nullptr;
    if (texture) {
        m_textures.emplace(name, texture);
    }
    return texture;
}

} // namespace engine
