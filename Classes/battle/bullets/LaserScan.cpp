// Laser sweeps: the layout of the line by direction, its crossing and its end.
#include "battle/bullets/LaserScan.h"

#include "battle/collision/CollisionManager.h"
#include "battle/scene/SelfRemoval.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInstant.h"
#include "kite/ActionInterval.h"
#include "kite/Log.h"
#include "kite/Sprite.h"
#include "kite/TextureCache.h"

#include <cmath>
#include <iterator>

namespace {

// How a sweep in one direction lies and moves, in multiples of the visible width W and height H.
struct SweepLayout {
    float startX, startY; // Where the container starts.
    float moveX, moveY;   // The crossing.
    float rotation;       // Clockwise degrees; the body hangs on the side the line comes from.
    bool sideways;        // A vertical line: it spans H and crosses W.
};

const SweepLayout kLayouts[] = {
    {0.5f, 0, 0, 1, 0, false},    // kLaserUp
    {0.5f, 1, 0, -1, 180, false}, // kLaserDown
    {1, 0.5f, -1, 0, -90, true},  // kLaserLeft
    {0, 0.5f, 1, 0, 90, true},    // kLaserRight
};

const SweepLayout& layoutOf(LaserDir dir) {
    const int i = static_cast<int>(dir);
    return i >= 0 && i < static_cast<int>(std::size(kLayouts)) ? kLayouts[i] : kLayouts[kLaserUp];
}

// Stand-ins close to the finished art, for a sweep whose pictures are missing.
const kite::Size kBodyStandIn(480, 120);
const kite::Size kEndStandIn(64, 64);

// The picture of `file`, or an empty sprite of `standIn` when it cannot be loaded (logged).
kite::Sprite* createPicture(const char* file, const kite::Size& standIn) {
    kite::FileResult<kite::Texture2D*> texture = kite::TextureCache::getInstance()->loadImage(file);
    if (texture.ok())
        return kite::Sprite::createWithTexture(texture.value);
    kite::log("LaserScan: %s; the sweep runs without this picture", texture.error.c_str());
    kite::Sprite* sprite = kite::Sprite::create();
    sprite->setContentSize(standIn);
    return sprite;
}

} // namespace

LaserScan* LaserScan::create(LaserDir dir) {
    return kite::createAutoreleased<LaserScan>(dir);
}

float LaserScan::sweepDuration(LaserDir dir) {
    const float distance = layoutOf(dir).sideways ? g_visibleSize.width : g_visibleSize.height;
    return std::trunc(distance / kSweepSpeed);
}

bool LaserScan::init(LaserDir dir) {
    if (!kite::Node::init())
        return false;
    m_dir = dir;
    m_container = kite::Node::create();
    const SweepLayout& layout = layoutOf(dir);
    const kite::Size& visible = g_visibleSize;
    addPictures(layout.sideways ? visible.height : visible.width);
    m_container->setRotation(layout.rotation);
    m_container->setPosition(layout.startX * visible.width, layout.startY * visible.height);
    const kite::Vec2 move(layout.moveX * visible.width, layout.moveY * visible.height);
    m_container->runAction(kite::Sequence::create(
        {kite::MoveBy::create(sweepDuration(dir), move),
         kite::CallFuncN::create([this](kite::Node* container) { removeLaser(container); })}));
    addChild(m_container.get());
    return true;
}

// The body hangs behind the line; the two end pieces sit on opposite screen edges, `span`
// apart along the line.
void LaserScan::addPictures(float span) {
    kite::Sprite* body = createPicture(kBodyImage, kBodyStandIn);
    body->setAnchorPoint(kite::Vec2(0.5f, 1));
    // The body picture is as wide as the screen; a sideways line stretches it to the height.
    body->setScaleX(span / g_visibleSize.width);
    m_container->addChild(body);

    kite::Sprite* near = createPicture(kEndImage, kEndStandIn);
    near->setAnchorPoint(kite::Vec2(0, 0.5f));
    near->setPosition(-span / 2, 0);
    m_container->addChild(near);

    kite::Sprite* far = createPicture(kEndImage, kEndStandIn);
    far->setAnchorPoint(kite::Vec2(1, 0.5f));
    far->setFlippedX(true);
    far->setPosition(span / 2, 0);
    m_container->addChild(far);
}

void LaserScan::removeLaser(kite::Node* container) {
    CollisionManager::getInstance()->removeLaserScan(this);
    // The line's own action calls this; it stays alive until the frame ends.
    removeSelfThisFrame(container);
}
