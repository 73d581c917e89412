// The frame-counted death of a boss: how its picture darkens, shrinks and turns, and the
// blasts on the way, one step per frame. Pure bookkeeping; `BossPlane` applies each step.
#pragma once

class BossDeath {
public:
    // The frame on which the boss is gone.
    static constexpr int kFinalFrame = 250;
    static constexpr int kFullLight = 255;
    // The colour level drops by this much per frame while it is above 1: black after 85 frames.
    static constexpr int kDarknessStep = 3;
    static constexpr float kScaleStep = 0.002f;
    static constexpr float kMinScale = 0.3f;
    // Clockwise degrees per frame.
    static constexpr float kRotationStep = 0.2f;
    // The boss sinks by this share of its (cut) velocity.
    static constexpr float kSinkShare = 0.7f;
    // The velocity left to a dying boss.
    static constexpr float kVelocityShare = 0.2f;

    // A blast at the boss's centre, on frame `frame` of the death.
    struct Blast {
        int frame;
        int effectId;
        float lifetime; // Seconds.
        const char* sound;
        bool hidesBoss; // The picture is gone from the end of this frame on.
    };

    struct Step {
        int frame = 0;
        // The colour level of the picture on this frame.
        int darkness = kFullLight;
        // The blast of this frame, or nullptr.
        const Blast* blast = nullptr;
        bool finished = false;
    };

    // Back to frame 0 (the boss was just killed). The colour level is kept: it is full until then.
    void start() { m_frame = 0; }
    // The next frame of the death.
    Step advance();
    int getFrame() const { return m_frame; }
    int getDarkness() const { return m_darkness; }

    // The picture's scale and rotation one frame later.
    static float shrink(float scale);
    static float spin(float rotation) { return rotation + kRotationStep; }

private:
    int m_frame = 0;
    int m_darkness = kFullLight;
};
