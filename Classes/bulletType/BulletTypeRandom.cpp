// BulletTypeRandom: a spread drawn once per formation object and repeated by every volley.
#include "bulletType/BulletTypeRandom.h"

#include "data/ConfigTables.h"
#include "kite/Random.h"

#include <algorithm>

BulletTypeRandom* BulletTypeRandom::create() {
    return kite::createAutoreleased<BulletTypeRandom>();
}

bool BulletTypeRandom::loadForm() {
    if (!copyFormRow("config/BulletForm_Random.json", g_bulletForm_Random, m_form))
        return false;
    m_bulletCount = m_form.bullet_count;
    return true;
}

void BulletTypeRandom::initRandomInfo() {
    m_randomPts.clear();
    kite::Random& random = kite::Random::getInstance();
    const float radius = static_cast<float>(m_form.radius);
    const float start = static_cast<float>(m_form.start_angle) * kDegToRad;
    const float end = static_cast<float>(m_form.end_angle) * kDegToRad;
    // A row without speed is reported at load time; its shots all leave at the start of a volley.
    const float velocity = m_form.max_velocity > 0 ? static_cast<float>(m_form.max_velocity) : 0.0f;
    for (int i = 0; i < m_bulletCount; ++i) {
        RandomPt pt;
        pt.distance = random.uniform() * radius;
        pt.angle = random.uniform() * (end - start) + start;
        pt.releaseTime = velocity > 0 ? (radius - pt.distance) / velocity : 0.0f;
        m_randomPts.push_back(pt);
    }
    std::stable_sort(m_randomPts.begin(), m_randomPts.end(),
                     [](const RandomPt& a, const RandomPt& b) { return a.releaseTime < b.releaseTime; });
}

void BulletTypeRandom::update(float dt) {
    // The volley timer runs from the start of the volley: shots leave at their release times.
    const int shot = nextStaggeredShot(dt, m_bulletCount, [this](float timer, int next) {
        return static_cast<size_t>(next) < m_randomPts.size() &&
               timer > m_randomPts[static_cast<size_t>(next)].releaseTime;
    });
    if (shot >= 0)
        shootBullet(shot);
}

void BulletTypeRandom::shootBullet(int n) {
    if (n < 0 || n >= m_bulletCount || static_cast<size_t>(n) >= m_randomPts.size())
        return;
    const RandomPt& pt = m_randomPts[static_cast<size_t>(n)];
    const kite::Vec2 start =
        shooterPosition() + kite::Vec2(static_cast<float>(m_form.x), static_cast<float>(m_form.y));
    launchBullet(start, pt.angle, 90.0f - pt.angle * kRadToDeg, m_form.max_velocity);
}
