// The bosses of a battle, as the run report tells them.
#include "battle/planes/BossRecord.h"

#include "battle/planes/HeroPlane.h"
#include "battle/scene/GameScene.h"
#include "data/DataManager.h"

#include "kite/Director.h"

#include <algorithm>

// Keeps the tally of a battle's bosses in a named node under their container, so successive bosses
// share one record. of() finds or adds that node for a boss being launched, while find() only
// looks, which lets describeBoss() read the tally without creating one. The bosses report their
// calls, forms and kills through the note methods.
BossRecord* BossRecord::create() {
    return kite::createAutoreleased<BossRecord>();
}

BossRecord* BossRecord::of(kite::Node* container) {
    if (!container)
        return nullptr;
    if (BossRecord* record = find(container))
        return record;
    BossRecord* record = create();
    container->addChild(record, 0, kNodeName);
    return record;
}

BossRecord* BossRecord::find(const kite::Node* container) {
    return container ? dynamic_cast<BossRecord*>(container->getChildByName(kNodeName)) : nullptr;
}

void BossRecord::noteCalled() {
    ++m_called;
    // Starts again with each boss, so the report gives the forms of the latest one, while the
    // called and killed counts add up.
    m_formsReached = 1;
}

void BossRecord::noteForm(int form) {
    m_formsReached = std::max(m_formsReached, form);
}

void BossRecord::noteKill(long long frame) {
    ++m_killed;
    m_killFrame = frame;
}

void describeBoss(kite::RunReport& report) {
    kite::Director* director = kite::Director::peekInstance();
    auto* scene = director ? dynamic_cast<GameScene*>(director->getRunningScene()) : nullptr;
    if (!scene)
        return;
    const WaveScheduler* waves = scene->getWaveScheduler();
    const BossRecord* record = waves ? BossRecord::find(waves->getContainer()) : nullptr;
    kite::RunReport& boss = report.object("boss");
    // A battle that has had no boss still gets all four keys, with zeros and kNoKill.
    boss.set("spawned", record ? record->getCalled() : 0);
    boss.set("forms_reached", record ? record->getFormsReached() : 0);
    boss.set("killed", record ? record->getKilled() : 0);
    boss.set("death_frame", record ? record->getKillFrame() : BossRecord::kNoKill);
}
