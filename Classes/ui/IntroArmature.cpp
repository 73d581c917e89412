/*
 * Registers the armature's data file, builds one figure from it and starts its first animation; if
 * the file or the figure fails, the caller gets nullptr.
 */
#include "ui/IntroArmature.h"

#include "kite/Armature.h"
#include "kite/ArmatureAnimation.h"
#include "kite/ArmatureDataManager.h"

namespace {
const char* const kFile = "NewAnimation.ExportJson";
const char* const kName = "NewAnimation";
constexpr float kX = -10, kY = 400;
constexpr float kScale = 0.5f;
constexpr int kOwnLoopSetting = -1, kPlayOnce = 0;
} // namespace

kite::Armature* createIntroArmature(bool once) {
    // Must come before create(), which looks the figure up by name in the registered data.
    if (!kite::ArmatureDataManager::getInstance()->addArmatureFileInfo(kFile))
        return nullptr;
    kite::Armature* figure = kite::Armature::create(kName);
    if (!figure)
        return nullptr;
    figure->setPosition(kX, kY);
    figure->setScale(kScale);
    figure->getAnimation()->playWithIndex(0, -1, once ? kPlayOnce : kOwnLoopSetting);
    return figure;
}
