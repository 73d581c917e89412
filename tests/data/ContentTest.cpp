// The packaged campaign: every table loads whole, every id one table takes from another is
// in range, parallel lists are parallel, "special" codes are well formed, the rows with a
// fixed meaning mean it, and every asset the tables name is listed in docs/content.md.
#include "DataTestFixture.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Ids in the tables are one-based, so with 8 rows the ids 1 and 8 pass while 0 and 9 fail. The
// lower bound is tested before the cast, because a negative id turned into size_t would become a
// huge number. An empty table refuses any id, which the size lookups below use to refuse unknown
// kinds.
bool inRange(int id, size_t size) {
    return id >= 1 && static_cast<size_t>(id) <= size;
}

// Formation kinds of the bullet tables and of the enemy path tables.
enum GunKind { kLine = 1, kSector = 2, kTriangle = 3, kRandom = 4, kLaser = 5 };

// A gun's formation_id is a row of whichever table its formation_type selects. An unknown kind
// gives size 0, so inRange() refuses the id that comes with it, and one expectation covers both a
// bad kind and a bad id.
size_t gunTableSize(int kind) {
    switch (kind) {
    case kLine:
        return g_bulletForm_Line.size();
    case kSector:
        return g_bulletForm_Sector.size();
    case kTriangle:
        return g_bulletForm_Triangle.size();
    case kRandom:
        return g_bulletForm_Random.size();
    case kLaser:
        return g_laserAttributes.size();
    }
    return 0;
}

// Path types 1 to 4 share one table, while 5 and 6 have their own. Another type gives 0 and so
// fails inRange() whatever the id is.
size_t pathTableSize(int type) {
    if (type >= 1 && type <= 4)
        return g_planeForm_VMW.size();
    if (type == 5)
        return g_planeForm_Curve.size();
    if (type == 6)
        return g_planeForm_Z.size();
    return 0;
}

// Needs a formation_type of 1 to 6 and a formation_id already known to be in range, since it
// indexes without a check. A type above 5 ends at the Z table, so a wrong type is not noticed
// here; WavesAreWellFormed asserts both values before it calls this.
int planeCount(const PlaneFormation& wave) {
    if (wave.formation_type <= 4)
        return g_planeForm_VMW[static_cast<size_t>(wave.formation_id - 1)].plane_count;
    if (wave.formation_type == 5)
        return g_planeForm_Curve[static_cast<size_t>(wave.formation_id - 1)].plane_count;
    return g_planeForm_Z[static_cast<size_t>(wave.formation_id - 1)].plane_count;
}

// Gun 1 is element 0. The id must be within the table: id 0 would become -1 and, as size_t, an
// index far past the end.
const BulletFormation& gun(int id) {
    return g_bulletFormation[static_cast<size_t>(id - 1)];
}
// Same one-based lookup and precondition as gun(). The reference points into the global table, so
// it must not be held across another load of the tables.
const PlaneAttributes& weaponSet(int id) {
    return g_planeAttributes[static_cast<size_t>(id - 1)];
}

// The row number has a meaning only together with the kind that selects the table. Lasers have no
// bullet count and end at the 0 below; damagePerSecond() deals with them before it gets here.
int bulletsPerVolley(const BulletFormation& f) {
    size_t row = static_cast<size_t>(f.formation_id - 1);
    switch (f.formation_type) {
    case kLine:
        return g_bulletForm_Line[row].bullet_count;
    case kSector:
        return g_bulletForm_Sector[row].bullet_count;
    case kTriangle:
        return g_bulletForm_Triangle[row].bullet_count;
    case kRandom:
        return g_bulletForm_Random[row].bullet_count;
    }
    return 0;
}

