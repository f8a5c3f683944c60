#pragma once
// A picture, or a rectangle of one, drawn centred on its position.
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    // Null when the picture is missing or does not decode.
    static RefPtr<Sprite> create(const std::string& file);
    // rect is in points of the texture (pixels / 2).
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture);

    // Swaps the picture and takes its size; false (and no change) when it cannot load.
    bool setTexture(const std::string& file);
    void setTexture(const RefPtr<Texture>& texture, const Rect& rect);
    void setTextureRect(const Rect& rect);
    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getTextureRect() const { return m_textureRect; }
    void setFlippedX(bool flipped) { changeLook(m_flippedX, flipped); }
    void setFlippedY(bool flipped) { changeLook(m_flippedY, flipped); }
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    const char* typeName() const override { return "Sprite"; }
    std::string imageName() const override { return m_texture ? m_texture->name() : std::string(); }

protected:
    Sprite(const RefPtr<Texture>& texture, const Rect& rect);
    void draw(RenderTarget& target, const AffineTransform& worldTransform) override;

private:
    RefPtr<Texture> m_texture;
    Rect m_textureRect;
    bool m_flippedX = false;
    bool m_flippedY = false;
};

} // namespace engine
