// The broadphase equals the plain pairwise loops. First the grid alone: every question on
// random bullets (on cell borders, box edges, far outside the screen, not even numbers) gets
// the answer of the loops. Then whole random battles, run twice from one seed: once through
// the grid (each of its answers checked against the loops as it goes) and once through the
// loops alone. Both runs must show the same game frame by frame: the same hits on every plane
// and boss (hit points, sparks), the same kills, scores, gold, drops, shield and hero.
#include "battle/CollisionReference.h"

#include "GameSingletons.h"
#include "battle/bullets/BulletManager.h"
#include "battle/bullets/LaserScan.h"
#include "battle/collision/CollisionGrid.h"
#include "battle/collision/CollisionManager.h"
#include "battle/pickups/GoldGroup.h"
#include "battle/pickups/ItemSprite.h"
#include "battle/planes/BossPlane.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "battle/scene/GameScene.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Under AddressSanitizer every frame costs several times more.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kBattles = 3;
// Three battles of 300 frames give 900 frames in all, so the busyness limits at the end scale down
// with it and the check for deaths, which needs 6000 frames, is skipped.
constexpr int kBattleFrames = 300;
constexpr int kGridRounds = 40;
#else
// The seeds run from 1 to this number and the play mode is the seed modulo 3, so a multiple of
// three gives each mode an equal share: two battles each here, one each in the shorter setting
// above.
constexpr int kBattles = 6;
constexpr int kBattleFrames = 2400;
constexpr int kGridRounds = 300;
#endif

// The area the grids are built over. The tests also place bullets and ask questions far outside
// it, where the answers must still agree.
const kite::Rect kScreen(0, 0, 480, 800);

// Only the power is set; the rest of the row and the art keep their defaults, since the tests
// place and move these bullets themselves.
Bullet* bareBullet(int power) {
    BulletAttributes row;
    row.power = power;
    return Bullet::create(row, BulletArt());
}

// Prints a list for failure messages: {3, 7} becomes "[3 7 ]" and an empty list "[]".
std::string describe(const std::vector<int>& list) {
    std::string out = "[";
    for (int i : list)
        out += std::to_string(i) + " ";
    return out + "]";
}

// ---- The grid alone -----------------------------------------------------------------------------

class CollisionGridTest : public ::testing::Test {
protected:
    // A coordinate: anywhere on or off the screen, often on a cell border or a whole or half unit.
    float coordinate(float extent) {
        // Cases 0 to 2 each come up once in eight calls; the other five in eight fall evenly
        // within the extent.
        switch (m_random() % 8) {
        case 0:
            // The + 1 lets the last border at or before the extent come up too; without it the
            // highest multiple would be missing.
            return static_cast<float>(m_random() %
                                      static_cast<unsigned>(extent / CollisionGrid::kCellSize + 1)) *
                   CollisionGrid::kCellSize;
        case 1:
            // Gives -300 to 699.5 in steps of a half. The cast to int comes before the subtraction
            // because the engine's numbers are unsigned and 5 - 600 would wrap round to a huge
            // value.
            return static_cast<float>(static_cast<int>(m_random() % 2000) - 600) * 0.5f;
        case 2:
            // For an extent of 480 this is -1440 to 1920, well past the screen on both sides.
            return uniform(-3 * extent, 4 * extent);
        default:
            return uniform(0, extent);
        }
    }
    float uniform(float low, float high) {
        // Moves in steps of a millionth of the range. The order in which two calls inside one
        // argument list draw their numbers is up to the compiler, so a seed repeats its values
        // only within the same build.
        return low + (high - low) * static_cast<float>(m_random() % 1000000) / 1000000.0f;
    }
    // Replaces the whole list, and a count of 0 leaves it empty. The queries know nothing of the
    // change until assign is called on them again.
    void fill(size_t count) {
        m_bullets.clear();
        for (size_t i = 0; i < count; ++i) {
            Bullet* bullet = bareBullet(1);
            bullet->setPosition(coordinate(kScreen.size.width), coordinate(kScreen.size.height));
            m_bullets.pushBack(bullet);
        }
    }
    // Asks both the same question and expects the same answer.
    template <class Ask> void expectSame(const char* what, Ask ask) {
        // Each side fills its own vector, and the vectors are compared element by element, so the
        // same bullets in another order, {3, 7} against {7, 3}, count as a difference.
        std::vector<int> fromGrid, fromLoops;
        ask(m_grid, fromGrid);
        ask(m_loops, fromLoops);
        EXPECT_EQ(fromGrid, fromLoops)
            << what << ": grid " << describe(fromGrid) << " loops " << describe(fromLoops);
        // Counts the bullets found, not the questions asked, so a run of empty answers adds
        // nothing.
        m_answers += fromLoops.size();
    }

    // Declared first, so it is built before the bullets and the queries and destroyed after them.
    kite::testing::Harness m_harness;
    // The seed is fixed and googletest builds a new fixture for each test, so each test starts
    // from the same point of the sequence whatever ran before it.
    std::mt19937 m_random{20240611};
    kite::Vector<Bullet*> m_bullets;
    CollisionGrid m_grid{kScreen};
    PairwiseBulletQuery m_loops;
    size_t m_answers = 0;
};

