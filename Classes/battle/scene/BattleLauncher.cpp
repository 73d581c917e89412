// Battle scenes by name, and the battle's counters for the run report.
#include "battle/scene/BattleLauncher.h"

#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "battle/collision/CollisionReport.h"
#include "battle/planes/BossRecord.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/BossGameScene.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"

#include "kite/Director.h"
#include "kite/Log.h"

#include <cstdlib>

namespace {

// The colon is part of the prefix, so a name like "battle3" is not a campaign name.
const char kCampaignPrefix[] = "battle:";

// The level of "battle:N", or 0 when the name is not one.
int campaignLevel(const std::string& name) {
    const std::string prefix(kCampaignPrefix);
    // The size test turns down a bare "battle:", which has the prefix but no digits after it.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size())
        return 0;
    const char* digits = name.c_str() + prefix.size();
    char* end = nullptr;
    long level = std::strtol(digits, &end, 10);
    // strtol stops at the first character it can't use, so "battle:3x" leaves end on the x and
    // gives 0. The upper bound also catches the clamped value strtol returns on overflow and keeps
    // the cast to int in range.
    if (*end != '\0' || level < 1 || level > 1000000)
        return 0;
    return static_cast<int>(level);
}

kite::Scene* createCampaign(const std::string& name) {
    const int level = campaignLevel(name);
    // Levels are 1-based, so the table's size is itself a valid level. A malformed name arrives
    // here as 0 and fails the same test.
    if (level < 1 || level > static_cast<int>(g_tollgate.size())) {
        kite::log("BattleLauncher: \"%s\" names no campaign level (config/Tollgate.json has %zu)",
                  name.c_str(), g_tollgate.size());
        return nullptr;
    }
    DataManager* data = DataManager::getInstance();
    data->setPlayMode(kModeStory);
    // Mode and level must be in DataManager before the scene is built, because its set-up takes
    // the level from there and not from an argument.
    data->setTollgate(level);
    return GameScene::create();
}

int enemyBulletsInFlight(const GameScene& scene) {
    int count = 0;
    // Bullets sit two levels down, inside containers under the bullet node. The cast skips
    // children of other types.
    for (kite::Node* container : scene.getBulletNode()->getChildren())
        for (kite::Node* child : container->getChildren())
            if (auto* bullet = dynamic_cast<Bullet*>(child);
                bullet && bullet->getEntityType() == kEntityEnemy)
                ++count;
    return count;
}

} // namespace

kite::Scene* createBattleScene(const std::string& name) {
    DataManager* data = DataManager::getInstance();
    if (name == "endless") {
        data->setPlayMode(kModeInfinite);
        return InfiniteGameScene::create();
    }
    if (name == "bossrush") {
        data->setPlayMode(kModeBoss);
        return BossGameScene::create();
    }
    // sizeof counts the closing zero, hence the minus one: 8 - 1 = 7 characters compared.
    // "battle:x" therefore goes on to createCampaign and is logged, while an unrelated name
    // returns nullptr silently.
    if (name.compare(0, sizeof(kCampaignPrefix) - 1, kCampaignPrefix) == 0)
        return createCampaign(name);
    return nullptr;
}

void describeBattle(kite::RunReport& report) {
    kite::Director* director = kite::Director::peekInstance();
    // The cast also accepts scenes derived from GameScene. With another scene in front it gives
    // null and the report gets no keys from here.
    auto* scene = director ? dynamic_cast<GameScene*>(director->getRunningScene()) : nullptr;
    if (!scene)
        return;
    const WaveScheduler* waves = scene->getWaveScheduler();
    kite::RunReport& battle = report.object("battle");
    battle.set("formations_launched", waves ? waves->getFormationsLaunched() : 0);
    battle.set("enemies_spawned", waves ? waves->getEnemiesSpawned() : 0);
    battle.set("enemies_live", waves ? waves->getEnemiesInPlay() : 0);
    battle.set("enemy_bullets_fired", BulletManager::getInstance()->getEnemyBulletsFired());
    battle.set("enemy_bullets_live", enemyBulletsInFlight(*scene));
    describeCollision(report);
    describeHero(report);
    describeBoss(report);
}

void describeHero(kite::RunReport& report) {
    // Asking first keeps a report from creating a hero through getInstance.
    if (!HeroPlane::hasInstance())
        return;
    const HeroPlane* hero = HeroPlane::getInstance();
    kite::RunReport& record = report.object("hero");
    record.set("hp", hero->getHP());
    record.set("lives", DataManager::getInstance()->getLife());
    record.set("power_level", hero->getPowerLevel());
    record.set("deaths", hero->getDeathCount());
    record.set("rebirths", hero->getRebirthCount());
}
