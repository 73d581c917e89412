// How battles end, through real touches: a campaign level won by the pilot through the
// reward flight, the win screen and the card draw to the next level; the last life lost,
// revived and given up; the endless and boss-rush results; the pause with its countdown,
// and leaving a battle from it, after which a new battle runs as if it were the first.
#include "battle/scene/BattleLauncher.h"
#include "battle/scene/BossGameScene.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "ui/CardLayer.h"
#include "ui/FinishLayer.h"
#include "ui/FinishLayerInfi.h"
#include "ui/FrontEndFixture.h"
#include "ui/LoadScene.h"
#include "ui/LoseScene.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PauseScene.h"
#include "ui/PlaneChosenScene.h"
#include "ui/RewardLayer.h"
#include "ui/WinLayer.h"

#include "kite/Random.h"
#include "kite/RefPtr.h"
#include "kite/RunReport.h"

namespace {

// Plays whole battles to their end by stepping frames and tapping named buttons, and checks which
// screen follows, what outcome DataManager holds and how many scenes remain on the director's
// stack. The helpers step until a layer or scene of a given type appears, within a frame limit,
// and return null if it does not. Tests that need a defeat cut the hero to one life and wait for
// the lose screen. Singletons such as DataManager and HeroPlane carry state between screens, so
// the order of the steps matters.
class BattleEndScenarioTest : public FrontEndTest {
protected:
    // Looks at direct children only and returns the first that matches. A null parent counts as
    // having no children, so a failed lookup can be passed straight in.
    template <class T> T* childOf(kite::Node* parent) const {
        for (kite::Node* child : parent ? parent->getChildren() : kite::Vector<kite::Node*>())
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        return nullptr;
    }
    // The condition is tested before each step, so a layer already present costs no frame and a
    // new one is returned on the frame it appears.
    template <class T> T* stepUntilOver(kite::Node* parent, int frames) {
        for (int i = 0; i < frames && !childOf<T>(parent); ++i)
            m_harness.step(1);
        return childOf<T>(parent);
    }
    // Watches the director's running scene rather than a node's children, for screens that replace
    // or cover the battle.
    template <class T> T* stepUntilRunning(int frames) {
        for (int i = 0; i < frames && !dynamic_cast<T*>(running()); ++i)
            m_harness.step(1);
        return dynamic_cast<T*>(running());
    }
    // Starts `battle` with one life left, so the first death is the last.
    GameScene* lastLife(const std::string& battle) {
        launch(battle);
        // A failed ASSERT inside launch only leaves launch itself, so the failure has to be asked
        // for here before the battle is used.
        if (HasFatalFailure())
            return nullptr;
        DataManager::getInstance()->setLife(1);
        return dynamic_cast<GameScene*>(running());
    }
    // The report as text, so two battles can be compared whole with a single equality.
    static std::string battleReport() {
        kite::RunReport report;
        describeBattle(report);
        return report.toJson();
    }
    BattleOutcome outcome() const { return DataManager::getInstance()->getBattleOutcome(); }
};

TEST_F(BattleEndScenarioTest, ThePilotWinsLevelOneAndTheCardDrawLeadsToLevelTwo) {
    m_app.setAutoplay(true);
    ASSERT_NO_FATAL_FAILURE(launch("battle:1"));
    GameScene* battle = dynamic_cast<GameScene*>(running());
    ASSERT_NE(battle, nullptr);
    RewardLayer* reward = stepUntilOver<RewardLayer>(battle, 12000);
    ASSERT_NE(reward, nullptr) << "the boss fell";
    // The boss's fall alone does not decide the battle: it counts as running through the reward
    // flight and as won once the win screen is up.
    EXPECT_EQ(outcome(), BattleOutcome::kRunning);
    WinLayer* win = stepUntilOver<WinLayer>(battle, 4000);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(reward->isFinished());
    EXPECT_EQ(outcome(), BattleOutcome::kWon);
    DataManager* data = DataManager::getInstance();
    EXPECT_EQ(data->getClearCount(), 1);
    // Read once the flight is over, as the base for the two gold checks below: no change before
    // the draw, then exactly the card's amount.
    const int goldAtWin = data->getGold();
    int collected = 0;
    for (size_t i = 0; i < reward->getPieces().size(); ++i)
        collected += reward->getState(i) == RewardLayer::kCollected ? 1 : 0;
    EXPECT_GT(collected, 0) << "the pilot flew through the gold";

    CardLayer* cards = stepUntilOver<CardLayer>(win, 600);
    ASSERT_NE(cards, nullptr) << "the card draw follows the win screen's animation";
    EXPECT_EQ(data->getGold(), goldAtWin) << "nothing more came in after the flight";
    m_harness.step(60); // The deal.
    tapAndStep("Button_2");
    EXPECT_EQ(data->getGold(), goldAtWin + cards->getGold(3));
    m_harness.step(75);
    tapAndStep("Button_ok");
    m_harness.step(200);
    tapAndStep("Button_ok1");
    EXPECT_EQ(childOf<CardLayer>(win), nullptr);
    kite::UserDefault::destroyInstance(); // What reached the disk.
    // With the old instance destroyed, this one has to load its values again, so the count comes
    // from storage and not from memory.
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("clearCount", 0), 1);