TEST_F(CollisionGridTest, EveryQuestionGetsThePairwiseAnswerInListOrder) {
    for (int round = 0; round < kGridRounds; ++round) {
        // Between 0 and 399 bullets, so now and then the list is empty and both sides must answer
        // with nothing.
        fill(static_cast<size_t>(m_random() % 400));
        m_grid.assign(m_bullets);
        m_loops.assign(m_bullets);
        // A disc first, as the enemy bullets are asked, then the binned questions.
        const kite::Vec2 hero(coordinate(480), coordinate(800));
        // Every seventh round, starting with the first, the radius is zero, which leaves only a
        // bullet exactly on the centre as a possible match.
        const float radiusSquared = round % 7 == 0 ? 0.0f : uniform(1, 3000);
        expectSame("disc before binning",
                   [&](BulletQuery& q, std::vector<int>& out) { q.inDisc(hero, radiusSquared, out); });
        // A disc question alone must not make the grid sort its bullets into cells. As this is
        // checked in every round, it also expects assign to drop the bins left by the round
        // before.
        EXPECT_FALSE(m_grid.isBinned());
        for (int i = 0; i < 12; ++i) {
            // The sizes start at -5, so about one width in forty is negative, and the same goes
            // for the heights. The grid must treat such boxes just as the loops do.
            const kite::Rect box(coordinate(480), coordinate(800), uniform(-5, 200), uniform(-5, 200));
            expectSame("box", [&](BulletQuery& q, std::vector<int>& out) { q.inBox(box, out); });
            // A box whose edges are bullets' own coordinates.
            if (!m_bullets.empty()) {
                const kite::Vec2 p = m_bullets.at(m_random() % m_bullets.size())->getPosition();
                // The box starts at the bullet's x and spans y - 10 to y, which puts the bullet on
                // a corner. The width may be 0. Where rounding in y - 10 + 10 moves the edge by a
                // hair, both sides must still decide alike.
                const kite::Rect touching(p.x, p.y - 10, uniform(0, 64), 10);
                expectSame("box with a bullet on its edges",
                           [&](BulletQuery& q, std::vector<int>& out) { q.inBox(touching, out); });
                // The centre lies 20 units from the bullet and the squared radius is 400, which is
                // 20 times 20, so the bullet sits right on the rim, where < and <= would give
                // different answers.
                expectSame("disc through a bullet", [&](BulletQuery& q, std::vector<int>& out) {
                    q.inDisc(p + kite::Vec2(20, 0), 400, out);
                });
            }
            // The same line serves both bands. It is drawn for the screen's height, so as a
            // vertical line it often falls to the right of the 480 units of width.
            const float line = coordinate(800);
            // Rounds i = 0, 5 and 10 ask with a negative half width, a band turned inside out.
            const float half = i % 5 == 0 ? -1.0f : uniform(0, 40);
            expectSame("horizontal band", [&](BulletQuery& q, std::vector<int>& out) {
                q.inBand(BulletQuery::Band::Horizontal, line, half, out);
            });
            expectSame("vertical band", [&](BulletQuery& q, std::vector<int>& out) {
                q.inBand(BulletQuery::Band::Vertical, line, half, out);
            });
            const kite::Vec2 centre(coordinate(480), coordinate(800));
            // Up to 5000, a radius of about 70 units.
            const float reachSquared = uniform(0, 5000);
            expectSame("disc after binning",
                       [&](BulletQuery& q, std::vector<int>& out) { q.inDisc(centre, reachSquared, out); });
        }
    }
    // The questions found bullets, not only empty answers.
    EXPECT_GT(m_answers, static_cast<size_t>(25 * kGridRounds));
}

// Turning a NaN, an infinity or 1e30 into an integer cell number is undefined in C++, so such
// values need care in a grid that plain comparisons do not. The expected lists are not written out
// here: whatever the loops answer is right.
TEST_F(CollisionGridTest, PointsBeyondNumbersNeverMatchAndHugeShapesStillDo) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Only the last of the seven, index 6 at (240, 400), lies on the screen. The others are not
    // numbers, infinite or very far away.
    for (const kite::Vec2& p :
         {kite::Vec2(nan, 10), kite::Vec2(10, nan), kite::Vec2(inf, 10), kite::Vec2(-inf, -inf),
          kite::Vec2(1e30f, 1e30f), kite::Vec2(-1e9f, 400), kite::Vec2(240, 400)}) {
        Bullet* bullet = bareBullet(1);
        bullet->setPosition(p);
        m_bullets.pushBack(bullet);
    }
    m_grid.assign(m_bullets);
    m_loops.assign(m_bullets);
    // In the first box, origin plus size is -inf + inf, which is NaN. The fourth spans x from -2e9
    // to 2e9 and so encloses the bullet at -1e9, the sixth closely surrounds the one at (240,
    // 400), and the last ends exactly at 1e30, where another bullet sits.
    const kite::Rect boxes[] = {
        {-inf, -inf, inf, inf},
        {0, 0, inf, inf},
        {nan, 0, 10, 10},
        {-2e9f, 0, 4e9f, 800},
        {1e29f, 1e29f, 1e31f, 1e31f},
        {239, 399, 2, 2},
        {-1e30f, -1e30f, 2e30f, 2e30f},
    };
    for (const kite::Rect& box : boxes)
        expectSame("box", [&](BulletQuery& q, std::vector<int>& out) { q.inBox(box, out); });
    // In float arithmetic the squared distance to the bullet at 1e30 overflows to infinity, while
    // that to the one at -1e9 is about 1e18 and still fits under 1e38. NaN compares false with
    // everything.
    for (float radiusSquared : {inf, 1e38f, nan, 400.0f})
        expectSame("disc", [&](BulletQuery& q, std::vector<int>& out) {
            q.inDisc({240, 400}, radiusSquared, out);
        });
    // The centre is the far bullet's own position, way outside the area the grid covers.
    expectSame("disc far away", [&](BulletQuery& q, std::vector<int>& out) {
        q.inDisc({-1e9f, 400}, 10, out);
    });
    // Line minus half width is inf - inf, which is NaN, so an edge worked out that way compares
    // false with every bullet.
    expectSame("band at infinity", [&](BulletQuery& q, std::vector<int>& out) {
        q.inBand(BulletQuery::Band::Vertical, inf, inf, out);
    });
    // Floats near 1e9 are 64 apart, so adding or taking away 20 rounds back to the line itself and
    // the band shrinks to the bullet's exact x.
    expectSame("band far away", [&](BulletQuery& q, std::vector<int>& out) {
        q.inBand(BulletQuery::Band::Vertical, -1e9f, 20, out);
    });
}

