// The store notice: nothing while everything is saved, its line on a dark plate (once)
// while a change waits for the store or the store has not been read.
#include "ui/StoreNotice.h"

#include "data/GlobalSizes.h"

#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Label.h"
#include "kite/LayerColor.h"
#include "kite/Scene.h"
#include "kite/UserDefault.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(StoreNoticeTest, ShowsWhileProgressIsNotOnDisk) {
    kite::testing::HarnessOptions options;
    options.assetsRoot = SKYRAID_BUILT_ASSETS_DIR;
    kite::testing::Harness harness(options);
    kite::testing::TempDir dataDir;
    kite::testing::LogCapture log(true);
    kite::UserDefault::destroyInstance();
    kite::FileUtils::getInstance()->setWritablePath(dataDir.path());
    setGlobalSizes(kite::Director::getInstance()->getVisibleSize());
    kite::Scene* scene = kite::Scene::create();
    harness.run(scene);

    kite::UserDefault* store = kite::UserDefault::getInstance();
    EXPECT_EQ(storeNoticeText(), "");
    EXPECT_EQ(showStoreNotice(scene), nullptr);

    // A folder in the store's place: nothing can be saved until it goes.
    std::filesystem::path storePath = kite::UserDefault::getStorePath();
    std::filesystem::remove(storePath);
    std::filesystem::create_directory(storePath);
    store->setIntegerForKey("gold", 7);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(storeNoticeText(), "Progress not saved yet - retrying");
    kite::Node* notice = showStoreNotice(scene);
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(dynamic_cast<kite::LayerColor*>(notice), nullptr);
    EXPECT_EQ(showStoreNotice(scene), notice);
    ASSERT_EQ(notice->getChildrenCount(), 1u);
    auto* label = dynamic_cast<kite::Label*>(notice->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Progress not saved yet - retrying");
    EXPECT_EQ(label->getBMFontFilePath(), "fonts/menuSmall.fnt");
    EXPECT_LE(notice->getPositionY() + notice->getContentSize().height, g_visibleSize.height);
    EXPECT_GE(notice->getPositionX(), 0) << g_visibleSize.width << " " << notice->getContentSize().width
                                         << " " << label->getContentSize().width;

    // Unread at launch: the store is there but cannot be opened.
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(storeNoticeText(), "Saved progress not read yet - retrying");

    std::filesystem::remove(storePath);
    kite::UserDefault::getInstance()->setIntegerForKey("gold", 7);
    EXPECT_TRUE(kite::UserDefault::getInstance()->flush());
    EXPECT_EQ(storeNoticeText(), "");
    kite::UserDefault::destroyInstance();
}

} // namespace
