// Tolerant loading of the pictures, animations, scenes and particles of pickups and effects.
#include "battle/art/EffectArt.h"

#include "kite/AnimationCache.h"
#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "kite/ParticleSystemQuad.h"
#include "kite/SceneReader.h"
#include "kite/SpriteFrameCache.h"
#include "kite/Timeline.h"

EffectArt& EffectArt::getInstance() {
    static EffectArt instance;
    return instance;
}

// The set key joins kind and name, so "file:x" and "animation:x" are reported separately. The
// insert succeeds only the first time, which keeps art requested again and again from flooding the
// log.
void EffectArt::reportMissing(const char* what, const std::string& name) {
    if (m_reportedMissing.insert(std::string(what) + ":" + name).second)
        kite::log("EffectArt: no %s '%s'; showing nothing in its place", what, name.c_str());
}

bool EffectArt::fileExists(const std::string& file) {
    if (kite::FileUtils::getInstance()->isFileExist(file))
        return true;
    reportMissing("file", file);
    return false;
}

kite::Sprite* EffectArt::createFrameSprite(const std::string& frameName) {
    if (kite::SpriteFrame* frame = kite::SpriteFrameCache::getInstance()->findSpriteFrame(frameName)) {
        // A frame that is found but yields no sprite falls through to the same report and empty
        // sprite as a missing frame.
        if (kite::Sprite* sprite = kite::Sprite::createWithSpriteFrame(frame))
            return sprite;
    }
    reportMissing("sprite frame", frameName);
    return kite::Sprite::create();
}

kite::Animation* EffectArt::findAnimation(const std::string& name) {
    kite::Animation* animation = kite::AnimationCache::getInstance()->findAnimation(name);
    if (!animation)
        reportMissing("animation", name);
    return animation;
}

kite::Node* EffectArt::createPlayingScene(const std::string& file, bool loop) {
    // Tested before the reader is called, so repeated requests for an absent file stop here and
    // are logged once.
    if (!fileExists(file))
        return nullptr;
    kite::Node* node = kite::SceneReader::createNode(file);
    if (!node)
        return nullptr;
    // A scene without a timeline is still returned and simply stands still.
    if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(file)) {
        // The timeline is an action: it advances only while it runs on the node.
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, loop);
    }
    return node;
}

kite::ParticleSystemQuad* EffectArt::createParticle(const std::string& file) {
    if (!fileExists(file))
        return nullptr;
    return kite::ParticleSystemQuad::create(file);
}
