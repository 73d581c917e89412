// A fan of bullets around the shooter, fired at once or one by one (`time_interval` apart).
#pragma once

#include "bulletType/BulletType.h"

class BulletTypeSector : public BulletType {
public:
    static BulletTypeSector* create();

    // The whole fan at once.
    void shootBullet(int n) override;
    void update(float dt) override;
    // Bullet `k` of the fan, from the shooter's current position.
    void createOneBullet(int k);

    const BulletForm_Sector& getForm() const { return m_form; }
    int getBulletCount() const { return m_bulletCount; }

private:
    // The row is copied on the first update; a missing row is logged and fires nothing.
    void copyForm();
    void updateStaggered(float dt);

    BulletForm_Sector m_form;
    bool m_formLoaded = false;
    int m_bulletCount = 0;
};
