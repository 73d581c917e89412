// Whole campaign battles refereed by the collision pass: the host's autoplay run kills enemies
// and collects gold, and over several seeds the piloted hero takes fewer hits and kills more
// than a hero nobody moves.
#include "battle/PilotedBattle.h"

#include "GameSingletons.h"
#include "battle/collision/CollisionReport.h"

#include <string>
#include <vector>

namespace {

// A minute of the first level: the hero that never moves is first hit after about half of it.
constexpr int kComparisonFrames = 3600;
// Under AddressSanitizer every frame costs several times more: one seed.
#if defined(__SANITIZE_ADDRESS__)
const std::vector<long long> kSeeds = {2};
#else
const std::vector<long long> kSeeds = {1, 2, 3, 4};
#endif

struct Haul {
    int kills = 0;
    int gold = 0;
    int score = 0;
    int drops = 0;
    std::string report;
};

// As `skyraid --headless --scene battle:1 --autoplay --frames N --seed S` runs it.
Haul autoplay(const std::string& name, long long seed, int frames) {
    kite::testing::Harness harness(phoneHarnessOptions(seed));
    launchBattleData();
    DataManager* data = DataManager::getInstance();
    Haul haul;
    if (kite::Scene* scene = createBattleScene(name)) {
        harness.run(scene);
        kite::RefPtr<Pilot> pilot = Pilot::create();
        pilot->engage();
        harness.step(frames);
        pilot->disengage();
        haul.kills = data->getKillNum();
        haul.gold = data->getGoldPerT();
        haul.score = data->getScorePerT();
        for (ItemType type :
             {kItemPowerUp, kItemBomb, kItemLaserUp, kItemLaserDown, kItemLaserLeft, kItemLaserRight})
            haul.drops += CollisionManager::getInstance()->getDropCount(type);
        kite::RunReport report;
        describeCollision(report);
        haul.report = report.toJson();
    }
    restoreGameState();
    return haul;
}

} // namespace

TEST(CollisionPilotTest, TheHostsAutoplayBattleKillsEnemiesAndCollectsGold) {
    const Haul haul = autoplay("battle:1", 3, 5400);
    EXPECT_GT(haul.kills, 20) << haul.report;
    EXPECT_GT(haul.gold, 0) << haul.report;
    EXPECT_GT(haul.score, 0) << haul.report;
    EXPECT_NE(haul.report.find("\"kills\": " + std::to_string(haul.kills)), std::string::npos) << haul.report;
    EXPECT_NE(haul.report.find("\"gold\": " + std::to_string(haul.gold)), std::string::npos) << haul.report;
}

TEST(CollisionPilotTest, APilotedHeroTakesFewerHitsAndKillsMoreThanOneThatNeverMoves) {
    int pilotedHits = 0, stillHits = 0, pilotedKills = 0, stillKills = 0;
    for (long long seed : kSeeds) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const PilotedResult still = runBattleFlownBy(false, "battle:1", seed, kComparisonFrames);
        const PilotedResult piloted = runBattleFlownBy(true, "battle:1", seed, kComparisonFrames);
        // Each battle on its own: the pilot never does worse at killing.
        EXPECT_GE(piloted.kills, still.kills);
        pilotedHits += piloted.hits;
        stillHits += still.hits;
        pilotedKills += piloted.kills;
        stillKills += still.kills;
    }
    RecordProperty("piloted_hits", pilotedHits);
    RecordProperty("still_hits", stillHits);
    RecordProperty("piloted_kills", pilotedKills);
    RecordProperty("still_kills", stillKills);
    EXPECT_LT(pilotedHits, stillHits);
    EXPECT_GT(pilotedKills, stillKills);
    EXPECT_GT(stillHits, 0); // The still hero is hit at all: the comparison means something.
}
