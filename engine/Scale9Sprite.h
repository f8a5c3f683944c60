#pragma once
// A picture stretched by its centre: the corners keep their size, the edges stretch one way.
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    // capInsets: the stretchable centre, in points of the picture, measured from its top-left.
    static RefPtr<Scale9Sprite> create(const std::string& file, const Rect& capInsets);
    const Rect& getCapInsets() const { return m_capInsets; }
    Texture* getTexture() const { return m_texture.get(); }

    const char* typeName() const override { return "Scale9Sprite"; }
    std::string imageName() const override { return m_texture ? m_texture->name() : std::string(); }

protected:
    Scale9Sprite(const RefPtr<Texture>& texture, const Rect& capInsets);
    void draw(RenderTarget& target, const AffineTransform& worldTransform) override;

private:
    RefPtr<Texture> m_texture;
    Rect m_capInsets;
};

} // namespace engine