TEST_F(CollisionGridTest, AnswersFollowTheListGivenLast) {
    fill(50);
    m_grid.assign(m_bullets);
    std::vector<int> before;
    // The answer is not compared. The question makes the grid work on the first list, so that
    // anything it kept from it would show in the answers after the second assign.
    m_grid.inBox(kScreen, before);
    // Every later bullet moves down by one index, so an answer from the old list would be off even
    // for bullets that stayed in place.
    m_bullets.erase(0);
    // The new first bullet also moves, and the small disc at the end is centred on it.
    m_bullets.at(0)->setPosition(100, 100);
    m_grid.assign(m_bullets);
    m_loops.assign(m_bullets);
    expectSame("screen", [&](BulletQuery& q, std::vector<int>& out) { q.inBox(kScreen, out); });
    expectSame("moved", [&](BulletQuery& q, std::vector<int>& out) { q.inDisc({100, 100}, 1, out); });
}

// ---- Whole battles ------------------------------------------------------------------------------

// The grid's answers, each checked against the loops' on the same list.
class CheckedQuery : public BulletQuery {
public:
    // The string belongs to the caller and must outlive this query, which only writes to it.
    explicit CheckedQuery(std::string* firstMismatch) : m_grid(kScreen), m_firstMismatch(firstMismatch) {}
    // Both sides must take the same list at the same moment; otherwise their answers could differ
    // without either being wrong.
    void assign(const kite::Vector<Bullet*>& bullets) override {
        m_grid.assign(bullets);
        m_loops.assign(bullets);
    }
    // The battle plays on with the grid's answer in out; the loops' answer goes to m_check and is
    // only compared. m_check is not cleared in between, so this relies on a query replacing the
    // contents of the list it is given.
    void inBox(const kite::Rect& box, std::vector<int>& out) override {
        m_grid.inBox(box, out);
        m_loops.inBox(box, m_check);
        compare("box", out);
    }
    void inDisc(const kite::Vec2& centre, float radiusSquared, std::vector<int>& out) override {
        m_grid.inDisc(centre, radiusSquared, out);
        m_loops.inDisc(centre, radiusSquared, m_check);
        compare("disc", out);
    }
    void inBand(Band band, float line, float halfWidth, std::vector<int>& out) override {
        m_grid.inBand(band, line, halfWidth, out);
        m_loops.inBand(band, line, halfWidth, m_check);
        compare("band", out);
    }

private:
    // Notes the trouble instead of failing at once, and keeps only the first, since later ones may
    // just follow from it. The test reads the string after the battle.
    void compare(const char* what, const std::vector<int>& answer) {
        if (answer != m_check && m_firstMismatch->empty())
            *m_firstMismatch =
                std::string(what) + ": grid " + describe(answer) + " loops " + describe(m_check);
    }

    CollisionGrid m_grid;
    PairwiseBulletQuery m_loops;
    std::vector<int> m_check;
    std::string* m_firstMismatch;
};

// Three kinds of numbers: the game's own counters as last read (kills, score, drops, gold,
// deaths), counts kept here by comparing hit points between frames (the two hits), and peaks (the
// two bullet numbers).
struct BattleTotals {
    int kills = 0;
    int score = 0;
    // Frames in which the hero's hit points fell, so several hits within one frame count once.
    int heroHits = 0;
    int planeHits = 0; // Hit-point losses seen on planes.
    int drops = 0;
    int goldDropped = 0;
    int deaths = 0;
    size_t mostHeroBullets = 0;
    size_t mostEnemyBullets = 0;
};

struct BattleRun {
    std::vector<std::string> frames; // What the game showed after each frame.
    BattleTotals totals;
    // Empty as long as the answers agree, and never written in the run through the loops alone.
    std::string queryMismatch;
};

// A bullet the battle flies itself, straight on.
struct Flying {
    // Keeps the bullet alive after the collision has taken it out of the scene, so that flyBullets
    // can still ask for its parent.
    kite::RefPtr<Bullet> bullet;
    // Zero marks a parked bullet, which ignores the screen's borders and ends by chance instead.
    kite::Vec2 velocity;
    EntityType type;
};

// One random battle: real planes with their guns, a boss, the hero with its guns and
// wingmen, showers of extra bullets, sweeps, bombs, black holes, bomb sweeps, shield bombs and
// the laser, all decided by one seed.
class RandomBattle {
public:
    // checkedGrid must decide nothing but which query is installed. If it cost even one random
    // number, the two runs of a seed would part from there on.
    RandomBattle(unsigned seed, bool checkedGrid)
        : m_seed(seed), m_random(seed), m_checkedGrid(checkedGrid) {}

