/*
 * Shows a picture or part of one as a single textured quad. The create functions refuse a null
 * texture, and setTexture and setTextureRect keep the content size equal to the shown rectangle.
 * draw turns that rectangle into texture coordinates each time, so flips and new rectangles need
 * no stored geometry.
 */
#include "engine/Sprite.h"

#include "engine/RenderTarget.h"

namespace engine {

Sprite::Sprite(const RefPtr<Texture>& texture, const Rect& rect)
{
    setAnchorPoint({0.5f, 0.5f});
    setTexture(texture, rect);
}

RefPtr<Sprite> Sprite::create(const std::string& file)
{
    RefPtr<Texture> texture = TextureCache::instance().addImage(file);
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture);
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture, const Rect& rect)
{
    if (!texture) {
        return nullptr;
    }
    return RefPtr<Sprite>(new Sprite(texture, rect));
}

RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture)
{
    if (!texture) {
        return nullptr;
    }
    const Size size = texture->contentSize();
    return createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::setTexture(const std::string& file)
{
    RefPtr<Texture> texture = TextureCache::instance().addImage(file);
    if (!texture) {
        return false;
    }
    const Size size = texture->contentSize();
    setTexture(texture, Rect(0, 0, size.width, size.height));
    return true;
}

void Sprite::setTexture(const RefPtr<Texture>& texture, const Rect& rect)
{
    // Setting the same texture again skips the picture notice, but the rectangle is still applied.
    if (m_texture != texture) {
        m_texture = texture;
        notePictureChange();
    }
    setTextureRect(rect);
}

void Sprite::setTextureRect(const Rect& rect)
{
    changeLook(m_textureRect, rect);
    setContentSize(rect.size);
}

void Sprite::draw(RenderTarget& target, const AffineTransform& worldTransform)
{
    if (!m_texture) {
        return;
    }
    const float width = static_cast<float>(m_texture->pixelWidth());
    const float height = static_cast<float>(m_texture->pixelHeight());
    // Points become pixels, then a fraction of the picture. At two pixels a point, a rectangle
    // from x 25 to 75 in a picture 200 pixels wide gives 0.25 to 0.75.
    float u0 = m_textureRect.minX() * kContentScale / width;
    float u1 = m_textureRect.maxX() * kContentScale / width;
    float v0 = m_textureRect.minY() * kContentScale / height;
    float v1 = m_textureRect.maxY() * kContentScale / height;
    // Swapping the coordinates mirrors the picture within the same quad, so position and bounds do
    // not change.
    if (m_flippedX) {
        std::swap(u0, u1);
    }
    if (m_flippedY) {
        std::swap(v0, v1);
    }
    const Color3B color = getDisplayedColor();
    const Size size = getContentSize();
    drawQuad(target, m_texture.get(), worldTransform, Rect(0, 0, size.width, size.height), u0, v0, u1, v1,
        {color.r, color.g, color.b, getDisplayedOpacity()});
}

} // namespace engine
