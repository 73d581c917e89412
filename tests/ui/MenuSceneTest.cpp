// The main menu through its controls: the intro clock on a first and a later visit, the
// settings fold-out, mute against the platform's sound switch, the red dots, the locked
// modes and their hints, the exit dialog and the back key.
#include "ui/MenuScene.h"

#include "battle/scene/BossGameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "ui/ExitLayer.h"
#include "ui/FrontEndFixture.h"
#include "ui/HintLayer.h"
#include "ui/LightSweep.h"

#include "kite/Armature.h"
#include "kite/ClippingNode.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/ui/Button.h"

namespace {

// Counted from after launch(), which has already stepped one frame.
constexpr int kIntroFrames = 274; // 113 ticks of 0.04 s pass 4.5 s; plus the frame the menu enters.

// The helpers below look controls up afresh in the running menu and dereference menu() without a
// check, so a MenuScene must be running when they are called. After a scene change they find the
// new menu's nodes.
class MenuSceneTest : public FrontEndTest {
protected:
    MenuScene* menu() const { return screen<MenuScene>(); }
    // Both tests are needed: the node type alone would also count a clipping node that serves
    // another purpose, and the z order alone would count other nodes on that level.
    int sweepCount() const {
        int count = 0;
        for (kite::Node* child : menu()->getRoot()->getChildren())
            if (dynamic_cast<kite::ClippingNode*>(child) && child->getLocalZOrder() == kLightSweepZOrder)
                ++count;
        return count;
    }
    // The figure is a direct child of the menu layer, not of its root, where the buttons hang.
    kite::Armature* armature() const {
        for (kite::Node* child : menu()->getChildren())
            if (auto* figure = dynamic_cast<kite::Armature*>(child))
                return figure;
        return nullptr;
    }
    // The sound, quest and sign-in buttons, in that order: the root's buttons made in code.
    std::vector<kite::ui::Button*> smallButtons() const {
        // An empty name is what tells these buttons from the named ones such as Button_setting.
        // Callers index the result (0 is sound, 1 is quest), so a further nameless button under
        // the root, or another child order, would break them.
        std::vector<kite::ui::Button*> buttons;
        for (kite::Node* child : menu()->getRoot()->getChildren())
            if (auto* button = dynamic_cast<kite::ui::Button*>(child); button && button->getName().empty())
                buttons.push_back(button);
        return buttons;
    }
    // Serves nodes that have no name for the driver to find. The centre of the content box is
    // turned into world coordinates, so the node must already be where the touch should land; the
    // frame stepped afterwards lets the tap take effect.
    void tapNode(kite::Node* node) {
        const kite::Size& size = node->getContentSize();
        m_harness.tap(node->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2)));
        m_harness.step(1);
    }
};

TEST_F(MenuSceneTest, TheFirstMenuPlaysTheIntroAndALaterOneStartsAtItsEnd) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getSceneID(), kSceneMenu);
    ASSERT_NE(armature(), nullptr);
    // Stops between two moments of the intro: the bar's fade has begun at 4.2 s, but the 4.5 s
    // mark that hides the figure and lights the buttons has not been reached.
    m_harness.step(kIntroFrames - 10);
    EXPECT_TRUE(armature()->isVisible()) << "still in the intro at about 4.3 s";
    EXPECT_EQ(sweepCount(), 0);
    EXPECT_LT(menu()->getRoot()->getChildByName("nengliangtiao")->getOpacity(), 255)
        << "the bar fades from 4.2 s";
    m_harness.step(10);
    EXPECT_FALSE(armature()->isVisible());
    EXPECT_EQ(sweepCount(), 2) << "the campaign and upgrade buttons are lit";
    EXPECT_GT(menu()->getIntroClock(), 4.5f);

    // A second menu in the same run starts at the intro's end: everything on the first tick.
    kite::Director::getInstance()->replaceScene(MenuScene::createScene());
    // The replacement happens in this frame. The clock then reads its starting value of 5.6 s,
    // because no tick has been added yet.
    m_harness.step(1);
    EXPECT_FLOAT_EQ(menu()->getIntroClock(), 5.6f);
    // At 60 frames a second 0.04 s is 2.4 frames, so three are needed.
    m_harness.step(3); // The intro clock's first tick, 0.04 s in.
    EXPECT_FALSE(armature()->isVisible());
    EXPECT_EQ(sweepCount(), 2);
    EXPECT_EQ(menu()->getRoot()->getChildByName("nengliangtiao")->getOpacity(), 255)
        << "5.6 s lies past the bar's fade";
}

