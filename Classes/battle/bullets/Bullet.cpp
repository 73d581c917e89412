// Bullet: its art, its power by owner, and the editor scenes of the animated kinds.
#include "battle/bullets/Bullet.h"

#include "data/DataManager.h"
#include "kite/Action.h"
#include "kite/SceneReader.h"
#include "kite/SlabPool.h"
#include "kite/Sprite.h"
#include "kite/Timeline.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Built on the first allocation, with slots of exactly one Bullet, which is why both operators
// below compare the size first.
kite::SlabPool& bulletPool() {
    // Never destroyed: a bullet released late at exit still finds its pool.
    static kite::SlabPool* pool = new kite::SlabPool(sizeof(Bullet));
    return *pool;
}

// Bullet kinds drawn by an editor scene "bullet/NodeBulletNNNN.csb" with a looping timeline.
constexpr std::array<int, 9> kAnimatedIndices = {9, 24, 27, 36, 46, 55, 59, 62, 68};

} // namespace

void* Bullet::operator new(size_t size) {
    // A derived class of another size takes the ordinary heap.
    return size == sizeof(Bullet) ? bulletPool().allocate() : ::operator new(size);
}

void Bullet::operator delete(void* object, size_t size) {
    // Must mirror the test in operator new: a block has to return to the allocator it came from,
    // or the pool would receive memory it never handed out.
    if (size == sizeof(Bullet))
        bulletPool().deallocate(object);
    else
        ::operator delete(object);
}

BulletArt BulletArt::resolve(const BulletAttributes& attributes) {
    BulletArt art;
    // The art owns its copy of the row, so it stays valid after the caller's row is gone. Bullets
    // share this copy only when created from `*art.row`.
    art.row = std::make_shared<const BulletAttributes>(attributes);
    if (Bullet::getBulletRotState(attributes.anim_index, art.scenePath) == 1) {
        // The tree is loaded only to learn whether it can be, then dropped; each bullet builds its
        // own in `showArt`, since a node can have only one parent.
        art.sceneMissing = kite::SceneReader::createNode(art.scenePath) == nullptr;
        return art;
    }
    // The sprite serves only to turn the image name into a sprite frame. When it fails, the
    // picture stays null and the bullet flies without drawing anything.
    if (kite::Sprite* probe = kite::Sprite::create(attributes.image))
        art.picture = BulletPicture::create(probe->getSpriteFrame());
    return art;
}

Bullet* Bullet::create(const BulletAttributes& attributes) {
    return create(attributes, BulletArt::resolve(attributes));
}

Bullet* Bullet::create(const BulletAttributes& attributes, const BulletArt& art) {
    return kite::createAutoreleased<Bullet>(attributes, art);
}

bool Bullet::init(const BulletAttributes& attributes, const BulletArt& art) {
    if (!kite::Node::init())
        return false;
    // Shared only when `attributes` is the art's own row: any other row is copied.
    m_attributes =
        art.row.get() == &attributes ? art.row : std::make_shared<const BulletAttributes>(attributes);
    showArt(art);
    // The picture is not the node's size: the bullet has none, and hits as a point.
    m_size = getContentSize();
    m_rect = kite::Rect(0, 0, m_size.width, m_size.height);
    m_collideType = 1;
    return true;
}

void Bullet::showArt(const BulletArt& art) {
    // Set first so that every early return below leaves a usable node: a bullet whose scene is
    // missing is its own visual and has no picture.
    m_visual = this;
    if (!art.scenePath.empty()) {
        if (art.sceneMissing)
            return;
        kite::Node* scene = kite::SceneReader::createNode(art.scenePath);
        if (!scene)
            return;
        if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(art.scenePath)) {
            scene->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
        addChild(scene);
        m_visual = scene;
        return;
    }
    m_picture = art.picture;
}

void Bullet::draw(kite::Renderer* renderer, const kite::AffineTransform& transform) {
    if (!m_picture)
        return;
    kite::Quad quad;
    m_picture->place(transform, kite::Color4B(getDisplayedColor(), getDisplayedOpacity()), quad);
    renderer->addQuad(quad, m_picture->getTexture(), kite::BlendFunc(), m_globalZOrder);
}

void Bullet::startFlight(const kite::Vec2& exit, float duration) {
    // The start is captured here, so the bullet must be placed before this call. A zero duration
    // is harmless: the first step counts as arrived and skips the division by the duration.
    m_flightStart = getPosition();
    m_flightExit = exit;
    m_flightDuration = duration;
    m_flightElapsed = 0;
    m_flying = true;
}

void Bullet::prefetchFlight() const {
    __builtin_prefetch(this, 1);
    // The flight fields begin a 64-byte line of their own, so they need a second fetch; the 1 asks
    // for the line for writing, as a step updates the elapsed time.
    __builtin_prefetch(&m_flightElapsed, 1);
}

void Bullet::prefetchDrawing() const {
    const char* node = reinterpret_cast<const char*>(this);
    __builtin_prefetch(node);
    // The next 64-byte line of the node. The fetch after it covers the flight line, which is read
    // here for the picture pointer.
    __builtin_prefetch(node + 64);
    __builtin_prefetch(&m_flightElapsed);
}

int Bullet::getBulletPower(EntityType type) const {
    const int power = m_attributes->power;
    const DataManager* data = DataManager::getInstance();
    switch (type) {
    case kEntityHero: {
        // Power 15 with a bonus of 10 gives 15 * 110 / 100.0 = 16.5, dealt as 17. Dividing by
        // 100.0 keeps the fraction that the rounding up needs.
        const double raised = power * (data->getStrongValue(kStrongPower) + 100) / 100.0;
        // Narrowing to float first drops an excess too small for float, which would otherwise push
        // a whole result up by one.
        return static_cast<int>(std::ceil(static_cast<float>(raised)));
    }
    case kEntityEnemy:
        return data->getEnemyBulletPower(power);
    case kEntityWing:
        return power + data->getStrongValue(kStrongWing);
    default:
        return power;
    }
}

int Bullet::getBulletRotState(int animIndex, std::string& path) {
    for (int index : kAnimatedIndices) {
        if (index == animIndex) {
            char name[40];
            // Padded to four digits: index 9 gives "bullet/NodeBullet0009.csb", 25 characters,
            // well within the buffer.
            std::snprintf(name, sizeof name, "bullet/NodeBullet%04d.csb", animIndex);
            path = name;
            return 1;
        }
    }
    return 0;
}
