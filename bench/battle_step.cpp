// One battle frame (scheduler, actions, bullets, the collision pass, the null renderer)
// with 1,000, 5,000 and 20,000 enemy bullets in flight: nanoseconds per frame and per bullet.
// The guns are the game's own sector formations, fed by small in-memory config rows. A second
// run evicts the caches before every frame, so that the three counts meet the same memory.
#include "battle/bullets/Bullet.h"
#include "battle/bullets/BulletManager.h"
#include "battle/collision/CollisionManager.h"
#include "bulletType/BulletType.h"
#include "data/ConfigTables.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Image.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 800;
constexpr int kFanBullets = 10;
constexpr int kShotIntervalMs = 500;
// Ten bullets every 31 frames, three and a half seconds of flight on average: about 68 in the air
// per gun.
constexpr int kBulletsPerGun = 68;
constexpr int kWarmUpFrames = 6 * 60;
constexpr size_t kEvictionBytes = 64u << 20; // Well beyond the last-level cache.
// The least a frame must move per bullet: read position and velocity (16 bytes), write the
// position (8) and four vertices of 20 bytes; and this machine's memory bandwidth.
constexpr double kFloorBytesPerBullet = 16 + 8 + 4 * 20;
constexpr double kBytesPerSecond = 30e9;

enum Caches { WARM, COLD };

// A 6x12 bullet picture in a temporary assets root, so that bullets draw a real quad.
class BenchAssets {
public:
    BenchAssets() {
        m_root = std::filesystem::temp_directory_path() / ("skyraid-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "bullet");
        std::vector<uint8_t> pixels(6 * 12 * 4, 255);
        std::string error;
        kite::writePNG((m_root / "bullet" / "bench.png").string(), 6, 12, pixels.data(), &error);
        kite::FileUtils::getInstance()->setAssetsRoot(m_root.string());
    }
    ~BenchAssets() { std::filesystem::remove_all(m_root); }

private:
    std::filesystem::path m_root;
};

// One bullet row, one fan aimed down and one weapon set of that fan; returns the weapon set's id.
int addFanWeaponSet() {
    g_bulletAttributes.push_back(
        {static_cast<int>(g_bulletAttributes.size()) + 1, "bullet/bench.png", 40, 0, 0});
    BulletForm_Sector fan;
    fan.id = static_cast<int>(g_bulletForm_Sector.size()) + 1;
    fan.bullet_count = kFanBullets;
    fan.max_velocity = 480; // 200 units per second on this screen.
    fan.start_angle = 252;
    fan.interval = 4;
    g_bulletForm_Sector.push_back(fan);
    g_bulletFormation.push_back({static_cast<int>(g_bulletFormation.size()) + 1,
                                 static_cast<int>(g_bulletAttributes.size()), 2, fan.id});
    PlaneAttributes plane;
    plane.id = static_cast<int>(g_planeAttributes.size()) + 1;
    plane.bullet_formation_id = {static_cast<int>(g_bulletFormation.size())};
    plane.shoot_interval = {kShotIntervalMs};
    plane.shoot_delay = {0};
    g_planeAttributes.push_back(plane);
    return plane.id;
}

// The battle's bullet layer and collision pass, entered.
kite::Scene* makeBattle() {
    kite::Scene* scene = kite::Scene::create();
    scene->addChild(kite::Node::create(), 5, BulletType::kEnemyBulletLayerTag);
    scene->addChild(CollisionManager::getInstance(), 5);
    kite::Director::getInstance()->runWithScene(scene);
    kite::Director::getInstance()->mainLoop();
    return scene;
}

// Guns spread along the top of the screen, their volleys spread over the shot interval.
void addGuns(kite::Scene* scene, int guns, int weaponSet) {
    for (int i = 0; i < guns; ++i) {
        kite::Node* owner = kite::Node::create();
        kite::Sprite* plane = kite::Sprite::create();
        plane->setPosition(static_cast<float>((i * 37) % kFrameWidth), 780);
        owner->addChild(plane);
        scene->addChild(owner, 3);
        g_planeAttributes.back().shoot_delay = {(i * 97) % kShotIntervalMs};
        BulletManager::getInstance()->createFormations(owner, plane, weaponSet, kEntityEnemy, false, 0);
    }
}

size_t liveBullets(kite::Scene* scene) {
    size_t count = 0;
    for (kite::Node* container : scene->getChildByTag(BulletType::kEnemyBulletLayerTag)->getChildren())
        count += container->getChildrenCount();
    return count;
}

// Reads and writes a buffer larger than the caches, so that the next frame starts from memory.
void evictCaches() {
    static std::vector<unsigned char> buffer(kEvictionBytes, 1);
    unsigned sum = 0;
    for (size_t i = 0; i < buffer.size(); i += 64) {
        sum += buffer[i];
        buffer[i] = static_cast<unsigned char>(sum);
    }
    benchmark::DoNotOptimize(sum);
}

void battleStep(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    const bool cold = state.range(1) == COLD;
    BenchAssets assets;
    kite::Director* director = kite::Director::getInstance();
    director->setFrameSize(kFrameWidth, kFrameHeight);
    director->setDesignResolutionSize(kFrameWidth, kFrameHeight, kite::ResolutionPolicy::FIXED_WIDTH);
    setGlobalSizes(director->getVisibleSize());
    BulletManager::purge();
    CollisionManager::purge();

    const int guns = (target + kBulletsPerGun - 1) / kBulletsPerGun;
    kite::Scene* scene = makeBattle();
    addGuns(scene, guns, addFanWeaponSet());
    for (int i = 0; i < kWarmUpFrames; ++i)
        director->mainLoop();
    const size_t before = liveBullets(scene);

    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        director->mainLoop();
    }

    const double bullets = 0.5 * static_cast<double>(before + liveBullets(scene));
    state.counters["bullets"] = bullets;
    state.counters["guns"] = guns;
    // Inverted rates: seconds over (iterations x value), printed in nanoseconds.
    const auto perIteration = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["ns_per_frame"] = benchmark::Counter(1e-9, perIteration);
    state.counters["ns_per_bullet"] = benchmark::Counter(1e-9 * bullets, perIteration);
    // What a bullet occupies (its node; its quad lives in the renderer's list), and the frame
    // over the time the floor's bytes take at the machine's bandwidth.
    state.counters["bytes_per_bullet"] = static_cast<double>(sizeof(Bullet));
    const double floorSeconds = bullets * kFloorBytesPerBullet / kBytesPerSecond;
    state.counters["x_floor"] = benchmark::Counter(floorSeconds, perIteration);

    state.SetLabel(cold ? "cold caches" : "warm caches");
    // Containers one by one: the director's tear-down of one large tree is slow (see README).
    scene->getChildByTag(BulletType::kEnemyBulletLayerTag)->removeAllChildrenWithCleanup(true);
    BulletManager::purge();
    CollisionManager::purge();
    kite::Director::destroyInstance();
    g_bulletAttributes.clear();
    g_bulletForm_Sector.clear();
    g_bulletFormation.clear();
    g_planeAttributes.clear();
}

BENCHMARK(battleStep)
    ->ArgNames({"bullets", "cold"})
    ->ArgsProduct({{1000, 5000, 20000, 30000}, {WARM}})
    ->Unit(benchmark::kMicrosecond);
// Eviction is untimed but slow: a fixed number of frames.
BENCHMARK(battleStep)
    ->ArgNames({"bullets", "cold"})
    ->ArgsProduct({{1000, 5000, 20000}, {COLD}})
    ->Iterations(150)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
