// Stock, score and kill gold with their rounding, upgrades and their limits, and the choice
// of the level to play.
#include "DataTestFixture.h"

#include <climits>

namespace {

// Parameters with the round numbers of the worked examples.
std::string exampleParameters() {
    // The edits below match literal text, so each key, its spacing and its old value must stay
    // exactly as the packaged file writes them.
    std::string para = DataTest::packagedConfig("Parameter.json");
    para = replaced(para, "\"small_score\": 100", "\"small_score\": 10");
    para = replaced(para, "\"score_ratio_wave\": 120", "\"score_ratio_wave\": 15");
    para = replaced(para, "\"gold_per_level\": [10, 20, 30, 40, 50, 60]",
                    "\"gold_per_level\": [5, 10, 15, 20, 25, 30]");
    return para;
}

} // namespace

class EconomyTest : public DataTest {
protected:
    // The edited asset is registered before launch(), so the manager already starts with the
    // example numbers.
    DataManager* launchWithExamples() {
        useAssetsWith({{"Parameter.json", exampleParameters()}});
        return launch();
    }
};

TEST_F(EconomyTest, OnlyGainsBelow500CountAsBattleGold) {
    DataManager* data = launch();
    data->addGold(499);
    EXPECT_EQ(data->getGoldPerT(), 499);
    // The limit is exclusive: a gain of exactly 500 still raises the stock to 999 but leaves the
    // battle's share at 499.
    data->addGold(500);
    EXPECT_EQ(data->getGoldPerT(), 499);
    EXPECT_EQ(data->getGold(), 999);
}

TEST_F(EconomyTest, TutorialGiftBombAddsOneAndRunsNoQuest) {
    DataManager* data = launch();
    int bombs = data->getBomb();
    // An amount of 1000 acts as a marker, not a count: the stock rises by one and quest 26 stays
    // open, while the ordinary gain of 1 below completes it.
    data->addBomb(1000);
    EXPECT_EQ(data->getBomb(), bombs + 1);
    EXPECT_EQ(data->getQuestState(26), 0);
    data->addBomb(1);
    EXPECT_EQ(data->getBomb(), bombs + 2);
    EXPECT_EQ(data->getQuestState(26), 1);
}

TEST_F(EconomyTest, KillScoreFollowsTheWaveRatioRoundedUp) {
    DataManager* data = launchWithExamples();
    // The example ratio is 15 % per wave, so wave 3 gives 45 %. A small plane then scores 10 x
    // 0.45 = 4.5, which rounds up to 5.
    const struct {
        int waveCount;
        int kind;
        int points;
    } cases[] = {
        {0, 1, 10},  // Ratio 100 in the campaign.
        {3, 1, 5},   // ceil(10 x 0.45).
        {3, 2, 225}, // ceil(500 x 0.45).
        {3, 3, 900}, // ceil(2000 x 0.45).
        {3, 5, 10},  // A crystal scores "gold_score" with no ratio.
        {0, 4, 0},   // Kind 4 scores nothing.
        {0, 0, 0},   {7, 9, 0},
    };
    for (const auto& c : cases) {
        data->setWaveCount(c.waveCount);
        // One manager serves the whole table and its score keeps growing, so each case compares
        // differences instead of totals.
        int before = data->getScore();
        int perBattle = data->getScorePerT();
        data->addScoreType(c.kind);
        EXPECT_EQ(data->getScore() - before, c.points) << "kind " << c.kind << " wave " << c.waveCount;
        EXPECT_EQ(data->getScorePerT() - perBattle, c.points);
    }
}

TEST_F(EconomyTest, WaveRatiosAreHundredInTheCampaignThenGrowPerWave) {
    DataManager* data = launch();
    EXPECT_EQ(data->getHpRatioPerWave(), 100);
    EXPECT_EQ(data->getScoreRatioPerWave(), 100);
    data->addWaveCount(2);
    // From the first wave on, the ratio is the wave count times the parameter. The campaign's 100
    // is not added to it.
    EXPECT_EQ(data->getHpRatioPerWave(), 2 * data->getPara().hp_ratio_wave);
    EXPECT_EQ(data->getScoreRatioPerWave(), 2 * data->getPara().score_ratio_wave);
}