// Base damage per second of a weapon set (a laser hits every frame).
double damagePerSecond(const PlaneAttributes& set) {
    double total = 0;
    // The interval of gun i stands at the same position i in shoot_interval, so the two lists must
    // be equally long, which expectWeaponSet() checks.
    for (size_t i = 0; i < set.bullet_formation_id.size(); ++i) {
        const BulletFormation& f = gun(set.bullet_formation_id[i]);
        if (f.formation_type == kLaser) {
            // Taken at 60 frames a second, a laser of power 5 adds 300. Its shoot_interval and
            // bullet power do not enter the sum.
            total += 60.0 * g_laserAttributes[static_cast<size_t>(f.formation_id - 1)].power;
            continue;
        }
        double power = g_bulletAttributes[static_cast<size_t>(f.bullet_id - 1)].power;
        // The interval is in milliseconds: 3 bullets of power 10 every 200 ms give 3 * 10 * 1000 /
        // 200 = 150 per second. It is a divisor, so it must not be 0. The doubles keep the
        // fraction that integer division would drop.
        total += bulletsPerVolley(f) * power * 1000.0 / set.shoot_interval[i];
    }
    return total;
}

} // namespace

// The tests read the global tables directly and use m_data for what the manager itself holds: load
// errors, skipped records, record counts, parameters and name lists.
class ContentTest : public DataTest {
protected:
    void SetUp() override {
        // An override replaces the base set-up instead of adding to it, so the base version has to
        // be called by hand, before the launch.
        DataTest::SetUp();
        m_data = launch();
    }

    // Checks one weapon set for whoever refers to it; where names the referring row in the failure
    // text. A failed ASSERT in here leaves this helper alone, and the calling test goes on with
    // its next line.
    void expectWeaponSet(int id, const std::string& where) {
        ASSERT_TRUE(inRange(id, g_planeAttributes.size())) << where << ": weapon set " << id;
        const PlaneAttributes& set = weaponSet(id);
        EXPECT_EQ(set.shoot_delay.size(), set.bullet_formation_id.size()) << where << ": set " << id;
        EXPECT_EQ(set.shoot_interval.size(), set.bullet_formation_id.size()) << where << ": set " << id;
        for (size_t i = 0; i < set.bullet_formation_id.size(); ++i) {
            EXPECT_TRUE(inRange(set.bullet_formation_id[i], g_bulletFormation.size()))
                << where << ": set " << id;
            // Guards the division in damagePerSecond(), which takes this value as its divisor.
            EXPECT_GE(set.shoot_interval[i], 1) << where << ": set " << id;
        }
    }

    // Set anew for each test, as the framework builds a fresh fixture object and runs SetUp()
    // before each one.
    DataManager* m_data = nullptr;
};

TEST_F(ContentTest, EveryTableLoadsWholeWithItsIdsInOrder) {
    EXPECT_TRUE(m_data->getConfigErrors().empty());
    // A record without its gate key is skipped without counting as an error, so an empty error
    // list alone would not prove that the tables are whole.
    EXPECT_TRUE(m_data->getSkippedRecords().empty());
    for (const auto& count : m_data->getConfigRecordCounts())
        EXPECT_GT(count.second, 0) << count.first;
    // Generic, because each table has its own record type; all it needs is an id field. Lookups go
    // by position, so the id written in a row must equal its index plus one: the third row must
    // say 3. An empty table would pass this loop, which is why the record counts are checked
    // above.
    auto expectIds = [](const auto& table, const char* name) {
        for (size_t i = 0; i < table.size(); ++i)
            EXPECT_EQ(table[i].id, static_cast<int>(i + 1)) << name;
    };
    expectIds(g_bulletAttributes, "Bullet");
    expectIds(g_bulletForm_Line, "BulletForm_Line");
    expectIds(g_bulletFormation, "BulletFormationType");
    expectIds(g_planeAttributes, "EnemyPlane");
    expectIds(g_bulletForm_Sector, "BulletForm_Sector");
    expectIds(g_bulletForm_Triangle, "BulletForm_Triangle");
    expectIds(g_bulletForm_Random, "BulletForm_Random");
    expectIds(g_particleAttributes, "Particle");
    expectIds(g_effectAttributes, "Effect");
    expectIds(g_planeFormation, "PlaneFormation");
    expectIds(g_planeForm_VMW, "PlaneForm_VMW");
    expectIds(g_planeForm_Curve, "PlaneForm_Curve");
    expectIds(g_planeForm_Z, "PlaneForm_Z");
    expectIds(g_heroAttributes, "HeroPlane");
    expectIds(g_wingAttributes, "Wing");
    expectIds(g_bossAttributes, "BossPlane");
    expectIds(g_goldAttributes, "Gold");
    expectIds(g_tollgate, "Tollgate");
    expectIds(g_questAttributes, "Quest");
    expectIds(g_laserAttributes, "Laser");
    expectIds(g_signAttributes, "Sign");
    expectIds(g_tollgateInfi, "TollgateInfi");
    expectIds(g_guideAttributes, "Guide");
    EXPECT_EQ(g_questAttributes.size(), 45u);
    EXPECT_EQ(g_signAttributes.size(), 8u);
    EXPECT_EQ(g_guideAttributes.size(), 15u);
}

