// Timelines of scene files (and armature animations): key frames at 60 frames per
// second, stepped one whole frame at a time, played between two frames once or in a
// loop, at a speed. Created by `SceneReader::createTimeline(file)`, run with
// `node->runAction(timeline)` on the node loaded from the same file.
#pragma once

#include "kite/Action.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kite {

namespace ui {
struct TimelineData;
struct Track;
} // namespace ui

// A named stretch of a timeline, both ends included.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

class ActionTimeline : public Action {
public:
    static constexpr int kFramesPerSecond = 60;
    using FrameEventCallback = std::function<void(const std::string& event, int frame)>;

    // An empty timeline (duration 0).
    static ActionTimeline* create();
    // A timeline of parsed key frames (the readers' own form; game code uses
    // `SceneReader::createTimeline`).
    static ActionTimeline* create(std::shared_ptr<const ui::TimelineData> data);
    bool init();
    bool init(std::shared_ptr<const ui::TimelineData> data);

    // Plays from `start` to `end` (both shown, one tick each at speed 1), beginning at
    // `current`; the start frame shows at once. A loop goes back to `start` after `end`;
    // a single play stops on `end` and keeps showing it. Frames outside [0, duration]
    // are clamped, with a log line.
    void gotoFrameAndPlay(int start, int end, int current, bool loop);
    void gotoFrameAndPlay(int start, int end, bool loop) { gotoFrameAndPlay(start, end, start, loop); }
    void gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, getDuration(), start, loop); }
    // Loops, as the editor's engine does.
    void gotoFrameAndPlay(int start) { gotoFrameAndPlay(start, true); }
    // Shows `frame` and stops there.
    void gotoFrameAndPause(int frame);
    // A named animation; an unknown name is logged and changes nothing.
    void play(const std::string& animationName, bool loop);
    void pause() { m_playing = false; }
    void resume() { m_playing = true; }
    bool isPlaying() const { return m_playing; }

    // Frames per tick of 1/60 s; 2 plays twice as fast. Negative speeds are taken as 0.
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return m_speed; }

    // Called on the tick the play reaches its end frame (each round of a loop). It may
    // start another play of this timeline, or remove the node.
    void setLastFrameCallFunc(std::function<void()> callback) { m_lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { m_lastFrameCallback = nullptr; }
    // Called for each frame event of the file when playing reaches its frame.
    void setFrameEventCallFunc(FrameEventCallback callback) { m_frameEventCallback = std::move(callback); }
    void clearFrameEventCallFunc() { m_frameEventCallback = nullptr; }

    int getCurrentFrame() const { return m_current; }
    int getStartFrame() const { return m_start; }
    int getEndFrame() const { return m_end; }
    bool isLooping() const { return m_loop; }
    // The last frame of the timeline.
    int getDuration() const;
    const std::vector<AnimationInfo>& getAnimationInfos() const;
    bool isAnimationInfoExists(const std::string& name) const;
    // An empty info (name "") when there is none.
    AnimationInfo getAnimationInfo(const std::string& name) const;

    // Binds the tracks to the nodes of `target` by name (not reaching into nested scene
    // files); a missing node is logged and its track skipped.
    void startWithTarget(Node* target) override;
    void stop() override;
    void cancel() override;
    // A timeline stays on its node when it stops playing, so it can be played again.
    bool isDone() const override { return false; }
    void step(float dt) override;
    // Same key frames and speed, not playing, no callbacks.
    ActionTimeline* clone() const override;

private:
    struct Binding {
        Node* node = nullptr;
        RefPtr<Node> hold; // Descendants only: the target is never retained by its own action.
        const ui::Track* track = nullptr;
        int lastKey = -1;
    };

    void bind(Node* target);
    void applyCurrentFrame();
    // A jump to `m_current`: the frame shows at once, playing or paused, and every binding
    // reads its keys afresh.
    void jumpTo(bool playing);
    void advanceOneFrame();
    void reachedFrame(int frame);
    void fireLastFrame();
    int clampFrame(int frame, const char* what) const;

    std::shared_ptr<const ui::TimelineData> m_data;
    std::vector<Binding> m_bindings;
    int m_start = 0, m_end = 0, m_current = 0;
    bool m_playing = false;
    bool m_loop = false;
    bool m_hasFrame = false; // A goto happened: the target shows the current frame.
    float m_speed = 1;
    double m_pending = 0;      // Frames of time not stepped yet.
    unsigned m_generation = 0; // Bumped by each goto, so a jump made by a callback ends the tick.
    std::function<void()> m_lastFrameCallback;
    FrameEventCallback m_frameEventCallback;
};

} // namespace kite