TEST_F(EconomyTest, KillGoldRoundsTheGoldBonusUp) {
    DataManager* data = launchWithExamples();
    EXPECT_EQ(data->getKillGold(7), 7);
    // Level 3 reads the third entry of the example's "gold_per_level". Writing the level straight
    // into the hero's table avoids paying for upgrades, so no gold moves.
    g_heroAttributes[0].strongLevels[kStrongGold] = 3; // A bonus of 15 %.
    EXPECT_EQ(data->getKillGold(7), 9);                // ceil(8.05).
    // 20 x 1.15 is exactly 23, so rounding up must not add a coin here.
    EXPECT_EQ(data->getKillGold(20), 23);
    // A plane size stands for that plane's own gold, whereas a plain number is taken as the amount
    // itself.
    EXPECT_EQ(data->getKillGold(kPlaneSmall), 4);   // ceil(3 x 1.15).
    EXPECT_EQ(data->getKillGold(kPlaneMiddle), 10); // ceil(8 x 1.15) = ceil(9.2).
    EXPECT_EQ(data->getKillGold(kPlaneLarge), 23);
    EXPECT_EQ(data->getKillGold(kPlaneSizeNone), 0);
}

TEST_F(EconomyTest, UpgradeNeedsTheGoldAndStopsAtTheTop) {
    DataManager* data = launch();
    int price1 = data->getStrongGold(1);
    // One coin short of the price: the refusal has to leave both the gold and the level untouched.
    data->addGold(price1 - 1);
    EXPECT_FALSE(data->strongLevel(kStrongPower, 1));
    EXPECT_EQ(data->getGold(), price1 - 1);
    EXPECT_EQ(data->getStrongLevel(kStrongPower), 0);
    EXPECT_FALSE(data->strongLevel(kStrongPower, 7));

    data->addGold(1);
    EXPECT_TRUE(data->strongLevel(kStrongPower, 1));
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_EQ(data->getStrongLevel(kStrongPower), 1);
    // Levels count from 1 and the parameter arrays from 0, so level 1 takes entry 0.
    EXPECT_EQ(data->getStrongValue(kStrongPower), data->getPara().power_per_level[0]);
    EXPECT_EQ(data->getQuestState(24), 1);

    data->addGold(100000);
    // The levels are bought in ascending order because a purchase is accepted only for the level
    // right after the one held.
    for (int level = 2; level <= 6; ++level)
        EXPECT_TRUE(data->strongLevel(kStrongPower, level));
    EXPECT_EQ(data->getStrongLevel(kStrongPower), 6);
    EXPECT_EQ(data->getQuestState(33), 1);
    EXPECT_EQ(data->getQuestState(34), 0);
    int gold = data->getGold();
    // Level 7 would be the next in order and getStrongGold() prices it at 0, so neither order nor
    // gold explains this refusal; the upper limit does.
    EXPECT_FALSE(data->strongLevel(kStrongPower, 7));
    EXPECT_EQ(data->getGold(), gold);
    EXPECT_EQ(g_heroAttributes[1].strongLevels[kStrongPower], 0); // Only the selected hero.
}

TEST_F(EconomyTest, UpgradeValuesAndPricesByLevel) {
    DataManager* data = launch();
    const Para& para = data->getPara();
    // Level 0 means not upgraded and has no array entry, so it yields 0. Levels 1 to 6 map to
    // entries 0 to 5.
    EXPECT_EQ(data->getStrongNum(kStrongShield, 0), 0);
    EXPECT_EQ(data->getStrongNum(kStrongShield, 6), para.shield_per_level[5]);
    // The cast builds an upgrade ID with no values behind it, which must yield 0 even for a valid
    // level.
    EXPECT_EQ(data->getStrongNum(static_cast<StrongID>(6), 3), 0);
    EXPECT_EQ(data->getStrongGold(6), para.strong_gold_per_level[5]);
    EXPECT_EQ(data->getStrongGold(7), 0);
}

TEST_F(EconomyTest, BombPowerAndCrazyTimeOfTheSelectedHero) {
    DataManager* data = launch();
    const HeroAttributes& hero = g_heroAttributes[0];
    EXPECT_EQ(data->getBombPower(), hero.bomb_base);
    g_heroAttributes[0].strongLevels[kStrongBomb] = 3; // +35 %.
    // The bomb bonus is a percentage of the base and the result is cut down to an integer, unlike
    // kill gold, which rounds up.
    EXPECT_EQ(data->getBombPower(), static_cast<int>(hero.bomb_base * 1.35));
    g_heroAttributes[0].strongLevels[kStrongCrazy] = 2;
    // The crazy upgrade is added to the base as an amount, not applied as a percentage. Level 2
    // takes entry 1.
    EXPECT_EQ(data->getCrazyTime(), hero.crazy_base + data->getPara().crazy_per_level[1]);
}