TEST_F(ContentTest, GunsPointIntoTheirTables) {
    for (const BulletFormation& f : g_bulletFormation) {
        EXPECT_TRUE(inRange(f.bullet_id, g_bulletAttributes.size())) << "gun " << f.id;
        // An unknown formation_type fails here too, since its table size counts as 0.
        EXPECT_TRUE(inRange(f.formation_id, gunTableSize(f.formation_type))) << "gun " << f.id;
    }
    // Passing set.id as a row number relies on ids matching positions, which the first test
    // establishes.
    for (const PlaneAttributes& set : g_planeAttributes)
        expectWeaponSet(set.id, "EnemyPlane.json");
    for (const BulletForm_Random& r : g_bulletForm_Random) {
        // The comparison is strict, so a random spread of zero width is refused as well as one
        // whose angles are swapped.
        EXPECT_LT(r.start_angle, r.end_angle) << "random " << r.id;
        EXPECT_GT(r.max_velocity, 0) << "random " << r.id; // The release times divide by it.
    }
}

TEST_F(ContentTest, EffectsPointIntoTheParticleTable) {
    EXPECT_GE(g_effectAttributes.size(), 11u);
    for (const EffectAttribute& effect : g_effectAttributes) {
        // Without this an effect with an empty list would pass, because the loop below would have
        // nothing to check.
        EXPECT_FALSE(effect.particle_id.empty()) << "effect " << effect.id;
        for (int particle : effect.particle_id)
            EXPECT_TRUE(inRange(particle, g_particleAttributes.size())) << "effect " << effect.id;
    }
    for (const ParticleAttribute& p : g_particleAttributes) {
        // The length test comes first so that size() - 4 cannot wrap below zero for a short name.
        // For "a.csb" the comparison starts at index 1 and covers the last four characters; a bare
        // ".csb" does not count as a scene.
        bool scene = p.file.size() > 4 && p.file.compare(p.file.size() - 4, 4, ".csb") == 0;
        // The equality works in both directions: a scene with type 0 fails, and so does another
        // file with a type other than 0.
        EXPECT_EQ(scene, p.type != 0) << p.file; // Editor scenes are animations, plists particle systems.
    }
}

// A wave's special is three characters: a drop code, a comma and one digit for the carrier. "1,3"
// passes if the wave has at least 3 planes. The codes 2, 3 and 4 are not accepted.
TEST_F(ContentTest, WavesAreWellFormed) {
    const std::set<char> dropCodes = {'0', '1', '5', '6', '7', '8', '9'};
    for (const PlaneFormation& wave : g_planeFormation) {
        std::string where = "wave " + std::to_string(wave.id);
        expectWeaponSet(wave.plane_id, where);
        ASSERT_TRUE(wave.formation_type >= 1 && wave.formation_type <= 6) << where;
        // This and the type check above have to be ASSERTs, because planeCount() below indexes the
        // path table with both values unchecked.
        ASSERT_TRUE(inRange(wave.formation_id, pathTableSize(wave.formation_type))) << where;
        // Stops the test before the single characters are read, as a shorter string has no index
        // 2.
        ASSERT_EQ(wave.special.size(), 3u) << where;
        EXPECT_TRUE(dropCodes.count(wave.special[0])) << where << " \"" << wave.special << "\"";
        EXPECT_EQ(wave.special[1], ',') << where;
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(wave.special[2]))) << where;
        // Subtracting '0' turns the digit into its number. A carrier of 0 passes for any wave, and
        // a single digit cannot name a plane beyond the ninth.
        EXPECT_LE(wave.special[2] - '0', planeCount(wave)) << where << ": the carrier must exist";
        EXPECT_GE(weaponSet(wave.plane_id).type, 1) << where;
        EXPECT_FALSE(weaponSet(wave.plane_id).image.empty()) << where;
    }
}

