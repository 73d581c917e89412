// Loading scene: "menu2/LoadScene.csb" with its bar "nengliangtiao", hint picture
// "scene1/hint<n>.png", the intro figure, and the hand-over to `GameScene`.
#include "ui/LoadScene.h"

#include "battle/scene/GameScene.h"
#include "data/GlobalSizes.h"
#include "ui/IntroArmature.h"
#include "ui/SceneSwitch.h"
#include "ui/ScreenFile.h"
#include "ui/WidgetBinding.h"

#include "kite/Armature.h"
#include "kite/Random.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/TextureCache.h"

#include <cstdio>

namespace {
const char* const kLayoutFile = "menu2/LoadScene.csb";
constexpr int kHintCount = 8;
constexpr int kRootTag = 1;
constexpr int kHintZ = 1;
constexpr int kArmatureZ = 1, kArmatureTag = 1;
constexpr float kShowSeconds = 4.5f;
constexpr float kFadeStart = 4.2f, kFadeEnd = 5.5f;
} // namespace

kite::Scene* LoadScene::createScene() {
    return wrapInScene(LoadScene::create());
}

int LoadScene::hintNumberFor(float x) {
    // Truncation gives 0 to 99 and the remainder 0 to 7, so 0.5 becomes 50, then 2, then hint 3.
    // As 100 is not a multiple of 8, hints 1 to 4 come up slightly more often (13 draws in 100
    // against 12).
    return static_cast<int>(x * 100) % kHintCount + 1;
}

bool LoadScene::init() {
    if (!kite::Layer::init())
        return false;
    m_elapsed = 0;
    kite::Node* root = loadScreenFile(kLayoutFile);
    if (!root)
        return false;
    root->setScaleY(frontEndScale());
    addChild(root, 0, kRootTag);
    playScreenTimeline(root, kLayoutFile); // The bar fills while the scene shows.
    m_bar = findNode(root, "nengliangtiao");

    m_hintNumber = hintNumberFor(kite::Random::getInstance().uniform());
    char picture[32];
    std::snprintf(picture, sizeof(picture), "scene1/hint%d.png", m_hintNumber);
    m_hint = kite::Sprite::create(picture);
    // The hint is optional, and so is the bar: update() skips whichever is null. Only a missing
    // layout makes init() fail.
    if (m_hint) {
        m_hint->setPosition(g_visibleSize.width * 0.5f, g_visibleSize.height * 0.15f);
        addChild(m_hint, kHintZ);
    }
    scheduleUpdate();
    // The menus' pictures are no longer shown; the battle loads its own.
    kite::TextureCache::getInstance()->removeUnusedTextures();
    if (kite::Armature* figure = createIntroArmature(false))
        addChild(figure, kArmatureZ, kArmatureTag);
    return true;
}

void LoadScene::update(float dt) {
    m_elapsed += dt;
    // Inside this window the faded part stays between 0 and 255, so the cast to uint8_t cannot
    // wrap. At 4.35 s it is 0.15 / 1.3 * 255 = 29, which gives opacity 226. The scene is handed
    // over at 4.5 s, before the fade has run its full length.
    if (m_elapsed > kFadeStart && m_elapsed < kFadeEnd) {
        const int faded = static_cast<int>((m_elapsed - kFadeStart) / (kFadeEnd - kFadeStart) * 255);
        const auto opacity = static_cast<uint8_t>(255 - faded);
        for (kite::Node* node : {m_bar, static_cast<kite::Node*>(m_hint)})
            if (node)
                node->setOpacity(opacity);
    }
    if (m_elapsed >= kShowSeconds)
        storyStart();
}

void LoadScene::storyStart() {
    // The method is public and is also called from update(), so the flag makes sure that only the
    // first call replaces the scene.
    if (m_leaving)
        return;
    m_leaving = true;
    // Stops the clock, so update() does not run again while the scene change is under way.
    unscheduleUpdate();
    replaceScene(GameScene::create(), "campaign battle");
}
