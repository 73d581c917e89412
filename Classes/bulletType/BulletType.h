// The base of every gun pattern: an emitter hung under a shooting plane that owns a bullet
// container, keeps the volley clock and launches single bullets towards the screen edge.
// Kinds override `update` (their clock) and `shootBullet` (their geometry).
#pragma once

#include <cmath>
#include <vector>

#include "battle/bullets/Bullet.h"
#include "battle/bullets/BulletContainer.h"
#include "data/BulletRecords.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/Vec2.h"

class BulletType : public kite::Sprite {
public:
    static constexpr float kDegToRad = 0.017453292f;
    static constexpr float kRadToDeg = 57.29578f;
    // A ray that meets no border of the screen flies this far.
    static constexpr float kNoBorderDistance = 10000000.0f;
    // The tag of the running scene's layer that enemy bullet containers join.
    static constexpr int kEnemyBulletLayerTag = 99;

    ~BulletType() override;

    // Freezes the clock; the clock and the started flag are kept.
    virtual void stopShootingBullet();
    // Resumes the clock where it stood.
    virtual void startShootingBullet();
    // Fires volley `n` (or shot `n` of the current volley, for the random spread).
    virtual void shootBullet(int n);
    void update(float dt) override;

    // Sets the formation up from row `formationId` of the gun-pattern table and starts its clock.
    // `intervalMs` and `delayMs` are the weapon set's shot interval and start delay. False (with a
    // log line naming the table) when the formation or its bullet row is missing.
    bool createBullet(kite::Node* shooterNode, int formationId, int intervalMs, int delayMs, EntityType type,
                      bool flag);
    // A new bullet in this formation's container; handed to the referee, which files it by its
    // entity type, when `registered` is true.
    Bullet* createSingleBullet(bool registered = true);
    // Launches one bullet from `start` with `heading` (radians, counter-clockwise from +x) and
    // `rotation` (clockwise degrees), at `maxVelocity` design units per second before the speed scale.
    Bullet* launchBullet(const kite::Vec2& start, float heading, float rotation, int maxVelocity);
    // Where the ray from `start` along `heading` (radians) leaves the visible area.
    static kite::Vec2 calculateDstPos(const kite::Vec2& start, float heading);
    // Parameter t of the point b + t v on the line a + s u; -1 when the lines are (nearly) parallel.
    static float findIntersection(const kite::Vec2& a, const kite::Vec2& u, const kite::Vec2& b,
                                  const kite::Vec2& v);

    kite::Node* getShooterNode() const { return m_shooterNode.get(); }
    EntityType getEntityType() const { return m_entityType; }
    bool getFlag() const { return m_flag; }
    // The node the bullets are children of; enemy containers live in the scene's bullet layer.
    BulletContainer* getContainer() const { return m_container; }
    const BulletFormation& getFormation() const { return m_formation; }
    const BulletAttributes& getBulletAttributes() const { return m_bulletAttributes; }
    float getClock() const { return m_clock; }
    bool isStarted() const { return m_started; }
    float getShotInterval() const { return m_shotInterval; }
    float getStartDelay() const { return m_startDelay; }
    // The next shot of a volley fired one shot at a time (the random spray, a staggered fan).
    int getNextIndex() const { return m_nextIndex; }

protected:
    // The shared clock: waits for the start delay, then reports true in every frame in which the
    // clock exceeds the shot interval. The caller resets the clock when its volley starts or ends.
    bool advanceClock(float dt);
    // The clock of kinds that fire a whole volley at once: when it is due, it restarts and
    // `shootBullet(0)` fires.
    void shootVolleyOnClock(float dt);
    // The clock of kinds that fire a volley of `count` one shot at a time: once the shared
    // clock is due, the volley's timer runs; `isDue(timer, next)` says whether shot `next`
    // leaves at `timer` seconds into the volley. Returns the shot to fire in this frame, or -1.
    // After the last shot the volley and the clock restart, a frame later.
    template <class Due> int nextStaggeredShot(float dt, int count, Due isDue) {
        if (!advanceClock(dt))
            return -1;
        m_volleyTimer += dt;
        if (m_nextIndex >= count) {
            m_clock = 0;
            m_volleyTimer = 0;
            m_nextIndex = 0;
            return -1;
        }
        return isDue(m_volleyTimer, m_nextIndex) ? m_nextIndex++ : -1;
    }
    // Heading and rotation of a bullet fired from `start` at `angleDegrees`, aimed at the hero
    // instead when the bullet row asks for it and the hero is known.
    struct Aim {
        float heading = 0;
        float rotation = 0;
    };
    Aim aimFrom(const kite::Vec2& start, int angleDegrees) const;
    kite::Vec2 shooterPosition() const;
    // A row of `count` bullets across a firing direction (the line and the triangle), from a kind
    // row with `x`, `y`, `interval`, `angle` (degrees) and `bullet_count`.
    struct Row {
        kite::Vec2 origin; // The shooter's position.
        int x = 0, y = 0;  // Offset of the row from the shooter.
        int interval = 0;  // Spacing within the row.
        float cosAngle = 1, sinAngle = 0;
        int count = 0;
    };
    template <class Form> Row rowOf(const Form& form) const {
        const float angle = static_cast<float>(form.angle) * kDegToRad;
        return Row{shooterPosition(), form.x,          form.y,           form.interval,
                   std::cos(angle),   std::sin(angle), form.bullet_count};
    }
    // Start of bullet `i`, `forward` units along the firing direction. An odd row is computed in
    // whole units and centred on the axis; an even one is half a spacing off it.
    static kite::Vec2 rowStart(const Row& row, int i, int forward);
    // Reads the kind's own row at the end of `createBullet`; false (logged) when it is missing.
    virtual bool loadForm() { return true; }
    // Logs a kind row that cannot be used, naming the table and the row.
    bool checkFormRow(const char* table, size_t rowCount) const;
    // Logs a row whose bullets cannot move; they end their flight at once.
    void checkSpeed(const char* table, int maxVelocity) const;
    // Copies this gun's row of its kind's `table` (the file `file`) into `form`; false
    // (logged) when the row is missing.
    template <class Form>
    bool copyFormRow(const char* file, const std::vector<Form>& table, Form& form) const {
        if (!checkFormRow(file, table.size()))
            return false;
        form = table[static_cast<size_t>(getFormation().formation_id - 1)];
        checkSpeed(file, form.max_velocity);
        return true;
    }

    float m_clock = 0;
    bool m_started = false;
    float m_shotInterval = 0;
    float m_startDelay = 0;
    int m_nextIndex = 0;
    float m_volleyTimer = 0; // Seconds into the current staggered volley.

private:
    void attachContainer();

    kite::RefPtr<kite::Node> m_shooterNode; // The plane sprite; formations live beside it.
    EntityType m_entityType = kEntityNone;
    bool m_flag = false;
    kite::RefPtr<BulletContainer> m_container;
    BulletArt m_art;
    bool m_shooting = false;
    BulletFormation m_formation;
    BulletAttributes m_bulletAttributes;
};