TEST_F(EconomyTest, LivesAndShield) {
    DataManager* data = launch();
    data->setLife(0);
    // True reports that there was no life to take, and the count stays at 0 instead of going
    // negative. With 2 lives the call takes one and returns false.
    EXPECT_TRUE(data->subLife(1));
    EXPECT_EQ(data->getLife(), 0);
    data->setLife(2);
    EXPECT_FALSE(data->subLife(1));
    EXPECT_EQ(data->getLife(), 1);
    data->addLife(1);
    EXPECT_EQ(data->getQuestState(27), 1);

    data->resetShieldHP();
    int hp = data->getShieldHP();
    // The hits leave 5, then 1, then 0 points. Only the hit that empties the shield returns true.
    EXPECT_FALSE(data->subShieldHP(hp - 5));
    EXPECT_FALSE(data->subShieldHP(4)); // 1 HP left.
    EXPECT_TRUE(data->subShieldHP(1));
    // The stock is read after the shield broke, so the drop of one checked below belongs to
    // subShield() alone, which also refills the hit points.
    int shields = data->getShield();
    data->subShield(1);
    EXPECT_EQ(data->getShield(), shields - 1);
    EXPECT_EQ(data->getShieldHP(), hp); // A fresh shield.
}

TEST_F(EconomyTest, ShieldHitPointsFollowTheShieldUpgrade) {
    DataManager* data = launch();
    g_heroAttributes[0].strongLevels[kStrongShield] = 2;
    // Hit points are a running count that hits lower, so the new level shows once the battle reset
    // fills them again.
    data->resetTollgateData();
    EXPECT_EQ(data->getShieldHP(), g_heroAttributes[0].shield_base + data->getPara().shield_per_level[1]);
}

TEST_F(EconomyTest, LevelChoiceAtTheEnds) {
    DataManager* data = launch();
    int levels = static_cast<int>(g_tollgate.size());
    data->setTollgate(3);
    // A number outside 1 to the level count is ignored and the earlier choice stays, both here and
    // for 0 below.
    data->setTollgate(levels + 1);
    EXPECT_EQ(data->getTollgateIndex(), 3);
    EXPECT_EQ(data->getTollgate().id, 3);
    data->setTollgate(0);
    EXPECT_EQ(data->getTollgateIndex(), 3);
    data->setTollgate(levels);
    // There is no level after the last one, so the choice neither moves on nor wraps around to 1.
    data->nextTollgate();
    EXPECT_EQ(data->getTollgateIndex(), levels);
    data->setTollgate(1);
    data->nextTollgate();
    EXPECT_EQ(data->getTollgateIndex(), 2);
    // Level numbers start at 1 and the table at 0, so level 2 is entry 1.
    EXPECT_EQ(data->getHPRatio(), g_tollgate[1].hp_ratio);
    EXPECT_EQ(data->getPowerRatio(), g_tollgate[1].power_ratio);

    // A launch picks the level after the last one cleared, for example 6 after 5. With every level
    // cleared there is no next one, and the choice returns to 1.
    const struct {
        int cleared;
        int chosen;
    } launches[] = {{0, 1}, {5, 6}, {levels - 1, levels}, {levels, 1}};
    for (const auto& c : launches) {
        // The count must be in the store before the relaunch, because the choice is made at start.
        // The pointer is then replaced with the one relaunch() returns.
        store()->setIntegerForKey("clearCount", c.cleared);
        store()->flush();
        data = relaunch();
        EXPECT_EQ(data->getTollgateIndex(), c.chosen) << "cleared " << c.cleared;
        EXPECT_EQ(data->getTollgate().id, c.chosen);
    }
}

TEST_F(EconomyTest, ClearCountNeverPassesTheLevelCountAndUnlocksModes) {
    DataManager* data = launch();
    int levels = static_cast<int>(g_tollgate.size());
    EXPECT_FALSE(data->isInfiniteEnable());
    // Reaching "infinite_mode" exactly is enough for the infinite mode, while the boss mode stays
    // locked until the clear count equals the level count.
    data->addClearCount(data->getPara().infinite_mode);
    EXPECT_TRUE(data->isInfiniteEnable());
    EXPECT_FALSE(data->isBossEnable());
    data->addClearCount(levels - data->getClearCount());
    EXPECT_TRUE(data->isBossEnable());
    data->addClearCount(1);
    EXPECT_EQ(data->getClearCount(), levels);
}

