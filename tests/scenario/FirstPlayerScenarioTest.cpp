// A first-time player's whole path through the tutorial, real touches only (the pilot flies
// the battles): every lesson opens on its screen, a touch outside its spotlight changes
// nothing, and the walk ends with the tutorial over and a name chosen. The same walk killed
// at three moments and started again goes on from the step it had saved.
#include "FirstPlayerWalk.h"

#include "ui/FrontEndFixture.h"

#include "kite/FileUtils.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Plays the tutorial through FirstPlayerWalk, once in this process and once across a kill. For the
// kill, a forked child plays to a given lesson and ends itself with SIGKILL; the parent waits for
// it, then launches the game on the same data directory and plays on. The saved profile is all
// that passes between the two, so the parent must not launch before the child is dead.
constexpr int kWalkFrames = 60 * 60 * 12; // Twelve minutes of play at most.

class FirstPlayerScenarioTest : public FrontEndTest {
protected:
    // Set in the constructor so that it holds before a test body calls launch(); the first lesson
    // expected below is on the sign-in layer.
    FirstPlayerScenarioTest() { m_signInDue = true; }
    bool walkedToTheEnd(FirstPlayerWalk& walk) {
        // Both conditions are needed: the walk goes on until the last step is done and a name is
        // stored as well.
        return walk.playUntil(
            [] {
                return DataManager::getInstance()->getGuideIndex() == kGuideDone &&
                       !DataManager::getInstance()->getUserName().empty();
            },
            kWalkFrames);
    }
};

TEST_F(FirstPlayerScenarioTest, ANewPlayerMeetsEveryLessonOnItsScreenAndFinishesTheTutorial) {
    m_app.setAutoplay(true);
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(DataManager::getInstance()->getGuideIndex(), 1) << "a new profile starts the tutorial";
    FirstPlayerWalk walk(m_harness, m_ui);
    walk.setTapOutsideFirst(true);
    ASSERT_TRUE(walkedToTheEnd(walk)) << "stopped at step " << DataManager::getInstance()->getGuideIndex();

    // One row per step, however many touches it took, because the walk records a lesson only when
    // its step differs from the last one recorded.
    const std::vector<std::pair<int, const char*>> expected = {{1, "SignLayer"},
                                                               {2, "MenuScene"},
                                                               {3, "PlaneChosenScene"},
                                                               {4, "MissionSceneNew"},
                                                               {5, "battle"},
                                                               {6, "battle"},
                                                               {7, "battle"},
                                                               {8, "battle"},
                                                               {9, "WinLayer"},
                                                               {10, "StrongScene"},
                                                               {11, "StrongScene"},
                                                               {12, "StrongScene"},
                                                               {13, "PlaneChosenScene"},
                                                               {14, "MissionSceneNew"},
                                                               {15, "UserNameLayer"}};
    // Fatal on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(walk.lessons().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(walk.lessons()[i].step, expected[i].first);
        EXPECT_EQ(walk.lessons()[i].screen, expected[i].second) << "step " << expected[i].first;
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(walk.leaks().empty()) << "a touch outside the spotlight of step " << walk.leaks().front();
    // Dropping the instance makes the reads below go through a new one; the defaults 0 and ""
    // would fail the checks if nothing had been stored.
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(kite::UserDefault::getInstance()->getIntegerForKey("guideIndex", 0), kGuideDone);
    EXPECT_FALSE(kite::UserDefault::getInstance()->getStringForKey("userName", "").empty());
}

// In a child: a new player's walk up to the open lesson of `step`, then a kill.
[[noreturn]] void walkThenDie(int step, const std::string& dataDir) {
    kite::testing::Harness harness(frontEndHarnessOptions());
    kite::testing::UiDriver ui(harness);
    kite::setLogToStderr(false);
    // The parent's data directory, so that the profile saved here is the one the parent launches
    // with.
    kite::FileUtils::getInstance()->setWritablePath(dataDir);
    kite::Clock::getInstance().setFixedTime(FrontEndTest::kToday);
    DataManager::purge();
    GameApp app;
    app.setAutoplay(true);
    // Exit codes tell the parent what went wrong: 3 for a failed launch, 4 for a lesson not
    // reached, 5 if the kill did not take effect. _exit skips the exit handlers inherited from the
    // parent.
    if (!app.applicationDidFinishLaunching())
        _exit(3);
    FirstPlayerWalk walk(harness, ui);
    if (!walk.playUntilLesson(step, kWalkFrames))
        _exit(4);
    // SIGKILL cannot be caught, so no destructor or closing save runs and only what was already
    // written survives.
    raise(SIGKILL);
    _exit(5);
}

class FirstPlayerKillTest : public FirstPlayerScenarioTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstPlayerKillTest, AWalkKilledGoesOnFromTheStepItSaved) {
    const int killedAt = GetParam();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        walkThenDie(killedAt, m_harness.dataDir());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the walk stopped with " << WEXITSTATUS(status) << " before step "
                                     << killedAt;

    // A missing key reads as 1, the step a new profile starts from. Killed at step 7, anything
    // from 1 to 7 is accepted.
    const int saved = kite::UserDefault::getInstance()->getIntegerForKey("guideIndex", 1);
    EXPECT_GE(saved, 1);
    EXPECT_LE(saved, killedAt) << "never a step the player had not reached";
    m_app.setAutoplay(true);
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(DataManager::getInstance()->getGuideIndex(), saved);
    FirstPlayerWalk walk(m_harness, m_ui);
    ASSERT_TRUE(walkedToTheEnd(walk)) << "stopped at step " << DataManager::getInstance()->getGuideIndex();
    ASSERT_FALSE(walk.lessons().empty());
    EXPECT_EQ(walk.lessons().front().step, saved) << "the walk goes on from the saved step";
}

INSTANTIATE_TEST_SUITE_P(Moments, FirstPlayerKillTest, ::testing::Values(3, 7, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "AtStep" + std::to_string(info.param);
                         });

} // namespace
