/*
 * Draws a texture stretched to the node's size as a grid of three by three quads. The corners keep
 * their size, the edges stretch along one axis and the middle along both. The cap insets are the
 * middle rectangle in the texture's points, measured from its top left, and draw recomputes the
 * grid from them each time.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/RenderTarget.h"

namespace engine {

// The texture must not be null, which create ensures. The node starts at the texture's own size,
// where nothing is stretched.
Scale9Sprite::Scale9Sprite(const RefPtr<Texture>& texture, const Rect& capInsets)
    : m_texture(texture)
    , m_capInsets(capInsets)
{
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(texture->contentSize());
}

RefPtr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets)
{
    RefPtr<Texture> texture = TextureCache::instance().addImage(file);
    if (!texture) {
        return nullptr;
    }
    return RefPtr<Scale9Sprite>(new Scale9Sprite(texture, capInsets));
}

void Scale9Sprite::draw(RenderTarget& target, const AffineTransform& worldTransform)
{
    const Size source = m_texture->contentSize();
    const Size size = getContentSize();
    // Source columns and rows (top-left origin, points).
    const float sourceX[4] = {0, m_capInsets.minX(), m_capInsets.maxX(), source.width};
    const float sourceY[4] = {0, m_capInsets.minY(), m_capInsets.maxY(), source.height};
    // Corners shrink together when the target is smaller than the two of them.
    const float left = m_capInsets.minX();
    const float right = source.width - m_capInsets.maxX();
    const float top = m_capInsets.minY();
    const float bottom = source.height - m_capInsets.maxY();
    // With caps of 20 and 20 in a width of 30 the factor is 0.75: each cap becomes 15 wide and the
    // middle column vanishes. The second test keeps the divisor positive.
    const float shrinkX = left + right > size.width && left + right > 0 ? size.width / (left + right) : 1.0f;
    const float shrinkY = top + bottom > size.height && top + bottom > 0 ? size.height / (top + bottom) : 1.0f;
    const float targetX[4] = {0, left * shrinkX, size.width - right * shrinkX, size.width};
    // Target rows bottom-up: row 0 of the source (its top) maps to the top of the node.
    const float targetTop[4] = {size.height, size.height - top * shrinkY, bottom * shrinkY, 0};

    const Color3B color = getDisplayedColor();
    const Color4B tint{color.r, color.g, color.b, getDisplayedOpacity()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float x0 = targetX[column];
            const float x1 = targetX[column + 1];
            const float yTop = targetTop[row];
            const float yBottom = targetTop[row + 1];
            // Pieces without area are skipped, such as a zero-width cap or a middle squeezed out
            // by shrinking.
            if (x1 <= x0 || yTop <= yBottom) {
                continue;
            }
            // Source points are divided by the texture's size to give coordinates in 0..1.
            drawQuad(target, m_texture.get(), worldTransform, Rect(x0, yBottom, x1 - x0, yTop - yBottom),
                sourceX[column] / source.width, sourceY[row] / source.height, sourceX[column + 1] / source.width,
                sourceY[row + 1] / source.height, tint);
        }
    }
}

} // namespace engine
