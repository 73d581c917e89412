// BulletTypeLine: a row across the firing direction, on the shared clock.
#include "bulletType/BulletTypeLine.h"

#include "data/ConfigTables.h"

#include <cmath>

BulletTypeLine* BulletTypeLine::create() {
    return kite::createAutoreleased<BulletTypeLine>();
}

bool BulletTypeLine::loadForm() {
    return copyFormRow("config/BulletForm_Line.json", g_bulletForm_Line, m_form);
}

void BulletTypeLine::update(float dt) {
    shootVolleyOnClock(dt);
}

void BulletTypeLine::shootBullet(int n) {
    const int count = m_form.bullet_count;
    if (count <= 0)
        return;
    const Row row = rowOf(m_form);
    // Odd rows sit at +radius, even rows at -radius.
    const int forward = count % 2 == 1 ? m_form.radius : -m_form.radius;
    for (int i = 0; i < count; ++i) {
        const kite::Vec2 start = rowStart(row, i, forward);
        const Aim aim = aimFrom(start, m_form.angle);
        launchBullet(start, aim.heading, aim.rotation, m_form.max_velocity);
    }
}
