// `--stop-after-play N`: ends the run N frames after the game's play has ended (its "in_play"
// counter went from 1 to 0 and stayed there), so a balance run of a battle stops soon after the
// boss's death or the hero's last one instead of idling on the result screen to the frame budget.
#pragma once

#include "FrameWatcher.h"

namespace kite {
class Application;
}

class PlayEndStop : public FrameWatcher {
public:
    PlayEndStop(long long framesAfter, const kite::Application& app)
        : m_framesAfter(framesAfter), m_app(app) {}

    void beforeTick(long long frame) override;
    bool afterTick(long long frame, std::string& error) override;

private:
    long long m_framesAfter;
    const kite::Application& m_app;
    bool m_played = false;
    long long m_outOfPlay = 0; // Frames since play last was on.
};
