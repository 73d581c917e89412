// A random spray: a spread of headings and release times drawn once per formation object
// and repeated by every volley.
#pragma once

#include "bulletType/BulletType.h"

#include <vector>

class BulletTypeRandom : public BulletType {
public:
    // One precomputed shot of the volley.
    struct RandomPt {
        float distance = 0;    // Design units; only sets the release time.
        float angle = 0;       // Heading, radians.
        float releaseTime = 0; // Seconds from the start of the volley.
    };

    static BulletTypeRandom* create();

    // Draws the spread from `kite::Random`; called once after `createBullet`.
    void initRandomInfo();
    // Shot `n` of the volley; nothing outside 0 .. bullet_count - 1.
    void shootBullet(int n) override;
    void update(float dt) override;

    const BulletForm_Random& getForm() const { return m_form; }
    // Sorted by release time.
    const std::vector<RandomPt>& getRandomPts() const { return m_randomPts; }
    int getBulletCount() const { return m_bulletCount; }

private:
    bool loadForm() override;

    BulletForm_Random m_form;
    int m_bulletCount = 0;
    std::vector<RandomPt> m_randomPts;
};