TEST_F(MenuSceneTest, TheLightSweepCrossesOnceASecondForever) {
    ASSERT_NO_FATAL_FAILURE(launch());
    kite::Node* parent = kite::Node::create();
    // The parent has to be in the running scene for harness steps to move the light.
    menu()->addChild(parent);
    // The backward sweep mirrors the forward one: it starts at 150 instead of -150 and its picture
    // is flipped.
    for (bool forward : {true, false}) {
        kite::ClippingNode* clip =
            addLightSweep(parent, "menu2/juqing.png", "menu2/light.png", {100, 200}, forward);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->getPosition(), kite::Vec2(100, 200));
        EXPECT_EQ(clip->getAlphaThreshold(), 0.05f);
        auto* light = static_cast<kite::Sprite*>(clip->getChildByTag(kLightSweepLightTag));
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->isFlippedX(), !forward);
        const float start = forward ? -150 : 150;
        EXPECT_EQ(light->getPositionX(), start);
        EXPECT_EQ(light->getOpacity(), 0);
        // From -150 to 0 in 30 frames is 5 units a frame, so a tolerance of 6 forgives a slip of
        // one frame. Opacity changes by about 8.5 a frame over the same half second, which the
        // limits 230 and 20 also allow for. Three rounds show that the sweep repeats instead of
        // running once.
        for (int round = 0; round < 3; ++round) {
            m_harness.step(30);
            EXPECT_NEAR(light->getPositionX(), 0, 6) << "half-way at half a second";
            EXPECT_GT(light->getOpacity(), 230);
            m_harness.step(30);
            EXPECT_NEAR(light->getPositionX(), start, 6) << "back at the start after a second";
            EXPECT_LT(light->getOpacity(), 20);
        }
        // Clears the first sweep before the other direction is added; its clip and light pointers
        // must not be used after this.
        parent->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(MenuSceneTest, SettingsUnfoldsFoldsAndUnfoldsAgainFromTheButton) {
    ASSERT_NO_FATAL_FAILURE(launch());
    m_harness.step(kIntroFrames);
    // Fetched once and used in both rounds, so the test also shows that folding keeps the same
    // three button objects.
    std::vector<kite::ui::Button*> buttons = smallButtons();
    ASSERT_EQ(buttons.size(), 3u);
    const kite::Vec2 unfolded[] = {{425, 91}, {425, 160}, {425, 230}};
    for (int round = 0; round < 2; ++round) {
        tapAndStep("Button_setting");
        EXPECT_TRUE(menu()->isUnfolded());
        for (kite::ui::Button* button : buttons) {
            EXPECT_TRUE(button->isVisible());
            // 91 is the lowest of the three final heights, so one frame after the tap even the
            // first button must still be on its way up.
            EXPECT_LT(button->getPositionY(), 91) << "each rises from the settings button";
        }
        // Half a second is enough for the unfolding to end; positions and opacity are then
        // compared exactly.
        m_harness.step(30);
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->getPosition(), unfolded[i]);
            EXPECT_EQ(buttons[i]->getOpacity(), 255);
        }
        tapAndStep("Button_setting");
        // Folding has no wait: the buttons must be hidden in the very frame after the tap.
        EXPECT_FALSE(menu()->isUnfolded());
        for (kite::ui::Button* button : buttons)
            EXPECT_FALSE(button->isVisible());
    }
}

// One state of the platform's switch with the complete list of music calls expected from launch to
// the second tap.
struct MuteCase {
    bool systemSound;
    std::vector<std::string> musicCalls; // After two taps on the sound button.
};

