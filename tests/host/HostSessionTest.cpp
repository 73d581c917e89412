// The host's session: a run that ends before its frame budget (a closed window, the game's
// own exit) still reports the screen and battle it ended on.
#include "HostSession.h"

#include "data/DataManager.h"
#include "ui/GameApp.h"

#include "kite/Director.h"
#include "kite/Log.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(HostSessionTest, AnEndedRunReportsWhatItEndedOn) {
    kite::testing::TempDir work;
    kite::setLogToStderr(false);
    HostOptions options;
    options.headless = true;
    options.sceneName = "battle:1";
    options.dataDir = work.path() + "data";
    options.reportPath = work.path() + "report.json";
    options.assetsDir = SKYRAID_BUILT_ASSETS_DIR;
    options.hasSeed = true;
    options.seed = 3;
    DataManager::purge();
    {
        GameApp app;
        HostSession session(options, app);
        std::string error;
        ASSERT_TRUE(session.launch(480, 800, error)) << error;
        for (int i = 0; i < 120; ++i)
            ASSERT_TRUE(session.tick());
        kite::Director::getInstance()->end(); // As closing the window does.
        EXPECT_FALSE(session.tick());
        ASSERT_TRUE(session.writeReport(error)) << error;
        EXPECT_NE(session.summary().find("ending on GameScene"), std::string::npos) << session.summary();
    }
    std::ifstream in(options.reportPath);
    std::stringstream json;
    json << in.rdbuf();
    for (const char* part : {"\"frames\": 121", "\"scene\": \"GameScene\"", "\"battle\"", "\"hero\"",
                             "\"outcome\": \"running\""})
        EXPECT_NE(json.str().find(part), std::string::npos) << part << " in " << json.str();
    DataManager::purge();
    kite::setLogToStderr(true);
}

} // namespace
