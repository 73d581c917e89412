// The collision pass with 10,000 enemy bullets, 2,000 hero bullets and 60 planes. First the hit
// questions one pass asks (60 plane boxes over the hero bullets, the hero's disc over the enemy
// bullets), answered by the grid and by the plain pairwise loops. Then one whole battle frame
// (scheduler, actions, flights, the collision pass with its settlement, the null renderer) with
// all of them flying, hitting and being replaced, through either answerer.
#include "../tests/battle/CollisionReference.h"

#include "battle/bullets/BulletContainer.h"
#include "battle/collision/CollisionGrid.h"
#include "battle/collision/CollisionManager.h"
#include "battle/planes/EnemyPlane.h"
#include "battle/planes/HeroPlane.h"
#include "bulletType/BulletType.h"
#include "data/ConfigTables.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/ActionInterval.h"
#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 800;
constexpr int kEnemyBullets = 10000;
constexpr int kHeroBullets = 2000;
constexpr int kPlanes = 60;
constexpr int kPlaneHP = 200;
// Bullets of one gun share a container, as a formation's do.
constexpr int kBulletsPerContainer = 80;
constexpr int kWarmUpFrames = 120;
const kite::Vec2 kHero(240, 160);

enum Answerer { GRID, PAIRWISE };
// What a battle frame times: all of it, the collision pass, or one half of the pass.
enum Part { WHOLE_FRAME, COLLISION_PASS, SETTLEMENT, HIT_TESTS };
const char* const kPartNames[] = {"whole frame", "collision pass", "settlement", "hit tests"};
// Which questions `hitQuestions` asks: all of a pass, the plane boxes, or the hero's disc.
enum Questions { ALL_QUESTIONS, BOXES_ONLY, DISC_ONLY };
const char* const kQuestionNames[] = {"all questions", "plane boxes", "hero disc"};

std::unique_ptr<BulletQuery> makeAnswerer(int which) {
    if (which == GRID)
        return std::make_unique<CollisionGrid>(kite::Rect(0, 0, kFrameWidth, kFrameHeight));
    return PairwiseBulletQuery::make();
}

// A level at full ratios, so that hit points and powers are the records' own.
void startLevel() {
    Tollgate level;
    level.id = 1;
    level.hp_ratio = 100;
    level.power_ratio = 100;
    g_tollgate.assign(1, level);
    DataManager::getInstance()->setTollgate(1);
}

void startDirector() {
    startLevel();
    kite::setLogToStderr(false);
    kite::Director* director = kite::Director::getInstance();
    director->setFrameSize(kFrameWidth, kFrameHeight);
    director->setDesignResolutionSize(kFrameWidth, kFrameHeight, kite::ResolutionPolicy::FIXED_WIDTH);
    setGlobalSizes(director->getVisibleSize());
}

// Where things are: planes over the upper two thirds, bullets all over the screen.
class Field {
public:
    explicit Field(unsigned seed) : m_random(seed) {}
    float uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(m_random);
    }
    kite::Vec2 anywhere() { return kite::Vec2(uniform(0, kFrameWidth), uniform(0, kFrameHeight)); }
    kite::Rect planeBox() {
        const float w = uniform(40, 120);
        const float h = uniform(30, 100);
        return kite::Rect(uniform(0, kFrameWidth - w), uniform(kFrameHeight / 3.0f, kFrameHeight - h), w, h);
    }

private:
    std::mt19937 m_random;
};

BulletAttributes benchRow(int power) {
    BulletAttributes row;
    row.id = 1;
    row.power = power;
    return row;
}

// ---- A whole battle frame --------------------------------------------------------------------

// Keeps the bullet counts steady: every bullet that ended its flight or was hit is replaced by a
// new one, as guns keep firing. Enemy bullets cross the screen in any direction, hero bullets
// rise from around the hero.
class Battle {
public:
    Battle() : m_field(11) {}

    void build(int answerer) {
        CollisionManager::purge();
        CollisionManager* collision = CollisionManager::getInstance();
        collision->setBulletQueries([answerer] { return makeAnswerer(answerer); });
        m_scene = kite::Scene::create();
        m_bulletLayer = kite::Node::create();
        m_scene->addChild(m_bulletLayer, 5, BulletType::kEnemyBulletLayerTag);
        m_scene->addChild(collision, 5);
        kite::Director::getInstance()->runWithScene(m_scene);
        // Protected for the whole run: it takes bullets without dying.
        HeroPlane::purge();
        HeroPlane* hero = HeroPlane::getInstance();
        hero->getPlane()->setPosition(kHero);
        hero->setState(1);
        m_scene->addChild(hero, 4);
        addPlanes();
        kite::Director::getInstance()->mainLoop();
        refill();
    }

