// A layer filled with one colour (and opacity) over its content size.
#pragma once

#include "kite/Layer.h"

namespace kite {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    // Covers the visible area.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const AffineTransform& transform) override;
};

} // namespace kite
