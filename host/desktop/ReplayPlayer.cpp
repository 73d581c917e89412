/*
 * Plays a replay back around the host's ticks. beforeLaunch sets the clock and the stored profile,
 * beforeTick hands over the inputs due, afterTick compares hashRunState with the recorded hash,
 * and finish checks the length of the run. The inputs are walked once with m_next, so they must
 * stand in frame order. A tap that finds no control is kept in m_failure, since beforeTick cannot
 * report an error, and makes the next afterTick return false.
 */
#include "ReplayPlayer.h"

#include "RunState.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Node.h"
#include "kite/Scene.h"
#include "kite/StateHash.h"
#include "kite/UserDefault.h"

// The replay and the application are held by reference, so both must outlive the player.
ReplayPlayer::ReplayPlayer(std::string path, const Replay& replay, const kite::Application& app)
    : m_path(std::move(path)), m_replay(replay), m_app(app) {}

bool ReplayPlayer::beforeLaunch(std::string& error) {
    if (m_replay.hasClock)
        kite::Clock::getInstance().setFixedTime(m_replay.clock);
    kite::UserDefault* store = kite::UserDefault::getInstance();
    // Keys are only added here, so a key the recording lacked stays absent only if the store
    // starts empty.
    for (const auto& [key, text] : m_replay.profile)
        store->setStringForKey(key, text);
    if (!store->flush()) {
        error = "--replay " + m_path + ": the profile could not be written to " +
                kite::UserDefault::getStorePath();
        return false;
    }
    return true;
}

void ReplayPlayer::beforeTick(long long frame) {
    kite::Director* director = kite::Director::getInstance();
    for (; m_next < m_replay.inputs.size() && m_replay.inputs[m_next].frame <= frame; ++m_next) {
        const Replay::Input& input = m_replay.inputs[m_next];
        if (input.quit)
            director->end();
        else if (!input.tap.empty() && !tapControl(input.tap) && m_failure.empty())
            m_failure = "replay " + m_path + ": no control '" + input.tap + "' on the screen at frame " +
                        std::to_string(frame);
        else if (input.tap.empty())
            director->getEventDispatcher()->dispatchInput(input.record);
    }
}

namespace {

// The first visible node named `name` in drawing order, depth first.
kite::Node* findVisible(kite::Node* node, const std::string& name) {
    // A hidden node cuts off its whole subtree, so a visible child under it is not found.
    if (!node->isVisible())
        return nullptr;
    if (node->getName() == name)
        return node;
    for (kite::Node* child : node->getChildren())
        if (kite::Node* found = findVisible(child, name))
            return found;
    return nullptr;
}

} // namespace

bool ReplayPlayer::tapControl(const std::string& name) {
    kite::Director* director = kite::Director::getInstance();
    kite::Node* control =
        director->getRunningScene() ? findVisible(director->getRunningScene(), name) : nullptr;
    if (!control)
        return false;
    const kite::Size size = control->getContentSize();
    // The centre is taken in the control's own space first: a 120 by 40 control gives (60, 20)
    // before the conversion.
    const kite::Vec2 centre = control->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2));
    director->getEventDispatcher()->dispatchTouchBegan(0, centre);
    director->getEventDispatcher()->dispatchTouchEnded(0, centre);
    return true;
}

bool ReplayPlayer::afterTick(long long frame, std::string& error) {
    if (!m_failure.empty()) {
        error = m_failure;
        return false;
    }
    auto recorded = m_replay.hashes.find(frame);
    if (recorded == m_replay.hashes.end())
        return true;
    const bool ended = kite::Director::getInstance()->isEnded();
    // The recorder stores no hash once the director has ended, so a hash at this frame means the
    // recording was still running, and an ended game is a desync.
    const uint64_t now = ended ? 0 : hashRunState(m_app);
    if (!ended && now == recorded->second) {
        m_lastMatched = frame;
        return true;
    }
    error = "replay " + m_path + ": desync at frame " + std::to_string(frame) + " (" +
            (ended ? std::string("the game ended") : "state hash " + kite::StateHash::toHex(now)) +
            ", the recording has " + kite::StateHash::toHex(recorded->second) +
            "; the last match was at frame " + std::to_string(m_lastMatched) + ")";
    return false;
}

bool ReplayPlayer::finish(long long frames, std::string& error) {
    // A script or a replay without a length may end anywhere; a recording of 600 ticks that stops
    // at 540 fails here, even if the hashes before it matched.
    if (m_replay.version.empty() || m_replay.frames == 0 || frames == m_replay.frames)
        return true;
    error = "replay " + m_path + ": desync at frame " + std::to_string(frames) +
            " (the run ended there, the recording at frame " + std::to_string(m_replay.frames) + ")";
    return false;
}
