#include "engine/Texture.h"

#include <webp/decode.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/Files.h"
#include "engine/ImageCodec.h"
#include "engine/ImageHeader.h"

namespace engine {

namespace {
TextureObserver* g_observer = nullptr;

// The 1x art lives in the same root as the 2x picture, under 1x/: one from another root could be
// of another version of the picture.
std::string halfSizePathFor(const std::string& path, const std::string& name)
{
    if (name.empty() || name.front() == '/' || path.size() <= name.size()
        || path.compare(path.size() - name.size(), name.size(), name) != 0) {
        return {};
    }
    std::string half = path.substr(0, path.size() - name.size()) + kHalfSizeFolder + name;
    return Files::exists(half) ? half : std::string{};
}

std::uint64_t nextTextureId()
{
    static std::uint64_t counter = 0;
    return ++counter;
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

RefPtr<Texture> Texture::createFromFile(const std::string& fullPath, const std::string& name, std::string halfSizePath)
{
    // Where the header tells the size, the pixels are decoded when first drawn: a scene that
    // loads fifty pictures does not hold them all decoded at once.
    if (const std::optional<ImageSize> size = imageSizeOfFile(fullPath)) {
        RefPtr<Texture> texture(new Texture(size->width, size->height, {}, name));
        texture->m_sourcePath = fullPath;
        texture->m_halfSizePath = std::move(halfSizePath);
        return texture;
    }
    std::optional<DecodedImage> decoded = decodeImageFile(fullPath);
    if (!decoded) {
        return nullptr;
    }
    RefPtr<Texture> texture = createWithPixels(decoded->width, decoded->height, std::move(decoded->rgba), name);
    if (texture) {
        texture->m_sourcePath = fullPath;
    }
    return texture;
}

const std::vector<std::uint8_t>& Texture::pixels() const
{
    if (m_pixels.empty() && !m_sourcePath.empty()) {
        // A file that changed its size meanwhile is no longer this picture: it stays empty.
        std::optional<DecodedImage> decoded = decodeImageFile(m_sourcePath);
        if (decoded && decoded->width == m_width && decoded->height == m_height) {
            m_pixels = std::move(decoded->rgba);
        }
    }
    return m_pixels;
}

namespace {

// Decodes the file at `path` shrunk to width x height; false unless it is a WebP of exactly
// fileWidth x fileHeight.
bool decodeWebPInto(const std::string& path, int fileWidth, int fileHeight, int width, int height, PixelOrder order,
    std::vector<std::uint8_t>& into)
{
    const std::optional<std::string> file = Files::readWhole(path);
    WebPDecoderConfig config;
    if (!file || file->empty() || !WebPInitDecoderConfig(&config)) {
        return false;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(file->data());
    if (WebPGetFeatures(data, file->size(), &config.input) != VP8_STATUS_OK || config.input.width != fileWidth
        || config.input.height != fileHeight) {
        return false;
    }
    // Only grows when a bigger picture comes: the decoder overwrites every byte.
    into.resize(static_cast<std::size_t>(width) * height * 4);
    if (width != fileWidth || height != fileHeight) {
        // The decoder's rescaler averages every source pixel under each output one, weighted by alpha.
        config.options.use_scaling = 1;
        config.options.scaled_width = width;
        config.options.scaled_height = height;
    }
    config.output.colorspace = order == PixelOrder::Bgra ? MODE_BGRA : MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = into.data();
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = into.size();
    const bool decoded = WebPDecode(data, file->size(), &config) == VP8_STATUS_OK;
    WebPFreeDecBuffer(&config.output);
    return decoded;
}

// A PNG is read whole: it is the size asked for or nothing.
bool decodePngInto(const std::string& path, int width, int height, PixelOrder order, std::vector<std::uint8_t>& into)
{
    std::optional<DecodedImage> decoded = decodeImageFile(path);
    if (!decoded || decoded->width != width || decoded->height != height) {
        return false;
    }
    into = std::move(decoded->rgba);
    if (order == PixelOrder::Bgra) {
        swapRedAndBlue(into);
    }
    return true;
}

bool isPngPath(const std::string& path)
{
    return path.ends_with(".png");
}

} // namespace

bool Texture::decodeHalved(int halvings, PixelOrder order, std::vector<std::uint8_t>& into) const
{
    const int divisor = 1 << std::clamp(halvings, 0, 8);
    if (m_sourcePath.empty() || halvings <= 0 || m_width % divisor != 0 || m_height % divisor != 0) {
        return false;
    }
    const int width = m_width / divisor;
    const int height = m_height / divisor;
    // A half-size file that is not exactly half this picture (left from another version) is passed over.
    if (!m_halfSizePath.empty()) {
        const bool decoded = isPngPath(m_halfSizePath)
            ? halvings == 1 && decodePngInto(m_halfSizePath, width, height, order, into)
            : decodeWebPInto(m_halfSizePath, m_width / 2, m_height / 2, width, height, order, into);
        if (decoded) {
            return true;
        }
    }
    return decodeWebPInto(m_sourcePath, m_width, m_height, width, height, order, into);
}

void Texture::releasePixels() const
{
    if (!m_sourcePath.empty()) {
        std::vector<std::uint8_t>().swap(m_pixels);
    }
}

TextureCache& TextureCache::instance()
{
    static TextureCache* cache = new TextureCache();
    return *cache;
}

void TextureCache::removeUnused()
{
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

RefPtr<Texture> TextureCache::addImage(const std::string& name)
{
    auto found = m_textures.find(name);
    if (found != m_textures.end()) {
        return found->second;
    }
    const std::string path = Files::instance().fullPathForAsset(name);
    RefPtr<Texture> texture
        = Files::exists(path) ? Texture::createFromFile(path, name, halfSizePathFor(path, name)) : nullptr;
    if (texture) {
        m_textures.emplace(name, texture);
    }
    return texture;
}

} // namespace engine
