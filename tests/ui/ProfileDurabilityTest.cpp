// What a tap pays is on the disk before anything else happens: a child process buys an
// upgrade, claims a quest or signs the day, and is killed (SIGKILL) right after the tap;
// the store it leaves holds the change.
#include "ui/FrontEndFixture.h"

#include "ui/QuestScene.h"

#include "kite/ui/Button.h"

#include "kite/Clock.h"
#include "kite/FileUtils.h"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct KillCase {
    const char* name;
    const char* scene;
    std::function<void(kite::testing::Harness&, kite::testing::UiDriver&)> tap;
    const char* key; // What the tap changed on the disk, and to what.
    int value;
};

// In the child: the game on `dataDir`, one tap, then a kill with nothing flushed after.
[[noreturn]] void tapThenDie(const KillCase& c, const std::string& dataDir) {
    kite::testing::Harness harness(frontEndHarnessOptions());
    kite::testing::UiDriver ui(harness);
    kite::setLogToStderr(false);
    kite::FileUtils::getInstance()->setWritablePath(dataDir);
    DataManager::purge();
    kite::Clock::getInstance().setFixedTime(kite::LocalTime{2026, 6, 1, 12, 0, 0, 1, 151});
    DataManager::getInstance(); // Loaded by the launch below.
    GameApp app;
    app.setStartSceneName(c.scene);
    if (!app.applicationDidFinishLaunching())
        _exit(3);
    harness.step(60);
    c.tap(harness, ui);
    raise(SIGKILL);
    _exit(4);
}

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileDurabilityTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(ProfileDurabilityTest, TheChangeSurvivesAKillRightAfterTheTap) {
    const KillCase& c = GetParam();
    kite::testing::TempDir dataDir;
    {
        // The profile the child starts from: enough gold, quest 1 waiting for its reward.
        kite::testing::Harness harness(frontEndHarnessOptions());
        kite::FileUtils::getInstance()->setWritablePath(dataDir.path());
        kite::UserDefault* store = kite::UserDefault::getInstance();
        store->setIntegerForKey("gold", 5000);
        store->setStringForKey("questStates", std::string("1") + std::string(44, '0'));
        ASSERT_TRUE(store->flush());
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        tapThenDie(c, dataDir.path());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped with " << WEXITSTATUS(status) << " before the tap";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    kite::testing::Harness harness(frontEndHarnessOptions());
    kite::FileUtils::getInstance()->setWritablePath(dataDir.path());
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey(c.key, -1), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ProfileDurabilityTest,
    ::testing::Values(KillCase{"Upgrade", "upgrades",
                               [](kite::testing::Harness& harness, kite::testing::UiDriver& ui) {
                                   ui.tap("Button_level"); // The gold bonus's first level: 150 gold.
                                   harness.step(1);
                               },
                               "gold", 5000 + 5000 - 150},
                      KillCase{"QuestClaim", "menu",
                               [](kite::testing::Harness& harness, kite::testing::UiDriver&) {
                                   // The list over the menu, and a tap on quest 1's claim button (200 gold).
                                   kite::Director::getInstance()->pushScene(QuestScene::createScene());
                                   harness.step(2);
                                   QuestScene* list = nullptr;
                                   for (kite::Node* child :
                                        kite::Director::getInstance()->getRunningScene()->getChildren())
                                       if (auto* layer = dynamic_cast<QuestScene*>(child))
                                           list = layer;
                                   if (!list)
                                       _exit(5);
                                   kite::Node* claim = list->getClaimButton(1);
                                   const kite::Size size = claim->getContentSize();
                                   harness.tap(claim->convertToWorldSpace(
                                       kite::Vec2(size.width / 2, size.height / 2)));
                               },
                               "gold", 5200},
                      KillCase{"SignIn", "sign",
                               [](kite::testing::Harness& harness, kite::testing::UiDriver& ui) {
                                   ui.tap("Button_sign");
                                   (void)harness;
                               },
                               "signCount", 1}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return info.param.name; });

} // namespace