    // Good for one run only, as the result is moved out at the end. The harness has to stand
    // before data and scene are set up, and tearDown has to let go of the game's objects while it
    // still exists.
    BattleRun run(int frames) {
        kite::testing::HarnessOptions options;
        options.seed = m_seed;
        options.assetsRoot = SKYRAID_ASSETS_DIR;
        kite::testing::Harness harness(options);
        kite::setLogToStderr(false);
        setUpData();
        setUpScene(harness);
        // All random choices of a frame are made before the step, the game's logic runs in it, and
        // the record reads the result, so an entry shows the frame's full effect.
        for (int frame = 0; frame < frames; ++frame) {
            drive(frame);
            harness.step();
            record(frame);
        }
        tearDown();
        return std::move(m_run);
    }

private:
    // Gives 0 to count - 1, and count must be above zero. Each call moves the sequence on, so
    // whether a draw happens may depend only on things that are the same in both runs.
    int pick(int count) { return static_cast<int>(m_random() % static_cast<unsigned>(count)); }
    bool chance(int oneIn) { return pick(oneIn) == 0; }
    float uniform(float low, float high) {
        return low + (high - low) * static_cast<float>(m_random() % 100000) / 100000.0f;
    }
    // Often on a whole unit or a cell border, so that edges are met exactly.
    float place(float low, float high) {
        // A quarter of the values go to the nearest cell border, a quarter to the nearest whole
        // unit and half stay as they are. Rounding to a border can leave the range low to high by
        // up to half a cell.
        const float value = uniform(low, high);
        switch (pick(4)) {
        case 0:
            return std::round(value / CollisionGrid::kCellSize) * CollisionGrid::kCellSize;
        case 1:
            return std::round(value);
        default:
            return value;
        }
    }

    void setUpData() {
        // Drops what the battle before left behind; the two runs of a seed can only match if both
        // start from fresh data.
        DataManager::purge();
        DataManager* data = DataManager::getInstance();
        EXPECT_TRUE(data->loadInitPara());
        EXPECT_TRUE(data->loadConfigFiles());
        data->setTollgate(1 + pick(3));
        const ModeID modes[] = {kModeStory, kModeBoss, kModeInfinite};
        // Seeds 1, 2 and 3 play boss, infinite and story mode, and 4 to 6 repeat that.
        data->setPlayMode(modes[m_seed % 3]);
        data->setHeroIndex(1 + pick(3));
        data->setLife(3);
        data->addShield(pick(3));
        data->resetShieldHP();
        setGlobalSizes(kite::Director::getInstance()->getVisibleSize());
        // Plane ids count from 1, and formation entries without a row in the attribute table are
        // left out. An id is listed once per entry, so planes used in many formations also appear
        // more often here. Spawning needs at least one id in the list.
        for (const PlaneFormation& entry : g_planeFormation)
            if (entry.plane_id >= 1 && entry.plane_id <= static_cast<int>(g_planeAttributes.size()))
                m_planeIds.push_back(entry.plane_id);
    }

    void setUpScene(kite::testing::Harness& harness) {
        // Both managers start anew for each battle, so no bullet, plane or counter of the last one
        // carries over.
        BulletManager::purge();
        CollisionManager::purge();
        // The manager is given a way to make queries, not a query. However many it makes, all
        // checked ones report to the same string in m_run, so none may be in use once this battle
        // object is gone.
        CollisionManager* collision = CollisionManager::getInstance();
        if (m_checkedGrid)
            collision->setBulletQueries(
                [this] { return std::make_unique<CheckedQuery>(&m_run.queryMismatch); });
        else
            collision->setBulletQueries(PairwiseBulletQuery::make);
        m_scene = kite::Scene::create();
        m_bulletNode = kite::Node::create();
        m_scene->addChild(m_bulletNode, GameScene::kBulletNodeZ, GameScene::kBulletNodeTag);
        m_hitNode = kite::Node::create();
        m_scene->addChild(m_hitNode, GameScene::kHitEffectZ, GameScene::kHitEffectTag);
        m_scene->addChild(collision, GameScene::kCollisionZ);
        // Sits below the bullet node, so the extra bullets are hidden together with the rest.
        m_shower = kite::Node::create();
        m_bulletNode->addChild(m_shower);
        // Nothing of the game's logic reads what is drawn; not drawing thousands of bullets
        // and crystals keeps the test quick.
        m_bulletNode->setVisible(false);
        collision->setVisible(false);
        // The scene runs one frame before the hero joins. That frame is not recorded, so frame 0
        // is the first one with a hero.
        harness.run(m_scene);
        harness.step();
        bringHero(false);
    }

    void tearDown() {
        // The bullets leave the scene first, then the references held here are dropped, and the
        // game's state is restored last.
        for (Flying& f : m_flying)
            f.bullet->removeFromParent();
        m_flying.clear();
        m_planes.clear();
        m_bosses.clear();
        m_bomber.reset();
        restoreGameState();
    }

    // Replaces the hero object itself, so a pointer from before this call is stale. That is why
    // the other methods fetch the hero again each time.
    void bringHero(bool revive) {
        HeroPlane::purge();
        HeroPlane* hero = HeroPlane::getInstance();
        if (!revive)
            hero->resetBattleRecord();
        else
            hero->noteRebirth();
        hero->setAttributes(DataManager::getInstance()->getHeroIndex(), true);
        hero->born();
        m_scene->addChild(hero, GameScene::kHeroZ);
        // The new hero's starting value becomes the base for counting hits; the hit points of the
        // one before must not be compared with it.
        m_heroHP = hero->getRawHP();
    }

