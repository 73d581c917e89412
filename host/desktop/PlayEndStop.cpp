/*
 * Reads the game's "in_play" counter after each tick, and ends the director before a tick once
 * play has been seen and the ticks since it reach the limit.
 */
#include "PlayEndStop.h"

#include "kite/Application.h"
#include "kite/Director.h"
#include "kite/StateSink.h"

#include <cstring>

namespace {

class InPlay : public kite::StateSink {
public:
    void object(char, float, float, int64_t, int64_t) override {}
    void counter(const char* name, int64_t value) override {
        if (std::strcmp(name, "in_play") == 0)
            inPlay = value != 0;
    }
    // A game that lists no such counter never counts as played, so it is not stopped here.
    bool inPlay = false;
};

} // namespace

void PlayEndStop::beforeTick(long long frame) {
    if (m_played && m_outOfPlay >= m_framesAfter)
        kite::Director::getInstance()->end();
}

bool PlayEndStop::afterTick(long long frame, std::string& error) {
    if (kite::Director::getInstance()->isEnded())
        return true;
    InPlay state;
    m_app.describeState(state);
    m_played = m_played || state.inPlay;
    // With a limit of 2, play off after ticks 11 and 12 counts 1, 2, and the next beforeTick ends
    // the run. Play coming back resets the count.
    m_outOfPlay = state.inPlay ? 0 : m_outOfPlay + 1;
    return true;
}