TEST_F(ContentTest, CampaignRisesInDifficultyWithABossEach) {
    ASSERT_EQ(g_tollgate.size(), 12u);
    std::set<std::string> backgrounds;
    for (size_t i = 0; i < g_tollgate.size(); ++i) {
        const Tollgate& level = g_tollgate[i];
        std::string where = "level " + std::to_string(level.id);
        EXPECT_EQ(level.form_interval.size(), level.plane_form_id.size()) << where;
        EXPECT_GE(level.plane_form_id.size(), 15u) << where;
        EXPECT_LE(level.plane_form_id.size(), 30u) << where;
        for (int wave : level.plane_form_id)
            EXPECT_TRUE(inRange(wave, g_planeFormation.size())) << where;
        ASSERT_TRUE(inRange(level.boss_id, g_bossAttributes.size())) << where;
        EXPECT_EQ(level.name, "t" + std::to_string(level.id)) << where; // Mission map node names.
        // The first level has no predecessor to compare with. Both ratios must rise strictly from
        // level to level, while the number of waves may stay the same but not fall.
        if (i > 0) {
            EXPECT_GT(level.hp_ratio, g_tollgate[i - 1].hp_ratio) << where;
            EXPECT_GT(level.power_ratio, g_tollgate[i - 1].power_ratio) << where;
            EXPECT_GE(level.plane_form_id.size(), g_tollgate[i - 1].plane_form_id.size()) << where;
        }
        // The set drops repeats, so its size is the number of different backgrounds in the
        // campaign.
        backgrounds.insert(level.background);
    }
    EXPECT_GE(backgrounds.size(), 4u);
    std::set<int> bosses;
    for (const Tollgate& level : g_tollgate)
        bosses.insert(level.boss_id);
    // Equal sizes mean that no two levels share a boss, since a repeated id would leave the set
    // smaller than the level list.
    EXPECT_EQ(bosses.size(), g_tollgate.size()); // The boss rush meets every boss once per round.

    ASSERT_FALSE(g_tollgateInfi.empty());
    const Tollgate& endless = g_tollgateInfi[0];
    EXPECT_EQ(endless.form_interval.size(), endless.plane_form_id.size());
    EXPECT_FALSE(endless.plane_form_id.empty());
    for (int wave : endless.plane_form_id)
        EXPECT_TRUE(inRange(wave, g_planeFormation.size()));
}

