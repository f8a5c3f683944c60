/*
 * Draws text two ways. Label measures its layout request as soon as the text, font size or
 * dimensions change, so the content size is current, but leaves rendering to the next draw, which
 * rebuilds the texture only when m_textureDirty is set. LabelAtlas renders no text: it maps each
 * byte of its string to a cell of a ready-made texture and draws a quad for it. Both read tint and
 * opacity at draw time, so a fade needs no new texture.
 */
#include "engine/Label.h"

#include "engine/RenderTarget.h"

namespace engine {

Label::Label(TextLayoutRequest request)
    : m_request(std::move(request))
{
    setAnchorPoint({0.5f, 0.5f});
    // Labels tint and fade with the menu items and panels they sit on.
    setCascadeOpacityEnabled(true);
    relayout();
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
    Size dimensions, TextAlignment alignment, VerticalAlignment verticalAlignment)
{
    TextLayoutRequest request;
    request.text = text;
    request.fontName = fontName;
    request.fontSize = fontSize > 0 ? fontSize : 12;
    request.wrapWidth = dimensions.width;
    request.boxHeight = dimensions.height;
    request.alignment = alignment;
    request.verticalAlignment = verticalAlignment;
    return RefPtr<Label>(new Label(std::move(request)));
}

void Label::relayout()
{
    setContentSize(measureText(m_request));
    m_textureDirty = true;
    notePictureChange();
}

void Label::setString(const std::string& text)
{
    if (text != m_request.text) {
        m_request.text = text;
        relayout();
    }
}

void Label::setDimensions(float width, float height)
{
    m_request.wrapWidth = width;
    m_request.boxHeight = height;
    relayout();
}

// Alignment is taken to leave the measured size alone, so the texture is marked stale but
// measureText isn't run again.
void Label::setAlignment(TextAlignment alignment)
{
    m_request.alignment = alignment;
    m_textureDirty = true;
    notePictureChange();
}

void Label::setVerticalAlignment(VerticalAlignment alignment)
{
    m_request.verticalAlignment = alignment;
    m_textureDirty = true;
    notePictureChange();
}

void Label::setSystemFontSize(float fontSize)
{
    if (fontSize > 0) {
        m_request.fontSize = fontSize;
        relayout();
    }
}

void Label::draw(RenderTarget& target, const AffineTransform& worldTransform)
{
    // Returns before the dirty flag is looked at, so an empty label renders nothing and stays
    // dirty until it has text.
    if (m_request.text.empty()) {
        return;
    }
    if (m_textureDirty) {
        RenderedText rendered = renderText(m_request);
        m_texture = Texture::createWithPixels(rendered.pixelWidth, rendered.pixelHeight, std::move(rendered.rgba));
        m_textureDirty = false;
    }
    if (!m_texture) {
        return;
    }
    const Color3B color = getDisplayedColor();
    const Size size = getContentSize();
    // The texture has whole pixels and can be slightly larger than the measured size. At a scale
    // of 2, 10.25 points are 20.5 pixels; on a 21-pixel texture u1 is about 0.976, which leaves
    // out the spare edge.
    const float u1 = size.width * kContentScale / static_cast<float>(m_texture->pixelWidth());
    const float v1 = size.height * kContentScale / static_cast<float>(m_texture->pixelHeight());
    drawQuad(target, m_texture.get(), worldTransform, Rect(0, 0, size.width, size.height), 0, 0, std::min(1.0f, u1),
        std::min(1.0f, v1), {color.r, color.g, color.b, getDisplayedOpacity()});
}

LabelAtlas::LabelAtlas(const RefPtr<Texture>& texture, float itemWidth, float itemHeight, char startCharacter)
    : m_texture(texture)
    , m_itemWidth(itemWidth)
    , m_itemHeight(itemHeight)
    , m_startCharacter(startCharacter)
{
    setCascadeOpacityEnabled(true);
}

RefPtr<LabelAtlas> LabelAtlas::create(
    const std::string& text, const std::string& charMapFile, float itemWidth, float itemHeight, char startCharacter)
{
    RefPtr<Texture> texture = TextureCache::instance().addImage(charMapFile);
    // draw() divides by the cell width and uses the texture unchecked, so a missing texture or an
    // empty cell must stop here.
    if (!texture || itemWidth <= 0 || itemHeight <= 0) {
        return nullptr;
    }
    RefPtr<LabelAtlas> label(new LabelAtlas(texture, itemWidth, itemHeight, startCharacter));
    label->setString(text);
    return label;
}

void LabelAtlas::setString(const std::string& text)
{
    changeLook(m_text, text);
    setContentSize({m_itemWidth * static_cast<float>(text.size()), m_itemHeight});
}

void LabelAtlas::draw(RenderTarget& target, const AffineTransform& worldTransform)
{
    const Size textureSize = m_texture->contentSize();
    // At least one column, or the modulo below would divide by zero when the texture is narrower
    // than a cell.
    const int columns = std::max(1, static_cast<int>(textureSize.width / m_itemWidth));
    const Color3B color = getDisplayedColor();
    const Color4B tint{color.r, color.g, color.b, getDisplayedOpacity()};
    for (std::size_t index = 0; index < m_text.size(); ++index) {
        // Through unsigned char, so bytes above 127 don't turn negative. With a start of '0' and 5
        // columns, '7' is cell 7: column 2, row 1.
        const int cell = static_cast<unsigned char>(m_text[index]) - static_cast<unsigned char>(m_startCharacter);
        if (cell < 0) {
            continue; // characters before the strip draw as a gap
        }
        const int column = cell % columns;
        const int row = cell / columns;
        const float u0 = column * m_itemWidth / textureSize.width;
        const float v0 = row * m_itemHeight / textureSize.height;
        // Cells below the bottom edge of the texture also draw as a gap.
        if (v0 >= 1.0f) {
            continue;
        }
        drawQuad(target, m_texture.get(), worldTransform,
            Rect(m_itemWidth * static_cast<float>(index), 0, m_itemWidth, m_itemHeight), u0, v0,
            u0 + m_itemWidth / textureSize.width, v0 + m_itemHeight / textureSize.height, tint);
    }
}

} // namespace engine
