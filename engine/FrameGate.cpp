#include "engine/FrameGate.h"

#include <cstring>

#include "engine/Director.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Hashes what it is asked to draw instead of drawing it.
class DigestTarget : public RenderTarget {
public:
    void setBlendMode(BlendMode mode) override { mix(mode == BlendMode::Additive ? 1u : 2u); }
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override
    {
        // Texture ids are never reused and a texture's pixels never change, so the id stands for them.
        mix(texture != nullptr ? texture->id() : 0);
        for (const Vertex& vertex : vertices) {
            mixFloat(vertex.position.x);
            mixFloat(vertex.position.y);
            mix((std::uint64_t{vertex.color.r} << 24) | (std::uint64_t{vertex.color.g} << 16)
                | (std::uint64_t{vertex.color.b} << 8) | vertex.color.a);
            mixFloat(vertex.u);
            mixFloat(vertex.v);
        }
        for (int index : indices) {
            mix(static_cast<std::uint32_t>(index));
        }
        mix(vertices.size());
    }
    void pushClip(const Rect& worldRect) override
    {
        mix(3);
        mixFloat(worldRect.origin.x);
        mixFloat(worldRect.origin.y);
        mixFloat(worldRect.size.width);
        mixFloat(worldRect.size.height);
    }
    void popClip() override { mix(4); }
    std::uint64_t digest() const { return m_hash; }

private:
    void mix(std::uint64_t word)
    {
        m_hash ^= word;
        m_hash *= 0x100000001b3ull;
        m_hash ^= m_hash >> 29;
    }
    void mixFloat(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        mix(bits);
    }
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t frameDigest(Director& director)
{
    DigestTarget target;
    director.drawFrame(target);
    return target.digest();
}

bool FrameGate::needsPresent(Director& director)
{
    const std::uint64_t digest = frameDigest(director);
    const bool changed = m_invalid || !m_last || *m_last != digest;
    m_last = digest;
    m_invalid = false;
    return changed;
}

} // namespace engine
