// The shared part of every gun pattern: set-up, container, clock, and the flight of one bullet.
#include "bulletType/BulletType.h"

#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "data/ConfigTables.h"
#include "data/GlobalSizes.h"
#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"

#include <cmath>

// Sets up a gun from table rows and sends its bullets in straight lines to the edge of the screen.
// createBullet checks and copies the rows, attaches a container, lets the kind load its own row
// and only then starts the updates. The clock helpers tell a kind when to fire, and launchBullet
// turns a start and a heading into a timed flight. The entity type decides where the container
// lives, and an enemy container is marked as orphaned when its gun is destroyed.
BulletType::~BulletType() {
    // An enemy container stays in the bullet layer while its bullets fly.
    if (m_container && m_entityType == kEntityEnemy)
        m_container->setOrphaned();
}

void BulletType::stopShootingBullet() {
    // The flag keeps scheduling and unscheduling paired, so repeated calls have no effect.
    if (!m_shooting)
        return;
    m_shooting = false;
    unscheduleUpdate();
}

void BulletType::startShootingBullet() {
    if (m_shooting)
        return;
    m_shooting = true;
    scheduleUpdate();
}

void BulletType::shootBullet(int n) {}

void BulletType::update(float dt) {}

bool BulletType::createBullet(kite::Node* shooterNode, int formationId, int intervalMs, int delayMs,
                              EntityType type, bool flag) {
    // Ids start at 1. The test for values below 1 comes first, so a negative id is never converted
    // to a huge size_t.
    if (formationId < 1 || static_cast<size_t>(formationId) > g_bulletFormation.size()) {
        kite::log("config/BulletFormationType.json: no formation with id %d", formationId);
        return false;
    }
    const BulletFormation& formation = g_bulletFormation[static_cast<size_t>(formationId - 1)];
    // Both ids are checked before any member changes, so a failure here leaves the gun as it was.
    if (formation.bullet_id < 1 || static_cast<size_t>(formation.bullet_id) > g_bulletAttributes.size()) {
        kite::log(
            "config/BulletFormationType.json: formation %d names bullet_id %d, not in config/Bullet.json",
            formationId, formation.bullet_id);
        return false;
    }
    m_shooterNode = shooterNode;
    m_entityType = type;
    m_flag = flag;
    m_shotInterval = static_cast<float>(intervalMs) / 1000.0f;
    m_startDelay = static_cast<float>(delayMs) / 1000.0f;
    m_clock = 0;
    m_started = false;
    m_formation = formation;
    m_bulletAttributes = g_bulletAttributes[static_cast<size_t>(formation.bullet_id - 1)];
    m_art = BulletArt::resolve(m_bulletAttributes);
    // The entity type must already be set, because it selects the container's parent.
    attachContainer();
    // The kind's row is found through m_formation, so this has to follow the copy above.
    if (!loadForm())
        return false;
    startShootingBullet();
    return true;
}

void BulletType::attachContainer() {
    m_container = BulletContainer::create();
    if (m_entityType != kEntityEnemy) {
        addChild(m_container);
        return;
    }
    // Enemy bullets join the scene's bullet layer, so that they outlive the plane that fired them.
    kite::Scene* scene = kite::Director::getInstance()->getRunningScene();
    if (kite::Node* layer = scene ? scene->getChildByTag(kEnemyBulletLayerTag) : nullptr)
        layer->addChild(m_container);
    else
        m_container->resume(); // Never shown, but its bullets still fly and collide.
}

bool BulletType::checkFormRow(const char* table, size_t rowCount) const {
    const int row = m_formation.formation_id;
    if (row >= 1 && static_cast<size_t>(row) <= rowCount)
        return true;
    kite::log("%s: no row with id %d (formation_id of formation %d in config/BulletFormationType.json)",
              table, row, m_formation.id);
    return false;
}

void BulletType::checkSpeed(const char* table, int maxVelocity) const {
    if (maxVelocity <= 0)
        kite::log("%s: row %d has max_velocity %d; its bullets cannot fly", table, m_formation.formation_id,
                  maxVelocity);
}

bool BulletType::advanceClock(float dt) {
    m_clock += dt;
    // With a delay of 500 ms and an interval of 200 ms, nothing is due until the clock passes 0.5
    // s. Later volleys each wait for the clock to pass 0.2 s again.
    if (!m_started && m_clock > m_startDelay) {
        m_started = true;
        m_clock = 99999.0f; // The first volley follows in this frame.
    }
    return m_started && m_clock > m_shotInterval;
}

void BulletType::shootVolleyOnClock(float dt) {
    if (advanceClock(dt)) {
        // Zeroed rather than reduced by the interval, so a long frame fires one volley and not
        // several.
        m_clock = 0;
        shootBullet(0);
    }
}

kite::Vec2 BulletType::shooterPosition() const {
    return m_shooterNode ? m_shooterNode->getPosition() : kite::Vec2();
}

