#pragma once
// Text in the system font, and strings drawn from a strip of fixed-size glyph cells.
#include <string>

#include "engine/Node.h"
#include "engine/TextRenderer.h"
#include "engine/Texture.h"

namespace engine {

class Label : public Node {
public:
    // dimensions (0, 0) sizes the label to its text; a width wraps the text to it.
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
        Size dimensions = {}, TextAlignment alignment = TextAlignment::Left,
        VerticalAlignment verticalAlignment = VerticalAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return m_request.text; }
    void setDimensions(float width, float height);
    void setAlignment(TextAlignment alignment);
    void setVerticalAlignment(VerticalAlignment alignment);
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return m_request.fontSize; }

    const char* typeName() const override { return "Label"; }
    std::string text() const override { return m_request.text; }

protected:
    explicit Label(TextLayoutRequest request);
    void draw(RenderTarget& target, const AffineTransform& worldTransform) override;

private:
    void relayout();
    TextLayoutRequest m_request;
    RefPtr<Texture> m_texture;
    bool m_textureDirty = true;
};

class LabelAtlas : public Node {
public:
    // itemWidth and itemHeight are the cell size in points; cell i holds startCharacter + i.
    static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile, float itemWidth,
        float itemHeight, char startCharacter);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    const char* typeName() const override { return "LabelAtlas"; }
    std::string imageName() const override { return m_texture ? m_texture->name() : std::string(); }
    std::string text() const override { return m_text; }

protected:
    LabelAtlas(const RefPtr<Texture>& texture, float itemWidth, float itemHeight, char startCharacter);
    void draw(RenderTarget& target, const AffineTransform& worldTransform) override;

private:
    RefPtr<Texture> m_texture;
    float m_itemWidth;
    float m_itemHeight;
    char m_startCharacter;
    std::string m_text;
};

} // namespace engine
