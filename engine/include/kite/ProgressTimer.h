// A node that shows part of a sprite: a radial sweep or a bar, by percentage (0-100).
// Its `draw` hands the visible part to the renderer as quads (see ProgressTimerShape).
#pragma once

#include "kite/Node.h"
#include "kite/RefPtr.h"
#include "kite/Vec2.h"

namespace kite {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    // Takes the sprite's content size, with the anchor in the middle. The sprite is held,
    // not added as a child.
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type);
    Type getType() const { return m_type; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Radial: counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return m_reverseDirection; }
    // Radial: the centre of the sweep; bar: where the bar grows from. Each coordinate
    // is clamped to [0, 1], in units of the sprite's size.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Bar: how much each axis grows with the percentage, (1, 0) for a horizontal bar.
    // Clamped to [0, 1].
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    // Passed on to the sprite, which the backend draws with them.
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

    // Bumped by every change of the shown shape, so a backend knows to rebuild it.
    unsigned getShapeGeneration() const { return m_shapeGeneration; }

    // The visible part of the sprite's picture, over this node's content size.
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    void shapeChanged() { ++m_shapeGeneration; }

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::RADIAL;
    float m_percentage = 0;
    bool m_reverseDirection = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    unsigned m_shapeGeneration = 0;
};

} // namespace kite