TEST_F(EconomyTest, HighScoreRisesToTheDistance) {
    DataManager* data = launch();
    store()->setIntegerForKey("highScore", 900);
    store()->flush();
    data = relaunch();
    data->setDistInInfi(1200);
    EXPECT_EQ(data->getHighScore(), 1200);
    // A shorter distance leaves the record alone: 900 rises to 1200 and then stays there.
    data->setDistInInfi(300);
    EXPECT_EQ(data->getHighScore(), 1200);
}

TEST_F(EconomyTest, BattleStartResetsOnlyTheBattleCounters) {
    DataManager* data = launch();
    // 300 is below the battle gold limit, so it enters both the stock and the battle's share. The
    // reset must clear only the share.
    data->addGold(300);
    data->addKillNum(4);
    data->addEnemyNum(9);
    data->subBomb(1);
    data->changeHurtState();
    data->setWaveCount(3);
    data->setDistInInfi(77);
    data->setBattleBgSpeed(5);
    data->resetTollgateData();
    EXPECT_EQ(data->getKillNum(), 0);
    EXPECT_EQ(data->getEnemyNum(), 0);
    EXPECT_EQ(data->getBombUse(), 0);
    EXPECT_EQ(data->getRebornUse(), 0);
    EXPECT_FALSE(data->getHurtState());
    EXPECT_EQ(data->getGoldPerT(), 0);
    EXPECT_EQ(data->getWaveCount(), 0);
    EXPECT_EQ(data->getDistInInfi(), 0);
    // The background speed rests at 1, not at 0 like the counters around it.
    EXPECT_EQ(data->getBattleBgSpeed(), 1);
    EXPECT_EQ(data->getGold(), 300);
    EXPECT_EQ(data->getKillNumTotal(), 4);
}

TEST_F(EconomyTest, BombAndReviveCountsCompleteTheirBattleQuests) {
    DataManager* data = launch();
    // Quest numbers start at 1 and the table at 0, so entry 29 describes quest 30 and entry 30
    // describes quest 31.
    int bombs = g_questAttributes[29].index1;
    int revives = g_questAttributes[30].index1;
    // The state is checked before every use, so the quest must complete on the use that reaches
    // "index1", neither earlier nor later.
    for (int i = 0; i < bombs; ++i) {
        EXPECT_EQ(data->getQuestState(30), 0);
        data->subBomb(1);
    }
    EXPECT_EQ(data->getQuestState(30), 1);
    EXPECT_EQ(data->getQuestState(25), 1);
    for (int i = 0; i < revives; ++i)
        data->addRebornUse(1);
    EXPECT_EQ(data->getQuestState(31), 0); // Equal to "index1" is not enough.
    data->addRebornUse(1);
    EXPECT_EQ(data->getQuestState(31), 1);
}

TEST_F(EconomyTest, ReviveRequestPopsTheTopScene) {
    DataManager* data = launch();
    int pops = 0;
    data->setPopSceneHandler([&pops] { ++pops; });
    data->setBornState(true, 1);
    EXPECT_TRUE(data->getBornState());
    data->setBornState(false, 1);
    EXPECT_FALSE(data->getBornState());
    // The count is read after both calls, so one pop is the total for raising and clearing the
    // request.
    EXPECT_EQ(pops, 1);
}

TEST_F(EconomyTest, MuteFollowsEitherSwitch) {
    DataManager* data = launch();
    EXPECT_FALSE(data->getMuteState());
    data->setSystemMuteState(true);
    EXPECT_TRUE(data->getMuteState());
    EXPECT_FALSE(data->getGameMuteState());
    // The system switch goes off first, so the mute that follows can come only from the game's own
    // switch.
    data->setSystemMuteState(false);
    data->changeMuteState();
    EXPECT_TRUE(data->getMuteState());
}

TEST_F(EconomyTest, KillScoreWithAWaveRatioIsExact) {
    // The packaged parameters: 100, 500 and 2000 points, 120 % per wave. These are the
    // products a float ratio put one point high.
    DataManager* data = launch();
    // At wave 27 the ratio is 27 x 120 = 3240 %, so a middle plane scores 500 x 32.4 = 16200. The
    // listed products are whole numbers, and rounding up must leave them unchanged.
    const struct {
        int waveCount;
        int kind;
        int points;
    } cases[] = {
        {1, kPlaneSmall, 120},     {2, kPlaneSmall, 240},    {4, kPlaneSmall, 480},
        {8, kPlaneSmall, 960},     {16, kPlaneSmall, 1920},  {27, kPlaneSmall, 3240},
        {27, kPlaneMiddle, 16200}, {27, kPlaneLarge, 64800}, {3, kPlaneMiddle, 1800},
    };
    for (const auto& c : cases) {
        data->setWaveCount(c.waveCount);
        int before = data->getScore();
        data->addScoreType(c.kind);
        EXPECT_EQ(data->getScore() - before, c.points) << "kind " << c.kind << " wave " << c.waveCount;
    }
}

