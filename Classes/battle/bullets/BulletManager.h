// The factory of gun patterns: turns a weapon set (a row of the plane table) into running
// formation objects hung under the shooter. One shared instance per battle.
#pragma once

#include "battle/bullets/Bullet.h"
#include "kite/Layer.h"
#include "kite/RefPtr.h"

class BulletManager : public kite::Layer {
public:
    // Creates the shared instance on first use.
    static BulletManager* getInstance();
    // Replaces an existing instance by a fresh one; battle scenes call it at set-up.
    static void purge();
    static bool hasInstance() { return m_sharedBulletManager != nullptr; }

    bool init() override;

    // Builds weapon set `planeAttributesId` (1-based) under `shooter`, firing from
    // `shooter->getPlane()`. One body serves the hero, enemy and boss planes alike; each formation
    // gets the tag `tagBase + i` for entry i of the set, whether or not it was created.
    template <class Shooter>
    void create(Shooter* shooter, int planeAttributesId, EntityType type, bool flag, int tagBase) {
        createFormations(shooter, shooter->getPlane(), planeAttributesId, type, flag, tagBase);
    }
    // The same with the owner and the node the bullets start from given apart.
    void createFormations(kite::Node* owner, kite::Node* shooterNode, int planeAttributesId, EntityType type,
                          bool flag, int tagBase);
    // One formation of row `formationId` under `parent` (z 0, tag = the tag counter). Nothing for
    // an id or interval below 1 or an unknown kind.
    void initializeBullet(kite::Node* parent, int formationId, int intervalMs, int delayMs);

    // The hero's plane sprite, which aimed bullets fly at. The hero plane sets it when it is
    // built; without one, aimed bullets keep their formation's heading.
    void setAimTarget(kite::Node* heroPlane) { m_aimTarget = heroPlane; }
    kite::Node* getAimTarget() const { return m_aimTarget.get(); }

    int getTagCounter() const { return m_tagCounter; }

    // Enemy bullets launched in this battle (the run report's figure).
    void noteEnemyBulletFired() { ++m_enemyBulletsFired; }
    int getEnemyBulletsFired() const { return m_enemyBulletsFired; }

private:
    static BulletManager* m_sharedBulletManager;

    kite::Node* m_shooterNode = nullptr; // Only between the calls of one `createFormations`.
    EntityType m_entityType = kEntityNone;
    bool m_flag = false;
    int m_tagCounter = 0;
    int m_enemyBulletsFired = 0;
    kite::RefPtr<kite::Node> m_aimTarget;
};
