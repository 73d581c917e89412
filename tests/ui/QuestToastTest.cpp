// The quest toast: shown in the scene in front with the quest's text, then gone.
#include "ui/QuestToast.h"

#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Label.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// Shows quest toasts in an otherwise empty scene and checks their place, text, lifetime and width.
// The harness built from these options is a fixture member, so it exists before SetUp asks the
// Director for the visible size and loads the tables. The tests then find each toast among the
// scene's children, since showQuestToast is called without keeping a result.
kite::testing::HarnessOptions builtAssets() {
    kite::testing::HarnessOptions options;
    options.assetsRoot = SKYRAID_BUILT_ASSETS_DIR;
    return options;
}

// A running bare scene with the packaged tables loaded, for toasts to show in.
class QuestToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Purging first gives each test a new DataManager, filled only by the two loads below.
        DataManager::purge();
        m_data = DataManager::getInstance();
        ASSERT_TRUE(m_data->loadInitPara());
        ASSERT_TRUE(m_data->loadConfigFiles());
        setGlobalSizes(kite::Director::getInstance()->getVisibleSize());
        m_scene = kite::Scene::create();
        m_harness.run(m_scene);
        m_harness.step(1);
    }
    void TearDown() override { DataManager::purge(); }

    kite::testing::Harness m_harness{builtAssets()};
    DataManager* m_data = nullptr;
    kite::Scene* m_scene = nullptr;
};

TEST_F(QuestToastTest, ShowsTheQuestTitleNearTheTopForALittleOverASecond) {
    showQuestToast(3);
    kite::Node* toast = nullptr;
    // The toast is told apart by being a sprite at z-order 10.
    for (kite::Node* child : m_scene->getChildren())
        if (dynamic_cast<kite::Sprite*>(child) && child->getLocalZOrder() == 10)
            toast = child;
    ASSERT_NE(toast, nullptr);
    EXPECT_FLOAT_EQ(toast->getPositionX(), 240);
    // Measured down from the 800-unit top: a plate 60 high would stand at 800 - 90 = 710.
    EXPECT_FLOAT_EQ(toast->getPositionY(), 800 - 1.5f * toast->getContentSize().height);
    ASSERT_EQ(toast->getChildrenCount(), 1u);
    auto* label = dynamic_cast<kite::Label*>(toast->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), m_data->getQuestToastText(3));

    m_harness.step(60);
    EXPECT_EQ(toast->getParent(), m_scene); // Still holding after a second.
    // The scene lets go of the toast when it ends; this extra reference keeps the pointer valid
    // for the getParent check and is given back afterwards.
    toast->retain();
    // 60 + 30 frames are 1.5 s, just past the toast's 1.4 s.
    m_harness.step(30); // 0.2 + 1 + 0.2 s in all.
    EXPECT_EQ(toast->getParent(), nullptr);
    toast->release();
}

TEST_F(QuestToastTest, TheLongestQuestFitsOneLineBetweenTheDiamonds) {
    for (int quest = 1; quest <= 45; ++quest) {
        showQuestToast(quest);
        kite::Node* toast = m_scene->getChildren().back();
        auto* label = dynamic_cast<kite::Label*>(toast->getChildren().at(0));
        ASSERT_NE(label, nullptr);
        // The content size leaves out the label's own scale, so a text shrunk to fit has to be
        // multiplied to get its width on screen.
        const float width = label->getContentSize().width * label->getScale();
        const float lineHeight = static_cast<float>(label->getFont()->getLineHeight());
        EXPECT_LE(width, 348.5f) << "quest " << quest << ": clear of the plate's diamonds";
        // One line measures about one line height and two lines about two, so 1.5 separates them.
        EXPECT_LT(label->getContentSize().height, 1.5f * lineHeight) << "quest " << quest << ": one line";
        // No frames run in this loop, so a toast would not end by itself; removing it keeps the
        // next one the newest child.
        toast->removeFromParentAndCleanup(true);
    }
}

} // namespace