    // ---- What happens before a frame ----

    void drive(int frame) {
        // The hero moves first because the shower starts and aims from its position, and new
        // planes make their first move in the frame they appear. The order also settles which
        // random numbers each step gets.
        moveHero(frame);
        spawnPlanes();
        movePlanes();
        spawnBoss(frame);
        shower();
        flyBullets();
        useWeapons();
    }

    void moveHero(int frame) {
        HeroPlane* hero = HeroPlane::getInstance();
        if (hero->isDead()) {
            // The hero returns in the 91st dead frame with one to three lives. It does not move in
            // that frame.
            if (++m_deadFrames > 90) {
                DataManager::getInstance()->setLife(1 + pick(3));
                bringHero(true);
                m_deadFrames = 0;
            }
            return;
        }
        kite::Node* plane = hero->getPlane();
        if (frame < 60)
            return; // The fly-in.
        kite::Vec2 p = plane->getPosition();
        if (chance(90))
            p = kite::Vec2(place(0, 480), place(0, 800)); // A jump, as a fast drag makes.
        else
            p = p + kite::Vec2(uniform(-8, 8), uniform(-8, 8));
        // The borders themselves are allowed, so the hero can sit exactly on 0, 480 or 800.
        p.x = std::clamp(p.x, 0.0f, 480.0f);
        p.y = std::clamp(p.y, 0.0f, 800.0f);
        plane->setPosition(p);
        hero->wingMove(p);
    }

    void spawnPlanes() {
        // The check comes before the spawn, so at most 46 planes are tracked. With the list full
        // no chance is drawn, which is fine because both runs hold the same number of planes.
        if (m_planes.size() > 45 || !chance(6))
            return;
        // Kind 0 comes up three times in eleven and kind 5 twice; the others once each. The pick
        // below uses the length 11, so the two must change together.
        const int specials[] = {0, 0, 0, 1, 5, 5, 6, 7, 8, 9, 2};
        EnemyPlane* plane = EnemyPlane::create(specials[pick(11)]);
        plane->setPlaneAttributes(m_planeIds[static_cast<size_t>(pick(static_cast<int>(m_planeIds.size())))],
                                  kEntityEnemy);
        kite::Sprite* sprite = plane->getPlane();
        // Random sizes, and for some planes scaling and turns in steps of 45 degrees, give the
        // collision boxes many shapes.
        sprite->setContentSize(kite::Size(place(16, 140), place(16, 120)));
        if (chance(4))
            sprite->setScale(uniform(0.5f, 1.6f));
        if (chance(5))
            sprite->setRotation(static_cast<float>(pick(8)) * 45);
        sprite->setPosition(place(-40, 520), place(300, 900));
        m_scene->addChild(plane, GameScene::kWaveSchedulerZ);
        // The count and the list are separate in the manager, so both must be told of the plane.
        CollisionManager::getInstance()->addEnemyPlaneCount(1);
        CollisionManager::getInstance()->addEnemyPlane(plane);
        // The hit points are read after the attributes are set, so the first comparison in tally
        // starts from the full value.
        m_planes.push_back({plane, kite::Vec2(uniform(-2.5f, 2.5f), uniform(-4, 0.5f)), plane->getHP()});
    }

