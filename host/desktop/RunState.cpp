/*
 * Folds the running scene's type and node count, the random state and the application's own
 * description into one number. Playback must feed in the same values in the same order as the
 * recording did, so changing what is added here makes existing hashes differ.
 */
#include "RunState.h"

#include "kite/Application.h"
#include "kite/Director.h"
#include "kite/Node.h"
#include "kite/Random.h"
#include "kite/Scene.h"
#include "kite/StateHash.h"

#include <typeinfo>

namespace {

int64_t countNodes(const kite::Node* node) {
    int64_t count = 1;
    for (const kite::Node* child : node->getChildren())
        count += countNodes(child);
    return count;
}

} // namespace

uint64_t hashRunState(const kite::Application& app) {
    kite::StateHash hash;
    const kite::Director* director = kite::Director::peekInstance();
    const kite::Scene* scene = director ? director->getRunningScene() : nullptr;
    hash.addText(scene ? typeid(*scene).name() : "");
    // A scene counts at least 1, itself, so 0 stands only for no scene.
    hash.addInteger(scene ? countNodes(scene) : 0);
    hash.addInteger(static_cast<int64_t>(kite::Random::getInstance().getState()));
    app.describeState(hash);
    return hash.value();
}
