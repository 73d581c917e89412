// The director: the running scene and the scene stack, the frame tick, and the
// coordinate system (frame size in pixels, design resolution, visible area).
#pragma once

#include "kite/Rect.h"
#include "kite/Vector.h"

#include <functional>
#include <memory>
#include <string>

namespace kite {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The whole design width is shown; the visible height follows the screen.
    FIXED_WIDTH,
};

class Director {
public:
    static Director* getInstance();
    // The director if one exists; never creates one.
    static Director* peekInstance();
    // Ends the running scenes and drops every engine object; the next
    // `getInstance()` starts fresh (tests and host shutdown).
    static void destroyInstance();

    // Scene switches are deferred: they take effect at the end of the current frame's
    // logic, before it is drawn (or at the next tick when asked outside a frame).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // Covers the running scene (which pauses) with `scene`.
    void pushScene(Scene* scene);
    // Back to the covered scene, which enters again; with one scene, ends the director.
    void popScene();
    // Replaces the running scene and ends every scene it covers, so none of them comes back
    // (leaving a battle from a screen pushed over it).
    void replaceAllScenes(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    size_t getSceneCount() const { return m_scenes.size(); }

    // One frame: logic advances by the frame interval, the scene switch happens, the
    // frame is drawn, and the autorelease pool drains.
    void mainLoop();
    unsigned long getTotalFrames() const { return m_totalFrames; }
    // Every `frames` frames (0: never, the default), logs one line of what lives, for soak
    // runs: `kite: live frame=F refs=R nodes=N scenes=S rss_kb=K` (the host's --live-every).
    void setLiveReportInterval(unsigned long frames) { m_liveReportInterval = frames; }
    unsigned long getLiveReportInterval() const { return m_liveReportInterval; }
    // The line above, without logging it.
    std::string describeLive() const;

    // While paused, frames are drawn but timers and actions stand still.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Asks the host to stop after the current frame; the scenes are ended then.
    void end();
    // True once an asked end has happened.
    bool isEnded() const { return m_ended; }
    // True from the ask on (a closing window), before the frame that ends.
    bool isEndRequested() const { return m_endRequested; }
    // Called once, just before an asked end takes the scenes down (a host's last look).
    void setBeforeEndCallback(std::function<void()> callback) { m_beforeEnd = std::move(callback); }
    // The host's frame loop on or off (background/foreground).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }

    // The screen in pixels; the design resolution maps it to design units.
    void setFrameSize(float pixelsWide, float pixelsHigh);
    Size getFrameSize() const { return m_frameSize; }
    // Where the frame lies in what the host draws into, in pixels from its bottom-left corner:
    // (0, 0) but in a letterboxed window. Frame points stay relative to the frame.
    void setFrameOrigin(const PixelPoint& origin) { m_frameOrigin = origin; }
    PixelPoint getFrameOrigin() const { return m_frameOrigin; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    // The visible area in design units, and its bottom-left corner.
    Size getVisibleSize() const { return m_visibleSize; }
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    Size getWinSize() const { return m_visibleSize; }
    // Design units per pixel is 1 / this.
    float getContentScale() const { return m_scale; }
    // A frame point (pixels, origin top-left) in design units (origin bottom-left).
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    Renderer* getRenderer() const { return m_renderer.get(); }

private:
    Director();
    ~Director();
    void setNextScene();
    void drawScene();
    void purge();
    void updateVisibleArea();

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;
    std::unique_ptr<Renderer> m_renderer;

    Vector<Scene*> m_scenes;
    Scene* m_runningScene = nullptr; // Holds a reference of its own.
    Scene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;

    double m_animationInterval = 1.0 / 60.0;
    unsigned long m_totalFrames = 0;
    unsigned long m_liveReportInterval = 0;
    bool m_paused = false;
    bool m_animating = true;
    bool m_endRequested = false;
    std::function<void()> m_beforeEnd;
    bool m_ended = false;

    Size m_frameSize{480, 800};
    Size m_designSize{480, 800};
    Size m_visibleSize{480, 800};
    Vec2 m_visibleOrigin;
    PixelPoint m_frameOrigin;
    float m_scale = 1;
};

} // namespace kite
