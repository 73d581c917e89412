// The referee's part of the run report, read from `DataManager` and the collision manager.
#include "battle/collision/CollisionReport.h"

#include "battle/collision/CollisionManager.h"
#include "data/DataManager.h"

namespace {

// Copies the battle's totals into the "battle" object of a run report: score, kills and gold come
// from the game data, drop counts and the gold figures from the collision manager. A table pairs
// each item type with its report key.
struct DropName {
    ItemType type;
    const char* name;
};
// An item type without a row here is left out of "drops", so a new type needs one.
const DropName kDropNames[] = {
    {kItemPowerUp, "power_up"},     {kItemBomb, "bomb"},
    {kItemLaserUp, "laser_up"},     {kItemLaserDown, "laser_down"},
    {kItemLaserLeft, "laser_left"}, {kItemLaserRight, "laser_right"},
};

} // namespace

void describeCollision(kite::RunReport& report) {
    const DataManager* data = DataManager::getInstance();
    const CollisionManager* collision = CollisionManager::getInstance();
    kite::RunReport& battle = report.object("battle");
    battle.set("score", data->getScorePerT());
    battle.set("kills", data->getKillNum());
    battle.set("gold", data->getGoldPerT());
    kite::RunReport& drops = battle.object("drops");
    for (const DropName& drop : kDropNames)
        drops.set(drop.name, collision->getDropCount(drop.type));
    drops.set("gold_bursts", collision->getGoldBursts());
    drops.set("gold_dropped", collision->getGoldDropped());
}
