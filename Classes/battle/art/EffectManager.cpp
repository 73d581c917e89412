// Effects built from their rows: particle schedules and animations, and a lifetime.
#include "battle/art/EffectManager.h"

#include "battle/art/Effect.h"
#include "battle/art/EffectArt.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/SelfRemoval.h"
#include "data/ConfigTables.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"

namespace {

// Particle rows of this type are particle systems; any other type is an editor scene.
constexpr int kParticleSystemType = 0;

} // namespace

EffectManager* EffectManager::create(int effectId, const kite::Vec2& position, float lifetime) {
    return kite::createAutoreleased<EffectManager>(effectId, position, lifetime);
}

bool EffectManager::init(int effectId, const kite::Vec2& position, float lifetime) {
    if (!kite::Node::init())
        return false;
    // Ids count from 1 and the table from 0: with 11 rows, ids 1 to 11 pass and id 11 reads index
    // 10. A refusal here makes creation fail, so callers must expect nullptr.
    if (effectId < 1 || effectId > static_cast<int>(g_effectAttributes.size())) {
        kite::log("EffectManager: config/Effect.json has no effect %d (%zu rows)", effectId,
                  g_effectAttributes.size());
        return false;
    }
    m_attributes = g_effectAttributes[static_cast<size_t>(effectId - 1)];
    createParticleAndAnimation(position);
    // The comparison is strict: 0.3 schedules the removal, while 0 or exactly 0.01 schedules
    // nothing and leaves the node to its parent.
    if (lifetime > kNoLifetime)
        scheduleOnce(&EffectManager::removeSelf, lifetime);
    return true;
}

EffectManager* EffectManager::showHitSpark(const kite::Vec2& hitPoint, float lifetime) {
    kite::Scene* scene = kite::Director::getInstance()->getRunningScene();
    // Looked up on each call, since the running scene can change between hits. The hit point is
    // taken in this holder's space.
    kite::Node* holder = scene ? scene->getChildByTag(GameScene::kHitEffectTag) : nullptr;
    if (!holder)
        return nullptr;
    EffectManager* spark = create(kEffectHitSpark, hitPoint, lifetime);
    if (spark)
        holder->addChild(spark);
    return spark;
}

void EffectManager::createParticleAndAnimation(const kite::Vec2& position) {
    for (int particleId : m_attributes.particle_id) {
        if (particleId < 1 || particleId > static_cast<int>(g_particleAttributes.size())) {
            kite::log("EffectManager: config/Effect.json effect %d lists particle %d, which "
                      "config/Particle.json lacks (%zu rows); skipped",
                      m_attributes.id, particleId, g_particleAttributes.size());
            // Only the bad entry is dropped; the remaining particles of the effect are still
            // built.
            continue;
        }
        const ParticleAttribute& particle = g_particleAttributes[static_cast<size_t>(particleId - 1)];
        // A particle system is handed its id, an editor scene only its file. The row's z order
        // therefore applies to particle systems alone; scenes are added with the default order.
        if (particle.type != kParticleSystemType) {
            createAnimation(particle.file, position);
        } else if (Effect* effect = Effect::create(particleId, position)) {
            addChild(effect, particle.z_order);
        }
    }
}

void EffectManager::createAnimation(const std::string& path, const kite::Vec2& position) {
    kite::Node* animation = EffectArt::getInstance().createPlayingScene(path, false);
    if (!animation)
        return;
    // The offset goes on the child because the effect node itself stays at the origin. Nothing
    // here removes the child when its timeline ends; it goes with the effect.
    animation->setPosition(position);
    addChild(animation);
}

void EffectManager::removeSelf(float) {
    removeSelfThisFrame(this);
}