class MenuMuteTest : public MenuSceneTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(MenuMuteTest, MuteDimsTheSoundButtonAndMusicFollowsBothSwitches) {
    // Has to come before launch(), because the menu decides at its start whether to play music.
    // The fixture's destructor turns the switch on again for later tests.
    kite::Device::setSoundEnabled(GetParam().systemSound);
    ASSERT_NO_FATAL_FAILURE(launch());
    m_harness.step(kIntroFrames);
    // One frame for the tap and 30 for the unfolding, so that the sound button rests in its final
    // place when tapNode() works out where to touch.
    tapAndStep("Button_setting", 31);
    kite::ui::Button* sound = smallButtons().at(0);
    EXPECT_TRUE(sound->isBright());
    tapNode(sound);
    EXPECT_FALSE(sound->isBright()) << "the player's own switch dims it";
    EXPECT_TRUE(DataManager::getInstance()->getMuteState());
    tapNode(sound);
    EXPECT_TRUE(sound->isBright());
    // The button's brightness shows only the player's own switch, while the mute state joins both.
    // With platform sound off, the second tap brightens the button but the state stays muted.
    EXPECT_EQ(DataManager::getInstance()->getMuteState(), !GetParam().systemSound);
    EXPECT_EQ(musicCalls(), GetParam().musicCalls);
}

// With platform sound on, the calls are play at launch, stop at the first tap and play at the
// second. With it off, launch plays nothing and each of the two taps records a stop.
INSTANTIATE_TEST_SUITE_P(
    PlatformSound, MenuMuteTest,
    ::testing::Values(MuteCase{true,
                               {"playBackgroundMusic sound/menu.ogg", "stopBackgroundMusic",
                                "playBackgroundMusic sound/menu.ogg"}},
                      MuteCase{false, {"stopBackgroundMusic", "stopBackgroundMusic"}}),
    [](const ::testing::TestParamInfo<MuteCase>& info) { return info.param.systemSound ? "On" : "Off"; });

TEST_F(MenuSceneTest, RedDotsShowWhileARewardWaitsAndGoWhenItIsClaimed) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // Counts visible sprites on the settings and quest buttons. It looks the buttons up on each
    // call, so it still works after the menu has been replaced.
    auto dotsShown = [this] {
        int shown = 0;
        for (kite::Node* button : {menu()->getRoot()->getChildByName("Button_setting"),
                                   static_cast<kite::Node*>(smallButtons().at(1))})
            for (kite::Node* child : button->getChildren())
                if (dynamic_cast<kite::Sprite*>(child) && child->isVisible())
                    ++shown;
        return shown;
    };
    EXPECT_EQ(dotsShown(), 0);
    DataManager::getInstance()->setQuestState(1, 1);
    // Builds a new menu to read the changed quest state; one waiting reward lights a dot on both
    // buttons.
    kite::Director::getInstance()->replaceScene(MenuScene::createScene());
    m_harness.step(1);
    EXPECT_EQ(dotsShown(), 2);

    // The quest list is pushed over the menu; claiming there and popping back hides the dots.
    kite::Director::getInstance()->pushScene(kite::Scene::create());
    // The menu stays alive under the pushed scene, and popping returns to that same object. The
    // dots can therefore go only if the menu refreshes them when it comes back, not because it was
    // built anew.
    m_harness.step(1);
    DataManager::getInstance()->getQuestReward(1);
    kite::Director::getInstance()->popScene();
    m_harness.step(1);
    EXPECT_EQ(dotsShown(), 0);
}

// A profile's clear count, the mode button to tap and what it should lead to. hintPicture is null
// for open modes and is read only after the locked check has passed.
struct ModeCase {
    int clearCount;
    const char* button;
    bool locked;
    const char* hintPicture; // When locked.
};

