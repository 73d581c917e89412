// The harness drives the real director; only time and input are injected.
#include "kite/testing/Harness.h"

#include "kite/AnimationCache.h"
#include "kite/ArmatureDataManager.h"
#include "kite/AudioEngine.h"
#include "kite/AutoreleasePool.h"
#include "kite/BMFont.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/ParticleSystem.h"
#include "kite/Random.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/SpriteFrameCache.h"
#include "kite/TextureCache.h"
#include "kite/UserDefault.h"

#include <cstdlib>
#include <filesystem>

namespace kite::testing {

namespace {

// Everything the engine caches between scenes, so that no test sees another's.
void resetEngineState() {
    // Runs both before and after each harness. The Director::getInstance() call that follows in
    // the constructor therefore works on a fresh director, whatever an earlier test left behind.
    Director::destroyInstance();
    UserDefault::destroyInstance();
    AudioEngine::destroyInstance(); // Each test starts with an empty sound record.
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    TextureCache::destroyInstance();
    ParticleSystem::resetSeedCounter();
    ParticleSystem::purgeDescriptionCache();
    BMFont::purgeCache();
    SceneReader::purgeCache();
    ArmatureDataManager::destroyInstance();
}

} // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyraid-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, which is why it gets the string's own
    // buffer. On failure m_path stays empty, and the destructor relies on that.
    if (char* made = mkdtemp(pattern.data()))
        m_path = std::string(made) + "/";
    else
        kite::log("TempDir: cannot create a directory from '%s'", pattern.c_str());
}

TempDir::~TempDir() {
    if (m_path.empty())
        return;
    // With an error_code, a file system failure is reported there instead of thrown, as suits a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

LogCapture::LogCapture(bool quiet) : m_quiet(quiet) {
    // The sink holds `this`, so the object must stay where it is, and the destructor has to unset
    // the sink before m_lines goes away.
    kite::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
    if (quiet)
        kite::setLogToStderr(false);
}

LogCapture::~LogCapture() {
    kite::setLogSink(nullptr);
    if (m_quiet)
        kite::setLogToStderr(true);
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    // Counts matching lines, not occurrences: a line holding the text twice adds one. An empty
    // text matches every line.
    for (const std::string& line : m_lines)
        if (line.find(text) != std::string::npos)
            ++n;
    return n;
}

Harness::Harness(const HarnessOptions& options) {
    // The members are built before this body, so the data directory exists and log lines are
    // already being captured while the engine is reset and set up.
    resetEngineState();
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(m_dataDir.path());
    if (!options.assetsRoot.empty())
        files->setAssetsRoot(options.assetsRoot);
    Director* director = Director::getInstance();
    director->setFrameSize(options.frameSize.width, options.frameSize.height);
    director->setDesignResolutionSize(options.designSize.width, options.designSize.height,
                                      ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60.0);
    // A fixed seed makes the engine's random numbers repeat from run to run; a test wanting
    // another series passes its own in the options.
    Random::getInstance().setSeed(options.seed);
}

Harness::~Harness() {
    // This body runs before the members are destroyed, so the engine shuts down while its data
    // directory still exists and its last log lines are still captured.
    resetEngineState();
    FileUtils::destroyInstance();
}

void Harness::run(Scene* scene) {
    Director::getInstance()->runWithScene(scene);
}

void Harness::step(int frames) {
    Director* director = Director::getInstance();
    // Stops early once the director has ended, so fewer than `frames` ticks may run. Zero or a
    // negative count runs none.
    for (int i = 0; i < frames && !director->isEnded(); ++i)
        director->mainLoop();
}

unsigned long Harness::frame() const {
    return Director::getInstance()->getTotalFrames();
}

void Harness::touchDown(const Vec2& location, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(id, location);
}

void Harness::touchMove(const Vec2& location, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchMoved(id, location);
}

void Harness::touchUp(const Vec2& location, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouchEnded(id, location);
}

void Harness::tap(const Vec2& location, int id) {
    // No tick runs between the two, so the scene sees the press and the release in the same gap
    // between frames.
    touchDown(location, id);
    touchUp(location, id);
}

void Harness::drag(const Vec2& from, const Vec2& to, int frames, int id) {
    touchDown(from, id);
    // Each tick comes before its move. From x = 0 to 100 in 4 frames the moves land on 25, 50, 75
    // and 100, and the release follows the last one without another tick. With 0 frames the loop
    // and its division are skipped, leaving a press at `from` and a release at `to`.
    for (int i = 1; i <= frames; ++i) {
        step();
        touchMove(from.lerp(to, static_cast<float>(i) / static_cast<float>(frames)), id);
    }
    touchUp(to, id);
}

void Harness::pressKey(EventKeyboard::KeyCode code) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(code, true);
    dispatcher->dispatchKey(code, false);
}

} // namespace kite::testing