// Walks from level to wave to weapon set to gun and collects what it meets. The sets are compared
// for equality, so a missing kind fails and so does an unexpected one: a laser on a campaign wave
// would break the test. Bosses are not part of this walk.
TEST_F(ContentTest, CampaignUsesEveryPathEveryGunKindAndEverySize) {
    std::set<int> paths, sizes, gunKinds;
    bool staggered = false, whole = false;
    for (const Tollgate& level : g_tollgate) {
        for (int id : level.plane_form_id) {
            const PlaneFormation& wave = g_planeFormation[static_cast<size_t>(id - 1)];
            paths.insert(wave.formation_type);
            const PlaneAttributes& set = weaponSet(wave.plane_id);
            sizes.insert(set.type);
            for (int gunId : set.bullet_formation_id) {
                const BulletFormation& f = gun(gunId);
                gunKinds.insert(f.formation_type);
                if (f.formation_type == kSector) {
                    // A sector with a time_interval above 0 counts as staggered, one with 0 as
                    // whole. The campaign has to contain both, though not in the same level.
                    bool stagger =
                        g_bulletForm_Sector[static_cast<size_t>(f.formation_id - 1)].time_interval > 0;
                    staggered = staggered || stagger;
                    whole = whole || !stagger;
                }
            }
        }
    }
    EXPECT_EQ(paths, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(gunKinds, (std::set<int>{kLine, kSector, kTriangle, kRandom}));
    EXPECT_TRUE(staggered);
    EXPECT_TRUE(whole);
}

TEST_F(ContentTest, HeroesWingmenAndBosses) {
    ASSERT_EQ(g_heroAttributes.size(), 3u);
    // Collected over all heroes and their sets; it is enough that one gun among them is a laser.
    bool laser = false;
    for (const HeroAttributes& hero : g_heroAttributes) {
        std::string where = "hero " + std::to_string(hero.id);
        // With four or more power levels there are at least three steps to compare. Each must
        // raise the damage by more than 15 percent: after 100 the next level needs more than 115.
        EXPECT_GE(hero.plane_id.size(), 4u) << where;
        for (int set : hero.plane_id) {
            expectWeaponSet(set, where);
            for (int gunId : weaponSet(set).bullet_formation_id)
                laser = laser || gun(gunId).formation_type == kLaser;
        }
        // Every power-up raises the damage; the last level, the crazy mode, the most.
        for (size_t level = 1; level < hero.plane_id.size(); ++level)
            EXPECT_GT(damagePerSecond(weaponSet(hero.plane_id[level])),
                      damagePerSecond(weaponSet(hero.plane_id[level - 1])) * 1.15)
                << where << " level " << level;
        EXPECT_FALSE(hero.wing_id.empty()) << where;
        for (int wing : hero.wing_id) {
            ASSERT_TRUE(inRange(wing, g_wingAttributes.size())) << where;
            const WingAttributes& w = g_wingAttributes[static_cast<size_t>(wing - 1)];
            // A wingman's sets run parallel to the hero's, so adding a power level to a hero means
            // adding a set to each wing it lists.
            EXPECT_EQ(w.plane_id.size(), hero.plane_id.size()) << where << ": one wing set per power level";
            for (int set : w.plane_id)
                expectWeaponSet(set, where + " wingman");
        }
        EXPECT_GT(hero.HP, 0) << where;
        EXPECT_GT(hero.crazy_base, 0) << where;
    }
    EXPECT_TRUE(laser);
    for (const BossAttributes& boss : g_bossAttributes) {
        std::string where = "boss " + std::to_string(boss.id);
        // An ASSERT, because both forms are read by index on the next line.
        ASSERT_EQ(boss.plane_id.size(), 2u) << where;
        EXPECT_NE(boss.plane_id[0], boss.plane_id[1]) << where;
        for (int form : boss.plane_id) {
            expectWeaponSet(form, where);
            EXPECT_GT(weaponSet(form).HP, 0) << where;
        }
        EXPECT_GT(boss.width1, 0) << where;
        EXPECT_GT(boss.width2, 0) << where;
        // The number also builds the path of the boss scene in the last test, so it is more than a
        // row reference.
        EXPECT_GE(boss.boss_id, 1) << where;
        // A gold burst of more than 100 crystals is not made, even with the top gold upgrade.
        EXPECT_LE(boss.gold1 * (100 + m_data->getPara().gold_per_level.back()) / 100, 100) << where;
        EXPECT_LE(boss.gold2, 100) << where;
    }
}

TEST_F(ContentTest, NumberedRowsMeanWhatTheGameExpects) {
    // The bomber of hero 2's bomb, firing up with wingman power.
    ASSERT_GE(g_planeAttributes.size(), 232u);
    const PlaneAttributes& bomber = weaponSet(232);
    EXPECT_EQ(bomber.image, "fighters/bomber.png");
    // With no guns the loop below would check nothing and the test would pass without proof.
    ASSERT_FALSE(bomber.bullet_formation_id.empty());
    for (int gunId : bomber.bullet_formation_id) {
        const BulletFormation& f = gun(gunId);
        // Has to hold before the next line, since formation_id is a row of the triangle table for
        // this kind alone.
        ASSERT_EQ(f.formation_type, kTriangle);
        EXPECT_EQ(g_bulletForm_Triangle[static_cast<size_t>(f.formation_id - 1)].angle, 90);
    }
    // Row 21 of the triangle table lays out the bomber's escorts; no gun fires it.
    ASSERT_GE(g_bulletForm_Triangle.size(), 21u);
    // Index 20 is row 21, as rows count from one.
    const BulletForm_Triangle& escort = g_bulletForm_Triangle[20];
    EXPECT_GT(escort.interval, 0);
    for (const BulletFormation& f : g_bulletFormation)
        EXPECT_FALSE(f.formation_type == kTriangle && f.formation_id == 21) << "gun " << f.id;
    // Gold crystals: kind 2 the small crystal, kind 3 the large one.
    ASSERT_GE(g_goldAttributes.size(), 3u);
    // Index 1 is kind 2 and index 2 is kind 3, so the large crystal must also have the larger
    // radius.
    EXPECT_GT(g_goldAttributes[1].radius, 0);
    EXPECT_GT(g_goldAttributes[2].radius, g_goldAttributes[1].radius);
    EXPECT_EQ(g_goldAttributes[1].count, 1);
    EXPECT_EQ(g_goldAttributes[2].count, 30);
    // The lasers' hit effects are 4, 6 and 7 by size.
    for (const LaserAttribute& laser : g_laserAttributes)
        EXPECT_TRUE(laser.size >= 0 && laser.size <= 2);
}

TEST_F(ContentTest, QuestNumbersKeepTheirMeaning) {
    // Quests checked by type after a won level (1, 6, 9, 11) are exactly the free-numbered ones.
    const std::set<int> byType = {1, 2, 3, 4, 5, 20, 21, 32, 43, 44};
    for (const QuestAttribute& q : g_questAttributes) {
        bool checkedByType = q.type == 1 || q.type == 6 || q.type == 9 || q.type == 11;
        // Holds in both directions: a quest in the list needs one of the four types, and a quest
        // with one of those types must be in the list. Renumbering a quest or changing its type
        // therefore means changing byType too.
        EXPECT_EQ(checkedByType, byType.count(q.id) == 1) << "quest " << q.id;
        EXPECT_TRUE(q.gold || q.shield || q.bomb || q.life) << "quest " << q.id;
        EXPECT_FALSE(q.title.empty()) << "quest " << q.id;
    }
    // Takes the quest number as written in the table and subtracts one for the index.
    auto threshold = [](int quest) { return g_questAttributes[static_cast<size_t>(quest - 1)].index1; };
    // Each step compares a quest with the next one. From 9 the loop covers 9 to 11 and so orders
    // quests 9 to 12, from 13 it orders 13 to 16, and from 17 the shorter run orders 17 to 19.
    for (int first : {9, 13, 17}) // Score, gold and kill ladders climb.
        for (int q = first; q < first + (first == 17 ? 2 : 3); ++q)
            EXPECT_LT(threshold(q), threshold(q + 1)) << "quest " << q;
    // These are plain indexes, unlike the argument of threshold(): 5 and 6 are quests 6 and 7, and
    // 40 and 41 below are quests 41 and 42.
    EXPECT_LT(g_questAttributes[5].index2, g_questAttributes[6].index2);
    EXPECT_LE(g_questAttributes[7].index2, 12);
    EXPECT_LT(threshold(45), 45);
    EXPECT_EQ(g_questAttributes[40].index2, 5); // The boss rush checks the hit state at bosses 5 and 9.
    EXPECT_EQ(g_questAttributes[41].index2, 9);
}

TEST_F(ContentTest, TutorialFitsTheFirstLevel) {
    const Tollgate& first = g_tollgate[0];
    ASSERT_GE(first.plane_form_id.size(), 10u);
    // Maps a position in the level's wave list to its formation row, returned as a copy. Position
    // 0 is the first formation the player meets.
    auto wave = [&](size_t i) { return g_planeFormation[static_cast<size_t>(first.plane_form_id[i] - 1)]; };
    // Step 5 needs an item before the fifth formation.
    bool earlyItem = false;
    for (size_t i = 0; i < 4; ++i)
        earlyItem = earlyItem || wave(i).special[0] == '1';
    EXPECT_TRUE(earlyItem);
    // Step 8 follows the kill quest 17, which must come after step 7 (the tenth formation).
    int beforeStep7 = 0, total = 0;
    for (size_t i = 0; i < first.plane_form_id.size(); ++i) {
        total += planeCount(wave(i));
        if (i < 9)
            beforeStep7 += planeCount(wave(i));
    }
    EXPECT_GT(g_questAttributes[16].index1, beforeStep7);
    EXPECT_LE(g_questAttributes[16].index1, total);
}

TEST_F(ContentTest, SignDaysPayTheirKinds) {
    for (const SignAttribute& day : g_signAttributes) {
        // Days 7 and up pay all four kinds; days 1 and 2 pay gold, 3 and 4 shields, 5 a life and 6
        // a bomb. Each comparison is an equality, so an extra reward on a day fails just like a
        // missing one.
        bool all = day.id >= 7;
        EXPECT_EQ(day.gold > 0, day.id <= 2 || all) << "day " << day.id;
        EXPECT_EQ(day.shield > 0, day.id == 3 || day.id == 4 || all) << "day " << day.id;
        EXPECT_EQ(day.life > 0, day.id == 5 || all) << "day " << day.id;
        EXPECT_EQ(day.bomb > 0, day.id == 6 || all) << "day " << day.id;
    }
}

TEST_F(ContentTest, NamePartsAreShortAsciiWords) {
    const RankName& lists = m_data->getRankNameLists();
    for (const auto* list :
         {&lists.last_name, &lists.boy_double, &lists.boy_single, &lists.girl_double, &lists.girl_single}) {
        ASSERT_GE(list->size(), 2u);
        for (const std::string& part : *list) {
            // The first letter is read next, so an empty part has to end the test here.
            ASSERT_FALSE(part.empty());
            // The cast is needed because the character functions are undefined for negative
            // values, which a plain char can hold for bytes outside ASCII.
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(part[0]))) << part;
            EXPECT_TRUE(std::all_of(part.begin(), part.end(), [](char c) {
                return std::isalpha(static_cast<unsigned char>(c));
            })) << part;
            EXPECT_LE(part.size(), 8u) << part;
        }
    }
}

