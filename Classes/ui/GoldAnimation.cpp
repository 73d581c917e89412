// Gold crystal frames and animations.
#include "ui/GoldAnimation.h"

#include "kite/Animation.h"
#include "kite/AnimationCache.h"
#include "kite/Log.h"
#include "kite/SpriteFrame.h"
#include "kite/SpriteFrameCache.h"

#include <string>

namespace {

constexpr int kFramesPerSpin = 4;
constexpr float kSecondsPerFrame = 0.1f;
// One spin takes 4 x 0.1 = 0.4 s, so 100 loops last 40 s.
constexpr unsigned kLoops = 100;

// A missing frame is logged and left out, and the spin is built from the frames that were found.
// When none is found, the name is not registered at all.
void addSpin(const std::string& frameStem, const std::string& name) {
    kite::Vector<kite::SpriteFrame*> frames;
    for (int i = 1; i <= kFramesPerSpin; ++i) {
        std::string frameName = frameStem + "-" + std::to_string(i) + ".png";
        if (kite::SpriteFrame* frame = kite::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
            frames.pushBack(frame);
        else
            kite::log("GoldAnimation: no sprite frame '%s' for '%s'", frameName.c_str(), name.c_str());
    }
    if (frames.empty())
        return;
    kite::AnimationCache::getInstance()->addAnimation(
        kite::Animation::createWithSpriteFrames(frames, kSecondsPerFrame, kLoops), name);
}

} // namespace

bool loadGoldAtlases() {
    kite::SpriteFrameCache* frames = kite::SpriteFrameCache::getInstance();
    // Both loads run before the results are combined, so a missing first atlas does not keep the
    // second from loading.
    bool small = frames->addSpriteFramesWithFile("bullet/shuijing1.plist");
    bool large = frames->addSpriteFramesWithFile("bullet/shuijing3.plist");
    return small && large;
}

// Needs `loadGoldAtlases` to have run, because the frames are looked up by name in the
// sprite-frame cache.
void loadGoldAniamtion() {
    addSpin("shuijing1", "goldAnimation1");
    addSpin("shuijing3", "goldAnimation3");
}
