// The reward flight after a boss outside the boss rush: the sky speeds up, speed lines
// rush down, and a field of gold scrolls at the hero, who pulls in what comes near. When
// the field has passed, the hero's win sequence starts.
#pragma once

#include "kite/Layer.h"

#include <vector>

namespace kite {
class Sprite;
}

class RewardLayer : public kite::Layer {
public:
    static RewardLayer* create() { return kite::createAutoreleased<RewardLayer>(); }
    bool init() override;
    // Per frame, not scaled by `dt`: the field moves `speed` units a frame.
    void update(float dt) override;
    void moveCloud(float dt);
    void createReward();

    enum PieceState { kScrolling = 0, kPulled = 1, kCollected = 2 };
    // Within this distance (squared) of the hero a piece on screen is pulled in...
    static constexpr float kPullDistanceSq = 10000;
    // ...and within this one it is collected.
    static constexpr float kCollectDistanceSq = 5000;

    const std::vector<kite::Node*>& getPieces() const { return m_pieces; }
    PieceState getState(size_t piece) const { return m_states[piece]; }
    float getEndMarker() const { return m_endMarker; }
    bool isFinished() const { return m_finished; }

private:
    void collect(size_t piece);

    // Children of the layer's scene file; owned by the scene graph.
    std::vector<kite::Node*> m_pieces;
    std::vector<PieceState> m_states;
    kite::Sprite* m_speedLines[2] = {nullptr, nullptr};
    kite::Sprite* m_tail = nullptr;
    float m_speed = 0;
    float m_endMarker = 0;
    bool m_tailShown = false;
    bool m_finished = false;
};
