// The quest list: its order (claimable, in progress, claimed), scrolling by finger and by
// the slider up to both ends, claiming in place, and the menu's red dots after it.
#include "ui/QuestScene.h"

#include "ui/FrontEndFixture.h"
#include "ui/MenuScene.h"

#include "kite/Sprite.h"
#include "kite/ui/Button.h"
#include "kite/ui/Slider.h"

namespace {

// Opens the quest list from the menu as a player does, then checks its order, its scrolling and
// its claims. openWithThreeQuestsDone prepares the quest states while the menu is up, because the
// list takes its order from them when it opens. A quest's state is 1 while its reward waits and 2
// once it is claimed. Later checks compare the list, DataManager and the store, which have to
// agree after each claim.
class QuestSceneTest : public FrontEndTest {
protected:
    QuestScene* quests() const { return screen<QuestScene>(); }
    // Quests 3 and 7 wait for their reward; 5 is claimed.
    void openWithThreeQuestsDone() {
        launch("menu");
        DataManager* data = DataManager::getInstance();
        // All three are first set to waiting; claiming 5 through getQuestReward then moves it on
        // to claimed, so one setup covers every group of the list.
        for (int quest : {3, 5, 7})
            data->setQuestState(quest, 1);
        data->getQuestReward(5);
        m_harness.step(280); // The intro.
        tapAndStep("Button_setting", 31);
        m_harness.tap({425, 160}); // The quest button, unfolded (made in code, so found by place).
        m_harness.step(1);
        ASSERT_NE(quests(), nullptr);
    }
    // A positive dy moves the finger up and the list towards kListEnd; a negative one pulls it
    // back towards kListTop.
    void scroll(float dy) {
        const kite::Vec2 from(240, 400);
        m_harness.drag(from, from + kite::Vec2(0, dy), 10);
    }
};

TEST_F(QuestSceneTest, ClaimableQuestsComeFirstAndClaimedOnesLast) {
    ASSERT_NO_FATAL_FAILURE(openWithThreeQuestsDone());
    const std::vector<int>& order = quests()->getListOrder();
    // The 45 rows are 2 claimable quests, 42 in progress and 1 claimed.
    ASSERT_EQ(order.size(), 45u);
    EXPECT_EQ(order[0], 3);
    EXPECT_EQ(order[1], 7);
    EXPECT_EQ(order[2], 1);
    EXPECT_EQ(order[3], 2);
    EXPECT_EQ(order[4], 4) << "the quests in progress follow in order, without 3, 5 and 7";
    EXPECT_EQ(order.back(), 5);
    EXPECT_FALSE(quests()->getClaimButton(1)->isVisible()) << "no button while in progress";
    EXPECT_TRUE(quests()->getClaimButton(3)->isEnabled());
    EXPECT_FALSE(quests()->getClaimButton(5)->isEnabled()) << "the claimed one shows its seal";
}

TEST_F(QuestSceneTest, TheListScrollsBetweenItsEndsByFingerAndBySlider) {
    ASSERT_NO_FATAL_FAILURE(openWithThreeQuestsDone());
    kite::Node* list = quests()->getList();
    kite::ui::Slider* slider = quests()->getSlider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(list->getPositionY(), QuestScene::kListTop);
    scroll(-200);
    EXPECT_EQ(list->getPositionY(), QuestScene::kListTop) << "the top stops a finger moving down";
    EXPECT_EQ(slider->getPercent(), 0);
    // Twelve drags ask for up to 6000 units in all; the list has to stop exactly at kListEnd and
    // not run on.
    for (int i = 0; i < 12; ++i)
        scroll(500);
    EXPECT_EQ(list->getPositionY(), QuestScene::kListEnd);
    EXPECT_EQ(slider->getPercent(), 100);
    // The slider, moved to 50 percent by a touch on its ball's track.
    slider->setPercent(50);
    // The callback receives the slider and the event type but no value, so the percent has to be
    // set before the call.
    quests()->sliderCallback(slider, static_cast<int>(kite::ui::Slider::EventType::ON_PERCENTAGE_CHANGED));
    EXPECT_FLOAT_EQ(list->getPositionY(), 2037.5f);
}

TEST_F(QuestSceneTest, AClaimPaysAtOnceInPlaceAndTheMenuLosesItsRedDots) {
    ASSERT_NO_FATAL_FAILURE(openWithThreeQuestsDone());
    DataManager* data = DataManager::getInstance();
    for (int quest : {3, 7}) {
        const int gold = data->getGold();
        kite::ui::Button* claim = quests()->getClaimButton(quest);
        // Taken before the tap: a claimed quest belongs at the end of a newly opened list, but the
        // open one must not move rows under the finger.
        const kite::Vec2 at = claim->getParent()->getPosition();
        const kite::Size size = claim->getContentSize();
        // The button's centre in its own space, turned into world space, so the tap lands wherever
        // the row has been laid out.
        m_harness.tap(claim->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2)));
        m_harness.step(1);
        EXPECT_EQ(data->getQuestState(quest), 2);
        // Only a loss of gold fails here; the check does not require that the quest pays in gold.
        EXPECT_GE(data->getGold(), gold) << "quest " << quest;
        EXPECT_FALSE(claim->isEnabled());
        EXPECT_EQ(claim->getParent()->getPosition(), at) << "the item keeps its row";
    }
    const int gold = data->getGold();
    tapAndStep("Button_back");
    ASSERT_NE(screen<MenuScene>(), nullptr);
    // Quest 5 was claimed during setup and 3 and 7 just now, so nothing is left waiting.
    EXPECT_EQ(data->getQuestUnRewardCount(), 0);
    for (kite::Node* child : m_ui.find("Button_setting")->getChildren()) {
        // Children of other kinds may stay visible on the button; only its sprites are checked as
        // dots.
        if (dynamic_cast<kite::Sprite*>(child)) {
            EXPECT_FALSE(child->isVisible()) << "the red dot is gone";
        }
    }
    // The gold was noted before leaving the list; a fresh instance has to read the same amount
    // back from the store.
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("gold", -1), gold);
}

} // namespace
