/*
 * Builds a Replay while the run is under way and writes it out in finish. The input observer set
 * in beforeLaunch appends what arrives between ticks; m_inTick, raised in beforeTick and lowered
 * in afterTick, shuts out the rest. A quit is no InputRecord, so beforeTick reads it from the
 * director and stores it once.
 */
#include "ReplayRecorder.h"

#include "RunState.h"

#include "kite/Clock.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/UserDefault.h"

namespace {

Replay::Input recordedInput(long long frame, const kite::InputRecord& record) {
    Replay::Input input;
    input.frame = frame;
    input.record = record;
    return input;
}

} // namespace

ReplayRecorder::ReplayRecorder(std::string path, Replay start, const kite::Application& app)
    : m_path(std::move(path)), m_replay(std::move(start)), m_app(app) {}

// The observer captures this, so it must be taken off before the recorder is gone.
ReplayRecorder::~ReplayRecorder() {
    if (kite::Director* director = kite::Director::peekInstance())
        director->getEventDispatcher()->setInputObserver(nullptr);
}

bool ReplayRecorder::beforeLaunch(std::string& error) {
    kite::Clock& clock = kite::Clock::getInstance();
    m_replay.clock = clock.localTime();
    m_replay.hasClock = true;
    clock.setFixedTime(m_replay.clock);
    m_replay.profile = kite::UserDefault::getInstance()->getAllValues();
    kite::Director::getInstance()->getEventDispatcher()->setInputObserver(
        [this](const kite::InputRecord& input) {
            if (!m_inTick)
                m_replay.inputs.push_back(recordedInput(m_frame, input));
        });
    return true;
}

void ReplayRecorder::beforeTick(long long frame) {
    if (!m_quitRecorded && kite::Director::getInstance()->isEndRequested()) {
        Replay::Input quit;
        quit.frame = frame;
        quit.quit = true;
        m_replay.inputs.push_back(quit);
        m_quitRecorded = true;
    }
    m_inTick = true;
}

bool ReplayRecorder::afterTick(long long frame, std::string& error) {
    m_inTick = false;
    // After tick 60 (1-based) this is 60, the 0-based number of the next tick, which is where
    // inputs arriving now belong.
    m_frame = frame;
    // An ended director has no screen left to hash.
    if (frame % kHashInterval == 0 && !kite::Director::getInstance()->isEnded())
        m_replay.hashes[frame] = hashRunState(m_app);
    return true;
}

bool ReplayRecorder::finish(long long frames, std::string& error) {
    m_replay.frames = frames;
    return writeReplay(m_path, m_replay, error);
}
