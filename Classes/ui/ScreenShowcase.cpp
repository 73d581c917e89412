// Each showcase sets the game data it needs, builds the screen and puts it in its state.
#include "ui/ScreenShowcase.h"

#include "battle/hud/GameSceneUI.h"
#include "battle/planes/HeroPlane.h"
#include "data/DataManager.h"
#include "data/GlobalSizes.h"
#include "ui/BattleStill.h"
#include "ui/CardLayer.h"
#include "ui/ExitLayer.h"
#include "ui/FinishLayer.h"
#include "ui/FinishLayerInfi.h"
#include "ui/GuideLayer.h"
#include "ui/HintLayer.h"
#include "ui/LoseScene.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PauseScene.h"
#include "ui/PlaneChosenScene.h"
#include "ui/QuestScene.h"
#include "ui/RewardLayer.h"
#include "ui/SignLayer.h"
#include "ui/StrongScene.h"
#include "ui/UserNameLayer.h"
#include "ui/WinLayer.h"

#include "kite/Scene.h"
#include "kite/TextureCache.h"

#include <cstdlib>
#include <functional>

namespace {

// Builds a screen by name with its game data already in place. `createScreenShowcase` tries the
// tutorial steps first, then the fixed table, then the map names. The helpers split the work:
// `playedBattle` fills in the figures of a battle, `menuWith` prepares a menu and applies a state
// to it, and `overStill` lays a dialog over a still battle. They share the `DataManager`
// singleton, so the data has to be set before the screen that reads it is created. A screen that
// cannot be built comes back as nullptr.
const kite::Color4B kDim(20, 20, 20, 230);
const kite::Color4B kResultDim(20, 20, 20, 127);
const char* const kStill = "background/ocean.jpg";

// An image that does not load gives nullptr, which the callers hand on to the screen as it is.
kite::Texture2D* still() {
    kite::FileResult<kite::Texture2D*> texture = kite::TextureCache::getInstance()->loadImage(kStill);
    return texture.ok() ? texture.value : nullptr;
}

// Figures of a battle worth showing: 57 kills, 1,234 gold, a score in the tens of thousands.
void playedBattle(ModeID mode) {
    DataManager* data = DataManager::getInstance();
    data->setPlayMode(mode);
    data->setTollgate(1);
    data->resetTollgateData();
    for (int i = 0; i < 12; ++i)
        data->addGold(100); // In battle-sized amounts, so that they count as this battle's.
    // `i % 3 + 1` cycles through types 1, 2 and 3, so the 57 calls score 19 of each and agree with
    // the kill count added below.
    for (int i = 0; i < 57; ++i)
        data->addScoreType(i % 3 + 1);
    data->addKillNum(57);
    data->setDistInInfi(8421);
}

// The sky and a still HUD, with `layer` over them at `z`.
kite::Scene* overStill(kite::Node* layer, int z) {
    // Callers pass the result of `create` straight in. A layer that failed arrives as null and
    // ends here, before any scene is made.
    if (!layer)
        return nullptr;
    kite::Scene* scene = kite::Scene::create();
    addBattleStill(scene, still(), 6);
    scene->addChild(layer, z);
    return scene;
}

// The settled menu (its intro played) in `state`; with the day's sign-in done unless
// `signInDue`, so that no calendar covers it.
kite::Scene* menuWith(const std::function<void(MenuScene*)>& state, bool signInDue = false) {
    DataManager* data = DataManager::getInstance();
    data->setLoadingState(true);
    // By default a due day is signed directly in the data, without a dialog. With `signInDue` the
    // data is left alone, so the day may be due or already signed; `openSignIn` handles both
    // cases.
    if (!signInDue && data->checkFirstSign())
        data->sign();
    MenuScene* menu = MenuScene::create();
    if (!menu)
        return nullptr;
    // The state is applied before the menu is added to its scene, so a callback may add children
    // but must not expect a scene above the menu.
    state(menu);
    kite::Scene* scene = kite::Scene::create();
    scene->addChild(menu);
    return scene;
}

// The sign-in calendar over the menu: the menu opens it itself while the day is due.
void openSignIn(MenuScene* menu) {
    if (DataManager::getInstance()->checkFirstSign())
        return;
    if (kite::Layer* sign = SignLayer::create(kDim))
        menu->addChild(sign, 6);
}

// `name` is compared as a whole. `create` runs at each request, so each one builds a new screen,
// and it may return nullptr.
struct Showcase {
    const char* name;
    std::function<kite::Scene*()> create;
};

const std::vector<Showcase>& showcases() {
    // Filled once, on the first call; building the table only stores the functions and opens no
    // screen. The row order is also the order in which `screenShowcaseNames` lists the names.
    static const std::vector<Showcase> table = {
        {"menu:settings", [] { return menuWith([](MenuScene* menu) { menu->showOtherBtns(nullptr); }); }},
        {"menu:exit", [] { return menuWith([](MenuScene* menu) { menu->exit1(nullptr); }); }},
        {"menu:hint1",
         [] { return menuWith([](MenuScene* menu) { menu->addChild(HintLayer::create(kDim, 1), 10); }); }},
        {"menu:hint2",
         [] { return menuWith([](MenuScene* menu) { menu->addChild(HintLayer::create(kDim, 2), 10); }); }},
        {"hero", [] { return PlaneChosenScene::createScene(); }},
        {"upgrades",
         [] {
             // Added before the scene exists, because `StrongScene` writes the gold label while it
             // is being built. Each opening adds another 5000.
             DataManager::getInstance()->addGold(5000);
             return StrongScene::createScene();
         }},
        {"quests",
         [] {
             DataManager* data = DataManager::getInstance();
             // Three quests are put in state 1, then the reward of quest 3 alone is collected, so
             // the list shows it beside quests 1 and 7.
             for (int quest : {1, 3, 7})
                 data->setQuestState(quest, 1);
             data->getQuestReward(3);
             return QuestScene::createScene();
         }},
        {"menu:settled", [] { return menuWith([](MenuScene*) {}); }},
        {"sign", [] { return menuWith(openSignIn, true); }},
        {"sign:day",
         [] {
             return menuWith([](MenuScene* menu) {
                 // Signed at once: the calendar the menu opens for a due day is this one.
                 if (SignLayer* sign = SignLayer::create(kDim)) {
                     menu->addChild(sign, 6);
                     // Calls the button's own handler, so a due day is signed, its dialog opened
                     // and the stamps refreshed. If today is already signed, the handler returns
                     // and the plain calendar is shown.
                     sign->onSign(nullptr);
                 }
             });
         }},
        {"name",
         [] {
             playedBattle(kModeInfinite);
             return overStill(UserNameLayer::create(kDim), 11);
         }},
        {"pause",
         [] {
             playedBattle(kModeStory);
             return PauseScene::create(still());
         }},
        {"pause:countdown",
         [] {
             playedBattle(kModeStory);
             PauseScene* pause = PauseScene::create(still());
             if (pause)
                 pause->resume(nullptr);
             return pause;
         }},
        {"lose",
         [] {
             playedBattle(kModeStory);
             return LoseScene::create(still());
         }},
        {"win",
         [] {
             playedBattle(kModeStory);
             return overStill(WinLayer::create(kResultDim), 7);
         }},
        {"finish",
         [] {
             playedBattle(kModeBoss);
             return overStill(FinishLayer::create(kResultDim), 11);
         }},
        {"finish-endless",
         [] {
             playedBattle(kModeInfinite);
             return overStill(FinishLayerInfi::create(kResultDim), 11);
         }},
        {"reward",
         [] {
             playedBattle(kModeStory);
             kite::Scene* scene = overStill(RewardLayer::create(), 2);
             if (scene) {
                 // The shared hero is purged before it is fetched, so that this screen does not
                 // take over one left by an earlier battle scene.
                 HeroPlane::purge();
                 HeroPlane* hero = HeroPlane::getInstance();
                 hero->setAttributes(DataManager::getInstance()->getHeroIndex(), true);
                 scene->addChild(hero, 4);
                 // Centred, at 22% of the height from the bottom: a view of 480 by 800 would put
                 // the hero at (240, 176).
                 hero->setAllPosition(kite::Vec2(g_visibleSize.width / 2, g_visibleSize.height * 0.22f));
             }
             return scene;
         }},
        {"cards",
         [] {
             playedBattle(kModeStory);
             return overStill(CardLayer::create(kDim), 7);
         }},
        {"cards:picked",
         [] {
             playedBattle(kModeStory);
             CardLayer* cards = CardLayer::create(kDim);
             // The timer is set on the card layer that it uses. If the layer could not be created,
             // the check skips the timer and `overStill` returns nullptr.
             if (cards) // Once dealt.
                 cards->scheduleOnce([cards](float) { cards->onCard(2); }, 1.0f, "pick");
             return overStill(cards, 7);
         }},
    };
    return table;
}

// "guide:N": tutorial step N on the screen it opens on, as a player meets it.
kite::Scene* guideStep(const std::string& name) {
    const std::string prefix = "guide:";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    char* end = nullptr;
    const long step = std::strtol(name.c_str() + prefix.size(), &end, 10);
    // `strtol` leaves `end` at the first character it did not read. "guide:" leaves it at the
    // start and "guide:3x" leaves it on the x, so both are refused, as is a number outside 1 to
    // `kGuideSteps`.
    if (end == name.c_str() + prefix.size() || *end != '\0' || step < 1 || step > kGuideSteps)
        return nullptr;
    DataManager* data = DataManager::getInstance();
    // Set before the screen is built, because screens compare this index with their own step to
    // decide whether to open a lesson.
    data->setGuideIndex(static_cast<int>(step));
    switch (step) {
    case 1:
        return menuWith(openSignIn, true);
    case 2:
        return menuWith([](MenuScene*) {});
    case 3:
    case 13:
        return PlaneChosenScene::createScene();
    case 4:
    case 14:
        return MissionSceneNew::createScene();
    case 5:
    case 6:
    case 7:
    case 8: {
        playedBattle(kModeStory);
        // One point per step, indexed by `step - 5`: step 5 takes the first and step 8 the last.
        // The case labels above and this array have to change together.
        const kite::Vec2 points[] = {{g_visibleSize.width * 0.6f, g_visibleSize.height * 0.3f},
                                     {60, 50},
                                     {420, 50},
                                     {g_visibleSize.width / 2, g_visibleSize.height - 123}};
        data->setItemPt(points[step - 5]);
        return GuideLayer::createScene(still(), static_cast<int>(step), points[step - 5]);
    }
    case 9: {
        playedBattle(kModeStory);
        WinLayer* win = WinLayer::create(kResultDim);
        // The lesson opens once the card draw is closed.
        if (win)
            win->scheduleOnce(
                [win](float) {
                    for (kite::Node* child : win->getChildren())
                        if (dynamic_cast<CardLayer*>(child))
                            child->removeFromParentAndCleanup(true);
                    win->showGuideInfo();
                },
                1.6f, "guide");
        return overStill(win, 7);
    }
    case 10:
    // The three steps share one screen, which picks the lesson by the guide index: `StrongScene`
    // opens 10 while it is built and 12 from its timer, and `StrongPopUp` opens 11 a few ticks
    // after it appears.
    case 11:
    case 12:
        data->addGold(5000);
        return StrongScene::createScene();
    // Steps above 14 land here, on the name dialog after an endless battle.
    default:
        playedBattle(kModeInfinite);
        return overStill(UserNameLayer::create(kDim), 11);
    }
}

// "map:N": the mission map with N levels cleared (for this run only).
kite::Scene* mapAt(const std::string& name) {
    const std::string prefix = "map:";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    char* end = nullptr;
    const long cleared = std::strtol(name.c_str() + prefix.size(), &end, 10);
    // The same parsing as in `guideStep`, but 0 is accepted, for a map with nothing cleared, and
    // 1000 is the upper limit.
    if (end == name.c_str() + prefix.size() || *end != '\0' || cleared < 0 || cleared > 1000)
        return nullptr;
    DataManager* data = DataManager::getInstance();
    // The call adds to the stored count, so the difference is passed to reach the wanted value:
    // with 12 recorded, "map:10" adds -2.
    data->addClearCount(static_cast<int>(cleared) - data->getClearCount());
    data->setTollgateLateset();
    return MissionSceneNew::createScene();
}

} // namespace

kite::Scene* createScreenShowcase(const std::string& name) {
    // Tutorial steps go first because `guideStep` sets the guide index itself; the `kGuideDone`
    // written further down would overwrite it and suppress the lesson.
    if (kite::Scene* step = guideStep(name))
        return step;
    const Showcase* found = nullptr;
    for (const Showcase& showcase : showcases())
        if (name == showcase.name)
            found = &showcase;
    // Only the prefix is tested here. `mapAt` checks the number, so a name such as "map:x" gets
    // past this point and still ends in nullptr.
    const bool map = name.compare(0, 4, "map:") == 0;
    if (!found && !map)
        return nullptr;
    // Past the tutorial, so that no lesson covers the screen shown.
    DataManager::getInstance()->setGuideIndex(kGuideDone);
    return found ? found->create() : mapAt(name);
}

const std::vector<std::string>& screenShowcaseNames() {
    static const std::vector<std::string> names = [] {
        // These two are patterns rather than table rows, so they are listed by hand. A row added
        // to the table is picked up by the loop below.
        std::vector<std::string> all = {"map:N", "guide:N"};
        for (const Showcase& showcase : showcases())
            all.push_back(showcase.name);
        return all;
    }();
    return names;
}
