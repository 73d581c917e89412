// A solid-colour layer: one untextured quad over its content size.
#include "kite/LayerColor.h"

#include "kite/Director.h"
#include "kite/Renderer.h"

namespace kite {

// Makes a layer that fills its content size with one colour. The `initWithColor` calls end in the
// sized overload, which splits the colour into node colour and opacity. `draw` joins them again
// from the displayed values, so what parents cascade is included.
LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B::TRANSPARENT);
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The visible size is read once, so a later change to it does not resize the layer.
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    // A fully transparent quad would change nothing on screen, so none is queued.
    if (color.a == 0)
        return;
    // No texture is passed, and the colour is not multiplied by its alpha, hence the
    // non-premultiplied blend.
    renderer->addQuad(makeQuad(transform, Rect(Vec2::ZERO, m_contentSize), color), nullptr,
                      BlendFunc::ALPHA_NON_PREMULTIPLIED, m_globalZOrder);
}

} // namespace kite
