// The animation player of an armature: plays one of its animations by name or index,
// with the animation's own loop setting unless told otherwise.
#pragma once

#include "kite/Ref.h"
#include "kite/RefPtr.h"
#include "kite/Timeline.h"

#include <functional>
#include <string>

namespace kite {

class Armature;

class ArmatureAnimation : public Ref {
public:
    enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

    // Owned by `armature`, which it does not retain.
    static ArmatureAnimation* create(Armature* armature);
    bool init(Armature* armature);

    // Puts the bones back in their rest pose and plays the animation from its first
    // frame. `loop` < 0 takes the animation's own setting, 0 plays once, > 0 loops.
    // `durationTo` (a blend into the new animation) is accepted and not used. An
    // unknown name or index is logged and changes nothing.
    void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause();
    void resume();
    bool isPlaying() const;

    // Frames per tick of 1/60 s.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return m_speedScale; }
    const std::string& getCurrentMovementID() const { return m_current; }
    int getCurrentFrameIndex() const;
    int getMovementCount() const;
    void setMovementEventCallFunc(MovementEventCallback callback) {
        m_movementCallback = std::move(callback);
    }

private:
    void stopTimeline();

    Armature* m_armature = nullptr;
    RefPtr<ActionTimeline> m_timeline;
    std::string m_current;
    float m_speedScale = 1;
    MovementEventCallback m_movementCallback;
};

} // namespace kite
