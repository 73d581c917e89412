// BulletTypeSector: a fan around the shooter, all at once or one bullet at a time.
#include "bulletType/BulletTypeSector.h"

#include "data/ConfigTables.h"

#include <cmath>

BulletTypeSector* BulletTypeSector::create() {
    return kite::createAutoreleased<BulletTypeSector>();
}

void BulletTypeSector::copyForm() {
    m_formLoaded = true;
    copyFormRow("config/BulletForm_Sector.json", g_bulletForm_Sector, m_form);
    m_bulletCount = m_form.bullet_count;
}

void BulletTypeSector::update(float dt) {
    if (!m_formLoaded)
        copyForm();
    if (m_form.time_interval != 0) {
        updateStaggered(dt);
        return;
    }
    shootVolleyOnClock(dt);
}

void BulletTypeSector::updateStaggered(float dt) {
    // The clock keeps running through the volley, so the next one waits a full shot interval
    // after this one ends. Each shot restarts the volley's timer: shots are `time_interval` apart.
    const float apart = static_cast<float>(m_form.time_interval) / 1000.0f;
    const int shot =
        nextStaggeredShot(dt, m_bulletCount, [apart](float timer, int) { return timer > apart; });
    if (shot < 0)
        return;
    m_volleyTimer = 0;
    createOneBullet(shot);
}

void BulletTypeSector::shootBullet(int n) {
    for (int j = 0; j < m_bulletCount; ++j)
        createOneBullet(j);
}

void BulletTypeSector::createOneBullet(int k) {
    const float degrees = static_cast<float>(m_form.start_angle) + static_cast<float>(m_form.interval * k);
    const float heading = degrees * kDegToRad;
    const kite::Vec2 start =
        shooterPosition() + kite::Vec2(static_cast<float>(m_form.x), static_cast<float>(m_form.y)) +
        kite::Vec2(std::cos(heading), std::sin(heading)) * static_cast<float>(m_form.radius);
    const float rotation = static_cast<float>(90 - m_form.start_angle - m_form.interval * k);
    launchBullet(start, heading, rotation, m_form.max_velocity);
}
