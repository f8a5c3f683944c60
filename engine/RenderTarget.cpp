#include "engine/RenderTarget.h"

namespace engine {

void drawQuad(RenderTarget& target, const Texture* texture, const AffineTransform& worldTransform, const Rect& local,
    float u0, float v0, float u1, float v1, Color4B color)
{
    // v runs down the picture, y runs up the screen: the top edge takes v0.
    const Vertex vertices[4] = {
        {worldTransform.apply({local.minX(), local.minY()}), color, u0, v1},
        {worldTransform.apply({local.maxX(), local.minY()}), color, u1, v1},
        {worldTransform.apply({local.maxX(), local.maxY()}), color, u1, v0},
        {worldTransform.apply({local.minX(), local.maxY()}), color, u0, v0},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    target.drawTriangles(texture, vertices, kIndices);
}

} // namespace engine