    tapAndStep("Button_continue");
    ASSERT_NE(screen<LoadScene>(), nullptr);
    EXPECT_EQ(data->getTollgateIndex(), 2);
    // One scene left means the battle was replaced and not kept underneath the loading screen.
    EXPECT_EQ(kite::Director::getInstance()->getSceneCount(), 1u);
    GameScene* next = stepUntilRunning<GameScene>(300);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTollgateIndex(), 2);
    EXPECT_EQ(outcome(), BattleOutcome::kRunning);
}

TEST_F(BattleEndScenarioTest, TheLastLifeLeadsToTheLoseScreenWhereTheHeroRevivesOrGivesUp) {
    GameScene* battle = lastLife("battle:6");
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(stepUntilRunning<LoseScene>(9000), nullptr) << "a hero that never moves is shot down";
    EXPECT_EQ(outcome(), BattleOutcome::kLost);
    EXPECT_FALSE(battle->isRunning()) << "the battle stands still under the lose screen";
    // Taken while the battle stands still, to compare with the numbers after the revival.
    const int launched = battle->getWaveScheduler()->getFormationsLaunched();
    const int rebirths = HeroPlane::getInstance()->getRebirthCount();

    tapAndStep("Button_continue", 2);
    ASSERT_EQ(running(), battle) << "the battle itself comes back";
    EXPECT_EQ(outcome(), BattleOutcome::kRunning);
    EXPECT_EQ(HeroPlane::getInstance()->getRebirthCount(), rebirths + 1) << "a new hero flies in";
    EXPECT_EQ(HeroPlane::getInstance()->getParent(), battle);
    m_harness.step(600);
    // At least as many, because 600 frames need not bring a new formation; a scheduler started
    // afresh would have to count up from zero again.
    EXPECT_GE(battle->getWaveScheduler()->getFormationsLaunched(), launched)
        << "waves go on where they stood";

    ASSERT_NE(stepUntilRunning<LoseScene>(9000), nullptr) << "the next death shows the lose screen again";
    tapAndStep("Button_back");
    EXPECT_EQ(outcome(), BattleOutcome::kGivenUp);
    EXPECT_NE(screen<PlaneChosenScene>(), nullptr) << "the campaign goes back to the hero selection";
    EXPECT_EQ(kite::Director::getInstance()->getSceneCount(), 1u) << "the battle ended with the lose screen";
}

