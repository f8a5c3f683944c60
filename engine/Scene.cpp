/*
 * Builds the full-screen containers of the node tree and a rectangle of plain colour, each handed
 * out by a static create that wraps a protected constructor, with the visible size read from
 * Director at construction.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/RenderTarget.h"

namespace engine {

Scene::Scene()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getVisibleSize());
}

RefPtr<Scene> Scene::create()
{
    return RefPtr<Scene>(new Scene());
}

Layer::Layer()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getVisibleSize());
}

RefPtr<Layer> Layer::create()
{
    return RefPtr<Layer>(new Layer());
}

// Layer's constructor has already run and set the screen size, which the given size replaces here.
// The colour's alpha is kept as the node's opacity, and draw puts the two together again.
LayerColor::LayerColor(Color4B color, Size size)
{
    setContentSize(size);
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

RefPtr<LayerColor> LayerColor::create(Color4B color)
{
    return RefPtr<LayerColor>(new LayerColor(color, Director::instance().getVisibleSize()));
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height)
{
    return RefPtr<LayerColor>(new LayerColor(color, Size(width, height)));
}

void LayerColor::draw(RenderTarget& target, const AffineTransform& worldTransform)
{
    const Color3B color = getDisplayedColor();
    const Size size = getContentSize();
    drawQuad(target, nullptr, worldTransform, Rect(0, 0, size.width, size.height), 0, 0, 1, 1,
        {color.r, color.g, color.b, getDisplayedOpacity()});
}

} // namespace engine