    // One frame, with the guns' work of the frame first.
    void frame() {
        refill();
        kite::Director::getInstance()->mainLoop();
    }

    // The same frame with the collision pass taken out of the director's frame and run after
    // it, its settlement and its hit tests timed apart.
    void frameWithPassApart(benchmark::State& state, Part part) {
        state.PauseTiming();
        CollisionManager* collision = CollisionManager::getInstance();
        collision->unscheduleUpdate();
        refill();
        kite::Director::getInstance()->mainLoop();
        if (part == HIT_TESTS) {
            collision->refreshNew();
            collision->refreshOld();
        }
        state.ResumeTiming();
        if (part != HIT_TESTS) {
            collision->refreshNew();
            collision->refreshOld();
        }
        if (part == SETTLEMENT)
            state.PauseTiming();
        collision->collide();
        if (part == SETTLEMENT)
            state.ResumeTiming();
    }

    void tearDown() {
        m_bulletLayer->removeAllChildrenWithCleanup(true);
        m_planes.clear();
        m_open.reset();
        HeroPlane::purge();
        CollisionManager::purge();
        kite::Director::destroyInstance();
        g_planeAttributes.clear();
        g_tollgate.clear();
    }

    size_t enemyBullets() const {
        return CollisionManager::getInstance()->getEnemyBullets().getLive().size();
    }
    size_t heroBullets() const { return CollisionManager::getInstance()->getHeroBullets().getLive().size(); }

private:
    // Planes of 200 hit points (twenty hits), replaced when they die so that 60 stay on screen.
    void addPlanes() {
        PlaneAttributes record;
        record.id = 1;
        record.HP = kPlaneHP;
        record.type = 1;
        g_planeAttributes.assign(1, record);
        for (int i = 0; i < kPlanes; ++i)
            addPlane();
    }

    void addPlane() {
        EnemyPlane* plane = EnemyPlane::create(0);
        plane->setPlaneAttributes(1, kEntityEnemy);
        const kite::Rect box = m_field.planeBox();
        plane->getPlane()->setContentSize(box.size);
        plane->getPlane()->setPosition(box.getMidX(), box.getMidY());
        const kite::Vec2 sway(m_field.uniform(-60, 60), m_field.uniform(-30, 30));
        auto* there = kite::MoveBy::create(m_field.uniform(1, 3), sway);
        plane->getPlane()->runAction(
            kite::RepeatForever::create(kite::Sequence::create({there, there->reverse()})));
        m_scene->addChild(plane, 3);
        CollisionManager::getInstance()->addEnemyPlane(plane);
        m_planes.pushBack(plane);
    }

    void replacePlanes() {
        for (size_t i = 0; i < m_planes.size();) {
            EnemyPlane* plane = m_planes.at(i);
            if (plane->getKillState()) {
                plane->removeFromParent();
                m_planes.erase(i);
                addPlane();
            } else {
                ++i;
            }
        }
    }

    void refill() {
        replacePlanes();
        CollisionManager* collision = CollisionManager::getInstance();
        const size_t enemy = collision->getEnemyBullets().getLive().size() +
                             collision->getEnemyBullets().getPendingAdd().size();
        const size_t hero =
            collision->getHeroBullets().getLive().size() + collision->getHeroBullets().getPendingAdd().size();
        for (size_t i = enemy; i < static_cast<size_t>(kEnemyBullets); ++i)
            launch(kEntityEnemy, m_field.anywhere(), m_field.uniform(0, 6.2832f), m_field.uniform(60, 200));
        // The hero's volleys: a fan rising from around the hero.
        for (size_t i = hero; i < static_cast<size_t>(kHeroBullets); ++i)
            launch(kEntityHero, kHero + kite::Vec2(m_field.uniform(-40, 40), m_field.uniform(0, 20)),
                   m_field.uniform(1.2f, 1.94f), 900);
    }

