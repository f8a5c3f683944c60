#pragma once
// Scenes and layers ignore their anchor: they sit at their bottom-left corner and fill the screen.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    const char* typeName() const override { return "Scene"; }

protected:
    Scene();
};

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    const char* typeName() const override { return "Layer"; }

protected:
    Layer();
};

// A plain rectangle of colour; the popups dim the screen with a black one.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }

protected:
    LayerColor(Color4B color, Size size);
    void draw(RenderTarget& target, const AffineTransform& worldTransform) override;
};

} // namespace engine