kite::Vec2 BulletType::rowStart(const Row& row, int i, int forward) {
    const float c = row.cosAngle;
    const float s = row.sinAngle;
    if (row.count % 2 == 1) {
        // Integer division gives the middle bullet an offset of zero: 5 bullets spaced 10 apart
        // get 20, 10, 0, -10 and -20.
        const int ly = (row.count / 2 - i) * row.interval;
        const int rx = static_cast<int>(forward * c - ly * s);
        const int ry = static_cast<int>(forward * s + ly * c);
        return kite::Vec2(row.x + row.origin.x + rx, row.y + row.origin.y + ry);
    }
    const float lx = static_cast<float>(forward);
    // The half step leaves the axis between the two middle bullets: 4 bullets spaced 10 apart get
    // 15, 5, -5 and -15.
    const float ly =
        (static_cast<float>(row.count / 2) - 0.5f - static_cast<float>(i)) * static_cast<float>(row.interval);
    const int rx = static_cast<int>(row.x + lx * c - ly * s);
    const int ry = static_cast<int>(row.y + lx * s + ly * c);
    return kite::Vec2(row.origin.x + rx, row.origin.y + ry);
}

BulletType::Aim BulletType::aimFrom(const kite::Vec2& start, int angleDegrees) const {
    kite::Node* hero = BulletManager::getInstance()->getAimTarget();
    if (m_bulletAttributes.trace == 1 && hero) {
        const kite::Vec2 toHero = hero->getPosition() - start;
        const float heading = std::atan2(toHero.y, toHero.x);
        // Heading runs counter-clockwise from +x, while rotation runs clockwise from straight up.
        // Flying right gives 90 degrees, up gives 0 and down gives 180.
        return {heading, 90.0f - heading * kRadToDeg};
    }
    return {static_cast<float>(angleDegrees) * kDegToRad, 90.0f - static_cast<float>(angleDegrees)};
}

Bullet* BulletType::createSingleBullet(bool registered) {
    // The art's own row, which the bullet shares instead of copying.
    Bullet* bullet = Bullet::create(m_art.row ? *m_art.row : m_bulletAttributes, m_art);
    if (!bullet)
        return nullptr;
    // Must precede addBullet, which files the bullet by this type.
    bullet->setEntityType(m_entityType);
    m_container->addChild(bullet);
    if (registered) {
        CollisionManager::getInstance()->addBullet(bullet);
        if (m_entityType == kEntityEnemy)
            BulletManager::getInstance()->noteEnemyBulletFired(); // The run report's count.
    }
    return bullet;
}

Bullet* BulletType::launchBullet(const kite::Vec2& start, float heading, float rotation, int maxVelocity) {
    Bullet* bullet = createSingleBullet(true);
    if (!bullet)
        return nullptr;
    bullet->setPosition(start);
    bullet->setRotation(rotation);
    const float speed = static_cast<float>(maxVelocity) * g_velocitySacle;
    const kite::Vec2 exit = calculateDstPos(start, heading);
    // A row without speed is reported when the formation loads; its bullets end at once.
    const float duration = speed > 0 ? exit.distance(start) / speed : 0.0f;
    // The move to the exit point, then `removeBullet`: flown by the container.
    bullet->startFlight(exit, duration);
    return bullet;
}

// Takes the smallest non-negative t over the four border lines; the direction has unit length, so
// t is a distance. From (100, 200) with heading 0 on a screen 480 wide, top and bottom are
// parallel, left gives -100 and right gives 380, so the exit is (480, 200). The borders are
// endless lines, so the start should lie inside the screen for the nearest one to be the real
// edge.
kite::Vec2 BulletType::calculateDstPos(const kite::Vec2& start, float heading) {
    const float width = g_visibleSize.width;
    const float height = g_visibleSize.height;
    struct Border {
        kite::Vec2 point;
        kite::Vec2 direction;
    };
    const Border borders[] = {
        {{0, height}, {1, 0}},      // Top.
        {{width, height}, {0, -1}}, // Right.
        {{width, 0}, {-1, 0}},      // Bottom.
        {{0, 0}, {0, 1}},           // Left.
    };
    const kite::Vec2 direction(std::cos(heading), std::sin(heading));
    float nearest = kNoBorderDistance;
    for (const Border& border : borders) {
        const float t = findIntersection(border.point, border.direction, start, direction);
        if (t >= 0 && t < nearest)
            nearest = t;
    }
    return start + direction * nearest;
}

float BulletType::findIntersection(const kite::Vec2& a, const kite::Vec2& u, const kite::Vec2& b,
                                   const kite::Vec2& v) {
    const float cross = u.x * v.y - u.y * v.x;
    // Compares the squared sine of the angle with 0.01, so lines within about 5.7 degrees of each
    // other count as parallel. The negative result makes calculateDstPos pass over that border.
    if (cross * cross <= 0.01f * u.lengthSquared() * v.lengthSquared())
        return -1.0f;
    const kite::Vec2 offset = b - a;
    // Taking the cross product of a + s u = b + t v with u removes s and leaves t alone.
    return (offset.x * u.y - offset.y * u.x) / cross;
}
