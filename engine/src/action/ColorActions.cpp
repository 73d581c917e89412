// Interval actions on a node's opacity and colour. Channels are rounded to the nearest
// value and clamped, so an overshooting ease cannot wrap around.
#include "kite/ActionInterval.h"

#include "kite/Node.h"

#include <algorithm>
#include <cmath>

namespace kite {

namespace {

// Fades opacity and tints colour by mixing 8-bit channels between a start value, read from the
// target when the action starts, and an end value fixed at creation. The mix is done in float and
// only then rounded and clamped: a fade from 0 to 255 at time 1.2 yields 306 and is held at 255.
// FadeIn and FadeOut reverse into each other with the same duration.
uint8_t mixChannel(uint8_t from, uint8_t to, float t) {
    float value = from * (1 - t) + to * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

// FadeTo

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    m_end = opacity;
    return ActionInterval::init(duration);
}

void FadeTo::startWithTarget(Node* target) {
    // The opacity is read at each start and not in init, so an action that runs after others
    // begins from whatever they left.
    ActionInterval::startWithTarget(target);
    if (target)
        m_start = target->getOpacity();
}

void FadeTo::update(float time) {
    // Start and end stay fixed during a run, so the result depends on time alone and replaces
    // opacity set by others in between.
    if (m_target)
        m_target->setOpacity(mixChannel(m_start, m_end, time));
}

FadeTo* FadeTo::clone() const {
    // Only duration and end value are passed on; the copy reads its own start from its own target.
    return tagged(FadeTo::create(getDuration(), m_end));
}

// FadeIn and FadeOut

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const {
    return tagged(FadeIn::create(getDuration()));
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(getDuration());
}

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const {
    return tagged(FadeOut::create(getDuration()));
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(getDuration());
}

// TintTo

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    m_end = color;
    return ActionInterval::init(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        m_start = target->getColor();
}

void TintTo::update(float time) {
    if (!m_target)
        return;
    // The three channels are mixed separately, each with its own rounding and clamping.
    m_target->setColor(Color3B(mixChannel(m_start.r, m_end.r, time), mixChannel(m_start.g, m_end.g, time),
                               mixChannel(m_start.b, m_end.b, time)));
}

TintTo* TintTo::clone() const {
    return tagged(TintTo::create(getDuration(), m_end));
}

} // namespace kite