class MenuModeTest : public MenuSceneTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MenuModeTest, LockedModesOpenTheirHintAndOpenModesTheirBattle) {
    const ModeCase& c = GetParam();
    // Saved before launch() so that the menu is built from this clear count.
    saveProfile({{"clearCount", c.clearCount}});
    ASSERT_NO_FATAL_FAILURE(launch());
    m_harness.step(kIntroFrames);
    EXPECT_EQ(m_ui.isShown(std::string(c.button) + "/suo"), c.locked);
    tapAndStep(c.button);
    if (!c.locked) {
        if (std::string(c.button) == "Button_Boss")
            EXPECT_NE(dynamic_cast<BossGameScene*>(running()), nullptr);
        else
            EXPECT_NE(dynamic_cast<InfiniteGameScene*>(running()), nullptr);
        return;
    }
    HintLayer* hint = nullptr;
    for (kite::Node* child : menu()->getChildren())
        if (auto* layer = dynamic_cast<HintLayer*>(child))
            hint = layer;
    ASSERT_NE(hint, nullptr);
    // Holds a reference so that the getParent() call after the layer has been removed does not
    // read a freed object.
    kite::RefPtr<HintLayer> held(hint); // To see it leave.
    EXPECT_EQ(hint->getLocalZOrder(), 10);
    kite::Node* frame = hint->getChildren().at(0);
    ASSERT_GE(frame->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<kite::Sprite*>(frame->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getTexture()->getPath().find(c.hintPicture), std::string::npos);
    // The first touch anywhere closes it 0.2 s later; nothing under it is pressed.
    m_ui.tap("Button_story");
    // A second tap during the closing delay must neither reach the button below nor put off the
    // closing.
    m_ui.tap("Button_story");
    // 0.2 s is 12 frames: after 11 the hint is still attached, after 13 it is gone.
    m_harness.step(11);
    EXPECT_EQ(hint->getParent(), menu());
    m_harness.step(2);
    EXPECT_EQ(hint->getParent(), nullptr);
    EXPECT_NE(menu(), nullptr) << "the campaign button under the hint was not pressed";
}

// Each mode is tried on both sides of its threshold: the endless battle opens at 3 cleared levels,
// the boss battle at 6.
INSTANTIATE_TEST_SUITE_P(ClearCounts, MenuModeTest,
                         ::testing::Values(ModeCase{2, "Button_Infinite", true, "guide/hint111.png"},
                                           ModeCase{3, "Button_Infinite", false, nullptr},
                                           ModeCase{5, "Button_Boss", true, "guide/hint222.png"},
                                           ModeCase{6, "Button_Boss", false, nullptr}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             // The button name alone occurs twice, so the count is added to keep
                             // the test names unique.
                             return std::string(info.param.button) + std::to_string(info.param.clearCount);
                         });

TEST_F(MenuSceneTest, TheExitDialogKeepsPlayingOrSavesAndQuits) {
    ASSERT_NO_FATAL_FAILURE(launch());
    m_harness.step(kIntroFrames);
    tapAndStep("Button_Exit");
    ASSERT_TRUE(m_ui.find("bg/Button_back"));
    m_harness.step(12);
    // 14 frames outlast the dialog's closing time of 0.2 s, which is 12 frames.
    tapAndStep("bg/Button_back", 14);
    EXPECT_EQ(m_ui.find("bg/Button_back"), nullptr) << "closed 0.2 s after the button";
    EXPECT_FALSE(kite::Director::getInstance()->isEnded());

    // Changes the gold after launch, so the value can be found on disk only if quitting saves it.
    DataManager::getInstance()->addGold(77);
    tapAndStep("Button_Exit", 13);
    tapAndStep("bg/Button_get");
    EXPECT_TRUE(kite::Director::getInstance()->isEnded());
    kite::UserDefault::destroyInstance(); // Read back what reached the disk.
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("gold", 0), 77);
}

TEST_F(MenuSceneTest, TheBackKeyQuits) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // Pressed one frame into the intro: the key needs neither the intro's end nor the exit dialog.
    m_ui.pressBack();
    m_harness.step(1);
    EXPECT_TRUE(kite::Director::getInstance()->isEnded());
}

} // namespace