TEST_F(BattleEndScenarioTest, GivingUpTheEndlessRunShowsItsResultAndItsBackButtonTheMenu) {
    // The returned battle is not needed. If the launch failed, no lose screen would come and the
    // next assertion would stop the test.
    lastLife("endless");
    ASSERT_NE(stepUntilRunning<LoseScene>(12000), nullptr);
    tapAndStep("Button_back");
    FinishLayerInfi* result = childOf<FinishLayerInfi>(running());
    ASSERT_NE(result, nullptr) << "the result shows over the lose screen";
    EXPECT_EQ(outcome(), BattleOutcome::kFinished);
    EXPECT_FALSE(m_ui.isShown("Button_continue")) << "the lose screen's buttons are gone";
    // The name dialog depends on this: it is expected below only because the player has no name
    // yet.
    EXPECT_TRUE(DataManager::getInstance()->getUserName().empty());
    m_harness.step(70); // The result's buttons pop in; a player without a name is asked for one.
    ASSERT_NE(m_ui.find("Button_random"), nullptr) << "the name dialog over the result";
    tapAndStep("Button_ok");
    EXPECT_FALSE(DataManager::getInstance()->getUserName().empty());
    tapAndStep("Button_return");
    EXPECT_NE(screen<MenuScene>(), nullptr);
    EXPECT_EQ(kite::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(BattleEndScenarioTest, TheBossRushResultStartsANewRush) {
    lastLife("bossrush");
    ASSERT_NE(stepUntilRunning<LoseScene>(12000), nullptr);
    tapAndStep("Button_back");
    ASSERT_NE(childOf<FinishLayer>(running()), nullptr);
    m_harness.step(70);
    tapAndStep("Button_go");
    // Leads straight to a new battle, with no screen between, and the outcome is back to running.
    EXPECT_NE(dynamic_cast<BossGameScene*>(running()), nullptr);
    EXPECT_EQ(kite::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_EQ(outcome(), BattleOutcome::kRunning);
}

TEST_F(BattleEndScenarioTest, PauseCountsDownBackIntoTheBattleWithItsMusic) {
    // The second round goes on in the battle the first one resumed, so the order false, true
    // matters: only the first launches.
    for (bool bossExists : {false, true}) {
        SCOPED_TRACE(bossExists ? "boss" : "no boss");
        if (!bossExists) {
            ASSERT_NO_FATAL_FAILURE(launch("battle:1"));
        }
        GameScene* battle = dynamic_cast<GameScene*>(running());
        ASSERT_NE(battle, nullptr);
        m_harness.step(120);
        // Only the flag is set, no boss has to appear; it decides which track is expected after
        // the pause.
        DataManager::getInstance()->setBossExist(bossExists);
        // Forgets the calls made so far, so the list compared below holds only what pausing and
        // resuming caused.
        kite::AudioEngine::getInstance()->clearRecordedCalls();
        tapAndStep("pause_button", 2);
        ASSERT_NE(dynamic_cast<PauseScene*>(running()), nullptr);
        EXPECT_EQ(DataManager::getInstance()->getSceneID(), kScenePause);
        const int launched = battle->getWaveScheduler()->getFormationsLaunched();
        m_harness.step(300);
        EXPECT_EQ(battle->getWaveScheduler()->getFormationsLaunched(), launched) << "paused";
        tapAndStep("Button_continue");
        ASSERT_NE(dynamic_cast<PauseScene*>(running()), nullptr) << "the countdown runs first";
        // Compared with the saved pointer: the same battle must come back, not a new one of the
        // same type.
        ASSERT_EQ(stepUntilRunning<GameScene>(400), battle);
        const std::vector<std::string> music = {"stopBackgroundMusic",
                                                bossExists ? "playBackgroundMusic sound/boss.ogg"
                                                           : "playBackgroundMusic sound/battle.ogg"};
        EXPECT_EQ(musicCalls(), music);
    }
}

TEST_F(BattleEndScenarioTest, LeavingFromThePauseEndsTheBattleAndTheNextOneRunsLikeTheFirst) {
    ASSERT_NO_FATAL_FAILURE(launch("menu"));
    auto firstBattle = [this] {
        // Seeded before the scene is created, so that random numbers drawn while building it
        // repeat too. The same seed and the same 900 frames should give the same report.
        kite::Random::getInstance().setSeed(42);
        kite::Director::getInstance()->replaceScene(createBattleScene("battle:1"));
        m_harness.step(900);
        return battleReport();
    };
    const std::string first = firstBattle();
    // Holding references keeps the old objects alive after the battle ends. Otherwise a new hero
    // could be given the same address and the pointer comparisons would prove nothing, and asking
    // the old hero for its parent would be invalid.
    kite::RefPtr<HeroPlane> battleHero(HeroPlane::getInstance());
    kite::RefPtr<CollisionManager> battleReferee(CollisionManager::getInstance());
    tapAndStep("pause_button", 2);
    tapAndStep("Button_back");
    ASSERT_NE(screen<PlaneChosenScene>(), nullptr);
    EXPECT_EQ(outcome(), BattleOutcome::kGivenUp);
    EXPECT_EQ(kite::Director::getInstance()->getSceneCount(), 1u);
    EXPECT_NE(HeroPlane::getInstance(), battleHero.get()) << "the battle's hero went with it";
    EXPECT_NE(CollisionManager::getInstance(), battleReferee.get());
    EXPECT_EQ(battleHero->getParent(), nullptr);
    // The second battle follows an abandoned one instead of the menu, so state left behind that
    // reaches the report shows up as a difference in its text.
    EXPECT_EQ(firstBattle(), first);
}

} // namespace
