// The director: scene stack with deferred switches, the fixed-step tick, and the
// mapping from the screen's pixels to design units.
#include "kite/Director.h"

#include "kite/ActionManager.h"
#include "kite/AutoreleasePool.h"
#include "kite/EventDispatcher.h"
#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/Scheduler.h"

#include <cstdio>
#include <unistd.h>

namespace kite {

namespace {

Director* s_director = nullptr;

// The resident set in KB, or -1 where /proc is not there to say.
long residentKilobytes() {
    long pages = -1;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        long size = 0;
        if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2)
            pages = -1;
        std::fclose(statm);
    }
    return pages < 0 ? -1 : pages * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

Director* Director::getInstance() {
    if (!s_director)
        s_director = new Director();
    return s_director;
}

Director* Director::peekInstance() {
    return s_director;
}

void Director::destroyInstance() {
    if (!s_director)
        return;
    s_director->purge();
    // Anything freed while the director itself goes must not reach it.
    Director* director = s_director;
    s_director = nullptr;
    delete director;
}

Director::Director()
    : m_scheduler(new Scheduler()), m_actionManager(new ActionManager()),
      m_eventDispatcher(new EventDispatcher()), m_renderer(std::make_unique<Renderer>()) {
    // The action manager runs before every other update of the frame.
    m_scheduler->scheduleUpdate(m_actionManager, Scheduler::kPrioritySystem, false,
                                [manager = m_actionManager](float dt) { manager->update(dt); });
}

Director::~Director() {
    m_scheduler->unscheduleAll();
    m_eventDispatcher->release();
    m_actionManager->release();
    m_scheduler->release();
}

void Director::purge() {
    // Scenes exit and clean up while every engine object they use still exists.
    if (m_runningScene) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene->release();
    }
    m_runningScene = nullptr;
    if (m_nextScene)
        m_nextScene->release();
    m_nextScene = nullptr;
    for (Scene* scene : m_scenes)
        scene->cleanup();
    m_scenes.clear();
    AutoreleasePool::current()->clear();
    m_eventDispatcher->removeAllEventListeners();
    m_actionManager->removeAllActions();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        kite::log("Director::runWithScene: no scene");
        return;
    }
    if (m_runningScene || m_nextScene) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        kite::log("Director::replaceScene: no scene");
        return;
    }
    if (m_scenes.empty()) {
        pushScene(scene);
        return;
    }
    m_sendCleanupToScene = true;
    // The replaced scene is the top of the stack (or a pending push of this frame).
    m_scenes.replace(m_scenes.size() - 1, scene);
    if (m_nextScene)
        m_nextScene->release();
    m_nextScene = scene;
    m_nextScene->retain();
}

void Director::replaceAllScenes(Scene* scene) {
    if (!scene) {
        kite::log("Director::replaceAllScenes: no scene");
        return;
    }
    // Covered scenes exited when they were covered; they end here. The running one (it may
    // lie under a push asked this frame) ends with the switch.
    while (m_scenes.size() > 1) {
        Scene* covered = m_scenes.at(0);
        if (covered != m_runningScene)
            covered->cleanup();
        m_scenes.erase(0);
    }
    replaceScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        kite::log("Director::pushScene: no scene");
        return;
    }
    m_sendCleanupToScene = false;
    m_scenes.pushBack(scene);
    if (m_nextScene)
        m_nextScene->release();
    m_nextScene = scene;
    m_nextScene->retain();
}

void Director::popScene() {
    if (m_scenes.empty())
        return;
    m_scenes.erase(m_scenes.size() - 1);
    if (m_scenes.empty()) {
        end();
        return;
    }
    m_sendCleanupToScene = true;
    if (m_nextScene)
        m_nextScene->release();
    m_nextScene = m_scenes.back();
    m_nextScene->retain();
}

void Director::setNextScene() {
    // The reference taken for `m_nextScene` becomes the running scene's own.
    Scene* next = m_nextScene;
    m_nextScene = nullptr;
    Scene* previous = m_runningScene;
    if (next == previous) {
        // A push and a pop in one frame: nothing changes.
        next->release();
        return;
    }
    if (previous) {
        previous->onExit();
        if (m_sendCleanupToScene)
            previous->cleanup();
    }
    m_runningScene = next;
    m_runningScene->onEnter();
    if (previous)
        previous->release();
}

void Director::mainLoop() {
    if (!m_paused)
        m_scheduler->update(static_cast<float>(m_animationInterval));
    if (m_nextScene)
        setNextScene();
    drawScene();
    ++m_totalFrames;
    AutoreleasePool::current()->clear();
    // After the drain: what is counted then outlives the frame.
    if (m_liveReportInterval > 0 && m_totalFrames % m_liveReportInterval == 0)
        log("%s", describeLive().c_str());
    if (m_endRequested && !m_ended) {
        if (m_beforeEnd)
            m_beforeEnd();
        purge();
        m_ended = true;
    }
}

std::string Director::describeLive() const {
    char line[160];
    std::snprintf(line, sizeof(line), "kite: live frame=%lu refs=%ld nodes=%ld scenes=%zu rss_kb=%ld",
                  m_totalFrames, Ref::getLiveCount(), Node::getLiveCount(), m_scenes.size(),
                  residentKilobytes());
    return line;
}

void Director::drawScene() {
    if (!m_runningScene)
        return;
    // Design units to pixels happens in the backend; nodes draw in design units with
    // the visible origin at the bottom-left of the frame.
    AffineTransform root;
    root.tx = -m_visibleOrigin.x;
    root.ty = -m_visibleOrigin.y;
    m_runningScene->visit(m_renderer.get(), root, false);
    m_renderer->render(static_cast<int>(m_frameSize.width), static_cast<int>(m_frameSize.height),
                       m_visibleSize, m_visibleOrigin, m_frameOrigin);
}

void Director::pause() {
    m_paused = true;
}

void Director::resume() {
    m_paused = false;
}

void Director::end() {
    m_endRequested = true;
}

void Director::setFrameSize(float pixelsWide, float pixelsHigh) {
    m_frameSize = Size(pixelsWide, pixelsHigh);
    updateVisibleArea();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    (void)policy; // Only fixed width exists.
    m_designSize = Size(width, height);
    updateVisibleArea();
}

void Director::updateVisibleArea() {
    if (m_frameSize.width <= 0 || m_frameSize.height <= 0 || m_designSize.width <= 0)
        return;
    // Fixed width: all of the design width shows; the height follows the screen.
    m_scale = m_frameSize.width / m_designSize.width;
    m_visibleSize = Size(m_designSize.width, m_frameSize.height / m_scale);
    m_visibleOrigin = Vec2::ZERO;
}

Vec2 Director::convertFramePointToDesign(const Vec2& framePoint) const {
    return {framePoint.x / m_scale + m_visibleOrigin.x,
            (m_frameSize.height - framePoint.y) / m_scale + m_visibleOrigin.y};
}

} // namespace kite
