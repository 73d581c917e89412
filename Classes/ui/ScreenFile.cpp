/*
 * Loads layout files at the visible size and starts their timelines, passing a failed load on as
 * nullptr.
 */
#include "ui/ScreenFile.h"

#include "data/GlobalSizes.h"

#include "kite/SceneReader.h"
#include "kite/Timeline.h"

namespace {
constexpr float kFrameDesignHeight = 800;
}

float frontEndScale() {
    // A visible height of 960 gives 1.2.
    return g_visibleSize.height / kFrameDesignHeight;
}

kite::Node* loadScreenFile(const std::string& file) {
    return kite::SceneReader::createNode(file, g_visibleSize);
}

kite::ActionTimeline* playScreenTimeline(kite::Node* node, const std::string& file, int startFrame,
                                         bool loop) {
    if (!node)
        return nullptr;
    kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(file);
    if (!timeline)
        return nullptr;
    node->runAction(timeline);
    // Playback begins only after the node runs the timeline, which animates that node.
    timeline->gotoFrameAndPlay(startFrame, loop);
    return timeline;
}
