#pragma once
// A decoded picture in RGBA pixels. Pictures are drawn at 2x density: 2 pixels are 1 point.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/ImageCodec.h"
#include "engine/Ref.h"

namespace engine {

inline constexpr float kContentScale = 2.0f;
// Under each asset root, the same pictures at half their sides, for a window at one pixel a point.
inline constexpr const char* kHalfSizeFolder = "1x/";

class Texture : public Ref {
public:
    // Straight-alpha RGBA, row 0 at the top.
    static RefPtr<Texture> createWithPixels(
        int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
    // halfSizePath: the same picture at half its sides (the 1x art), where there is one.
    static RefPtr<Texture> createFromFile(
        const std::string& fullPath, const std::string& name, std::string halfSizePath = {});

    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    Size contentSize() const { return {m_width / kContentScale, m_height / kContentScale}; }
    // Decoded again from the file when they were released.
    const std::vector<std::uint8_t>& pixels() const;
    // A picture read from a file lets its decoded pixels go once a renderer holds its own copy;
    // pixels() reads the file again when a screenshot needs them. Drawn pictures keep theirs.
    void releasePixels() const;
    bool holdsPixels() const { return !m_pixels.empty(); }
    // The picture shrunk to half its sides `halvings` times, decoded straight into `into` (resized
    // to fit, its storage reused) with its bytes in `order`: from the half-size file where there is
    // one, the rest shrunk by the WebP decoder, so the full size is never held. False for a drawn
    // picture, sides that do not halve evenly, a damaged file, and a PNG asked for more than its
    // half-size file.
    bool decodeHalved(int halvings, PixelOrder order, std::vector<std::uint8_t>& into) const;
    // The name the game used for it ("card/card_0_1.webp"); empty for drawn textures.
    const std::string& name() const { return m_name; }
    // Unique for the life of the process; backends key their GPU copies on it.
    std::uint64_t id() const { return m_id; }

private:
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name);
    ~Texture() override;
    int m_width;
    int m_height;
    mutable std::vector<std::uint8_t> m_pixels;
    std::string m_name;
    std::string m_sourcePath; // empty for drawn pictures
    std::string m_halfSizePath;
    std::uint64_t m_id;
};

// Listens for textures going away so a backend can free what it uploaded.
class TextureObserver {
public:
    virtual ~TextureObserver() = default;
    virtual void textureDestroyed(std::uint64_t id) = 0;
};
void setTextureObserver(TextureObserver* observer);

class TextureCache {
public:
    static TextureCache& instance();
    // Resolves the name through the asset roots; null when missing or not a picture. A PNG or
    // WebP is decoded when first drawn: one damaged past its header draws nothing.
    RefPtr<Texture> addImage(const std::string& name);
    void removeAll() { m_textures.clear(); }
    // Lets go of the pictures nothing but the cache holds (those of a scene that has gone), so
    // their pixels and the renderer's copies are freed; they load again when next asked for.
    void removeUnused();
    std::size_t size() const { return m_textures.size(); }

private:
    std::map<std::string, RefPtr<Texture>> m_textures;
};

} // namespace engine
