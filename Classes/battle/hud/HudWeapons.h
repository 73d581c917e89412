// The screen-wide weapons the battle HUD fires: the barrage's bands, the black hole, the
// bomber squadron's sweep and the shield bomb. They are the collision manager's; the HUD
// reaches them only through this class, so that a test can put a recorder in their place.
// Depends on the collision manager.
#pragma once

class EnemyPlane;

class HudWeapons {
public:
    virtual ~HudWeapons() = default;

    // Destroys the enemies in band `band` (0 bottom to 4 top) of five equal bands of the
    // visible height, every enemy bullet, and hurts the bosses.
    virtual void bombArea(int band);
    // Pulls the enemies into the centre and hurts the bosses; repeated while the hole lasts.
    virtual void blackHole();
    // The bomber squadron sweeps everything below it until `clearBomb2Plane`.
    virtual void setBomb2Plane(EnemyPlane* bomber);
    virtual void clearBomb2Plane();
    // Uses up one shield and turns the enemy bullets into gold on the next frame.
    virtual void setShieldBomb();
};