    void launch(EntityType type, const kite::Vec2& from, float heading, float speed) {
        if (!m_open || m_open->getChildrenCount() >= kBulletsPerContainer) {
            // A full container is left to empty and go, as a formation's is when it ends.
            if (m_open)
                m_open->setOrphaned();
            m_open = BulletContainer::create();
            m_bulletLayer->addChild(m_open);
        }
        static const BulletAttributes row = benchRow(10);
        Bullet* bullet = Bullet::create(row, BulletArt());
        bullet->setEntityType(type);
        bullet->setPosition(from);
        m_open->addChild(bullet);
        const kite::Vec2 exit = BulletType::calculateDstPos(from, heading);
        bullet->startFlight(exit, std::max(0.05f, from.distance(exit) / speed));
        CollisionManager* collision = CollisionManager::getInstance();
        if (type == kEntityHero)
            collision->addHeroBullet(bullet);
        else
            collision->addEnemyBullet(bullet);
    }

    Field m_field;
    kite::Scene* m_scene = nullptr;
    kite::Node* m_bulletLayer = nullptr;
    kite::RefPtr<BulletContainer> m_open;
    kite::Vector<EnemyPlane*> m_planes;
};

// range(0): the answerer; range(1): the part timed.
void battleFrame(benchmark::State& state) {
    startDirector();
    Battle battle;
    battle.build(static_cast<int>(state.range(0)));
    const auto part = static_cast<Part>(state.range(1));
    for (int i = 0; i < kWarmUpFrames; ++i)
        battle.frame();
    size_t enemy = 0, hero = 0, frames = 0;
    for (auto _ : state) {
        if (part == WHOLE_FRAME)
            battle.frame();
        else
            battle.frameWithPassApart(state, part);
        enemy += battle.enemyBullets();
        hero += battle.heroBullets();
        ++frames;
    }
    state.counters["enemy_bullets"] = static_cast<double>(enemy) / static_cast<double>(frames);
    state.counters["hero_bullets"] = static_cast<double>(hero) / static_cast<double>(frames);
    state.counters["planes"] = kPlanes;
    state.SetLabel(std::string(state.range(0) == GRID ? "grid" : "pairwise loops") + ", " + kPartNames[part]);
    battle.tearDown();
}

BENCHMARK(battleFrame)
    ->ArgNames({"pairwise", "part"})
    ->ArgsProduct({{GRID, PAIRWISE}, {WHOLE_FRAME, COLLISION_PASS, SETTLEMENT, HIT_TESTS}})
    ->Unit(benchmark::kMicrosecond);

// ---- The questions alone -------------------------------------------------------------------

// The questions of one pass on a battle stopped after its warm-up: its live lists and plane
// boxes as the frames left them in memory.
void hitQuestions(benchmark::State& state) {
    startDirector();
    Battle battle;
    battle.build(GRID);
    for (int i = 0; i < kWarmUpFrames; ++i)
        battle.frame();
    CollisionManager* collision = CollisionManager::getInstance();
    const kite::Vector<Bullet*>& heroBullets = collision->getHeroBullets().getLive();
    const kite::Vector<Bullet*>& enemyBullets = collision->getEnemyBullets().getLive();
    std::vector<kite::Rect> boxes;
    for (EnemyPlane* plane : collision->getEnemyPlanes().getLive())
        boxes.push_back(plane->getPlane()->getBoundingBox());
    std::unique_ptr<BulletQuery> heroQuery = makeAnswerer(static_cast<int>(state.range(0)));
    std::unique_ptr<BulletQuery> enemyQuery = makeAnswerer(static_cast<int>(state.range(0)));
    const auto asked = static_cast<Questions>(state.range(1));
    std::vector<int> hits;
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        if (asked != DISC_ONLY) {
            heroQuery->assign(heroBullets);
            for (const kite::Rect& box : boxes) {
                heroQuery->inBox(box, hits);
                found += hits.size();
            }
        }
        if (asked != BOXES_ONLY) {
            enemyQuery->assign(enemyBullets);
            enemyQuery->inDisc(kHero, CollisionManager::kHeroHitRadiusSquared, hits);
            found += hits.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = static_cast<double>(found);
    state.counters["hero_bullets"] = static_cast<double>(heroBullets.size());
    state.counters["enemy_bullets"] = static_cast<double>(enemyBullets.size());
    state.counters["planes"] = static_cast<double>(boxes.size());
    state.SetLabel(std::string(state.range(0) == GRID ? "grid" : "pairwise loops") + ", " +
                   kQuestionNames[asked]);
    battle.tearDown();
}

BENCHMARK(hitQuestions)
    ->ArgNames({"pairwise", "questions"})
    ->ArgsProduct({{GRID, PAIRWISE}, {ALL_QUESTIONS, BOXES_ONLY, DISC_ONLY}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
