// A player's way from the start to the battles, through real touches only: a new profile
// reaches campaign level 1 through the menu, the map and the loading scene; a profile with
// enough cleared levels opens the endless mode and the boss rush from the menu.
#include "battle/scene/BossGameScene.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "ui/FrontEndFixture.h"
#include "ui/HintLayer.h"
#include "ui/LoadScene.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PlaneChosenScene.h"

namespace {

class FrontEndScenarioTest : public FrontEndTest {
protected:
    kite::Vec2 levelOnScreen(int number) const {
        kite::Node* map = screen<MissionSceneNew>()->getMap();
        return map->convertToWorldSpace(map->getChildByName("t" + std::to_string(number))->getPosition());
    }
    HintLayer* hint() const {
        for (kite::Node* child : screen<MenuScene>()->getChildren())
            if (auto* layer = dynamic_cast<HintLayer*>(child))
                return layer;
        return nullptr;
    }
};

TEST_F(FrontEndScenarioTest, ANewPlayerGoesFromTheMenuToTheFirstLevel) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NE(screen<MenuScene>(), nullptr) << "a new profile starts at the menu";
    // The intro runs about 4.5 s before the menu settles.
    int introFrames = 0;
    while (screen<MenuScene>()->getIntroClock() <= 4.5f && introFrames < 400) {
        m_harness.step(1);
        ++introFrames;
    }
    EXPECT_NEAR(introFrames, 270, 3);

    tapAndStep("Button_story");
    ASSERT_NE(screen<PlaneChosenScene>(), nullptr);
    tapAndStep("Button_start");
    ASSERT_NE(screen<MissionSceneNew>(), nullptr) << "through the hero selection to the map";
    EXPECT_EQ(DataManager::getInstance()->getPlayMode(), kModeStory);
    for (int number : {2, 5, 12}) {
        m_harness.tap(levelOnScreen(number));
        m_harness.step(40);
        EXPECT_EQ(DataManager::getInstance()->getTollgateIndex(), 1) << "level " << number << " is locked";
    }
    // Dragging on locked levels moved the map; bring level 1 back.
    m_harness.drag(levelOnScreen(3), levelOnScreen(3) + kite::Vec2(2000, 0), 4);

    // Level 1 is the selected one, so a tap on it starts it, 0.5 s after the first of two taps.
    m_harness.tap(levelOnScreen(1));
    m_harness.step(1);
    m_harness.tap(levelOnScreen(1));
    m_harness.step(28);
    ASSERT_NE(screen<MissionSceneNew>(), nullptr) << "nothing starts before 0.5 s";
    m_harness.step(2);
    LoadScene* load = screen<LoadScene>();
    ASSERT_NE(load, nullptr);
    EXPECT_GE(load->getHintNumber(), 1);
    EXPECT_LE(load->getHintNumber(), 8);
    ASSERT_TRUE(stepUntil<GameScene>(280));
    EXPECT_EQ(DataManager::getInstance()->getTollgateIndex(), 1);
    EXPECT_EQ(DataManager::getInstance()->getSceneID(), kSceneBattle);
    EXPECT_EQ(dynamic_cast<InfiniteGameScene*>(running()), nullptr);
    EXPECT_EQ(dynamic_cast<BossGameScene*>(running()), nullptr);
}

struct ModeCase {
    int clearCount;
    const char* button;
    int hintKind; // 0: the mode opens.
};

class FrontEndModeScenarioTest : public FrontEndScenarioTest,
                                 public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FrontEndModeScenarioTest, TheModeButtonsOpenTheirBattleOnceEnoughLevelsAreCleared) {
    const ModeCase& c = GetParam();
    saveProfile({{"clearCount", c.clearCount}});
    ASSERT_NO_FATAL_FAILURE(launch());
    m_harness.step(280);
    tapAndStep(c.button);
    if (c.hintKind == 0) {
        const bool endless = std::string(c.button) == "Button_Infinite";
        EXPECT_EQ(DataManager::getInstance()->getPlayMode(), endless ? kModeInfinite : kModeBoss);
        if (endless)
            EXPECT_NE(dynamic_cast<InfiniteGameScene*>(running()), nullptr);
        else
            EXPECT_NE(dynamic_cast<BossGameScene*>(running()), nullptr);
        EXPECT_EQ(DataManager::getInstance()->getSceneID(), kSceneMenu)
            << "these battles leave the scene value";
        m_harness.step(120);
        return;
    }
    ASSERT_NE(hint(), nullptr);
    m_harness.tap({40, 40});
    m_harness.step(13);
    EXPECT_EQ(hint(), nullptr) << "the first touch closes the hint";
    EXPECT_NE(screen<MenuScene>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ClearCounts, FrontEndModeScenarioTest,
                         ::testing::Values(ModeCase{0, "Button_Infinite", HintLayer::kEndless},
                                           ModeCase{0, "Button_Boss", HintLayer::kBossRush},
                                           ModeCase{6, "Button_Infinite", 0}, ModeCase{6, "Button_Boss", 0}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.button) + std::to_string(info.param.clearCount);
                         });

} // namespace
