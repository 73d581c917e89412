// BulletTypeTriangle: a line whose middle ranks lead, on the shared clock.
#include "bulletType/BulletTypeTriangle.h"

#include "data/ConfigTables.h"

#include <cmath>

BulletTypeTriangle* BulletTypeTriangle::create() {
    return kite::createAutoreleased<BulletTypeTriangle>();
}

bool BulletTypeTriangle::loadForm() {
    return copyFormRow("config/BulletForm_Triangle.json", g_bulletForm_Triangle, m_form);
}

void BulletTypeTriangle::update(float dt) {
    shootVolleyOnClock(dt);
}

// Fires the whole arrowhead on each call; `n` is not used. All bullets launch with one heading and
// speed, whatever their rank.
void BulletTypeTriangle::shootBullet(int n) {
    const int count = m_form.bullet_count;
    if (count <= 0)
        return;
    const Row row = rowOf(m_form);
    const float angle = static_cast<float>(m_form.angle) * kDegToRad;
    // With five bullets, index 2 is the middle and keeps rank 2; with four, index 2 already
    // mirrors to rank 1.
    const int half = count / 2;
    const bool odd = count % 2 == 1;
    for (int i = 0; i < count; ++i) {
        // Ranks rise towards the middle (0, 1, 2, 1, 0 or 0, 1, 1, 0): the middle leads.
        const int rank = (odd ? half < i : i >= half) ? count - i - 1 : i;
        // With radius 20 and delta 10, five bullets get 20, 30, 40, 30, 20 and four get -20, -10,
        // -10, -20.
        const int forward = odd ? m_form.radius + m_form.delta * rank : m_form.delta * rank - m_form.radius;
        launchBullet(rowStart(row, i, forward), angle, 90.0f - static_cast<float>(m_form.angle),
                     m_form.max_velocity);
    }
}