TEST_F(ContentTest, EveryAssetTheTablesNameIsListedInTheDocs) {
    std::ifstream in(std::string(SKYRAID_ASSETS_DIR) + "/../docs/content.md");
    // Reads the whole file into one string. The extra parentheses around the first iterator keep
    // the line from being parsed as a function declaration. A file that cannot be opened gives an
    // empty string, which the ASSERT below catches.
    std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(doc.empty());
    // A set, so that an asset used by many rows is looked up and reported once.
    std::set<std::string> names;
    for (const auto& b : g_bulletAttributes)
        names.insert(b.image);
    for (const auto& l : g_laserAttributes)
        names.insert(l.image);
    for (const auto& p : g_particleAttributes)
        names.insert(p.file);
    for (const auto& p : g_planeAttributes)
        if (!p.image.empty())
            names.insert(p.image);
    for (const auto& t : g_tollgate) {
        names.insert(t.ui);
        names.insert(t.background);
    }
    // The boss table holds a number instead of a file name, so the path is built from it: 2 gives
    // fighters/boss2/NodeBoss2.csb.
    for (const auto& b : g_bossAttributes)
        names.insert("fighters/boss" + std::to_string(b.boss_id) + "/NodeBoss" + std::to_string(b.boss_id) +
                     ".csb");
    for (const auto& g : g_goldAttributes)
        names.insert(g.image);
    // The backquotes belong to the search text, so a name must stand there in full: "a.png" is not
    // satisfied by an entry for "ba.png".
    for (const std::string& name : names)
        EXPECT_NE(doc.find("`" + name + "`"), std::string::npos)
            << name << " is not listed in docs/content.md";
}