    void movePlanes() {
        CollisionManager* collision = CollisionManager::getInstance();
        for (PlaneTrack& track : m_planes) {
            EnemyPlane* plane = track.plane.get();
            kite::Sprite* sprite = plane->getPlane();
            // A plane that is killed or in its hit-point state is left where it is.
            if (plane->getKillState() || plane->getHPState())
                continue;
            // The black hole's pull moves them now.
            if (sprite->getNumberOfRunningActions() > 0)
                continue;
            sprite->setPosition(sprite->getPosition() + track.velocity);
            if (chance(40))
                track.velocity = kite::Vec2(uniform(-2.5f, 2.5f), uniform(-4, 0.5f));
            const kite::Vec2 p = sprite->getPosition();
            // There is no limit at the top, because planes start as high as 900 and may drift
            // upwards. The plane is only handed to the manager for removal here; it stays in
            // m_planes until the loop below finds it gone.
            if (p.y < -60 || p.x < -80 || p.x > 560) {
                plane->stopShooting();
                collision->removeEnemyPlane(plane);
            }
        }
        // Planes that have gone for good leave the scene, as their formation lets them go.
        for (size_t i = 0; i < m_planes.size();) {
            // A plane is let go only when it is marked killed and neither manager list holds it
            // any more. The reference in m_planes keeps it alive until it has left the scene.
            // After an erase the index stays, as the next plane has moved into its place.
            EnemyPlane* plane = m_planes[i].plane.get();
            if (plane->getKillState() && !collision->getEnemyPlanes().getLive().contains(plane) &&
                !collision->getEnemyPlanes().getPendingRemoval().contains(plane)) {
                plane->removeFromParent();
                m_planes.erase(m_planes.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    void spawnBoss(int frame) {
        const ModeID mode = DataManager::getInstance()->getPlayMode();
        const bool rush = mode == kModeBoss;
        for (size_t i = 0; i < m_bosses.size();) {
            if (m_bosses[i]->isFinished() || !m_bosses[i]->getParent())
                m_bosses.erase(m_bosses.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        // Every mode gets a boss at frame 30. After that only boss mode brings more: with none
        // left, one chance in 120 per frame.
        if (frame != 30 && !(rush && m_bosses.empty() && chance(120)))
            return;
        const int id = 1 + pick(static_cast<int>(g_bossAttributes.size()));
        // launch can return null; then nothing is tracked, and boss mode simply tries again later.
        if (BossPlane* boss = BossPlane::launch(id, m_scene, GameScene::kWaveSchedulerZ))
            m_bosses.emplace_back(boss);
    }

    // Extra bullets: hero and wingman volleys upwards, aimed enemy bullets and a rain.
    void shower() {
        HeroPlane* hero = HeroPlane::getInstance();
        const kite::Vec2 h = hero->getPlane()->getPosition();
        if (!hero->isDead()) {
            // The number is drawn once, 0 to 11, and counted down; drawing it in the condition
            // would change the limit with every bullet.
            for (int i = pick(12); i > 0; --i)
                launch(kEntityHero, h + kite::Vec2(uniform(-30, 30), 20),
                       kite::Vec2(uniform(-1, 1), uniform(6, 14)));
            for (int i = pick(6); i > 0; --i)
                launch(kEntityWing, h + kite::Vec2(place(-60, 60), 0), kite::Vec2(0, uniform(6, 12)));
        }
        for (int i = pick(16); i > 0; --i)
            launch(kEntityEnemy, kite::Vec2(place(-20, 500), place(600, 820)),
                   kite::Vec2(uniform(-2, 2), -uniform(1, 5)));
        if (!m_planes.empty() && chance(2)) {
            const EnemyPlane* plane =
                m_planes[static_cast<size_t>(pick(static_cast<int>(m_planes.size())))].plane.get();
            const kite::Vec2 from = plane->getPlane()->getPosition();
            kite::Vec2 aim = h - from;
            // Scales the aim to the wanted speed: at distance 100 and speed 4 the factor is 0.04.
            // The minimum of 1 prevents a division by zero when the plane is right on the hero.
            const float length = std::max(1.0f, aim.length());
            launch(kEntityEnemy, from, aim * (uniform(2, 6) / length));
        }
        // Now and then one parked far away, which the grid keeps in its border cells.
        if (chance(50))
            launch(kEntityEnemy, kite::Vec2(place(-1e6f, 1e6f), place(-1e6f, 1e6f)), kite::Vec2());
    }

    void launch(EntityType type, const kite::Vec2& at, const kite::Vec2& velocity) {
        // Power is 1 to 60 for enemy bullets and 1 to 40 for the hero's and wingmen's.
        Bullet* bullet = bareBullet(1 + pick(type == kEntityEnemy ? 60 : 40));
        // Type, position and parent are set before the bullet is handed to the manager, so it is
        // complete when it enters the list.
        bullet->setEntityType(type);
        bullet->setPosition(at);
        m_shower->addChild(bullet);
        CollisionManager* collision = CollisionManager::getInstance();
        if (type == kEntityHero)
            collision->addHeroBullet(bullet);
        else if (type == kEntityWing)
            collision->addWingBullet(bullet);
        else
            collision->addEnemyBullet(bullet);
        m_flying.push_back({bullet, velocity, type});
    }

    // Straight on until off the screen, where the flight ends as a bullet's flight does.
    void flyBullets() {
        CollisionManager* collision = CollisionManager::getInstance();
        for (size_t i = 0; i < m_flying.size();) {
            Flying& f = m_flying[i];
            Bullet* bullet = f.bullet.get();
            const kite::Vec2 p = bullet->getPosition() + f.velocity;
            // The chance is drawn for parked bullets only, and one lasts 300 frames on average.
            const bool parked = f.velocity == kite::Vec2() && chance(300);
            const bool out = f.velocity != kite::Vec2() && (p.x < -40 || p.x > 520 || p.y < -40 || p.y > 840);
            // A bullet without a parent has already been taken out by the game, so only its entry
            // here goes. One that still has a parent is ending its flight now and must also be
            // taken off the manager's list for its type.
            if (!bullet->getParent() || out || parked) {
                if (bullet->getParent()) {
                    bullet->removeFromParent();
                    if (f.type == kEntityHero)
                        collision->removeHeroBullet(bullet);
                    else if (f.type == kEntityWing)
                        collision->removeWingBullet(bullet);
                    else
                        collision->removeEnemyBullet(bullet);
                }
                // The last bullet fills the gap, which avoids shifting a long list. The index
                // stays where it is so that this bullet gets its move too. This may release the
                // old one, so it must not be touched afterwards.
                f = m_flying.back();
                m_flying.pop_back();
                continue;
            }
            bullet->setPosition(p);
            ++i;
        }
    }

    void useWeapons() {
        CollisionManager* collision = CollisionManager::getInstance();
        DataManager* data = DataManager::getInstance();
        if (chance(500))
            collision->bombArea(pick(5));
        if (chance(700))
            collision->blackHole();
        // The chance is drawn first and so costs a random number in every frame, with or without a
        // shield left.
        if (chance(250) && data->getShield() > 0)
            collision->setShieldBomb();
        if (chance(200))
            data->addShield(1);
        if (chance(300)) {
            const LaserDir dirs[] = {kLaserUp, kLaserDown, kLaserLeft, kLaserRight};
            if (LaserScan* scan = LaserScan::create(dirs[pick(4)])) {
                m_scene->addChild(scan, GameScene::kLaserZ);
                collision->addLaserScan(scan);
            }
        }
        flyBomber();
        // The hero's laser, some frames.
        HeroPlane* hero = HeroPlane::getInstance();
        // The laser is asked before the step, on the state the last frame left. Its answers wait
        // in m_laserStops until record writes them down.
        if (!hero->isDead() && chance(3)) {
            const kite::Vec2 foot = hero->getPlane()->getPosition() + kite::Vec2(place(-20, 20), 30);
            m_laserStops.push_back(collision->getLaserUpValue(foot, 1 + pick(30)));
        }
    }

    void flyBomber() {
        CollisionManager* collision = CollisionManager::getInstance();
        // One bomber at a time. It starts at y = -100 and climbs 7 a frame from the next frame on,
        // so it passes 900 after 143 moves, at 901.
        if (!m_bomber && chance(600)) {
            m_bomber = EnemyPlane::create(0);
            // Not added to the scene or to the list of enemy planes; the manager knows it only as
            // the bomb plane.
            m_bomber->setPlaneAttributes(m_planeIds.front(), kEntityNone);
            m_bomber->getPlane()->setPosition(240, -100);
            collision->setBomb2Plane(m_bomber.get());
            return;
        }
        if (!m_bomber)
            return;
        kite::Sprite* sprite = m_bomber->getPlane();
        sprite->setPosition(sprite->getPosition() + kite::Vec2(0, 7));
        if (sprite->getPositionY() > 900) {
            // The manager lets go of the plane before the last reference held here does, so it is
            // not left pointing at a plane that may be gone.
            collision->clearBomb2Plane();
            m_bomber.reset();
        }
    }

    // ---- What the game shows after a frame ----

    static std::string hex(double value) {
        // %a writes the exact value in hexadecimal, so positions that differ in the last bit give
        // different texts. std::to_string keeps six decimals and would hide that. The longest
        // double takes 24 characters, so 40 are enough.
        char text[40];
        std::snprintf(text, sizeof text, "%a", value);
        return text;
    }

    void record(int frame) {
        DataManager* data = DataManager::getInstance();
        CollisionManager* collision = CollisionManager::getInstance();
        HeroPlane* hero = HeroPlane::getInstance();
        std::string out = "frame " + std::to_string(frame);
        // Each value carries its name, so a failed comparison shows what differed. Names may
        // repeat, as with the drops, because the order is fixed.
        const auto add = [&out](const char* name, const std::string& value) {
            out += std::string(" ") + name + "=" + value;
        };
        const auto num = [&add](const char* name, long long value) { add(name, std::to_string(value)); };
        num("score", data->getScore());
        num("scorePerT", data->getScorePerT());
        num("kills", data->getKillNum());
        num("gold", data->getGold());
        num("shield", data->getShield());
        num("shieldHP", data->getShieldHP());
        num("life", data->getLife());
        num("laserUp", data->getLaserUpValue());
        num("heroHP", hero->getRawHP());
        num("heroState", hero->getState());
        num("heroDead", hero->isDead());
        num("deaths", hero->getDeathCount());
        add("heroAt", hex(hero->getPlane()->getPositionX()) + "," + hex(hero->getPlane()->getPositionY()));
        num("enemyCount", collision->getEnemyPlaneCount());
        num("shieldBomb", collision->isShieldBombRequested());
        num("running", collision->isCollisionRunning());
        num("bursts", collision->getGoldBursts());
        num("goldDropped", collision->getGoldDropped());
        for (int type : {1, 2, 6, 7, 8, 9})
            num("drop", collision->getDropCount(static_cast<ItemType>(type)));
        for (const CollisionRegistry<Bullet>* list :
             {&collision->getHeroBullets(), &collision->getWingBullets(), &collision->getEnemyBullets()}) {
            num("live", static_cast<long long>(list->getLive().size()));
            num("condemned", static_cast<long long>(list->getPendingRemoval().size()));
            // Weighting each bullet by its place makes the sum depend on the order as well:
            // bullets at (1, 0) and (0, 1) give 7 + 26 = 33, but swapped 13 + 14 = 27.
            double sum = 0;
            for (size_t i = 0; i < list->getLive().size(); ++i) {
                const kite::Vec2& p = list->getLive().at(i)->getPosition();
                sum += static_cast<double>(i + 1) * (p.x * 7.0 + p.y * 13.0);
            }
            add("at", hex(sum));
        }
        num("planesLive", static_cast<long long>(collision->getEnemyPlanes().getLive().size()));
        num("planesCondemned",
            static_cast<long long>(collision->getEnemyPlanes().getPendingRemoval().size()));
        for (const PlaneTrack& track : m_planes) {
            const EnemyPlane* plane = track.plane.get();
            out += " p" + std::to_string(plane->getHP()) + "/" + std::to_string(plane->getHPState()) +
                   std::to_string(plane->getKillState()) + "/" + std::to_string(plane->getHitEffectsShown());
        }
        for (const kite::RefPtr<BossPlane>& boss : m_bosses)
            out += " b" + std::to_string(boss->getHP()) + "/" + std::to_string(boss->getKillState());
        num("sparks", static_cast<long long>(m_hitNode->getChildrenCount()));
        num("spawned", static_cast<long long>(collision->getEffectHolder()->getChildrenCount()));
        for (int stop : m_laserStops)
            num("laser", stop);
        // Each stop belongs to one frame only; without this the old ones would be written again in
        // every later frame.
        m_laserStops.clear();
        m_run.frames.push_back(std::move(out));
        tally(data, collision, hero);
    }

    void tally(DataManager* data, CollisionManager* collision, HeroPlane* hero) {
        BattleTotals& t = m_run.totals;
        // These are running totals of the game, so the newest reading replaces the last one
        // instead of being added to it.
        t.kills = data->getKillNum();
        t.score = data->getScorePerT();
        t.deaths = hero->getDeathCount();
        t.goldDropped = collision->getGoldDropped();
        t.drops = 0;
        for (int type : {1, 2, 6, 7, 8, 9})
            t.drops += collision->getDropCount(static_cast<ItemType>(type));
        // Compares with the frame before. A rise, from healing or a new hero, counts as nothing
        // and just sets the new base.
        if (hero->getRawHP() < m_heroHP)
            ++t.heroHits;
        m_heroHP = hero->getRawHP();
        for (PlaneTrack& track : m_planes) {
            if (track.plane->getHP() < track.hp)
                ++t.planeHits;
            track.hp = track.plane->getHP();
        }
        // Taken after the step, so bullets that hit something and left the list during the frame
        // are not in the peak.
        t.mostHeroBullets = std::max(t.mostHeroBullets, collision->getHeroBullets().getLive().size());
        t.mostEnemyBullets = std::max(t.mostEnemyBullets, collision->getEnemyBullets().getLive().size());
    }

    struct PlaneTrack {
        kite::RefPtr<EnemyPlane> plane;
        kite::Vec2 velocity;
        // Hit points when last looked at, updated by tally in each frame.
        int hp;
    };

    unsigned m_seed;
    std::mt19937 m_random;
    bool m_checkedGrid;
    BattleRun m_run;
    std::vector<int> m_planeIds;
    // Plain pointers to nodes of the scene tree, to be used only while the scene runs.
    kite::Scene* m_scene = nullptr;
    kite::Node* m_bulletNode = nullptr;
    kite::Node* m_hitNode = nullptr;
    kite::Node* m_shower = nullptr;
    // In the order of spawning, which is also the order of the planes in each recorded frame.
    std::vector<PlaneTrack> m_planes;
    std::vector<kite::RefPtr<BossPlane>> m_bosses;
    std::vector<Flying> m_flying;
    kite::RefPtr<EnemyPlane> m_bomber;
    std::vector<int> m_laserStops;
    int m_deadFrames = 0;
    int m_heroHP = 0;
};

TEST(BroadphaseEquivalenceTest, RandomBattlesPlayTheSameThroughTheGridAndThroughThePairwiseLoops) {
    BattleTotals all;
    for (unsigned seed = 1; seed <= kBattles; ++seed) {
        SCOPED_TRACE(testing::Message() << "battle seed " << seed);
        // The runs follow one another because they share the game's singletons. Each gets its own
        // battle object, so both random sequences start at the beginning.
        const BattleRun grid = RandomBattle(seed, true).run(kBattleFrames);
        const BattleRun loops = RandomBattle(seed, false).run(kBattleFrames);
        // Does not stop the test, so the frames are compared as well: one check names the question
        // that went wrong, the other shows where the game noticed.
        EXPECT_EQ(grid.queryMismatch, "");
        // Must stop the test on failure, because the loop below indexes both lists by the length
        // of the first.
        ASSERT_EQ(grid.frames.size(), loops.frames.size());
        // Stops at the first frame that differs, since the ones after it would mostly repeat the
        // same trouble.
        for (size_t frame = 0; frame < grid.frames.size(); ++frame)
            ASSERT_EQ(grid.frames[frame], loops.frames[frame]) << "first difference at frame " << frame;
        // Only the grid run is counted; once the frames are equal, the other would add the same
        // numbers again.
        all.kills += grid.totals.kills;
        all.score += grid.totals.score;
        all.heroHits += grid.totals.heroHits;
        all.planeHits += grid.totals.planeHits;
        all.drops += grid.totals.drops;
        all.goldDropped += grid.totals.goldDropped;
        all.deaths += grid.totals.deaths;
        all.mostHeroBullets = std::max(all.mostHeroBullets, grid.totals.mostHeroBullets);
        all.mostEnemyBullets = std::max(all.mostEnemyBullets, grid.totals.mostEnemyBullets);
    }
    // The battles were busy enough to prove something.
    RecordProperty("kills", all.kills);
    RecordProperty("plane_hits", all.planeHits);
    RecordProperty("hero_hits", all.heroHits);
    // Over a few thousand frames: about one kill in twelve frames, a hit on a plane every two,
    // a hit on the hero every forty and a death every six hundred (a tenth of each, at least).
    const int frames = kBattles * kBattleFrames;
    // With 14400 frames the limits are 120 kills, 720 plane hits, 36 hero hits and 36 drops; with
    // 900 frames they are 7, 45, 2 and 2.
    EXPECT_GT(all.kills, frames / 120);
    EXPECT_GT(all.planeHits, frames / 20);
    EXPECT_GT(all.heroHits, frames / 400);
    EXPECT_GT(all.drops, frames / 400);
    EXPECT_GT(all.goldDropped, 0);
    if (frames >= 6000) {
        EXPECT_GT(all.deaths, 0);
    }
    // The peaks are the highest of all battles, so one crowded battle is enough for each.
    EXPECT_GT(all.mostHeroBullets, 100u);
    EXPECT_GT(all.mostEnemyBullets, 300u);
}

} // namespace
