#pragma once
// What nodes draw into: textured or plain triangles in world points, and clip rectangles.
#include <cstdint>
#include <span>

#include "engine/Geometry.h"

namespace engine {

class Texture;

struct Vertex {
    Vec2 position;
    Color4B color;
    float u = 0;
    float v = 0;
};

enum class BlendMode { Alpha, Additive };

class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Additive light for sparks; everything else blends by alpha.
    virtual void setBlendMode(BlendMode) { }
    // texture may be null for plain colour; colours are straight (not premultiplied) alpha.
    virtual void drawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices)
        = 0;
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

// A rectangle of the node's own space, mapped through its world transform.
void drawQuad(RenderTarget& target, const Texture* texture, const AffineTransform& worldTransform, const Rect& local,
    float u0, float v0, float u1, float v1, Color4B color);

// Counts what is drawn; tests and benchmarks use it instead of a real backend.
class CountingRenderTarget : public RenderTarget {
public:
    void drawTriangles(const Texture*, std::span<const Vertex> vertices, std::span<const int> indices) override
    {
        m_vertexCount += vertices.size();
        m_triangleCount += indices.size() / 3;
        ++m_batchCount;
    }
    void pushClip(const Rect&) override { ++m_clipDepth; }
    void popClip() override { --m_clipDepth; }
    std::size_t triangleCount() const { return m_triangleCount; }
    std::size_t batchCount() const { return m_batchCount; }

private:
    std::size_t m_vertexCount = 0;
    std::size_t m_triangleCount = 0;
    std::size_t m_batchCount = 0;
    int m_clipDepth = 0;
};

} // namespace engine
