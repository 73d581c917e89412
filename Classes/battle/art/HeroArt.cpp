// Scene files and pictures of the hero with empty stand-ins.
#include "battle/art/HeroArt.h"

#include "battle/art/BattleArt.h"

#include "kite/FileUtils.h"
#include "kite/SceneReader.h"

kite::Node* HeroArt::loadScene(const std::string& file) {
    if (kite::Node* node = kite::SceneReader::createNode(file))
        return node;
    return kite::Node::create();
}

kite::ActionTimeline* HeroArt::playTimeline(kite::Node* node, const std::string& file, bool loop) {
    // A missing file was reported when its tree was asked for.
    if (!kite::FileUtils::getInstance()->isFileExist(file))
        return nullptr;
    kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(file);
    if (!timeline)
        return nullptr;
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    return timeline;
}

kite::Sprite* HeroArt::createSprite(const std::string& file) {
    // The stand-in's size plays no part: nothing collides with the hero's effects.
    return BattleArt::getInstance().createSprite(file, ArtKind::SmallPlane);
}
