// The battle's objects in registry order (a fixed order: the same run lists the same way).
#include "battle/scene/BattleState.h"

#include "battle/bullets/Bullet.h"
#include "battle/collision/CollisionManager.h"
#include "battle/pickups/GoldGroup.h"
#include "battle/pickups/GoldSprite.h"
#include "battle/pickups/ItemSprite.h"
#include "battle/planes/BossPlane.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/GameScene.h"
#include "battle/waves/WaveScheduler.h"
#include "data/DataManager.h"

#include "kite/Director.h"
#include "kite/Scene.h"
#include "kite/StateSink.h"

namespace {

// Node positions are relative to the parent, so they are converted to world space to be comparable
// across containers. A node without a parent is listed at its own position.
void listAt(kite::StateSink& sink, char kind, const kite::Node* node, int64_t a, int64_t b) {
    const kite::Node* parent = node->getParent();
    const kite::Vec2 p = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    sink.object(kind, p.x, p.y, a, b);
}

void listHero(kite::StateSink& sink) {
    if (!HeroPlane::hasInstance())
        return;
    const HeroPlane* hero = HeroPlane::getInstance();
    // A dead hero stays listed with 0 hit points for as long as its plane node exists.
    if (const kite::Node* plane = hero->getPlane())
        listAt(sink, 'H', plane, hero->isDead() ? 0 : hero->getHP(), hero->getPowerLevel());
}

// Goes through the live list and then the pending one, so a bullet still waiting to join the
// registry is listed too. Bullets without a parent are left out, as they are not in the node tree.
// The first number is the bullet's attribute id; the second is unused and stays 0.
void listBullets(kite::StateSink& sink, char kind, const CollisionRegistry<Bullet>& bullets) {
    for (const kite::Vector<Bullet*>* list : {&bullets.getLive(), &bullets.getPendingAdd()})
        for (const Bullet* bullet : *list)
            if (bullet->getParent())
                listAt(sink, kind, bullet, bullet->getAttributes().id, 0);
}

void listPlanes(kite::StateSink& sink, const CollisionManager& collision) {
    const CollisionRegistry<EnemyPlane>& planes = collision.getEnemyPlanes();
    for (const kite::Vector<EnemyPlane*>* list : {&planes.getLive(), &planes.getPendingAdd()})
        for (const EnemyPlane* plane : *list) {
            const kite::Sprite* sprite = plane->getPlane();
            // An enemy counts only while its sprite is attached and it is not marked as killed, so
            // a plane still registered after its kill is not listed.
            if (sprite && sprite->getParent() && !plane->getKillState())
                listAt(sink, 'E', sprite, plane->getHP(), plane->getAttributes().id);
        }
    // The boss registry holds plain nodes, so the cast picks out the BossPlane entries. A boss
    // without a plane sprite is listed at the position of its own node.
    const CollisionRegistry<kite::Node>& bosses = collision.getBossPlanes();
    for (const kite::Vector<kite::Node*>* list : {&bosses.getLive(), &bosses.getPendingAdd()})
        for (const kite::Node* node : *list)
            if (const auto* boss = dynamic_cast<const BossPlane*>(node); boss && boss->getParent())
                listAt(sink, 'B', boss->getPlane() ? static_cast<const kite::Node*>(boss->getPlane()) : boss,
                       boss->getHP(), boss->getAttributes().id);
}

// Pickups have no registry here; they are found as direct children of the collision manager's
// effect holder. Items are listed themselves, while a gold group is opened and each crystal in it
// becomes an entry of its own.
void listPickups(kite::StateSink& sink, const CollisionManager& collision) {
    const kite::Sprite* holder = collision.getEffectHolder();
    if (!holder)
        return;
    for (const kite::Node* child : holder->getChildren()) {
        if (const auto* item = dynamic_cast<const ItemSprite*>(child)) {
            listAt(sink, 'I', item, static_cast<int64_t>(item->getType()), 0);
            continue;
        }
        if (dynamic_cast<const GoldGroup*>(child))
            for (const kite::Node* crystal : child->getChildren())
                if (dynamic_cast<const GoldSprite*>(crystal))
                    listAt(sink, 'G', crystal, 0, 0);
    }
}

// The battle is being fought: the referee runs and the hero is on the screen in front (not
// under the lose or pause screen, not after the boss's death).
bool inPlay() {
    const kite::Director* director = kite::Director::getInstance();
    // The order matters: both hasInstance tests come before the getInstance calls, so asking
    // creates neither singleton. The last test fails when another scene is running in front of the
    // hero's.
    return HeroPlane::hasInstance() && CollisionManager::hasInstance() &&
           CollisionManager::getInstance()->isCollisionRunning() &&
           HeroPlane::getInstance()->getScene() == director->getRunningScene();
}

// The counters from DataManager are written on every call, "deaths" only with a hero, and
// "spawned" only when the hero's scene is a GameScene with a scheduler. A reader must accept that
// the last two can be absent.
void listCounters(kite::StateSink& sink) {
    const DataManager* data = DataManager::getInstance();
    sink.counter("in_play", inPlay() ? 1 : 0);
    sink.counter("score", data->getScore());
    sink.counter("gold", data->getGold());
    sink.counter("kills", data->getKillNum());
    sink.counter("life", data->getLife());
    sink.counter("bomb", data->getBomb());
    sink.counter("shield", data->getShield());
    if (!HeroPlane::hasInstance())
        return;
    const HeroPlane* hero = HeroPlane::getInstance();
    sink.counter("deaths", hero->getDeathCount());
    // The battle is reached through the hero's scene, not the running one, so "spawned" is still
    // written while another scene covers the battle.
    const auto* battle = dynamic_cast<const GameScene*>(hero->getScene());
    if (battle && battle->getWaveScheduler())
        sink.counter("spawned", battle->getWaveScheduler()->getEnemiesSpawned());
}

} // namespace

// The call order is the order of the listing, so moving a call changes the output for an unchanged
// battle. Without a collision manager only the hero and the counters are written.
void describeBattleState(kite::StateSink& sink) {
    listHero(sink);
    if (CollisionManager::hasInstance()) {
        const CollisionManager& collision = *CollisionManager::getInstance();
        listPlanes(sink, collision);
        listBullets(sink, 'h', collision.getHeroBullets());
        listBullets(sink, 'w', collision.getWingBullets());
        listBullets(sink, 'e', collision.getEnemyBullets());
        listPickups(sink, collision);
    }
    listCounters(sink);
}