TEST_F(EconomyTest, EnemyPowerAndHitPointsTakeTheirRatiosExactly) {
    // Level 1 with the ratios of a later level: 130 % power, 115 % hit points.
    std::string levels = packagedConfig("Tollgate.json");
    levels = replaced(levels, "\"hp_ratio\": 100, \"power_ratio\": 100",
                      "\"hp_ratio\": 115, \"power_ratio\": 130");
    useAssetsWith({{"Tollgate.json", levels}});
    DataManager* data = launch();
    data->setTollgate(1);
    // Bullet power rounds down: 7 x 1.3 = 9.1 gives 9. A result beyond the int range stops at
    // INT_MAX.
    const struct {
        int power, expected;
    } powers[] = {{90, 117}, {10, 13}, {7, 9}, {0, 0}, {INT_MAX, INT_MAX}};
    for (const auto& c : powers)
        EXPECT_EQ(data->getEnemyBulletPower(c.power), c.expected) << c.power;
    // Rounding after each ratio would give a different answer in the second case: 99 x 1.15 =
    // 113.85 cut to 113, then 113 x 1.2 = 135.6 cut to 135 instead of 136.
    const struct {
        int waveCount, hp, expected;
    } hitPoints[] = {
        {0, 100, 115},         // The campaign: the level's ratio only.
        {1, 99, 136},          // 99 x 115 % x 120 % = 136.62, rounded once.
        {0, INT_MAX, INT_MAX}, // Saturated, never negative.
        {1000000, 1000000, INT_MAX},
    };
    for (const auto& c : hitPoints) {
        data->setWaveCount(c.waveCount);
        EXPECT_EQ(data->getEnemyHP(c.hp), c.expected) << c.hp << " at wave " << c.waveCount;
    }
}

TEST_F(EconomyTest, AnUpgradeBuysExactlyTheNextLevel) {
    DataManager* data = launch();
    data->addGold(100000);
    // These purchases are asserted because the refusals below mean something only when level 2 is
    // really held.
    ASSERT_TRUE(data->strongLevel(kStrongWing, 1));
    ASSERT_TRUE(data->strongLevel(kStrongWing, 2));
    const int gold = data->getGold();
    // Level 2 is held: anything but 3 is refused and costs nothing.
    for (int level : {-1, 0, 1, 2, 4, 6, 7}) {
        EXPECT_FALSE(data->strongLevel(kStrongWing, level)) << "level " << level;
        EXPECT_EQ(data->getStrongLevel(kStrongWing), 2) << "level " << level;
        EXPECT_EQ(data->getGold(), gold) << "level " << level;
    }
    EXPECT_FALSE(data->strongLevel(static_cast<StrongID>(6), 1));
    EXPECT_TRUE(data->strongLevel(kStrongWing, 3));
    EXPECT_EQ(data->getStrongLevel(kStrongWing), 3);
    // The price is the one listed for the level being bought, not for the level held.
    EXPECT_EQ(data->getGold(), gold - data->getStrongGold(3));
}

TEST_F(EconomyTest, StockAndBattleCountersSaturate) {
    DataManager* data = launch();
    // This gain is far above the battle gold limit, so it fills the stock without counting for the
    // battle. The next 400 would pass INT_MAX and is clamped there.
    data->addGold(INT_MAX - 1);
    data->addGold(400);
    EXPECT_EQ(data->getGold(), INT_MAX);
    EXPECT_EQ(data->getGoldPerT(), 400); // Only the small gain is battle gold.
    data->addKillNum(INT_MAX);
    data->addKillNum(1);
    EXPECT_EQ(data->getKillNum(), INT_MAX);
    data->addWaveCount(INT_MAX);
    EXPECT_EQ(data->getScoreRatioPerWave(), INT_MAX);
    // With the ratio at INT_MAX percent, 100 points come to exactly INT_MAX. The product before
    // dividing by 100 is far beyond an int, so it must not be formed in one.
    data->addScoreType(kPlaneSmall);
    EXPECT_EQ(data->getScore(), INT_MAX);
}
