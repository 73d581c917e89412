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

TEST(QuestToastTest, ShowsTheQuestTitleNearTheTopForALittleOverASecond) {
    kite::testing::HarnessOptions options;
    options.assetsRoot = SKYRAID_BUILT_ASSETS_DIR;
    kite::testing::Harness harness(options);
    DataManager::purge();
    DataManager* data = DataManager::getInstance();
    ASSERT_TRUE(data->loadInitPara());
    ASSERT_TRUE(data->loadConfigFiles());
    setGlobalSizes(kite::Director::getInstance()->getVisibleSize());
    kite::Scene* scene = kite::Scene::create();
    harness.run(scene);
    harness.step(1);

    showQuestToast(3);
    kite::Node* toast = nullptr;
    for (kite::Node* child : scene->getChildren())
        if (dynamic_cast<kite::Sprite*>(child) && child->getLocalZOrder() == 10)
            toast = child;
    ASSERT_NE(toast, nullptr);
    EXPECT_FLOAT_EQ(toast->getPositionX(), 240);
    EXPECT_FLOAT_EQ(toast->getPositionY(), 800 - 1.5f * toast->getContentSize().height);
    ASSERT_EQ(toast->getChildrenCount(), 1u);
    auto* label = dynamic_cast<kite::Label*>(toast->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), data->getQuestToastText(3));

    harness.step(60);
    EXPECT_EQ(toast->getParent(), scene); // Still holding after a second.
    toast->retain();
    harness.step(30); // 0.2 + 1 + 0.2 s in all.
    EXPECT_EQ(toast->getParent(), nullptr);
    toast->release();
    DataManager::purge();
}

TEST(QuestToastTest, TheLongestQuestFitsOneLineBetweenTheDiamonds) {
    kite::testing::HarnessOptions options;
    options.assetsRoot = SKYRAID_BUILT_ASSETS_DIR;
    kite::testing::Harness harness(options);
    DataManager::purge();
    DataManager* data = DataManager::getInstance();
    ASSERT_TRUE(data->loadInitPara());
    ASSERT_TRUE(data->loadConfigFiles());
    setGlobalSizes(kite::Director::getInstance()->getVisibleSize());
    kite::Scene* scene = kite::Scene::create();
    harness.run(scene);
    harness.step(1);
    for (int quest = 1; quest <= 45; ++quest) {
        showQuestToast(quest);
        kite::Node* toast = scene->getChildren().back();
        auto* label = dynamic_cast<kite::Label*>(toast->getChildren().at(0));
        ASSERT_NE(label, nullptr);
        const float width = label->getContentSize().width * label->getScale();
        const float lineHeight = static_cast<float>(label->getFont()->getLineHeight());
        EXPECT_LE(width, 348.5f) << "quest " << quest << ": clear of the plate's diamonds";
        EXPECT_LT(label->getContentSize().height, 1.5f * lineHeight) << "quest " << quest << ": one line";
        toast->removeFromParentAndCleanup(true);
    }
    DataManager::purge();
}

} // namespace
